/*
 * Keeps a current song index and a position in seconds, which taps and one-second ticks move.
 * Changes of song go through Select, so a new song starts at 0, and stepping past either end of
 * the list wraps round.
 */
#include "demo_player.h"

#include "device/string_helpers.h"

namespace skindemo {

namespace {

const DemoSong kSongs[DemoPlayer::kSongCount] = {
    {u"Morning Light", u"The Example Band", u"First Light", 225},
    {u"Paper Boats", u"Nora Quill", u"Harbour Songs", 198},
    {u"Night Train to Lyon", u"The Example Band", u"First Light", 262},
    {u"Glass Garden", u"Odd Meridian", u"Greenhouse", 241},
    {u"Slow Weather", u"Nora Quill", u"Harbour Songs", 187},
};

// A press of "previous" this early in a song goes to the song before.
constexpr int kRestartSeconds = 3;

}  // namespace

const DemoSong& DemoPlayer::SongAt(int index) { return kSongs[index]; }

void DemoPlayer::Select(int index) {
    if (index < 0 || index >= kSongCount)
        return;
    m_song = index;
    m_position = 0;
}

// From song 0 at second 2, (0 + 5 - 1) % 5 gives song 4; adding the count keeps the remainder from
// going negative.
void DemoPlayer::Previous() {
    if (m_position >= kRestartSeconds)
        m_position = 0;
    else
        Select((m_song + kSongCount - 1) % kSongCount);
}

void DemoPlayer::Tick() {
    if (!m_playing)
        return;
    // Counts first, then compares: a 225-second song gives way on its 225th tick.
    if (++m_position >= Song().lengthSeconds)
        Next();
}

void DemoPlayer::ToggleSwitch(int index) {
    if (index >= 0 && index < kSwitchCount)
        m_switches[index] = !m_switches[index];
}

std::u16string FormatTime(int seconds) { return FormatString(u"%d:%02d", seconds / 60, seconds % 60); }

}  // namespace skindemo
