// The recorder's playback of its last recording: loading after a stop, play and pause, the
// clock, rewind and fast-forward in 5-second steps, the slider and the shell's player keys.
#include "recorder_control.h"

#include "progress_text.h"
#include "shell_notify.h"

#include "device/program_messages.h"

#include <evcode.h>

#include <algorithm>

namespace voxcap {

namespace {
constexpr UINT kClockMs = 1000;
constexpr UINT kScanMs = 100;
// The buttons a loaded recording enables. The device left pause disabled from the recording's
// start, so a playing recording could not be paused by its button; it is enabled with play.
constexpr RecorderButton kLoadedButtons[] = {RecorderButton::Rewind,    RecorderButton::Play,
                                             RecorderButton::Pause,     RecorderButton::Forward,
                                             RecorderButton::SplitDown, RecorderButton::SplitUp,
                                             RecorderButton::MicDown,   RecorderButton::MicUp};
}  // namespace

void RecorderControl::LoadRecording() {
    if (!m_playback.Load(m_path.c_str())) {
        // The device kept the power-off held and the rows disabled here; nothing plays or
        // records now, so both are given back.
        for (RecorderButton button : {RecorderButton::SplitDown, RecorderButton::SplitUp,
                                      RecorderButton::MicDown, RecorderButton::MicUp})
            m_screen.Enable(button, true);
        HoldAutoOff(false);
        return;
    }
    m_totalS = m_playback.DurationS();
    m_screen.SetTotal(m_totalS);
    for (RecorderButton button : kLoadedButtons)
        m_screen.Enable(button, true);
    m_screen.Show(RecorderButton::Play, true);
    m_screen.Show(RecorderButton::Pause, false);
    m_screen.SetRecordingLook(false);
    ShowProgress(0);
    m_screen.EnableSlider(true);
    SetState(kStateLoaded);
    HoldAutoOff(false);
}

void RecorderControl::OnPlayerControl(WPARAM code) {
    if (code == 2) {
        Recording() ? StopRecording() : StartRecording();
        return;
    }
    if (!Loaded())
        return;
    if (code == kPlayerPlayPause)
        m_playback.State() == PlaybackState::Running ? PauseAction() : Play();
    else if (code == kPlayerSeekBack)
        SeekBy(-kScanStepS);
    else if (code == kPlayerSeekForward)
        SeekBy(kScanStepS);
}

void RecorderControl::Play() {
    if (!Loaded() || m_playback.State() == PlaybackState::Closed || !m_playback.Run())
        return;
    m_screen.Enable(RecorderButton::Record, false);
    m_screen.Show(RecorderButton::Play, false);
    m_screen.Show(RecorderButton::Pause, true);
    SetTimer(m_window, kClockTimer, kClockMs, nullptr);
    HoldAutoOff(true);
}

void RecorderControl::PauseAction() {
    KillTimer(m_window, kClockTimer);
    m_playback.Pause();
    m_screen.Enable(RecorderButton::Record, true);
    m_screen.Enable(RecorderButton::Play, true);
    m_screen.Show(RecorderButton::Play, true);
    m_screen.Show(RecorderButton::Pause, false);
    HoldAutoOff(false);
}

void RecorderControl::PlaybackTick() {
    if (!Loaded() || m_screen.SliderHeld() || m_screen.IsPressed(RecorderButton::Rewind) ||
        m_screen.IsPressed(RecorderButton::Forward))
        return;
    ShowProgress(m_playback.Position());
}

void RecorderControl::OnGraphEvent() {
    long event = m_playback.Events();
    if (event == EC_COMPLETE) {
        ShowProgress(m_totalS);
        m_playback.Seek(0);
        PauseAction();
    } else if (event == EC_ERRORABORT) {
        PauseAction();
    }
}

void RecorderControl::ScanStart(UINT_PTR timer) {
    if (!Loaded())
        return;
    m_scanS = long(m_playback.Position());
    SetTimer(m_window, timer, kScanMs, nullptr);
}

void RecorderControl::ScanTick(int stepS) {
    if (m_scanS < 0)
        return;
    m_scanS = std::clamp<long>(m_scanS + stepS, 0, long(m_totalS));
    ShowProgress(DWORD(m_scanS));
}

void RecorderControl::ScanEnd(UINT_PTR timer) {
    KillTimer(m_window, timer);
    if (m_scanS >= 0)
        m_playback.Seek(DWORD(m_scanS));
    m_scanS = -1;
}

void RecorderControl::SliderMoved() {
    if (!Loaded())
        return;
    m_scanS = long(SecondsAtHandle(m_screen.HandleX(), m_totalS));
    ShowProgress(DWORD(m_scanS));
}

void RecorderControl::SliderReleased() {
    if (Loaded() && m_scanS >= 0)
        m_playback.Seek(DWORD(m_scanS));
}

void RecorderControl::SeekBy(int stepS) {
    long position = std::clamp<long>(long(m_playback.Position()) + stepS, 0, long(m_totalS));
    m_playback.Seek(DWORD(position));
    ShowProgress(DWORD(position));
}

}  // namespace voxcap
