// AudioSettings: the audio player's user settings and resume point, kept in HKLM
// "NEMAR\CONFIG\Audio". Loads once at start, writes each change made on the settings page at
// once and the whole set with the resume point at exit. It drives the settings page's values
// (rows 770..776), the repeat, shuffle and boundary toggles and the speed button through an
// AudioSettingsScreen, so it holds no window and tests watch what it shows.
#pragma once

#include <windows.h>

#include <string>

namespace tunora {

// Control ids of the settings page and the toggles.
inline constexpr int kRowPlaybackSpeed = 770;
inline constexpr int kRowRepeat = 771;
inline constexpr int kRowShuffle = 772;
inline constexpr int kRowBoundary = 773;
inline constexpr int kRowSeekSpeed = 774;
inline constexpr int kRowLyric = 775;
inline constexpr int kRowTermOfSkip = 776;
inline constexpr int kButtonIncrease = 178;
inline constexpr int kButtonDecrease = 180;
inline constexpr int kButtonUp = 174;
inline constexpr int kButtonDown = 158;
inline constexpr int kRepeatButton = 363;
inline constexpr int kShuffleButton = 364;
inline constexpr int kBoundaryButton = 365;
// Message 7802 to the main window: wParam 1 shuffle changed, 2 boundary changed; lParam the
// new value.
inline constexpr UINT kPlayScopeChanged = 7802;
inline constexpr WPARAM kScopeShuffle = 1;
inline constexpr WPARAM kScopeBoundary = 2;

inline constexpr WCHAR kAudioKey[] = u"NEMAR\\CONFIG\\Audio";
inline constexpr WCHAR kDefaultMusicFolder[] = u"\\NAND\\Media\\Music";

// What the settings show and announce. The player's view implements it over the skin.
class AudioSettingsScreen {
public:
    virtual ~AudioSettingsScreen() = default;
    // A language string (null when the library lacks it).
    virtual const WCHAR* String(int id) = 0;
    // A value text of the settings page; invalidate false only while the page is filled.
    virtual void SetValueText(int id, const std::u16string& text, bool invalidate) = 0;
    // A toggle button's normal and pressed image offsets in bitmap 153.
    virtual void SetButtonImage(int id, int normalX, int pressedX) = 0;
    // The media control's rate (at load and after each change).
    virtual void SetMediaSpeed(int percent) = 0;
    // The tempo changed on screen: the power hold and list 0's label follow.
    virtual void PlaybackSpeedChanged(int percent) = 0;
    // Message 7802 (kind, value) to the main window.
    virtual void PlayScopeChanged(WPARAM kind, LPARAM value) = 0;
    // The "Lyric" value changed: the lyrics panel is redrawn when it holds lyrics.
    virtual void LyricChanged() = 0;
    // The highlight moved to row (770..776): the page lays the bar, arrows and boxes out.
    virtual void HighlightRow(int row) = 0;
};

// What the exit writes as the resume point.
struct ResumeState {
    bool playingOrPaused = false;
    std::u16string currentFile;  // the now-playing path, empty when none
    DWORD positionSec = 0;
    DWORD durationSec = 0;
};

class AudioSettings {
public:
    explicit AudioSettings(AudioSettingsScreen* screen) : m_screen(screen) {}
    virtual ~AudioSettings() = default;

    // Reads every value (writing missing ones with their defaults), then Validate.
    void Load();
    // Puts out-of-range values back to their defaults, in memory only.
    void Validate();
    // The whole set and the resume point (exit path).
    void Save(const ResumeState& state);

    int SeekStepSeconds() const;
    int SkipSeconds() const;
    BOOL IncludeSubfolders() const { return m_boundary == 2; }
    BOOL IsShuffleOn() const { return m_shuffle != 0; }

    // 178 increase or 180 decrease on the selected row; returns the selected row's id.
    int ChangeValue(int button);
    // A toggle button (363 repeat, 364 shuffle, 365 boundary) steps its value as the increase
    // button does on its row, whichever row is selected.
    void PressToggle(int button);
    // 174 up or 158 down, wrapping between 770 and 776.
    void MoveSelection(int button);
    void SelectRow(int row);
    void FillPage();
    void RefreshPageTexts();
    void UpdateToggleImages();
    void CyclePlaybackSpeed();
    void SetBoundaryToPlayList();
    // Boundary steps as with 178, without message 7802 (a start from the file list while the
    // play list was the boundary).
    void StepBoundaryQuietly();
    // "%s    (%d%%)": language string 1 and the speed.
    std::u16string BuildNowPlayingLabel() const;

    int SelectedRow() const { return m_selectedRow; }
    DWORD Repeat() const { return m_repeat; }
    DWORD Shuffle() const { return m_shuffle; }
    DWORD Boundary() const { return m_boundary; }
    DWORD SeekSpeed() const { return m_seekSpeed; }
    DWORD Lyric() const { return m_lyric; }
    DWORD TermOfSkip() const { return m_termOfSkip; }
    int PlaybackSpeed() const { return m_playbackSpeed; }
    const std::u16string& CurrentDirPath() const { return m_currentDirPath; }
    const std::u16string& CurrentFilePath() const { return m_currentFilePath; }
    DWORD StartPos() const { return m_startPos; }
    DWORD TotalTime() const { return m_totalTime; }
    void SetCurrentPaths(std::u16string dir, std::u16string file);
    void ClearResumePoint() { m_startPos = m_totalTime = 0; }

private:
    void ChangeSpeed(int button);
    void ToggleShuffle();
    void SpeedChanged();
    void StepRepeat(int button);
    void StepBoundary(int button, bool announce);
    bool StepIndex(DWORD& value, DWORD last, int button);
    std::u16string ValueText(int row) const;
    std::u16string Str(int id) const;
    void ShowValue(int row, bool invalidate);
    void ShowToggle(int button, DWORD value);

    AudioSettingsScreen* m_screen;
    int m_selectedRow = kRowPlaybackSpeed;
    DWORD m_repeat = 0;
    DWORD m_shuffle = 0;
    DWORD m_boundary = 1;
    DWORD m_seekSpeed = 0;
    DWORD m_lyric = 1;
    DWORD m_termOfSkip = 0;
    DWORD m_overlayPosition = 2;
    int m_playbackSpeed = 100;
    std::u16string m_currentDirPath;
    std::u16string m_currentFilePath;
    DWORD m_startPos = 0;
    DWORD m_totalTime = 0;
};

}  // namespace tunora
