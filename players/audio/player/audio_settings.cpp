/*
 * Holds the audio player's settings as plain numbers and keeps the registry and the screen in step
 * with them. A press arrives through ChangeValue, which acts on the selected row, or PressToggle,
 * which acts on the button's own setting. Either way a step method changes the member first, and
 * then ShowValue and ShowToggle draw from it and the new value is written to the registry. The
 * tables below turn a row or button and its value into string ids and image offsets. Load has to
 * run before the members reflect the registry, and the screen object must outlive this one.
 */
#include "audio_settings.h"

#include "device/registry_helpers.h"

#include <nemar/crt_wide.h>

#include <array>

namespace tunora {
namespace {

// Load reads one value from this key; Save does not write it.
const WCHAR kNavigationKey[] = u"NEMAR\\CONFIG\\Navigation";

// Seconds of the "Seek Speed" and "Term Of Skip" indexes.
constexpr std::array<int, 6> kSeekSeconds = {5, 10, 20, 30, 60, 120};
// Index 0 is not a time: ValueText gives it a text of its own. The upper bound 7 in Validate is
// this table's last index, so the two must change together.
constexpr std::array<int, 8> kSkipSeconds = {0, 2, 3, 4, 5, 10, 20, 30};

// Percent of normal speed. CyclePlaybackSpeed steps in fifties and needs both limits to be
// multiples of 50.
constexpr int kMinSpeed = 50;
constexpr int kMaxSpeed = 200;
constexpr int kSpeedStep = 10;

// Language strings of the value texts.
constexpr int kStringOn = 105;
constexpr int kStringOff = 106;
// Each of these two formats takes one int.
constexpr int kStringMinutesFormat = 144;
constexpr int kStringSecondsFormat = 145;
constexpr int kStringTrackSkip = 358;
constexpr int kStringNowPlaying = 1;

// Ties a row's control id to the control that displays its value.
struct RowInfo {
    int row;
    int valueTextId;
    const WCHAR* valueName;
};
// Row order is the page's, top to bottom.
constexpr RowInfo kRows[] = {
    {kRowPlaybackSpeed, 666, u"Playback Speed"}, {kRowRepeat, 668, u"Repeat"},
    {kRowShuffle, 669, u"Shuffle"},              {kRowBoundary, 670, u"Boundary"},
    {kRowSeekSpeed, 671, u"Seek Speed"},         {kRowLyric, 672, u"Lyric"},
    {kRowTermOfSkip, 673, u"Term Of Skip"},
};

// Null for an id that is not a row, which SelectRow uses as its validity test.
const RowInfo* Row(int row) {
    for (const RowInfo& info : kRows)
        if (info.row == row)
            return &info;
    return nullptr;
}

// A toggle's image pair (normal, pressed x in bitmap 153) by value.
struct ToggleImage {
    int button;
    DWORD value;
    int normalX;
    int pressedX;
};
// One entry for each value a toggle can hold. Boundary counts from 1, so it has no entry for 0.
// Shuffle off, for example, draws from x 588, or 687 while pressed.
constexpr ToggleImage kToggleImages[] = {
    {kRepeatButton, 0, 392, 490},      {kRepeatButton, 1, 0, 98},
    {kRepeatButton, 2, 196, 294},      {kShuffleButton, 0, 588, 687},
    {kShuffleButton, 1, 786, 885},     {kBoundaryButton, 1, 1380, 1479},
    {kBoundaryButton, 2, 984, 1083},   {kBoundaryButton, 3, 1182, 1281},
};

// String ids of the choice rows by value.
struct ChoiceText {
    int row;
    DWORD value;
    int stringId;
};
// Repeat uses 2 for off, while shuffle and lyric use 0, so a test for zero does not mean "off" on
// every row.
constexpr ChoiceText kChoiceTexts[] = {
    {kRowRepeat, 0, 154},    {kRowRepeat, 1, 155},       {kRowRepeat, 2, kStringOff},
    {kRowShuffle, 0, kStringOff}, {kRowShuffle, 1, kStringOn}, {kRowBoundary, 1, 156},
    {kRowBoundary, 2, 157},  {kRowBoundary, 3, 158},     {kRowLyric, 0, kStringOff},
    {kRowLyric, 1, kStringOn},
};

// A null format gives an empty text.
std::u16string Formatted(const WCHAR* format, int value) {
    if (!format)
        return {};
    WCHAR buffer[128];
    swprintf(buffer, 128, format, value);
    return buffer;
}

// The value starts as the default, so a read that leaves it alone still returns the default.
DWORD ReadDword(const WCHAR* name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kAudioKey, name, &value, defaultValue);
    return value;
}

// Keeps the closing backslash: "\Music\a.mp3" gives the path up to and including the one before
// "a.mp3". A path without a backslash gives an empty folder.
std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

}  // namespace

void AudioSettings::Load() {
    // The speed is stored as text, unlike the numbers below. _wtoi returns 0 for text that is not
    // a number, and Validate then makes it 100.
    const std::u16string speed =
        RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed", u"100");
    m_playbackSpeed = _wtoi(speed.c_str());
    m_repeat = ReadDword(u"Repeat", 0);
    m_shuffle = ReadDword(u"Shuffle", 0);
    m_boundary = ReadDword(u"Boundary", 1);
    m_seekSpeed = ReadDword(u"Seek Speed", 0);
    m_lyric = ReadDword(u"Lyric", 1);
    m_termOfSkip = ReadDword(u"Term Of Skip", 0);
    m_currentDirPath =
        RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current Dir Path", kDefaultMusicFolder);
    m_currentFilePath =
        RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current File Path", kDefaultMusicFolder);
    m_startPos = ReadDword(u"Start Pos", 0);
    m_totalTime = ReadDword(u"Total Time", 0);
    m_overlayPosition = 2;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kNavigationKey, u"Overlay Position",
                        &m_overlayPosition, 2);
    // Must come before the speed is passed on, so that the media control gets a rate between 50
    // and 200.
    Validate();
    m_screen->SetMediaSpeed(m_playbackSpeed);
}

// The DWORD members are unsigned, so those that count from 0 need only an upper check. Boundary
// counts from 1 and needs both.
void AudioSettings::Validate() {
    if (m_playbackSpeed < kMinSpeed || m_playbackSpeed > kMaxSpeed)
        m_playbackSpeed = 100;
    if (m_repeat > 2)
        m_repeat = 0;
    if (m_shuffle > 1)
        m_shuffle = 0;
    if (m_boundary < 1 || m_boundary > 3)
        m_boundary = 1;
    if (m_lyric > 1)
        m_lyric = 1;
    if (m_termOfSkip > 7)
        m_termOfSkip = 0;
    // "Seek Speed" is not corrected: SeekStepSeconds reads an unknown index as 5 seconds.
}

// Writes the settings from the members, but takes the current file from state.
void AudioSettings::Save(const ResumeState& state) {
    RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed",
                   Formatted(u"%d", m_playbackSpeed).c_str());
    const std::pair<const WCHAR*, DWORD> dwords[] = {
        {u"Repeat", m_repeat},         {u"Shuffle", m_shuffle}, {u"Boundary", m_boundary},
        {u"Seek Speed", m_seekSpeed},  {u"Lyric", m_lyric},     {u"Term Of Skip", m_termOfSkip},
    };
    for (const auto& [name, value] : dwords)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, name, value);

    // With subfolders the folder is the root of the scan, not the playing file's own folder.
    const std::u16string dir = m_boundary == 2 ? m_currentDirPath : FolderOf(state.currentFile);
    RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current Dir Path", dir.c_str());
    RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current File Path",
                   state.currentFile.c_str());

    // The resume point has three sources. A playing or paused song gives its own position.
    // Otherwise a point still held from Load is written back: 95 of 240 seconds stays 95 of 240
    // when nothing was played. After ClearResumePoint the total is 0, and zeros are written.
    DWORD start = 0;
    DWORD total = 0;
    if (state.playingOrPaused) {
        start = state.positionSec;
        total = state.durationSec;
    } else if (m_totalTime != 0) {
        start = m_startPos;
        total = m_totalTime;
    }
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Start Pos", start);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Total Time", total);
}

// The index may be out of range here, as Validate leaves it alone.
int AudioSettings::SeekStepSeconds() const {
    return m_seekSpeed < kSeekSeconds.size() ? kSeekSeconds[m_seekSpeed] : kSeekSeconds[0];
}

// Returns 0 for index 0, the setting that the page labels with string 358 instead of a time.
int AudioSettings::SkipSeconds() const {
    return m_termOfSkip < kSkipSeconds.size() ? kSkipSeconds[m_termOfSkip] : 0;
}

// Changes memory only. Save uses the folder just when the boundary is 2, and does not use this
// file path.
void AudioSettings::SetCurrentPaths(std::u16string dir, std::u16string file) {
    m_currentDirPath = std::move(dir);
    m_currentFilePath = std::move(file);
}

// The row's id comes back even when the value did not change, as at the end of a range.
int AudioSettings::ChangeValue(int button) {
    switch (m_selectedRow) {
    case kRowPlaybackSpeed:
        ChangeSpeed(button);
        break;
    case kRowRepeat:
        StepRepeat(button);
        break;
    case kRowShuffle:
        // Shuffle and lyric have two values, so either button flips them and the button's id is
        // not looked at.
        ToggleShuffle();
        break;
    case kRowBoundary:
        StepBoundary(button, true);
        break;
    case kRowSeekSpeed:
        // At either end StepIndex returns false, and nothing is redrawn or written.
        if (StepIndex(m_seekSpeed, kSeekSeconds.size() - 1, button)) {
            ShowValue(kRowSeekSpeed, true);
            RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Seek Speed", m_seekSpeed);
        }
        break;
    case kRowLyric:
        m_lyric = m_lyric ? 0 : 1;
        ShowValue(kRowLyric, true);
        // m_lyric already holds the new value when the screen is told.
        m_screen->LyricChanged();
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Lyric", m_lyric);
        break;
    case kRowTermOfSkip:
        if (StepIndex(m_termOfSkip, kSkipSeconds.size() - 1, button)) {
            ShowValue(kRowTermOfSkip, true);
            RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Term Of Skip", m_termOfSkip);
        }
        break;
    default:
        break;
    }
    return m_selectedRow;
}

// At a limit the speed stays put and nothing is announced or written.
void AudioSettings::ChangeSpeed(int button) {
    if (button == kButtonIncrease) {
        if (m_playbackSpeed >= kMaxSpeed) {
            m_playbackSpeed = kMaxSpeed;
            return;
        }
        // A stored speed need not be a multiple of ten: 195 + 10 is held to 200, as 55 - 10 below
        // is held to 50.
        m_playbackSpeed = std::min(m_playbackSpeed + kSpeedStep, kMaxSpeed);
    } else if (button == kButtonDecrease) {
        if (m_playbackSpeed <= kMinSpeed) {
            m_playbackSpeed = kMinSpeed;
            return;
        }
        m_playbackSpeed = std::max(m_playbackSpeed - kSpeedStep, kMinSpeed);
    } else {
        return;
    }
    SpeedChanged();
}

// Shared ending of both ways to change the speed; m_playbackSpeed must be set and in range before
// the call. It is written as text because Load reads it as text.
void AudioSettings::SpeedChanged() {
    ShowValue(kRowPlaybackSpeed, true);
    m_screen->SetMediaSpeed(m_playbackSpeed);
    m_screen->PlaybackSpeedChanged(m_playbackSpeed);
    RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Playback Speed",
                   Formatted(u"%d", m_playbackSpeed).c_str());
}

// Going down adds 2 instead of subtracting 1, since 0 - 1 would wrap in an unsigned value: (0 + 2)
// % 3 is 2.
void AudioSettings::StepRepeat(int button) {
    // 178 walks 0 -> 1 -> 2 -> 0, 180 the other way.
    if (button == kButtonIncrease)
        m_repeat = (m_repeat + 1) % 3;
    else if (button == kButtonDecrease)
        m_repeat = (m_repeat + 2) % 3;
    else
        return;
    ShowValue(kRowRepeat, true);
    ShowToggle(kRepeatButton, m_repeat);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Repeat", m_repeat);
}

// The values run from 1 to 3, so the remainder is moved up by one. Going up, 3 % 3 + 1 is 1; going
// down, (1 + 1) % 3 + 1 is 3 and (3 + 1) % 3 + 1 is 2.
void AudioSettings::StepBoundary(int button, bool announce) {
    // 178 walks 1 -> 2 -> 3 -> 1, 180 the other way.
    if (button == kButtonIncrease)
        m_boundary = m_boundary % 3 + 1;
    else if (button == kButtonDecrease)
        m_boundary = (m_boundary + 1) % 3 + 1;
    else
        return;
    ShowValue(kRowBoundary, true);
    ShowToggle(kBoundaryButton, m_boundary);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Boundary", m_boundary);
    // Sent last, when the member, the page and the registry hold the new value.
    if (announce)
        m_screen->PlayScopeChanged(kScopeBoundary, m_boundary);
}

// Steps an index without wrapping and tells whether it moved. last is the highest index allowed,
// not the count; an index already above it can only go down.
bool AudioSettings::StepIndex(DWORD& value, DWORD last, int button) {
    if (button == kButtonIncrease && value < last) {
        ++value;
        return true;
    }
    if (button == kButtonDecrease && value > 0) {
        --value;
        return true;
    }
    return false;
}

// Whatever is not 0 counts as on and becomes 0.
void AudioSettings::ToggleShuffle() {
    m_shuffle = m_shuffle ? 0 : 1;
    ShowValue(kRowShuffle, true);
    ShowToggle(kShuffleButton, m_shuffle);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Shuffle", m_shuffle);
    m_screen->PlayScopeChanged(kScopeShuffle, m_shuffle);
}

void AudioSettings::PressToggle(int button) {
    if (button == kRepeatButton)
        StepRepeat(kButtonIncrease);
    else if (button == kShuffleButton)
        ToggleShuffle();
    else if (button == kBoundaryButton)
        StepBoundary(kButtonIncrease, true);
}

// Stepping by one works because the row ids follow each other without a gap. Up from 770 goes to
// 776, and down from 776 to 770.
void AudioSettings::MoveSelection(int button) {
    int row = m_selectedRow;
    if (button == kButtonUp)
        row = row <= kRowPlaybackSpeed ? kRowTermOfSkip : row - 1;
    else if (button == kButtonDown)
        row = row >= kRowTermOfSkip ? kRowPlaybackSpeed : row + 1;
    else
        return;
    SelectRow(row);
}

// An unknown id leaves both the selection and the highlight as they were.
void AudioSettings::SelectRow(int row) {
    if (!Row(row))
        return;
    m_selectedRow = row;
    m_screen->HighlightRow(row);
}

void AudioSettings::FillPage() {
    for (const RowInfo& info : kRows)
        ShowValue(info.row, false);
}

void AudioSettings::RefreshPageTexts() {
    // The speed's text has no language string; every other row's has.
    for (const RowInfo& info : kRows)
        if (info.row != kRowPlaybackSpeed)
            ShowValue(info.row, false);
}

void AudioSettings::UpdateToggleImages() {
    ShowToggle(kRepeatButton, m_repeat);
    ShowToggle(kShuffleButton, m_shuffle);
    ShowToggle(kBoundaryButton, m_boundary);
}

void AudioSettings::CyclePlaybackSpeed() {
    // Outside the range the formula could leave it for good: 210 would become (210 / 50 + 1) * 50
    // = 250. Integer division drops the remainder, so 120 gives (2 + 1) * 50 = 150.
    if (m_playbackSpeed < kMinSpeed || m_playbackSpeed > kMaxSpeed)
        return;
    // 50..99 -> 100, 100..149 -> 150, 150..199 -> 200, 200 -> 50.
    m_playbackSpeed = m_playbackSpeed == kMaxSpeed ? kMinSpeed : (m_playbackSpeed / 50 + 1) * 50;
    SpeedChanged();
}

// Sets the value directly instead of stepping, and announces it even when it was 3 already.
void AudioSettings::SetBoundaryToPlayList() {
    m_boundary = 3;
    ShowValue(kRowBoundary, true);
    ShowToggle(kBoundaryButton, m_boundary);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Boundary", m_boundary);
    m_screen->PlayScopeChanged(kScopeBoundary, 3);
}

void AudioSettings::StepBoundaryQuietly() {
    StepBoundary(kButtonIncrease, false);
}

std::u16string AudioSettings::BuildNowPlayingLabel() const {
    WCHAR buffer[300];
    swprintf(buffer, 300, u"%s    (%d%%)", Str(kStringNowPlaying).c_str(), m_playbackSpeed);
    return buffer;
}

// A missing string becomes an empty one, so callers can use c_str() without a null check.
std::u16string AudioSettings::Str(int id) const {
    const WCHAR* text = m_screen->String(id);
    return text ? std::u16string(text) : std::u16string();
}

std::u16string AudioSettings::ValueText(int row) const {
    // Finds the text by row and value together, as the same value means different things on
    // different rows. A pair without an entry gives an empty text.
    const auto choice = [&](DWORD value) -> std::u16string {
        for (const ChoiceText& c : kChoiceTexts)
            if (c.row == row && c.value == value)
                return Str(c.stringId);
        return {};
    };
    switch (row) {
    case kRowPlaybackSpeed:
        return Formatted(u"%d%%", m_playbackSpeed);
    case kRowRepeat:
        return choice(m_repeat);
    case kRowShuffle:
        return choice(m_shuffle);
    case kRowBoundary:
        return choice(m_boundary);
    case kRowLyric:
        return choice(m_lyric);
    case kRowSeekSpeed:
        // 5..30 seconds, then 1 and 2 minutes; an unknown index shows nothing of its own.
        if (m_seekSpeed < 4)
            return Formatted(Str(kStringSecondsFormat).c_str(), kSeekSeconds[m_seekSpeed]);
        // Indexes 4 and 5 hold 60 and 120 seconds, shown as 1 and 2 minutes.
        if (m_seekSpeed < kSeekSeconds.size())
            return Formatted(Str(kStringMinutesFormat).c_str(), kSeekSeconds[m_seekSpeed] / 60);
        return {};
    case kRowTermOfSkip:
        // Tested first, because the seconds format would otherwise show a 0.
        if (m_termOfSkip == 0)
            return Str(kStringTrackSkip);
        if (m_termOfSkip < kSkipSeconds.size())
            return Formatted(Str(kStringSecondsFormat).c_str(), kSkipSeconds[m_termOfSkip]);
        return {};
    default:
        return {};
    }
}

// The text is made from the member at this moment, so a caller has to change the member first. An
// unknown row is ignored.
void AudioSettings::ShowValue(int row, bool invalidate) {
    const RowInfo* info = Row(row);
    if (info)
        m_screen->SetValueText(info->valueTextId, ValueText(row), invalidate);
}

// Without an entry for the value the button keeps its present image.
void AudioSettings::ShowToggle(int button, DWORD value) {
    for (const ToggleImage& image : kToggleImages)
        if (image.button == button && image.value == value)
            m_screen->SetButtonImage(button, image.normalX, image.pressedX);
}

}  // namespace tunora
