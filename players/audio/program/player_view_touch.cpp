// The main screen's input: a tap's press and release on the skin's controls, the seek bar
// (tap, handle drag, rewind and fast-forward runs), A-B repeat, the album-art switch and the
// timers (position, seek runs, lyrics, touch repeat).
#include "player_view.h"

#include "audio_app.h"

#include "engine/lyrics_panel.h"
#include "engine/now_playing.h"
#include "skin/skin_manager.h"

#include "device/key_repeat.h"

#include <nemar/button_sound.h>
#include <nemar/list_provider.h>
#include <nemar/sonafx_panel.h>

namespace tunora {
namespace {

constexpr int kSlideTicks = 6;  // the album art moves to its next picture every 6 s

// The tab buttons and the pages they show.
struct Tab {
    int id;
    int page;
};
constexpr Tab kTabs[] = {{138, kPageNowPlaying}, {132, kPageFolders}, {140, kPagePlayList},
                         {134, kPageEffects},    {144, kPageTexts},   {142, kPageSettings}};

// The coordinates go through signed 16-bit values, so a point left of or above the window stays
// negative: x = -5 arrives as 65531 in the low word and comes back as -5. Without the cast, a drag
// past the left edge would look like one far to the right.
POINT PointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

void PlayerView::OnTapDown(WPARAM wParam, LPARAM lParam, int id, void* self, void*, void*, void*) {
    PlayerView* view = static_cast<PlayerView*>(self);
    // Stored before the handler runs, because OnButtonDown can return early; OnButtonUp compares
    // the released control with this id.
    view->m_pressedControl = id;
    view->OnButtonDown(wParam, lParam, id);
}

void PlayerView::OnTapUp(WPARAM wParam, LPARAM lParam, int id, void* self, void*, void*, void*) {
    static_cast<PlayerView*>(self)->OnButtonUp(wParam, lParam, id);
}

void PlayerView::OnMove(WPARAM wParam, LPARAM lParam, int, void* self, void*, void*, void*) {
    static_cast<PlayerView*>(self)->OnMouseMove(wParam, lParam);
}

void PlayerView::OnTimerTick(WPARAM wParam, LPARAM, int, void* self, void*, void*, void*) {
    static_cast<PlayerView*>(self)->OnTimer(wParam);
}

void PlayerView::PressTab(int page) {
    ShowPage(page);
    SwitchPage(false, true);
    if (page == kPageSettings)
        m_settings->SelectRow(m_settings->SelectedRow());
}

// The order of the tests decides who gets the press: first the handle, then the bar, then the
// tabs, then the other controls by id. A press on the handle seeks nothing yet; the seek waits for
// the release. A press on the bar seeks at once.
void PlayerView::OnButtonDown(WPARAM wParam, LPARAM lParam, int id) {
    // Presses the player makes itself (tab codes, the touch repeat) come with wParam 0.
    if (m_state && m_state->buttonSound > 0 && id != -1 && wParam != 0)
        PlayClickSound();
    const POINT point = PointOf(lParam);
    if (PtInRect(&m_handleRect, point)) {
        m_state->handleDragged = true;
        return;
    }
    if (InSeekBar(point, m_albumDisplay)) {
        m_state->seekBarTapped = true;
        TapSeek(lParam);
        return;
    }
    for (const Tab& tab : kTabs) {
        if (tab.id == id) {
            PressTab(tab.page);
            return;
        }
    }
    // Controls that repeat while held call this before they act. The repeat timer then sends the
    // press again, with wParam 0, so the repeats make no click.
    const auto repeat = [&] { StartKeyRepeat(m_window, wParam, lParam); };
    switch (id) {
        case 158:
        case 201:
            repeat();
            Down();
            break;
        case 174:
        case 200:
            repeat();
            Up();
            break;
        case 162:
        case 362:
            // The press only arms a run. If the button is released before the run's first step,
            // OnButtonAction skips to another track instead; after that step the release goes to
            // EndSeek.
            StartSeekRun(kForwardTimerId);
            break;
        case 170:
        case 359:
            StartSeekRun(kRewindTimerId);
            break;
        case 171:
            if (m_panel) {
                repeat();
                m_panel->ResetPreset();
            }
            break;
        case 173:
            if (m_panel) {
                repeat();
                m_panel->ShowList();
            }
            break;
        case 178:
        case 783:
        case 799:
            repeat();
            Increase();
            break;
        case 180:
        case 782:
        case 798:
            repeat();
            Decrease();
            break;
        default:
            if (id >= kRowPlaybackSpeed && id <= kRowTermOfSkip)
                m_settings->SelectRow(id);
            else if (InArtArea(point, m_albumDisplay))
                ToggleAlbumDisplay();
            break;
    }
}

// A release finishes just one thing, tested in this order: a handle drag, a bar tap, a running
// seek, a button. The bar tap has already sought on the press, so only its flag is cleared.
void PlayerView::OnButtonUp(WPARAM wParam, LPARAM lParam, int id) {
    StopKeyRepeat();
    if (m_state->handleDragged) {
        m_state->handleDragged = false;
        TapSeek(lParam);
    } else if (m_state->seekBarTapped) {
        m_state->seekBarTapped = false;
    } else if (m_seekRun.Seeking()) {
        EndSeek();
    } else {
        // A seek button let go before the run's first step acts as a button.
        if (m_seekRun.DropPending()) {
            // StartSeekRun stopped the second timer, so it has to be started again here, or the
            // strip would stand still during playback.
            KillSeekTimers();
            SetTimer(m_window, kSecondTimerId, kSecondTimerMs, nullptr);
        }
        // The action needs press and release on the same control. Pressing 162 and letting go on
        // 170 does nothing, so sliding off a button cancels it.
        if (id != -1 && id == m_pressedControl)
            OnButtonAction(wParam, lParam, id);
    }
    m_pressedControl = -1;
}

// Holds the actions that belong to the release. Controls that already acted on the press, such as
// the tabs or 158, end in the default case and do nothing more.
void PlayerView::OnButtonAction(WPARAM, LPARAM, int id) {
    switch (id) {
        case 136:
            ShowWindow(m_window, SW_MINIMIZE);
            break;
        case 146:
        case 370:
            ToggleAB();
            break;
        case 147:
            m_settings->CyclePlaybackSpeed();
            break;
        case 150:
            AddToPlayList();
            break;
        case 154:
            Back();
            break;
        case 156:
            DeleteListItem();
            break;
        case 157:
            ClearPlayList();
            break;
        case 160:
            m_flow->StartChosen();
            break;
        case 162:
        case 362:
            m_flow->Next(true);
            break;
        case 166:
        case 179:
            m_flow->PlayPause(false, false);
            break;
        case 168:
            // Posted, not sent, so this handler returns before the window procedure gets the
            // message.
            PostMessageW(m_window, WM_DESTROY, 0, 0);  // the exit path follows
            break;
        case 170:
        case 359:
            m_flow->Previous(true);
            break;
        case 172:
        case 361:
            m_flow->StopAndForget();
            break;
        case 360:
            m_flow->PlayPause(true, false);
            break;
        case kRepeatButton:
        case kShuffleButton:
        case kBoundaryButton:
            m_settings->PressToggle(id);
            break;
        default:
            break;
    }
}

void PlayerView::OnMouseMove(WPARAM, LPARAM lParam) {
    if (m_state->handleDragged && !m_state->seekBarTapped)
        PreviewDrag(lParam);
}

// Moves only the drawn bar and times; playback stays where it is until the release calls TapSeek.
// RefreshStrip draws nothing during a drag, so the preview is not overwritten.
void PlayerView::PreviewDrag(LPARAM lParam) {
    if (MediaState() != _Audio::MEDIA_PLAYING)
        return;
    const int duration = m_port.DurationSec();
    DrawStrip(PreviewSeconds(PointOf(lParam).x, duration), duration);
}

void PlayerView::TapSeek(LPARAM lParam) {
    if (MediaState() != _Audio::MEDIA_PLAYING)
        return;
    const std::optional<int> target = TapSeekSeconds(PointOf(lParam).x, m_port.DurationSec());
    if (!target)
        return;
    CheckAB(*target);
    m_nowPlaying->Seek(*target);
}

void PlayerView::StartSeekRun(UINT_PTR timerId) {
    if (MediaState() != _Audio::MEDIA_PLAYING)
        return;
    m_seekRun.Begin();
    // The second timer would draw the real position between the steps of the run.
    KillTimer(m_window, kSecondTimerId);
    SetTimer(m_window, timerId, m_seekRun.IntervalMs(), nullptr);
}

// One step of a run changes only the strip; the media seeks once, in EndSeek. The timer is set
// anew after each step, so an interval changed by the step takes effect at once.
void PlayerView::SeekStep(UINT_PTR timerId) {
    KillSeekTimers();
    const int position = m_seekRun.Step(timerId, m_port.PositionSec(), m_port.DurationSec(),
                                        m_settings->SeekStepSeconds());
    m_state->seeking = true;
    DrawStrip(position, m_seekRun.DurationSec());
    SetTimer(m_window, timerId, m_seekRun.IntervalMs(), nullptr);
}

void PlayerView::EndSeek() {
    if (!m_seekRun.Seeking())
        return;
    KillSeekTimers();
    const std::optional<int> target = m_seekRun.End(m_port.DurationSec());
    // A target of 0 is valid, so a rewind to the start does seek. With no target or a negative
    // one, the timers and the flag are still put back.
    if (target && *target >= 0) {
        CheckAB(*target);
        m_nowPlaying->Seek(*target);
    }
    SetTimer(m_window, kSecondTimerId, kSecondTimerMs, nullptr);
    m_state->seeking = false;
}

void PlayerView::ToggleAB() {
    if (MediaState() != _Audio::MEDIA_PLAYING)
        return;
    bool seekToA = false;
    m_ab.Toggle(m_port.PositionSec(), &seekToA);
    if (seekToA)
        m_nowPlaying->Seek(m_ab.Points().a);
    const auto [normal, pressed] = AbRepeat::Images(m_ab.Points().state);
    SetButtonImage(370, normal, pressed);
}

void PlayerView::CheckAB(int positionSec) {
    if (positionSec >= 0 && m_ab.Check(positionSec)) {
        const auto [normal, pressed] = AbRepeat::Images(0);
        SetButtonImage(370, normal, pressed);
    }
}

void PlayerView::ToggleAlbumDisplay() {
    // The hit tests for the seek bar and the art take this flag, so the next press is already
    // judged by the new layout.
    m_albumDisplay = !m_albumDisplay;
    ShowLyricsOrInfo();
    RedrawStrip();
    const RECT area = {55, 28, 445, 448};
    InvalidateRect(m_window, &area, FALSE);
}

void PlayerView::RefreshStrip() {
    if (m_state->handleDragged || m_seekRun.Seeking())
        return;
    const int duration = m_port.DurationSec();
    int position = m_port.PositionSec();
    // A position outside the track shows as the start, not the end: 305 s of 300 s draws 0, while
    // exactly 300 s is kept.
    if (position < 0 || position > duration)
        position = 0;
    DrawStrip(position, duration);
}

void PlayerView::OnTimer(UINT_PTR id) {
    switch (id) {
        case kSecondTimerId:
            if (m_state->handleDragged)
                return;
            if (MediaState() != _Audio::MEDIA_PLAYING) {
                // The timer ends itself once playback is not running, so whatever resumes playback
                // must start it again.
                KillTimer(m_window, kSecondTimerId);
                return;
            }
            // Done before the drawing test, so A-B repeat goes on while drawing is off.
            if (m_ab.PastB(m_port.PositionSec()))
                m_nowPlaying->Seek(m_ab.Points().a);
            if (!m_drawingOn)
                return;
            RefreshStrip();
            // Ticks 1 to 5 only count; the sixth sets the count to 0 and asks for the next
            // picture. Ticks during a drag or with drawing off are not counted.
            if (++m_slideTicks >= kSlideTicks) {
                m_slideTicks = 0;
                if (m_nowPlaying->NextSlide(-1)) {
                    const RECT art = ArtRect();
                    InvalidateRect(m_window, &art, FALSE);
                }
            }
            break;
        case kRewindTimerId:
        case kForwardTimerId:
            // If playback stopped during the run, a tick cleans up: a run that has stepped ends
            // through EndSeek, one still waiting is dropped and the second timer set again.
            if (MediaState() == _Audio::MEDIA_PLAYING) {
                SeekStep(id);
            } else if (m_seekRun.Seeking()) {
                EndSeek();
            } else if (m_seekRun.DropPending()) {
                KillSeekTimers();
                SetTimer(m_window, kSecondTimerId, kSecondTimerMs, nullptr);
            }
            break;
        case kLyricsTimerId:
            if (!m_drawingOn || !m_lyrics)
                return;
            // The lyrics follow the position even when they are not on show; only the copy to the
            // window depends on the setting, the album display and the window DC.
            m_lyrics->Update(m_nowPlaying->Media().GetPositionMs());
            if (m_settings->Lyric() == 1 && m_lyrics->HasLyrics() && !m_albumDisplay && m_windowDc)
                m_lyrics->Blit(m_windowDc);
            break;
        case kKeyRepeatTimer: {
            const KeyRepeatState repeat = CurrentKeyRepeat();
            if (repeat.held)
                SendMessageW(m_window, WM_LBUTTONDOWN, 0,
                             MAKELPARAM(repeat.point.x, repeat.point.y));
            else
                KillTimer(m_window, kKeyRepeatTimer);
            break;
        }
        default:
            break;
    }
}

}  // namespace tunora
