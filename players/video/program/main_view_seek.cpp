// CMainView's seeking: the held previous and next buttons' timer seek, the progress bar's taps
// and thumb drags, the shell's one-step keys, and the A-B loop with the position timer.
#include "main_view.h"

#include "app_state.h"

#include "engine/media_player.h"

namespace cinora {

namespace {
// Turns held buttons, bar touches and the A-B marks into player seeks. A hold begins in
// StartSeekTimer and goes on in SeekStep at each timer tick, which moves only the time shown;
// SeekRelease then makes the one real seek. The progress and caption timers stop for the hold and
// start again after that seek, so playback does not overwrite the time being chosen. A chosen time
// at or past the duration finishes the file and plays the next one, and any other passes through
// the A-B marks' CheckRange before the seek.
const BarGeometry& BarOf(int page) { return page == kPageFullMenu ? kOverlayBar : kWindowedBar; }
}  // namespace

bool CMainView::IsOnProgressBar(POINT point) {
    const RECT bar = CurrentPage() == kPageFullMenu ? RECT{140, 373, 660, 414}
                                                    : RECT{66, 326, 434, 353};
    if (!PtInRect(&bar, point))
        return false;
    RestartHideMenuTimer();
    return true;
}

void CMainView::StartSeekTimer(UINT_PTR timerId) {
    if (!IsPlayingOrPaused())
        return;
    // A release before the first tick finds this set while seeking is still false, so OnButtonUp
    // only restores the timers and the press can still count as a click.
    m_seekKeyHeld = true;
    m_env.player->SetProgressTimer(false);
    m_env.player->SetCaptionTimer(false);
    SetTimer(m_env.window, timerId, m_seek.PeriodMs(), nullptr);
}

void CMainView::SeekStep(UINT_PTR timerId) {
    m_env.state->seeking = true;
    // Both timers stop here and one is set again below with the period read after the step, so a
    // period that changes during the hold applies from the next tick.
    KillTimer(m_env.window, kForwardTimer);
    KillTimer(m_env.window, kRewindTimer);
    RestartHideMenuTimer();
    const int target = m_seek.Step(timerId == kForwardTimer, m_menu->GetSeekStep(),
                                   PlayerPosition(), PlayerDuration());
    ShowSeekTime(target);
    SetTimer(m_env.window, timerId, m_seek.PeriodMs(), nullptr);
}

void CMainView::SeekRelease() {
    if (!m_env.state->seeking)
        return;
    m_seekKeyHeld = false;
    KillTimer(m_env.window, kForwardTimer);
    KillTimer(m_env.window, kRewindTimer);
    m_seek.Reset();
    const int target = m_seek.Target();
    // With a duration of 600, a target of 600 goes to the next file and 599 seeks. The flag is
    // cleared first because this path returns early.
    if (target >= PlayerDuration()) {
        m_env.state->seeking = false;
        FinishAndPlayNext();
        return;
    }
    if (target >= 0) {
        m_env.state->ab.CheckRange(target);
        // The stored target becomes what the player returns, which can differ from the time asked
        // for.
        m_seek.SetTarget(m_env.player->Seek(target));
    }
    m_env.player->SetProgressTimer(true);
    m_env.player->SetCaptionTimer(true);
    m_env.state->seeking = false;
    RefreshDisplay(false);
}

void CMainView::SeekTo(int seconds, bool restartTimers) {
    if (!IsPlayingOrPaused() || !Seekable())
        return;
    if (seconds < 0)
        seconds = 0;
    if (seconds >= PlayerDuration()) {
        FinishAndPlayNext();
        return;
    }
    m_env.state->ab.CheckRange(seconds);
    m_env.player->Seek(seconds);
    if (restartTimers) {
        m_env.player->SetProgressTimer(true);
        m_env.player->SetCaptionTimer(true);
    }
    RefreshDisplay(false);
}

void CMainView::SeekToX(int x) {
    if (!IsPlayingOrPaused() || !Seekable())
        return;
    const int duration = PlayerDuration();
    const std::optional<int> time = TimeAtBarX(BarOf(CurrentPage()), x, duration);
    if (!time)
        return;
    if (*time >= duration) {
        FinishAndPlayNext();
        return;
    }
    if (*time >= 0) {
        m_env.state->ab.CheckRange(*time);
        // The new time is drawn before the seek, so the touch shows without waiting for the
        // player.
        DrawVideoArea(*time, duration, false);
        if (IsWindowedPage())
            UpdateProgress(*time, duration);
        m_env.player->Seek(*time);
    }
    RefreshDisplay(false);
}

// Previews the time under a dragged thumb and leaves the player alone; OnButtonUp does the seek
// when the finger lifts.
void CMainView::TimeAtX(int x) {
    const std::optional<int> time = TimeAtDragX(BarOf(CurrentPage()), x, PlayerDuration());
    if (time)
        ShowSeekTime(*time);
}

void CMainView::ShowSeekTime(int seconds) {
    if (IsWindowedPage())
        UpdateProgress(seconds, PlayerDuration());
    else if (CurrentPage() == kPageFullMenu)
        DrawVideoArea(seconds, PlayerDuration(), false);
}

void CMainView::ABCommand() {
    auto& control = m_env.player->Control();
    if (!IsPlayingOrPaused() || !control.IsSeekable() || control.DurationUpdated())
        return;
    if (m_env.state->ab.Press(control.GetPosition100ns()))
        JumpToA(true);
    RefreshDisplay(false);
}

void CMainView::JumpToA(bool update) {
    auto& control = m_env.player->Control();
    ABMarks& ab = m_env.state->ab;
    if (!IsPlayingOrPaused() || !control.IsSeekable() || control.DurationUpdated() ||
        ab.mode != 2)
        return;
    NKDbgPrintfW(u"1: Seek Time = %I64d\r\n", ab.aHns);
    const LONGLONG reached = m_env.player->SeekExact(ab.aHns);
    NKDbgPrintfW(u"2: Seek Time = %I64d\r\n", reached);
    // A moves to where the player really landed. If A was 50,000,000 and 48,000,000 was reached,
    // aHns becomes 48,000,000 and aSeconds 4, as the division drops the fraction.
    if (update && reached != ab.aHns) {
        ab.aHns = reached;
        ab.aSeconds = static_cast<int>(reached / 10'000'000);
    }
    m_env.player->SetProgressTimer(true);
    m_env.player->SetCaptionTimer(true);
    RefreshDisplay(false);
}

void CMainView::OnPositionTimer() {
    if (PlayerState() != media::MEDIA_PLAYING) {
        m_env.player->SetProgressTimer(false);
        return;
    }
    // The loop's jump passes false, so A stays as marked however often the loop runs.
    if (m_env.state->ab.PastB(m_env.player->Control().GetPosition100ns())) {
        JumpToA(false);
        return;
    }
    if (m_env.state->thumbDrag || m_env.state->seeking)
        return;
    if (IsWindowedPage())
        UpdateProgress(PlayerPosition(), PlayerDuration());
    else if (CurrentPage() == kPageFullMenu)
        RefreshOverlayProgress();
}

void CMainView::OnCaptionTimer() {
    if (PlayerState() != media::MEDIA_PLAYING) {
        m_env.player->SetCaptionTimer(false);
        return;
    }
    DrawCaptions(nullptr, nullptr);
}

}  // namespace cinora
