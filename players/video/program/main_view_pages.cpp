// CMainView's pages and the state shown around the picture: page switching, the play button,
// the title and the file information, and the policies that follow the page (decoder clock,
// menu movie, auto-off hold, hide-menu timer).
#include "main_view.h"

#include "app_state.h"
#include "decoder_clock.h"
#include "file_info_text.h"


#include "device/device_drivers.h"
#include "device/file_helpers.h"
#include "device/language_strings.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "engine/media_player.h"
#include "skin/kit_strings.h"
#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <nm_taskbar.h>
#include <nm_textview.h>

namespace cinora {

namespace {

// These three remember what was last sent to the driver or the shell, so that the setters below
// can skip a repeated request. They start with the default clock, the menu movie allowed and no
// hold, and have to change together with each call they describe.
bool g_decoderClockDefault = true;
bool g_menuMovieAllowed = true;
bool g_autoOffHeld = false;

constexpr int kTitle = 554;
constexpr int kVideoImage = 984, kPlayingBackground = 985;
constexpr int kPlayButton = 164, kPauseButton = 179;
constexpr int kDeleteButton = 154;
constexpr int kSettingsTitle = 570;
constexpr int kTvOutButton = 176, kCaptureButton = 152;
constexpr RECT kCaptureInTvOutPlace{745, 318, 55, 65};  // left, top, width, height
// Given as edges, unlike the rectangle above: 745 to 800 and 123 to 188 make the 55 by 65 that
// SetPlayButton passes as width and height. InvalidateRect needs the edges, SetControlRect the
// size.
constexpr RECT kPlayButtonRect{745, 123, 800, 188};
constexpr int kStringNoFile = 114, kStringNoInfo = 113, kStringSettingsTitle = 4;

void WriteFullscreenFlag(bool on) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"IsFullscreen", on ? 1 : 0);
}

}  // namespace

int CMainView::CurrentPage() const { return m_env.skin->CurrentPage(); }

// The menu's number is cast without a check, so its values have to match the order of RepeatMode.
RepeatMode CMainView::Repeat() const {
    return static_cast<RepeatMode>(m_menu->GetRepeat());
}

// True for the pages that show the picture small or not at all. The range test relies on the page
// numbers from kPageFiles to kPageSettings having no full-screen page between them.
bool CMainView::IsWindowedPage() const {
    const int page = CurrentPage();
    return page == kPageSmall || (page >= kPageFiles && page <= kPageSettings);
}

int CMainView::PlayerState() const { return m_env.player->Control().State(); }

bool CMainView::IsPlayingOrPaused() const {
    const int state = PlayerState();
    return state == media::MEDIA_PLAYING || state == media::MEDIA_PAUSED;
}

// A missing string table or an unknown id gives an empty string, so callers can use c_str()
// without a null test.
std::u16string CMainView::Text(int id) const {
    const WCHAR* text = m_env.strings ? m_env.strings->GetString(id) : nullptr;
    return text ? text : u"";
}

// Tests the page still current, so EnterPage calls it before setting the new one; afterwards it
// would return at once and leave the video area and the hide-menu timer as full screen had them.
void CMainView::LeaveFullScreen() {
    if (IsWindowedPage())
        return;
    ApplyDecoderClock(true);
    KillTimer(m_env.window, kHideMenuTimer);
    m_env.player->SetAreaListPreview();
    SetMenuMovie(true);
}

// The shared way into every windowed page: full screen is undone, the page set, its list or viewer
// shown, and OnPageChanged fills in and paints the rest. The page number has to be set before that
// last call, which reads it back.
void CMainView::EnterPage(int page) {
    LeaveFullScreen();
    m_env.skin->SetCurrentPage(page);
    TaskBarShow();
    TextViewHide();
    switch (page) {
    case kPageSmall:
        m_lists->ShowList(kFolderList);
        break;
    case kPageFiles:
        m_lists->ShowList(kFileList);
        break;
    case kPageBookmarks:
        m_lists->ShowList(kBookmarkList);
        break;
    case kPageDocuments:
        // Mode 0 is the list of documents; any other value means a text is open, and the viewer
        // returns instead of the list.
        if (m_documentMode == 0) {
            m_lists->ShowList(kDocumentList);
        } else {
            m_lists->Hide();
            TextViewShow();
        }
        break;
    case kPageSettings:
        m_lists->Hide();
        m_menu->FetchPageFonts(m_env.skin->Store());
        m_menu->RefreshRows(false);
        break;
    default:
        m_lists->Hide();
        break;
    }
    OnPageChanged();
}

void CMainView::GoSmallPage() { EnterPage(kPageSmall); }
void CMainView::GoFileListPage() { EnterPage(kPageFiles); }
void CMainView::GoBookmarkPage() { EnterPage(kPageBookmarks); }
void CMainView::GoDocumentsPage() { EnterPage(kPageDocuments); }
void CMainView::GoSettingPage() { EnterPage(kPageSettings); }

// Ignored unless a file is playing or paused. The page number is set before ShowPage and
// ApplyDecoderClock, since both look at the current page.
void CMainView::GoFullScreen() {
    if (!IsPlayingOrPaused())
        return;
    const int from = CurrentPage();
    const bool wasWindowed = IsWindowedPage();
    m_lists->Hide();
    TaskBarHide();
    TextViewHide();
    // Coming from the menu page the picture already fills the panel, so its area is not set again.
    if (from != kPageFull && from != kPageFullMenu)
        m_env.player->SetAreaFullPanel();
    m_env.skin->SetCurrentPage(kPageFull);
    m_env.player->SetCaptionTimer(true);
    ShowPage(false, true, false);
    RefreshDisplay(false);
    // Shell and decoder are left alone while another window is in front. OnPlayerStateChanged
    // makes the same test before it changes the clock.
    if (GetForegroundWindow() == m_env.window) {
        SetMenuMovie(false);
        ApplyDecoderClock(false);
    }
    // A paused file brings no new frames, so the changed picture area is passed to the renderer
    // explicitly.
    if (wasWindowed && PlayerState() == media::MEDIA_PAUSED)
        m_env.player->Control().SetRendererDestination();
}

// The menu page runs with the default clock and the menu movie allowed, the reverse of plain full
// screen. Volume and file name displays are ended first. The hide timer comes last, because
// RestartHideMenuTimer does nothing until the page is kPageFullMenu.
void CMainView::GoFullScreenWithMenu() {
    if (!IsPlayingOrPaused())
        return;
    const bool wasWindowed = IsWindowedPage();
    ApplyDecoderClock(true);
    SetMenuMovie(true);
    m_env.state->volumeDisplay = false;
    KillTimer(m_env.window, kVolumeDisplayTimer);
    HideFileName();
    m_lists->Hide();
    TaskBarShow();
    TextViewHide();
    if (wasWindowed)
        m_env.player->SetAreaFullPanel();
    m_env.skin->SetCurrentPage(kPageFullMenu);
    m_env.player->SetCaptionTimer(true);
    ShowPage(false, true, false);
    RefreshDisplay(false);
    RestartHideMenuTimer();
}

void CMainView::ShowPage(bool invalidateAll, bool refresh, bool showCommon) {
    // Only the page without a menu counts as full screen in the registry; the menu page writes 0.
    WriteFullscreenFlag(CurrentPage() == kPageFull);
    m_env.skin->SetShowCommon(showCommon);
    m_env.skin->ShowPage();
    m_env.dispatcher->ActivatePage();
    m_env.player->Captions().ResetCache();
    if (refresh) {
        switch (PlayerState()) {
        case media::MEDIA_PLAYING:
            SetFileInfo(true);
            SetPlayButton(false, true);
            break;
        case media::MEDIA_PAUSED:
            SetPlayButton(true, true);
            break;
        default:
            SetFileInfo(false);
            SetPlayButton(true, true);
            // A remembered last position stays on display: the reset is skipped while lastDuration
            // is not zero.
            if (CurrentPage() != kPageFullMenu && m_env.state->lastDuration == 0)
                RefreshDisplay(true);
            break;
        }
    }
    if (invalidateAll)
        InvalidateRect(m_env.window, nullptr, TRUE);
}

// Text and buttons are set without a redraw of their own where possible, then one repaint shows
// them together.
void CMainView::OnPageChanged() {
    ShowPage(false, false, true);
    const int page = CurrentPage();
    const bool active = IsPlayingOrPaused();
    SetFileInfo(active);
    if (!active) {
        SetPlayButton(true, false);
    } else if (page == kPageSmall && PlayerState() == media::MEDIA_PLAYING) {
        // The same rule as in OnPlayerStateChanged: with another row selected than the file that
        // plays, the button offers play.
        SetPlayButton(m_lists->GetCurrentPath(kFolderList) != LoadedPath(), false);
    } else {
        SetPlayButton(PlayerState() != media::MEDIA_PLAYING, false);
    }
    if (page == kPageDocuments)
        m_env.skin->ShowHideControl(kDeleteButton, m_documentMode == 0, m_documentMode == 0);
    if (page == kPageSettings) {
        SetText(kSettingsTitle, Text(kStringSettingsTitle), false);
        // The settings menu's selected row is drawn selected by the repaint below.
        if (m_env.state->modelId == kModelWithoutTvOut) {
            // Without TV-out its button gets an empty rectangle and the capture button moves into
            // the free place.
            m_env.skin->Store().SetControlRect(kTvOutButton, RECT{}, nullptr);
            m_env.skin->Store().SetControlRect(kCaptureButton, kCaptureInTvOutPlace, nullptr);
        }
    }
    const bool lastExitShown = m_env.state->lastDuration != 0;
    RefreshDisplay(!active && !lastExitShown);
    // Everything but the picture and the two digit boxes: those are drawn in place.
    HRGN region = CreateRectRgn(0, 0, 800, 480);
    // Each rectangle is cut out of the 800 by 480 region, for example the digit box from 66 to 171
    // across and 298 to 322 down. CombineRgn leaves the hole to its creator, so it is deleted in
    // every round.
    for (const RECT& keep : {kSmallVideoRect, RECT{66, 298, 171, 322}, RECT{329, 298, 434, 322}}) {
        HRGN hole = CreateRectRgnIndirect(&keep);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    // InvalidateRgn does not take over the region, so it is deleted right after. UpdateWindow
    // paints before the function goes on.
    InvalidateRgn(m_env.window, region, FALSE);
    DeleteObject(region);
    UpdateWindow(m_env.window);
    if (PlayerState() == media::MEDIA_PAUSED)
        m_env.player->Control().SetRendererDestination();
}

void CMainView::SetPlayButton(bool showPlay, bool redraw) {
    auto& store = m_env.skin->Store();
    const int shown = showPlay ? kPlayButton : kPauseButton;
    const int hidden = showPlay ? kPauseButton : kPlayButton;
    // The script keeps both buttons on the play button's place; the hidden one gets an empty
    // rectangle so that it is neither drawn nor touched.
    store.SetControlRect(shown, RECT{kPlayButtonRect.left, kPlayButtonRect.top, 55, 65}, nullptr);
    store.SetControlRect(hidden, RECT{}, nullptr);
    if (redraw)
        InvalidateRect(m_env.window, &kPlayButtonRect, FALSE);
}

// The idle image and the playing background exclude each other, and videoShown follows them. The
// paint is forced here, so the area is already right when the caller goes on to Play.
void CMainView::ShowVideoSurface(bool shown) {
    m_env.state->videoShown = shown;
    m_env.skin->ShowHideControl(kVideoImage, !shown, false);
    m_env.skin->ShowHideControl(kPlayingBackground, shown, false);
    InvalidateRect(m_env.window, &kSmallVideoRect, FALSE);
    UpdateWindow(m_env.window);
    Sleep(1);
}

void CMainView::SetText(int id, std::u16string_view text, bool redraw) {
    // Kept in the all list too: the page changes rebuild the visible controls from it.
    m_env.skin->SetControlTextAll(id, text);
    m_env.skin->SetControlText(id, text, redraw);
}

std::u16string CMainView::LoadedPath() const { return m_env.player->FilePath(); }

// The file playing or paused comes first, then the last file if a position is remembered for it,
// then the text for no file. With reset true the second choice is left out, as after a stop.
void CMainView::SetTitle(bool reset, bool redraw) {
    std::u16string title;
    if (IsPlayingOrPaused())
        title = skin::GetFileNameFromPath(LoadedPath());
    else if (!reset && m_env.state->lastDuration != 0)
        title = skin::GetFileNameFromPath(m_menu->GetLastFile());
    if (title.empty())
        title = Text(kStringNoFile);
    SetText(kTitle, title, redraw);
}

// Resolution, frame rate and size need an open file and otherwise show the no-information text.
// Aspect, 3D mode and speed come from the menu and are shown either way.
void CMainView::SetFileInfo(bool hasMedia) {
    if (!IsWindowedPage())
        return;
    auto& control = m_env.player->Control();
    const std::u16string noInfo = Text(kStringNoInfo);
    if (!hasMedia) {
        for (int id : {559, 563, 567})
            SetText(id, noInfo, true);
    } else {
        SetText(559, ResolutionText(control.VideoWidth(), control.VideoHeight()),
                                   true);
        SetText(563, FrameRateText(control.FrameRate(), noInfo), true);
        ULARGE_INTEGER size{};
        GetFileSize64(LoadedPath().c_str(), &size);
        SetText(567, FileSizeText(size.QuadPart), true);
    }
    SetText(561, m_menu->GetAspectText(), true);
    SetText(565, m_menu->GetStereo3DText(), true);
    SetText(569, m_menu->GetSpeedText(), true);
}

// Models without bit 0x20 are left out: 0x21 passes, 0x11 does not. A special clock needs a
// playing file on the full page; in any other case, and when DecoderClockMode answers
// kClockDefault, the code falls through and restores the default once. A special mode is sent on
// each call, because the speed may have changed since the last one.
void CMainView::ApplyDecoderClock(bool forceDefault) {
    if (!(m_env.state->modelId & 0x20))
        return;
    if (!forceDefault && CurrentPage() == kPageFull && PlayerState() == media::MEDIA_PLAYING) {
        auto& control = m_env.player->Control();
        const int mode = DecoderClockMode(control.LowSpecCodec(), control.Speed(),
                                          control.VideoWidth(), control.VideoHeight());
        if (mode != kClockDefault) {
            NM_VideoClockControl(mode);
            g_decoderClockDefault = false;
            return;
        }
    }
    if (!g_decoderClockDefault) {
        NM_VideoClockControl(kClockDefault);
        g_decoderClockDefault = true;
    }
}

void CMainView::SetMenuMovie(bool allow) {
    if (allow == g_menuMovieAllowed)
        return;
    SendToShell(WM_MAIN_COMMAND, MAIN_CMD_MENU_FOCUS, allow ? 0 : 1);
    g_menuMovieAllowed = allow;
}

// A switch, not a counter: two holds in a row reach the shell once, and a single release ends
// them. That is why callers can take or release it without knowing the present state.
void CMainView::HoldAutoOff(bool hold) {
    if (hold == g_autoOffHeld)
        return;
    g_autoOffHeld = hold;
    HoldShellAutoOff(kProgramVideo, hold);
}

// A time of 0 means the menu's own setting. If that is 0 too, the old timer is still killed and no
// new one set, so the menu stays until something else hides it.
void CMainView::RestartHideMenuTimer(unsigned timeMs) {
    if (CurrentPage() != kPageFullMenu)
        return;
    KillTimer(m_env.window, kHideMenuTimer);
    if (timeMs == 0)
        timeMs = static_cast<unsigned>(m_menu->GetHideMenuTimeout());
    if (timeMs > 0)
        SetTimer(m_env.window, kHideMenuTimer, timeMs, nullptr);
}

void CMainView::HideFileName() {
    m_env.state->fileNameDisplay = false;
    KillTimer(m_env.window, kFileNameTimer);
}

// The capture is waited for first. After that the clock, the menu movie and auto-off go back to
// their defaults, since they belong to the driver and the shell and would outlast the program;
// those already at default are skipped.
void CMainView::ReleaseForExit() {
    WaitForCapture();
    DeleteOverlay();
    ApplyDecoderClock(true);
    SetMenuMovie(true);
    HoldAutoOff(false);
}

}  // namespace cinora
