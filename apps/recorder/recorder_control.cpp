// Recording: start, the clock, splits, finishing a file, and the setting rows.
#include "recorder_control.h"

#include "recorder_settings.h"
#include "setting_rows.h"
#include "shell_notify.h"
#include "speaker_switch.h"

#include <algorithm>

namespace voxcap {

namespace {
// The bits a state change replaces; the others (the language repaint bit) stay.
constexpr DWORD kStateBits = kStateStopped | kStateRecording | kStateLoaded;
// Waits after the capture closes, so the driver has returned both buffers before they are freed.
constexpr DWORD kReleaseDelayMs = 500;
// Drives the tick only. The elapsed time comes from the tick count, so a late timer message does
// not make the clock drift.
constexpr UINT kClockMs = 1000;
constexpr UINT kStepRepeatMs = 200;
// A recording shorter than this is deleted when it stops.
constexpr int kShortestKeptS = 1;

// Disabled when a recording starts; a successful LoadRecording enables them again.
constexpr RecorderButton kTransportButtons[] = {RecorderButton::Rewind, RecorderButton::Play,
                                                RecorderButton::Pause, RecorderButton::Forward};
// Disabled while recording, so these buttons cannot change the split length or microphone level.
// LoadRecording enables them again whether or not the file loads.
constexpr RecorderButton kRowButtons[] = {RecorderButton::SplitDown, RecorderButton::SplitUp,
                                          RecorderButton::MicDown, RecorderButton::MicUp};
}  // namespace

// The screen is kept by reference and must outlive the control.
RecorderControl::RecorderControl(RecorderScreen& screen, RecorderClock clock,
                                 WmaEncEntryFunction kit)
    : m_screen(screen), m_clock(clock), m_encoder(kit) {}

// Must run before the first recording or playback, because the timers, the capture and the encoder
// are all given m_window.
void RecorderControl::Attach(HWND window) {
    m_window = window;
    m_playback.SetNotifyWindow(window);
}

// Puts the stored values straight into the members and the screen instead of going through
// SetSplitIndex and SetMicLevel, which would write them back to the registry.
void RecorderControl::ApplySettings(WORD systemPrimaryLanguage, DWORD displayLanguage) {
    m_systemLanguage = systemPrimaryLanguage;
    m_displayLanguage = displayLanguage;
    m_splitIndex =
        SplitIndexFromSeconds(ReadRecorderSetting(kSplitTimeValue, kDefaultSplitSeconds));
    m_screen.SetSplitText(SplitText(m_splitIndex, m_systemLanguage, m_displayLanguage));
    // Only kept: the microphone is off until a recording starts.
    m_micLevel = MicLevelFromStored(ReadRecorderSetting(kMicVolumeValue, kDefaultMicVolume));
    m_screen.SetMicLevel(m_micLevel);
}

// From 0x12 with bits 0x20, the mask 0x70 clears 0x10, 0x02 stays, and the result is 0x22.
void RecorderControl::SetState(DWORD bits) {
    m_state = (m_state & ~kStateBits) | bits;
}

// The buttons' commands (WM_USER, wParam) and the window timers, each with what it does; 15
// (exit) is the window's.
void RecorderControl::OnCommand(WPARAM code, LPARAM row) {
    using Run = void (*)(RecorderControl&, LPARAM);
    // Most codes come in pairs, where the first starts an action and the second ends it: 4 and 5,
    // 8 and 9, 11 and 12, 13 and 14. The lambdas capture nothing, so they convert to plain
    // function pointers and the table can be constexpr.
    static constexpr struct {
        WPARAM code;
        Run run;
    } kCommands[] = {
        {2, [](RecorderControl& c, LPARAM) { c.StartRecording(); }},
        {3, [](RecorderControl& c, LPARAM) { c.StopRecording(); }},
        {4, [](RecorderControl& c, LPARAM) { c.ScanStart(kRewindTimer); }},
        {5, [](RecorderControl& c, LPARAM) { c.ScanEnd(kRewindTimer); }},
        {6, [](RecorderControl& c, LPARAM) { c.Play(); }},
        {7, [](RecorderControl& c, LPARAM) { c.PauseAction(); }},
        {8, [](RecorderControl& c, LPARAM) { c.ScanStart(kForwardTimer); }},
        {9, [](RecorderControl& c, LPARAM) { c.ScanEnd(kForwardTimer); }},
        {11, [](RecorderControl& c, LPARAM r) { c.HoldStep(r, false); }},
        {12, [](RecorderControl& c, LPARAM) { KillTimer(c.m_window, kStepDownTimer); }},
        {13, [](RecorderControl& c, LPARAM r) { c.HoldStep(r, true); }},
        {14, [](RecorderControl& c, LPARAM) { KillTimer(c.m_window, kStepUpTimer); }},
        {16, [](RecorderControl& c, LPARAM) { c.SliderMoved(); }},
        {17, [](RecorderControl& c, LPARAM) { c.SliderReleased(); }},
    };
    // A code without an entry is ignored.
    for (const auto& command : kCommands)
        if (command.code == code)
            return command.run(*this, row);
}

void RecorderControl::OnTimer(UINT_PTR id) {
    using Run = void (*)(RecorderControl&);
    // Recording and playback share kClockTimer, and the state word decides which of them gets the
    // tick.
    static constexpr struct {
        UINT_PTR id;
        Run run;
    } kTimers[] = {
        {kClockTimer, [](RecorderControl& c) { c.Recording() ? c.ClockTick() : c.PlaybackTick(); }},
        {kRewindTimer, [](RecorderControl& c) { c.ScanTick(-kScanStepS); }},
        {kForwardTimer, [](RecorderControl& c) { c.ScanTick(kScanStepS); }},
        {kStepDownTimer, [](RecorderControl& c) { c.RepeatStep(false); }},
        {kStepUpTimer, [](RecorderControl& c) { c.RepeatStep(true); }},
    };
    for (const auto& timer : kTimers)
        if (timer.id == id)
            return timer.run(*this);
}

// Runs for each returned buffer; the encoder is woken only when the input reports that it took the
// data.
void RecorderControl::OnWaveData(WAVEHDR* header) {
    if (m_input.OnData(header))
        m_encoder.SignalData();
}

// The name is built from local time down to the second, so 09:05:07 ends it in 090507.wma. m_path
// is what the encoder, the deletion and the later load use.
void RecorderControl::NameNewFile() {
    SYSTEMTIME now{};
    m_clock.localTime(&now);
    WCHAR name[MAX_PATH], path[MAX_PATH];
    wsprintfW(name, u"VR_%04d%02d%02d%02d%02d%02d.wma", now.wYear, now.wMonth, now.wDay, now.wHour,
              now.wMinute, now.wSecond);
    wsprintfW(path, u"%s\\%s", kRecordingFolder, name);
    m_name = name;
    m_path = path;
    m_screen.SetTitle(m_name);
}

void RecorderControl::StartRecording() {
    if (m_startLatch)
        return;
    // Stays set until the first clock tick. Until then a second start and a stop are both ignored.
    m_startLatch = true;
    m_micOn = true;
    MicrophoneOn(m_micLevel);
    // The device went on recording a file of nothing but a header when the input did not open;
    // here the recording does not start and the user is told.
    if (!m_input.Open(m_window)) {
        // No clock timer runs on this path to clear the latch, so it is cleared here; otherwise
        // every later start would be refused. The state word has not been touched yet.
        m_input.Release();
        m_micOn = false;
        MicrophoneOff();
        m_startLatch = false;
        if (m_showNoMicrophone)
            m_showNoMicrophone();
        return;
    }
    // Closed only after the input has opened, so a failed start leaves a loaded recording
    // playable.
    m_playback.Close();
    SetSpeakerRoute(0);
    NameNewFile();

    m_screen.Show(RecorderButton::Record, false);
    m_screen.Show(RecorderButton::Stop, true);
    for (RecorderButton button : kTransportButtons)
        m_screen.Enable(button, false);
    EnableSettingRows(false);
    m_screen.SetRecordingLook(true);
    m_screen.SetProgress(0, 0);
    m_screen.EnableSlider(false);

    // While recording, the total is the split length, so the bar fills once per file.
    m_totalS = SplitSecondsOf(m_splitIndex);
    m_screen.SetTotal(m_totalS);
    // Replaces a playback clock that is still running, as it has the same window and id.
    SetTimer(m_window, kClockTimer, kClockMs, nullptr);
    SetState(kStateRecording);
    StartFile();
    WriteRecorderSetting(kRecordStateValue, 1);
    HoldAutoOff(true);
}

// Shared by a start and a split. NameNewFile must have run first, because the encoder takes m_path
// as it stands.
void RecorderControl::StartFile() {
    m_startTick = m_clock.tickCount();
    m_elapsedS = 0;
    m_encoder.Start(m_window, m_path, &m_input.Queue());
}

void RecorderControl::ClockTick() {
    m_startLatch = false;
    // Unsigned subtraction survives the tick count's wrap: a start at 0xFFFFFF00 and a reading of
    // 0x300 differ by 1024 ms, giving 1 second.
    m_elapsedS = (m_clock.tickCount() - m_startTick) / 1000;
    ShowProgress(m_elapsedS);
    // Tested with >= because a delayed tick can step over the exact second.
    if (m_elapsedS >= m_totalS)
        Split();
}

// Only the encoder is restarted. The input and the clock timer keep running across the two files.
void RecorderControl::Split() {
    m_encoder.End();
    NameNewFile();
    m_screen.SetProgress(0, m_totalS);
    StartFile();
}

void RecorderControl::ShowProgress(DWORD positionS) {
    m_screen.SetProgress(positionS, m_totalS);
}

// Ends the file but leaves the state word and the buttons to the caller. The screen is not
// touched, so the exit can use it too.
void RecorderControl::FinishFile() {
    if (!Recording())
        return;
    KillTimer(m_window, kClockTimer);
    // The encoder reads from the input's queue, so it ends before the input is closed and
    // released.
    m_encoder.End();
    m_input.Close();
    Sleep(kReleaseDelayMs);
    m_input.Release();
    // Uses the value of the last tick. A split also resets it to 0, so a stop right after a split
    // deletes only the file just begun, and the earlier ones stay.
    if (m_elapsedS == 0) {
        DeleteFileW(m_path.c_str());
        NKDbgPrintfW(u"[VOXCAP] Deleted file to record in less than %d seconds:\n", kShortestKeptS);
        NKDbgPrintfW(u"\tfilepath : %s\n", m_path.c_str());
        NKDbgPrintfW(u"\trecording time : %d\n", int(m_elapsedS));
    }
    m_micOn = false;
    MicrophoneOff();
    RestoreSpeakerRoute(ReadAudioOutMode());
    WriteRecorderSetting(kRecordStateValue, 0);
}

void RecorderControl::StopRecording() {
    if (m_startLatch || !Recording())
        return;
    FinishFile();
    m_screen.SetRecordingLook(false);
    m_screen.Show(RecorderButton::Record, true);
    m_screen.Show(RecorderButton::Stop, false);
    // Set after FinishFile, which needs the recording bit, and before LoadRecording, which moves
    // on to loaded only if the file opens.
    SetState(kStateStopped);
    LoadRecording();
}

// Loaded and recording exclude each other, so at most one of the two parts does any work.
void RecorderControl::ReleaseForExit() {
    if (Loaded()) {
        KillTimer(m_window, kClockTimer);
        m_playback.Close();
    }
    FinishFile();
}

void RecorderControl::EnableSettingRows(bool enabled) {
    for (RecorderButton button : kRowButtons)
        m_screen.Enable(button, enabled);
}

// ---- Setting rows ----------------------------------------------------------------------------

void RecorderControl::SetSplitIndex(int index) {
    // The clamp holds the value at either end when a step would leave the range.
    m_splitIndex = std::clamp(index, 0, kLastSplitIndex);
    m_screen.SetSplitText(SplitText(m_splitIndex, m_systemLanguage, m_displayLanguage));
    WriteRecorderSetting(kSplitTimeValue, SplitSecondsOf(m_splitIndex));
}

void RecorderControl::SetMicLevel(int level) {
    m_micLevel = std::clamp(level, kMinMicLevel, kMaxMicLevel);
    WriteRecorderSetting(kMicVolumeValue, DWORD(m_micLevel));
    // With the microphone off the level is only stored; MicrophoneOn applies it at the next start.
    if (m_micOn)
        SetMicrophoneGain(m_micLevel);
    m_screen.SetMicLevel(m_micLevel);
}

// The row is the lParam of the button's command; other values change nothing.
void RecorderControl::Step(LPARAM row, bool up) {
    if (row == LPARAM(SettingRow::Split))
        SetSplitIndex(StepSplitIndex(m_splitIndex, up));
    else if (row == LPARAM(SettingRow::Microphone))
        SetMicLevel(StepMicLevel(m_micLevel, up));
}

void RecorderControl::HoldStep(LPARAM row, bool up) {
    Step(row, up);
    // Kept because a timer message carries only its id.
    m_heldRow = row;
    // The first step is immediate and the 200 ms tick is skipped, so the repeats come at 400 ms,
    // 600 ms and so on until the release kills the timer.
    m_skipFirstTick = true;
    SetTimer(m_window, up ? kStepUpTimer : kStepDownTimer, kStepRepeatMs, nullptr);
}

void RecorderControl::RepeatStep(bool up) {
    if (m_skipFirstTick) {
        m_skipFirstTick = false;
        return;
    }
    Step(m_heldRow, up);
}

}  // namespace voxcap
