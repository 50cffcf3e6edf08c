// CMainView's touch input: the handler table it registers with the dispatcher, what a press,
// a drag, a release and a click on each control do, the per-page buttons and the view's timers.
// A click is a press and a release on the same control.
#include "main_view.h"

#include "app_state.h"
#include "resume_point.h"

#include "device/key_repeat.h"
#include "device/message_box.h"
#include "engine/media_player.h"
#include "skin/skin_dispatcher.h"
#include "skin/skin_manager.h"

#include <nemar/button_sound.h>

#include <algorithm>
#include <nm_textview.h>

namespace cinora {

namespace {

// Receives the skin dispatcher's messages for the view and decides what each touch means. Create
// registers plain functions that get the view back from a data pointer and call its methods. A
// press stores its control in m_pressed and may begin a thumb drag, a bar tap or a held seek,
// recorded in flags shared with the seeking code. The release tests those flags in turn, and
// OnClick runs only if none of them claimed it and the control is still the pressed one. OnTimer
// serves both the view's own timers and the player's progress and caption timers.
CMainView* g_view = nullptr;

constexpr int kStringDeleteAll = 266;

CMainView* ViewOf(void* data) { return static_cast<CMainView*>(data); }
// The halves are cast to short because a drag can leave the window on the left or top: a low word
// of 0xFFF6 must read as -10, not 65526.
POINT PointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void OnActivateHandler(WPARAM wParam, LPARAM, int, void* view, void*, void*, void*) {
    ViewOf(view)->OnActivate(wParam);
}
// The caption cache is reset before the refresh, so captions are drawn anew and not taken as still
// on the screen.
void OnPaintFull(WPARAM, LPARAM, int, void* view, void*, void*, void*) {
    if (MediaPlayer* player = MediaPlayer::Current())
        player->Captions().ResetCache();
    ViewOf(view)->RefreshDisplay(false);
}
void OnMouseMove(WPARAM, LPARAM lParam, int, void* view, void*, void*, void*) {
    ViewOf(view)->OnDrag(lParam);
}
void OnButtonDownHandler(WPARAM wParam, LPARAM lParam, int id, void* view, void*, void*, void*) {
    ViewOf(view)->OnButtonDown(wParam, lParam, id);
}
void OnButtonUpHandler(WPARAM, LPARAM lParam, int id, void* view, void*, void*, void*) {
    ViewOf(view)->OnButtonUp(lParam, id);
}
void OnTimerHandler(WPARAM wParam, LPARAM, int, void* view, void*, void*, void*) {
    ViewOf(view)->OnTimer(wParam);
}
// The memory DC arrives as a pointer to the handle, so it is dereferenced only when present;
// PaintPage gets a null DC otherwise.
void OnPaintCallback(WPARAM, LPARAM, int, void* view, void*, void* memoryDc, void* update) {
    HDC* dc = static_cast<HDC*>(memoryDc);
    ViewOf(view)->PaintPage(dc ? *dc : nullptr, static_cast<const RECT*>(update));
}
void OnItemChosenHandler(WPARAM, LPARAM, int, void* view, void*, void*, void*) {
    ViewOf(view)->OnItemChosen();
}
// The brightness another program set (lParam 0): the settings row shows it.
void OnBrightnessMessage(WPARAM wParam, LPARAM lParam, int, void* menu, void*, void*, void*) {
    if (lParam == 0)
        static_cast<VideoSettingsMenu*>(menu)->SetBrightnessValue(static_cast<int>(wParam));
}

// One message with its callback and the pages it is registered for. The page list only refers to
// an array that lives as long as the table, so a row must not be kept after Create returns.
struct HandlerRow {
    UINT message;
    skin::SkinCallback callback;
    std::initializer_list<int> pages;
};

}  // namespace

CMainView* MainView() { return g_view; }

CMainView::CMainView(const ViewEnvironment& environment) : m_env(environment) { g_view = this; }

// The global is cleared only if it still names this view, so destroying an older view does not
// drop a newer one.
CMainView::~CMainView() {
    if (g_view == this)
        g_view = nullptr;
}

void CMainView::Create() {
    // The menu must exist before the brightness handlers and LoadSettings below use it. A second
    // call keeps the menu already made.
    if (!m_menu)
        m_menu = std::make_unique<VideoSettingsMenu>(*this, *m_env.player);
    // Page 2 gets WM_PAINT and no after-paint callback, page 7 gets both, and the other pages here
    // get only the after-paint one.
    const HandlerRow kHandlers[] = {
        {WM_ACTIVATE, OnActivateHandler, {1, 2, 3, 4, 5, 6, 7}},
        {WM_PAINT, OnPaintFull, {2, 7}},
        {WM_MOUSEMOVE, OnMouseMove, {1, 2, 3, 4, 5, 6, 7}},
        {WM_LBUTTONDOWN, OnButtonDownHandler, {1, 2, 3, 4, 5, 6, 7}},
        {WM_LBUTTONUP, OnButtonUpHandler, {1, 2, 3, 4, 5, 6, 7}},
        {WM_TIMER, OnTimerHandler, {1, 2, 3, 4, 5, 6, 7}},
        {skin::SKIN_AFTER_PAINT, OnPaintCallback, {1, 3, 4, 5, 6, 7}},
        {nemar::list::kListItemChosen, OnItemChosenHandler, {1, 3, 4, 5}},
    };
    for (const HandlerRow& row : kHandlers) {
        for (int page : row.pages)
            m_env.dispatcher->RegisterHandler(this, row.message, row.callback, page);
    }
    // The data pointer here is the menu, not the view, and OnBrightnessMessage casts it back to
    // that type; passing the view would make that cast invalid.
    for (int page = kPageSmall; page <= kPageFullMenu; ++page)
        m_env.dispatcher->RegisterHandler(m_menu.get(), kMsgBroadcastBrightness,
                                          OnBrightnessMessage, page);
    // On models with TV output, pages 20 to 24 get the timer handler alone, so the view's timers
    // go on working there while this table gives them no touch handling.
    if (m_env.state->modelId != kModelWithoutTvOut) {
        for (int page = 20; page <= 24; ++page)
            m_env.dispatcher->RegisterHandler(this, WM_TIMER, OnTimerHandler, page);
    }
    m_env.player->Control().SetCallback(
        [](void* view, int event, int, int) {
            static_cast<CMainView*>(view)->OnPlayerStateChanged(event);
        },
        this);
    // Also stores the last-exit position and makes the last-exit file the player's path.
    m_menu->LoadSettings();
}

int CMainView::OnButtonDown(WPARAM wParam, LPARAM lParam, int id) {
    m_pressed = id;
    const POINT point = PointOf(lParam);
    // A press on the small picture goes no further than the click sound. The change to full screen
    // waits for the release in OnButtonUp.
    if (IsWindowedPage() && PtInRect(&kSmallVideoRect, point)) {
        if (IsPlayingOrPaused())
            PlayClick();
        return 1;
    }
    OnControlDown(wParam, point, id);
    return 1;
}

// Both timers stop so that playback cannot pull the thumb away from the finger. OnButtonUp starts
// them again when it finds thumbDrag set.
void CMainView::StartThumbDrag() {
    if (!Seekable())
        return;
    m_env.state->thumbDrag = true;
    m_env.player->SetProgressTimer(false);
    m_env.player->SetCaptionTimer(false);
}

void CMainView::OnControlDown(WPARAM wParam, POINT point, int id) {
    // A real left press carries a button flag in wParam, so a call with zero there runs the
    // command silently.
    if (id != -1 && wParam != 0)
        PlayClick();
    const int page = CurrentPage();
    if (IsPlayingOrPaused()) {
        if (IsWindowedPage() && (id == 1852 || id == 1862 || id == 1882 || id == 1883)) {
            StartThumbDrag();
            return;
        }
        if (page == kPageFullMenu) {
            // The menu must not vanish under a finger that is still down; OnButtonUp restarts this
            // timer.
            KillTimer(m_env.window, kHideMenuTimer);
            // The thumb is tested before the bar, so a touch that lies in both starts a drag
            // instead of a jump.
            if (PtInRect(&m_env.state->thumbHit, point)) {
                StartThumbDrag();
                return;
            }
        }
        if (IsOnProgressBar(point)) {
            if (Seekable()) {
                // The seek is done at the press. The flag makes OnDrag ignore later movement and
                // lets the release end without a click. When the file is not seekable, the touch
                // is still used up here and reaches no control.
                m_env.state->barTap = true;
                SeekToX(point.x);
            }
            return;
        }
    }
    // A touch on page 6 that hit no skin control belongs to the settings list: it selects a
    // row, or presses an arrow or the reset button of the selected one.
    if (page == kPageSettings && id == -1)
        id = m_menu->OnTouchDown(point.x, point.y);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    switch (id) {
    case kCmdValueUp:
    case kButtonRightArrow:
        StartTouchRepeat(m_env.window, wParam, at);
        if (page == kPageSettings)
            m_menu->OnValueCommand(kCmdValueUp);
        break;
    case kCmdValueDown:
    case kButtonLeftArrow:
        StartTouchRepeat(m_env.window, wParam, at);
        if (page == kPageSettings)
            m_menu->OnValueCommand(kCmdValueDown);
        break;
    case kButtonReset:
        if (page == kPageSettings)
            m_menu->OnValueCommand(kCmdValueReset);
        break;
    case 193:
        GoFullScreen();
        break;
    case 195:
        GoSmallPage();
        break;
    case 174:
        StartTouchRepeat(m_env.window, wParam, at);
        // On the documents page, mode 0 means the list is showing, and in any other mode the same
        // button scrolls the text view.
        if (page == kPageFiles || page == kPageBookmarks || (page == kPageDocuments && m_documentMode == 0))
            m_lists->PageUp();
        else if (page == kPageDocuments)
            TextViewPageUp();
        else if (page == kPageSettings)
            m_menu->OnPageScroll(kCmdPageUp);
        break;
    case 156:
        StartTouchRepeat(m_env.window, wParam, at);
        if (page == kPageFiles || page == kPageBookmarks || (page == kPageDocuments && m_documentMode == 0))
            m_lists->PageDown();
        else if (page == kPageDocuments)
            TextViewPageDown();
        else if (page == kPageSettings)
            m_menu->OnPageScroll(kCmdPageDown);
        break;
    case 134:
        GoBookmarkPage();
        break;
    case 136:
        GoFileListPage();
        break;
    case 142:
        GoSettingPage();
        break;
    case 144:
        GoDocumentsPage();
        break;
    case 160:
        // This button and 170 have two uses: holding one seeks, while a short press reaches
        // OnClick as Next or Previous.
        StartSeekTimer(kForwardTimer);
        break;
    case 170:
        StartSeekTimer(kRewindTimer);
        break;
    default:
        break;
    }
}

int CMainView::OnButtonUp(LPARAM lParam, int id) {
    ::StopTouchRepeat(m_env.window);
    VideoAppState& state = *m_env.state;
    const POINT point = PointOf(lParam);
    if (state.thumbDrag) {
        state.thumbDrag = false;
        const std::optional<int> time =
            TimeAtDragX(CurrentPage() == kPageFullMenu ? kOverlayBar : kWindowedBar, point.x,
                        PlayerDuration());
        if (time) {
            // A finger that slid beyond the bar counts as being at its end: x 700 becomes 660 on
            // the overlay, and x 20 becomes 66 on a windowed page.
            const int snappedX = CurrentPage() == kPageFullMenu
                                     ? std::clamp<int>(point.x, 140, 660)
                                     : std::clamp<int>(point.x, 66, 434);
            SeekToX(snappedX);
        }
        // The timers restart even when no time was found for the point, since StartThumbDrag had
        // stopped them.
        m_env.player->SetProgressTimer(true);
        m_env.player->SetCaptionTimer(true);
        RestartHideMenuTimer();
        m_pressed = -1;
        return 1;
    }
    if (state.barTap) {
        state.barTap = false;
        m_pressed = -1;
        return 1;
    }
    // At least one seek step has run, so the hold ends here and does not also count as a click on
    // Next or Previous.
    if (state.seeking) {
        SeekRelease();
        m_pressed = -1;
        return 1;
    }
    // The button was let go before the first step: nothing is sought, the timers go back to
    // normal, and the code falls through to the click.
    if (m_seekKeyHeld) {
        m_seekKeyHeld = false;
        KillTimer(m_env.window, kRewindTimer);
        KillTimer(m_env.window, kForwardTimer);
        m_env.player->SetProgressTimer(true);
        m_env.player->SetCaptionTimer(true);
    }
    RestartHideMenuTimer();
    if (IsPlayingOrPaused() && IsWindowedPage() && PtInRect(&kSmallVideoRect, point)) {
        GoFullScreen();
        m_pressed = -1;
        return 1;
    }
    // The settings list gets the release whatever control lies under it, so a touch it began to
    // follow also ends there.
    if (CurrentPage() == kPageSettings)
        m_menu->OnTouchUp(point.x, point.y);
    if (id == -1) {
        m_pressed = -1;
        return -1;
    } else if (id == m_pressed) {
        OnClick(id);
    }
    m_pressed = -1;
    return 1;
}

void CMainView::OnDrag(LPARAM lParam) {
    if (m_env.state->barTap)
        return;
    const POINT point = PointOf(lParam);
    if (m_env.state->thumbDrag)
        TimeAtX(point.x);
    else if (CurrentPage() == kPageSettings)
        m_menu->OnTouchMove(point.x, point.y);
}

void CMainView::OnClick(int id) {
    switch (id) {
    case 166:
        // The exit runs once: the flag is set before the destroy message is posted, so a
        // shell request that comes in between finds it set.
        m_env.state->exitRequested = true;
        PostMessageW(m_env.window, WM_DESTROY, 0, 0);
        break;
    case 138:
        ShowWindow(m_env.window, SW_MINIMIZE);
        break;
    case 154:
        DeleteCurrent();
        break;
    case 155:
        // The count is tested first, so an empty list shows no prompt, and the bookmarks go only
        // if the box returns 1.
        if (CurrentPage() == kPageBookmarks && m_lists->GetCount(kBookmarkList) > 0 &&
            NM_ShowMsgBox(m_env.window, Text(kStringDeleteAll).c_str(), 19, 0, 0, 0) == 1)
            m_lists->ClearBookmarks();
        break;
    case 150:
        if (CurrentPage() == kPageFiles) {
            // Mode 2 has the text view open, so going up first closes it and brings back the list
            // and control 154; another press then moves up a folder.
            m_lists->FolderUp();
        } else if (CurrentPage() == kPageDocuments && m_documentMode == 2) {
            m_env.skin->ShowHideControl(154, true, true);
            m_documentMode = 0;
            TextViewHide();
            m_lists->ShowList(kDocumentList);
            InvalidateRect(m_env.window, nullptr, FALSE);
        } else if (CurrentPage() == kPageDocuments) {
            m_lists->FolderUp();
        }
        break;
    case 158:
        Open();
        break;
    case 164:
    case 179:
        PlayPause(true);
        break;
    case 160:
        Next(true);
        break;
    case 170:
        Previous(true);
        break;
    case 172:
        Stop();
        break;
    case 175:
        ABCommand();
        break;
    case 177:
        OnPlaybackSpeedClick();
        break;
    case 146:
        AddBookmark();
        break;
    case 152:
        Capture();
        break;
    case 176:
        OnButtonTVOutClk();
        break;
    case 987:
        GoFullScreenWithMenu();
        break;
    case 988:
        GoFullScreen();
        break;
    default:
        break;
    }
    MSG message;
    // Throws away mouse messages that queued up while the command ran. Without this, taps made
    // during a slow open or a page change would act on whatever is now under them.
    while (PeekMessageW(&message, m_env.window, WM_MOUSEFIRST, 0x20D, PM_REMOVE)) {
    }
}

void CMainView::OnPlaybackSpeedClick() {
    m_menu->CyclePlaybackSpeed();
    if (CurrentPage() == kPageFullMenu) {
        m_env.player->Captions().ResetCache();
        RefreshDisplay(false);
    }
}

void CMainView::OnItemChosen() {
    if (CurrentPage() == kPageSmall)
        PlayPause(false);
    else
        Open();
}

void CMainView::OnActivate(WPARAM wParam) {
    const int page = CurrentPage();
    const WORD how = LOWORD(wParam);
    if (how == 1 || how == 2) {
        // Coming back to the full page undoes the two calls made when the window lost activation,
        // in the opposite order.
        if (page == kPageFull) {
            SetMenuMovie(false);
            ApplyDecoderClock(false);
        } else if (page == kPageFullMenu) {
            GoFullScreenWithMenu();
        } else if (IsWindowedPage()) {
            m_env.player->Captions().ResetCache();
            // The argument is true only when nothing is playing or paused and no last duration is
            // stored.
            RefreshDisplay(!IsPlayingOrPaused() && m_env.state->lastDuration == 0);
        }
    } else if (how == 0 && page == kPageFull) {
        ApplyDecoderClock(true);
        SetMenuMovie(true);
    }
}

void CMainView::DeleteCurrent() {
    switch (CurrentPage()) {
    case kPageFiles: {
        // The path is read before the delete, while the item is still the current one. A folder
        // gives an empty path, so no companion files are looked for.
        const std::u16string path =
            m_lists->IsFolderItem(kFileList, 0, true) ? u"" : m_lists->GetCurrentPath(kFileList);
        // Companion files go only after the item itself was deleted, so a refused or failed delete
        // leaves them in place.
        if (m_lists->DeleteCurrentItem(kFileList) && !path.empty())
            DeleteCompanionFiles(path);
        break;
    }
    case kPageBookmarks:
        m_lists->DeleteCurrentItem(kBookmarkList);
        break;
    case kPageDocuments:
        if (m_documentMode == 0)
            m_lists->DeleteCurrentItem(kDocumentList);
        break;
    default:
        break;
    }
}

void CMainView::OnTimer(UINT_PTR id) {
    VideoAppState& state = *m_env.state;
    switch (id) {
    case kCaptionStartTimer:
        // Window timers repeat until killed, so the cases that should fire once kill their timer.
        KillTimer(m_env.window, id);
        m_env.player->SetCaptionTimer(true);
        break;
    case kRewindTimer:
    case kForwardTimer:
        if (IsPlayingOrPaused() && Seekable()) {
            SeekStep(id);
        } else if (!IsPlayingOrPaused()) {
            // Playback ended while the button was held. If a step has already run, SeekRelease
            // completes the hold; otherwise the timers are restored just as OnButtonUp does.
            if (state.seeking) {
                SeekRelease();
            } else {
                m_seekKeyHeld = false;
                KillTimer(m_env.window, kRewindTimer);
                KillTimer(m_env.window, kForwardTimer);
                m_env.player->SetProgressTimer(true);
                m_env.player->SetCaptionTimer(true);
            }
        }
        break;
    case kHideMenuTimer:
        KillTimer(m_env.window, id);
        if (CurrentPage() == kPageFullMenu)
            GoFullScreen();
        break;
    case kVolumeDisplayTimer:
        state.volumeDisplay = false;
        KillTimer(m_env.window, id);
        if (CurrentPage() == kPageFull)
            RefreshDisplay(false);
        break;
    case kScrollBarTimerId:
        KillTimer(m_env.window, id);
        m_menu->HideScrollBar();
        break;
    case kTvMessageTimer:
        // No kill is needed in this case because ShowTVMessage stops the timer itself, and empty
        // text does not set it again.
        ShowTVMessage(u"");
        break;
    case kFileNameTimer:
        KillTimer(m_env.window, id);
        state.fileNameDisplay = false;
        ShowTVFileName(u"");
        if (CurrentPage() == kPageFull)
            RefreshDisplay(false);
        break;
    case kProgressTimerId:
        OnPositionTimer();
        break;
    case kCaptionTimerId:
        OnCaptionTimer();
        break;
    default:
        break;
    }
}

}  // namespace cinora
