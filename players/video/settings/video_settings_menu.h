// VideoSettingsMenu: the video player's user settings and the settings page (page 6) that shows
// them. The values live in HKLM "NEMAR\CONFIG\VIDEO" (and one of DISPLAY); they are loaded once
// when the main view is created, brought into range and applied to the player, the caption
// control and the speaker amplifier, written again the moment a row changes them and all once
// more at exit. The page is a 21-row list in four sections that this object paints with plain
// GDI calls, hit-tests and scrolls by whole rows; the view hands it touches and the page's
// commands. What the object needs of the view (texts, invalidation, posts, timers, bitmaps)
// goes through a VideoSettingsHost, so tests watch it without a window. GUI thread only.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

class MediaPlayer;
namespace skin {
class CSkinStore;
}

inline constexpr WCHAR kVideoSettingsKey[] = u"NEMAR\\CONFIG\\VIDEO";
inline constexpr WCHAR kDefaultVideoFolder[] = u"\\NAND\\Media\\Video";

// The main view's settings page and the output pages the caption font follows.
inline constexpr int kSettingsPage = 6;

// Commands of the settings page: value up, value down, reset (the caption-sync row's button,
// also the reset arrow's id), and the page-scroll buttons.
inline constexpr int kCmdValueUp = 181;
inline constexpr int kCmdValueDown = 183;
inline constexpr int kCmdValueReset = 784;
inline constexpr int kCmdPageUp = 174;
inline constexpr int kCmdPageDown = 156;
// The arrow buttons drawn in the selected row; OnTouchDown returns them.
inline constexpr int kButtonLeftArrow = 782;
inline constexpr int kButtonRightArrow = 783;
inline constexpr int kButtonReset = 784;

// The view's scroll-bar timer (hides the bar after a scroll).
inline constexpr UINT_PTR kScrollBarTimerId = 6139;
inline constexpr UINT kScrollBarTimerMs = 1300;
// Posted to the view: the brightness a row chose (wParam level, lParam 0), which the view
// broadcasts as WM_CHANGE_BRIGHTNESS; and the request to repaint the picture and its caption.
inline constexpr UINT kMsgBroadcastBrightness = 6036;
inline constexpr UINT kMsgRedrawPicture = 7026;

// Controls of the main screen whose texts follow the settings, and the page's title.
inline constexpr int kControlAspectText = 561;
inline constexpr int kControlStereoText = 565;
inline constexpr int kControlSpeedText = 569;
inline constexpr int kControlSettingsTitle = 570;

// Bitmap resources the application loads for the page's paint.
inline constexpr int kBitmapRowArrows = 185;
inline constexpr int kBitmapSyncArrows = 186;
inline constexpr int kBitmapReset = 187;
inline constexpr int kBitmapScrollTrack = 176;

// The rows of the list, in order.
enum SettingsOption {
    kOptPlaybackHeader = 0,
    kOptRepeat = 1,
    kOptPlaybackSpeed = 2,
    kOptPrevNext = 3,
    kOptSeekSpeed = 4,
    kOptFileResume = 5,
    kOptDisplayHeader = 6,
    kOptAspectRatio = 7,
    kOptHideMenu = 8,
    kOptBrightness = 9,
    kOptAudioHeader = 10,
    kOptAudioTrack = 11,
    kOptStereo3D = 12,
    kOptCaptionHeader = 13,
    kOptCaption = 14,
    kOptCaptionFont = 15,
    kOptCaptionSize = 16,
    kOptCaptionBold = 17,
    kOptCaptionColor = 18,
    kOptCaptionTrack = 19,
    kOptCaptionSync = 20,
    kOptionCount = 21,
};
inline constexpr int kVisibleRows = 10;
inline constexpr int kLastFirstVisible = kOptionCount - kVisibleRows;  // 11

// One row of the list.
struct SettingsRow {
    RECT rect{};            // on screen; set for the visible rows only
    int kind = 1;           // 0 section header, 1 option, 2 last option of its section
    int captionFont = 0;    // the value is drawn in the caption font
    int arrowOffset = 0;    // pixels added to the label's right edge, the box and the left arrow
    std::u16string label;
    std::u16string valueText;
};

// What the settings need of the main view. The player's view implements it; tests record it.
class VideoSettingsHost {
public:
    virtual ~VideoSettingsHost() = default;
    // A language string; null when the library lacks it.
    virtual const WCHAR* String(int id) = 0;
    // The main view's current page (kSettingsPage shows the list).
    virtual int CurrentPage() const = 0;
    // Invalidates a rectangle of the view's window, without erasing.
    virtual void Invalidate(const RECT& rect) = 0;
    // CSkinView::SetControlText on the view (main screen controls and the page's title).
    virtual void SetControlText(int id, const std::u16string& text, bool redraw) = 0;
    // PostMessage to the view's window.
    virtual void PostToView(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The button click, when the "Button Sound" setting is on.
    virtual void PlayClick() = 0;
    // Timer kScrollBarTimerId on the view: always killed, then set again when on.
    virtual void SetScrollBarTimer(bool on) = 0;
    // Ends the view's touch auto-repeat of a held arrow.
    virtual void StopTouchRepeat() = 0;
    // True while the picture goes to a TV or HDMI output.
    virtual bool TvOutputActive() const = 0;
    // A bitmap resource the application loaded (kBitmap...); null when absent.
    virtual HBITMAP Bitmap(int resourceId) = 0;
    // The list proxy's resume switch ("File Resume").
    virtual void SetListResume(bool on) = 0;
    // The application state's last-exit position and duration, in seconds: stored at load,
    // read back at save. The view clears them when playback stops or another file opens.
    virtual void StoreLastExitPosition(DWORD startPos, DWORD totalTime) = 0;
    virtual void GetLastExitPosition(DWORD* startPos, DWORD* totalTime) = 0;
};

class VideoSettingsMenu {
public:
    // Builds the rows, loads their labels and enumerates the installed fonts; LoadSettings
    // follows. language: the system default language id (its primary language picks the
    // default caption face and the font exclusions).
    VideoSettingsMenu(VideoSettingsHost& host, MediaPlayer& player,
                      LANGID language = GetSystemDefaultLangID());
    virtual ~VideoSettingsMenu();
    VideoSettingsMenu(const VideoSettingsMenu&) = delete;
    VideoSettingsMenu& operator=(const VideoSettingsMenu&) = delete;

    // ---- Settings ----
    // Reads every value (missing ones are written with their defaults), ValidateSettings,
    // applies them to the player, the caption control and the amplifier, builds the texts.
    void LoadSettings();
    // Brings the loaded values into range (in memory).
    void ValidateSettings();
    // Writes every value, with the player's position when it plays a seekable file, else the
    // last-exit position while its total is not 0, else zeros.
    void SaveSettings();
    // Fills every row's value text from the current values.
    void BuildValueTexts();

    int GetSeekStep() const;           // seconds
    int GetPrevNextStep() const;       // -1: previous/next file; else the jump in seconds
    BOOL IsFileResume() const { return m_fileResume; }
    COLORREF GetCaptionColor() const;  // white for an index outside the table
    int GetHideMenuTimeout() const;    // 0, 5000 or 10000 ms

    DWORD GetRepeat() const { return m_repeat; }
    DWORD GetAspectRatio() const { return m_aspectRatio; }
    DWORD GetPlaybackSpeed() const { return m_playbackSpeed; }
    DWORD GetCaption() const { return m_caption; }
    DWORD GetCaptionSize() const { return m_captionSize; }
    float GetCaptionSync() const { return m_captionSync; }
    DWORD GetCaptionColorIndex() const { return m_captionColor; }
    DWORD GetCaptionTrack() const { return m_captionTrack; }
    DWORD GetStereo3D() const { return m_stereo3D; }
    DWORD GetSeekSpeed() const { return m_seekSpeed; }
    DWORD GetPrevNextAction() const { return m_prevNext; }
    DWORD GetHideMenu() const { return m_hideMenu; }
    DWORD GetBrightness() const { return m_brightness; }

    // The folder and file open at exit ("Current Dir Path", "Current File Path").
    const std::u16string& GetLastFolder() const { return m_lastFolder; }
    const std::u16string& GetLastFile() const { return m_lastFile; }
    void SetLastFolder(const std::u16string& folder) { m_lastFolder = folder; }
    void SetLastFile(const std::u16string& file) { m_lastFile = file; }

    // Texts of the view's information line.
    std::u16string GetAspectText() const;    // empty for an out-of-range value
    std::u16string GetStereo3DText() const;
    std::u16string GetSpeedText() const;     // "%d%%"
    int GetColorName() const;                // the colour's string id (120 when out of range)

    // ---- The list page ----
    // On each switch to page 6: the fonts of the page's text controls 570, 573 and 572.
    void FetchPageFonts(const skin::CSkinStore& store);
    // Copies the visible rows from the options; invalidates the list area when asked.
    void RefreshRows(bool invalidate = true);
    void Paint(HDC dc);
    // A button id (kButtonLeftArrow, kButtonRightArrow, kButtonReset) when an arrow of the
    // selected row was hit, else -1.
    int OnTouchDown(int x, int y);
    void OnTouchMove(int x, int y);
    void OnTouchUp(int x, int y);
    // kCmdValueUp, kCmdValueDown or kCmdValueReset on the selected option.
    void OnValueCommand(int cmd);
    // kCmdPageUp or kCmdPageDown.
    void OnPageScroll(int cmd);
    // Timer kScrollBarTimerId fired.
    void HideScrollBar();
    // A brightness level came from elsewhere: row 9 shows it; nothing is posted or written.
    void SetBrightnessValue(int level);
    // The playback page's speed button: 50..99 -> 100, 100..149 -> 150, 150..199 -> 200,
    // 200 -> 50; applied as a step of row 2.
    void CyclePlaybackSpeed();
    // Row 7's step (kCmdValueUp / kCmdValueDown); text receives the new value text.
    void StepAspectRatio(int cmd, std::u16string* text);
    void RefreshAudioTrackText();
    void RefreshCaptionTrackText();
    std::u16string GetCaptionTrackText() const;
    // After a language change: labels, value texts and, on page 6, the title and rows.
    void ReloadTexts();
    // On page 6 while paused: the caption cache is cleared and the view repaints the picture.
    void RequestCaptionRedraw();

    int GetSelectedOption() const { return m_selected; }
    int GetFirstVisible() const { return m_firstVisible; }
    bool IsScrollBarShown() const { return m_scrollBarShown != 0; }
    int GetFontIndex() const { return m_fontIndex; }
    const std::vector<std::u16string>& GetInstalledFonts() const { return m_fonts; }
    const SettingsRow& GetOption(int option) const { return m_options[option]; }
    const SettingsRow& GetVisibleRow(int row) const { return m_rows[row]; }

private:
    struct Steps;  // the options' command tables (video_settings_commands.cpp)

    // Rows, touch and scrolling (video_settings_rows.cpp).
    void LoadLabels();
    void RefreshRow(int option, bool invalidate);
    void InvalidateOnPage(const RECT& rect);
    void SelectOption(int option);
    void InvalidateRow(int option);
    int RowAt(int x, int y) const;
    RECT ButtonRect(int button) const;
    void DragTo(int row);
    void ShowScrollBar();
    // Paint (video_settings_paint.cpp).
    void PaintRow(HDC dc, int row);
    void PaintSelectedControls(HDC dc, int option, int x, int y, int b, int off);
    void PaintValue(HDC dc, int option, RECT rect);
    void PaintScrollBar(HDC dc);
    // Installed fonts (video_settings_fonts.cpp).
    void EnumerateFonts();
    int FindFont(const std::u16string& face) const;
    // Loading and applying (video_settings_menu.cpp).
    void ApplySettings();
    bool PlayingOrPaused() const;
    bool CaptionLoaded() const;
    // Value commands (video_settings_commands.cpp).
    void SteppedValueChanged(int option);
    void ChangePlaybackSpeed(int speed);
    // Handlers of one option's command (kCmdValueUp, kCmdValueDown, kCmdValueReset).
    void StepPlaybackSpeed(int cmd);
    void ToggleFileResume(int cmd);
    void StepAspectRatioRow(int cmd);
    void ChangeBrightness(int cmd);
    void ChangeAudioTrack(int cmd);
    void ToggleStereo3D(int cmd);
    void ChangeCaption(int cmd);
    void ChangeCaptionFont(int cmd);
    void ChangeCaptionBold(int cmd);
    void ChangeCaptionTrack(int cmd);
    void ChangeCaptionSync(int cmd);
    // Texts (video_settings_texts.cpp).
    std::u16string ValueText(int option) const;
    std::u16string AudioTrackText() const;
    std::u16string CaptionTrackRowText() const;
    std::u16string TrackName(int index) const;
    std::u16string Str(int id) const;

    VideoSettingsHost& m_host;
    MediaPlayer& m_player;

    // Values of "NEMAR\CONFIG\VIDEO" (and DISPLAY "LCD Brightness").
    DWORD m_repeat = 0;
    DWORD m_aspectRatio = 2;
    DWORD m_playbackSpeed = 100;
    BOOL m_fileResume = 1;
    DWORD m_caption = 1;
    DWORD m_captionBold = 1;
    DWORD m_captionSize = 1;
    float m_captionSync = 0.0f;
    DWORD m_captionColor = 0;
    DWORD m_captionTrack = 0;
    DWORD m_stereo3D = 0;
    DWORD m_seekSpeed = 0;
    DWORD m_prevNext = 0;
    DWORD m_hideMenu = 1;
    DWORD m_brightness = 8;
    std::u16string m_lastFolder;
    std::u16string m_lastFile;

    // The list.
    std::array<SettingsRow, kVisibleRows> m_rows;
    std::array<SettingsRow, kOptionCount> m_options;
    int m_selected = 1;
    int m_firstVisible = 0;
    int m_touchState = 0;  // 0 idle, 1 pressed on a row, 2 dragging
    int m_touchRow = -1;
    int m_scrollBarShown = 0;
    HFONT m_listFont = nullptr;
    HFONT m_titleFont = nullptr;  // control 573's; kept, not painted with
    HFONT m_otherFont = nullptr;  // control 572's; kept, not painted with
    int m_pressedButton = -1;
    int m_pressed = 0;
    int m_fontIndex = -1;
    std::vector<std::u16string> m_fonts;
    WORD m_language = 0;
};
