// What skindemo shows: a small song list, the song playing and its position, and three
// switches. No windows here; the screen reads it and calls it on taps and ticks.
#pragma once

#include <windows.h>

#include <string>

namespace skindemo {

struct DemoSong {
    const char16_t* title;
    const char16_t* artist;
    const char16_t* album;
    int lengthSeconds;
};

class DemoPlayer {
public:
    static constexpr int kSongCount = 5;
    static constexpr int kSwitchCount = 3;

    const DemoSong& Song() const { return SongAt(m_song); }
    static const DemoSong& SongAt(int index);
    int SongIndex() const { return m_song; }
    int PositionSeconds() const { return m_position; }
    bool Playing() const { return m_playing; }
    bool Switch(int index) const { return m_switches[index]; }

    // Starts the song from its beginning; an index outside the list is ignored.
    void Select(int index);
    void TogglePlay() { m_playing = !m_playing; }
    void Next() { Select((m_song + 1) % kSongCount); }
    // Back to the start of the song, or to the song before when it has just begun.
    void Previous();
    // One second of playing; at the end the next song starts.
    void Tick();
    void ToggleSwitch(int index);

private:
    int m_song = 0;
    int m_position = 0;
    bool m_playing = false;
    bool m_switches[kSwitchCount] = {false, true, true};
};

// "m:ss".
std::u16string FormatTime(int seconds);

}  // namespace skindemo
