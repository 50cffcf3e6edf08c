// CMainView: the video player's screen logic on top of the skin kit. It switches between the
// windowed pages (1 small view, 3 files, 4 bookmarks, 5 documents, 6 settings) and the two
// full-screen pages (2 the picture alone, 7 the picture with the buttons over it), draws what
// the script does not (the video area, the digit displays, the full-screen strips and overlay),
// and carries out playback (main_view_flow.cpp), touch (main_view_touch.cpp) and seeking
// (main_view_seek.cpp). One instance, owned by the VideoApp; GUI thread only.
#pragma once

#include "list_ctrl_proxy.h"
#include "play_order.h"
#include "seek_math.h"

#include "capture/video_capture.h"
#include "output/hdmi_overlay.h"
#include "settings/video_settings_menu.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MediaPlayer;
class StringDll;
namespace skin {
class CSkinManager;
class CSkinEventDispatcher;
}  // namespace skin

namespace cinora {

class VideoAppState;
enum class TvOutMode : int;
struct TvOutModeRow;
enum class TvTextKind;

// Pages of the skin script.
enum Page : int {
    kPageSmall = 1,
    kPageFull = 2,
    kPageFiles = 3,
    kPageBookmarks = 4,
    kPageDocuments = 5,
    kPageSettings = 6,
    kPageFullMenu = 7,
};

// The main view's timers on the player window (the position and caption timers are the
// player's, 6026 and 6027).
// Started when a file with captions opens; turns the caption timer on once playback runs.
inline constexpr UINT_PTR kCaptionStartTimer = 6124;
inline constexpr UINT kCaptionStartMs = 10;
inline constexpr UINT_PTR kRewindTimer = 6029;
inline constexpr UINT_PTR kForwardTimer = 6030;
inline constexpr UINT_PTR kHideMenuTimer = 6125;
inline constexpr UINT_PTR kVolumeDisplayTimer = 6378;
inline constexpr UINT_PTR kTvMessageTimer = 8020;
inline constexpr UINT_PTR kFileNameTimer = 8021;

// Messages the view posts to its own window.
inline constexpr UINT WM_PLAY_NEXT_FILE = 7025;
inline constexpr UINT WM_REFRESH_PROGRESS = 7026;
// A path handed over is opened through this message to the own window (wParam the tag).
inline constexpr UINT WM_PLAY_PENDING_FILE = 6459;
inline constexpr WPARAM kPlayPendingFileTag = 6458;

// The small video rectangle of the windowed pages.
inline constexpr RECT kSmallVideoRect{56, 28, 444, 284};

struct ViewEnvironment {
    HWND window = nullptr;
    MediaPlayer* player = nullptr;
    skin::CSkinManager* skin = nullptr;
    skin::CSkinEventDispatcher* dispatcher = nullptr;
    const StringDll* strings = nullptr;
    VideoAppState* state = nullptr;
};

// The view is the settings menu's host: the menu reaches texts, invalidation, timers and
// bitmaps through it.
class CMainView : public VideoSettingsHost {
public:
    explicit CMainView(const ViewEnvironment& environment);
    virtual ~CMainView();
    CMainView(const CMainView&) = delete;
    CMainView& operator=(const CMainView&) = delete;

    // Makes the settings menu, registers the handler table, becomes the player's state
    // callback and loads the settings.
    void Create();
    void SetListProxy(ListCtrlProxy* proxy) { m_lists = proxy ? proxy : &m_noLists; }
    ListCtrlProxy* Lists() const { return m_lists; }
    // The settings menu; it exists from Create to the view's end.
    VideoSettingsMenu& Settings() { return *m_menu; }
    const VideoSettingsMenu& Settings() const { return *m_menu; }

    // ---- VideoSettingsHost (main_view_settings_host.cpp) ----
    const WCHAR* String(int id) override;
    int CurrentPage() const override;
    void Invalidate(const RECT& rect) override;
    void SetControlText(int id, const std::u16string& text, bool redraw) override;
    void PostToView(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PlayClick() override;
    void SetScrollBarTimer(bool on) override;
    void StopTouchRepeat() override;
    bool TvOutputActive() const override;
    HBITMAP Bitmap(int resourceId) override;
    void SetListResume(bool on) override;
    void StoreLastExitPosition(DWORD startPos, DWORD totalTime) override;
    void GetLastExitPosition(DWORD* startPos, DWORD* totalTime) override;

    bool IsWindowedPage() const;
    bool IsPlayingOrPaused() const;
    int PlayerState() const;

    // ---- Pages (main_view_pages.cpp) ----
    void GoSmallPage();
    void GoFileListPage();
    void GoBookmarkPage();
    void GoDocumentsPage();
    void GoSettingPage();
    void GoFullScreen();
    void GoFullScreenWithMenu();
    void SetPlayButton(bool showPlay, bool redraw);
    void ShowVideoSurface(bool shown);
    void SetTitle(bool reset, bool redraw);
    void SetFileInfo(bool hasMedia);
    void ApplyDecoderClock(bool forceDefault);
    void SetMenuMovie(bool allow);
    void HoldAutoOff(bool hold);
    void RestartHideMenuTimer(unsigned timeMs = 0);
    void HideFileName();
    // A control's text on every later page too.
    void SetText(int id, std::u16string_view text, bool redraw);
    void ReleaseForExit();

    // ---- Drawing (main_view_draw.cpp) ----
    void RefreshDisplay(bool reset);
    void ResetDisplay();
    void UpdateProgress(int position, int duration, bool reset = false);
    void DrawVideoArea(int position, int duration, bool reset);
    void DrawTimeDigits(HDC dc, int seconds, bool reset, bool position);
    void DrawTopStrip(HDC dc);
    void RefreshOverlayProgress();
    void PaintPage(HDC memoryDc, const RECT* update);
    // The caption due now over the picture: into a back buffer of the video area (dc, with
    // the window's DC as target) or, with null DCs, straight to the window.
    void DrawCaptions(HDC targetDc, HDC memoryDc);

    // ---- Playback (main_view_flow.cpp) ----
    void Open();
    void PlayPause(bool pausingAllowed);
    void Pause();
    void Stop();
    void Next(bool useSkipSetting);
    void Previous(bool useSkipSetting);
    void PlayNextFile(bool userRequest);
    void PlayPrevFile();
    void OnMediaNotify();
    void OnPlayerStateChanged(int state);
    BOOL SaveResume(const std::u16string& path, int position, int duration);
    void SaveResumeOfLoaded();
    void DeleteResume(const std::u16string& path);
    void AddBookmark();
    void OnCardRemoved();
    void StopPlayback();
    void RestartFile();
    void FinishAndPlayNext();
    std::u16string LoadedPath() const;

    // ---- Touch (main_view_touch.cpp) ----
    int OnButtonDown(WPARAM wParam, LPARAM lParam, int id);
    int OnButtonUp(LPARAM lParam, int id);
    void OnDrag(LPARAM lParam);
    void OnClick(int id);
    void OnTimer(UINT_PTR id);
    void OnActivate(WPARAM wParam);
    void OnItemChosen();
    void DeleteCurrent();

    // ---- Seeking (main_view_seek.cpp) ----
    void StartSeekTimer(UINT_PTR timerId);
    void SeekStep(UINT_PTR timerId);
    void SeekRelease();
    void SeekTo(int seconds, bool restartTimers);
    void SeekToX(int x);
    void TimeAtX(int x);
    void ShowSeekTime(int seconds);
    void ABCommand();
    void JumpToA(bool update);
    void OnPositionTimer();
    void OnCaptionTimer();
    bool IsOnProgressBar(POINT point);

    // ---- TV and HDMI output, frame capture (main_view_tv_out.cpp) ----
    void OnButtonTVOutClk();
    // WM_TVOUT_ONOFF from the shell while it switches back: steps 0, 1, 2.
    void OnTVOutOnOff(int on, int step);
    void ShowTVMessage(std::u16string_view text);
    void ShowTVFileName(std::u16string_view text);
    // The shell's short volume-down press during TV-out: the next aspect ratio, shown on the
    // output.
    void OnTvOutVolumeKey();
    void Capture();
    // Waits a bounded time for a capture still writing (before the player closes).
    void WaitForCapture();

private:
    bool TvOutAllowed() const;
    void SwitchToOutput(TvOutMode mode, DWORD ntscDisplaySize);
    void CreateOverlay(const TvOutModeRow& row, bool largePlane);
    void DeleteOverlay();
    void ShowTVText(TvTextKind kind, std::u16string_view text);

    void ShowPage(bool invalidateAll, bool refresh, bool showCommon);
    void OnPageChanged();
    void EnterPage(int page);
    void LeaveFullScreen();
    void CommonOpen(const std::u16string& path, bool fromBookmark, DWORD bookmarkPosition,
                    DWORD bookmarkTotal, bool sought);
    void OpenFromFileList();
    void OpenFromBookmarks();
    void OpenDocument();
    // The current item's path of a browser list; a folder is entered instead (empty path).
    std::u16string ChosenFileOf(int list);
    // Saves the loaded file's resume point and closes it, when one is loaded.
    void LeaveLoadedFile();
    bool GetItemResume(DWORD* position, DWORD* duration);
    void ResetPlayedFlags();
    bool MarkPlayed();
    void EndPlayback();
    void PlayIndex(int index, bool userRequest);
    void PlayNeighbour(bool next, bool useSkipSetting);
    void OnControlDown(WPARAM wParam, POINT point, int id);
    void OnPlaybackSpeedClick();
    void StartThumbDrag();
    void DrawOverlayProgress(HDC dc, int position, int duration);
    void RemoveQueuedGraphEvents();
    std::u16string Text(int id) const;
    RepeatMode Repeat() const;
    int PlayerPosition();
    int PlayerDuration();
    bool Seekable();

    ViewEnvironment m_env;
    // Until the lists are made (and when they cannot be), a proxy without a library answers.
    ListCtrlProxy m_noLists;
    ListCtrlProxy* m_lists = &m_noLists;
    std::unique_ptr<VideoSettingsMenu> m_menu;
    std::vector<BYTE> m_played;
    bool m_hasPlayedFlags = false;
    bool m_opening = false;
    int m_pressed = -1;
    int m_documentMode = 0;
    bool m_seekKeyHeld = false;
    TimerSeek m_seek;
    // While HDMI output runs: the plane of the player's drawings above the video.
    std::unique_ptr<HdmiOverlay> m_overlay;
    VideoCapture m_capture;
};

// The process's main view while it exists (for the timer procedures).
CMainView* MainView();

}  // namespace cinora
