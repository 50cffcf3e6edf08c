// The recorder's control logic: the state word, the button and shell commands, the timers,
// starting, splitting and finishing a recording file, the setting rows, and the playback of the
// last recording. It runs on the window thread; the capture and encoding are AudioInput's and
// EncodingThread's, the drawing RecorderScreen's.
//
//   stopped(0x10) ──start──> recording(0x20) ──split──> recording (a new file)
//        ^                        │ stop (the file finished; a 0-second one deleted)
//        └──── not loadable ──────┤
//                                 v
//                            loaded(0x40) ──start (graph released)──> recording
#pragma once

#include "audio_input.h"
#include "encoding_thread.h"
#include "playback.h"
#include "recorder_screen.h"

#include <wma_encoder_kit.h>
#include <windows.h>

#include <string>

namespace voxcap {

// State word bits.
inline constexpr DWORD kStateRepaintOnLanguage = 0x02;
inline constexpr DWORD kStateStopped = 0x10;
inline constexpr DWORD kStateRecording = 0x20;
inline constexpr DWORD kStateLoaded = 0x40;

// Timers of the window.
enum RecorderTimer : UINT_PTR {
    kClockTimer = 1,
    kRewindTimer = 2,
    kForwardTimer = 3,
    kStepDownTimer = 4,
    kStepUpTimer = 5
};

// Rewind, fast-forward and the shell's seek keys move by this much.
inline constexpr int kScanStepS = 5;

inline constexpr WCHAR kRecordingFolder[] = u"\\NAND\\Media\\Recordings\\Voice";

// Where the control reads the time; tests give their own.
struct RecorderClock {
    DWORD (*tickCount)();
    void (*localTime)(SYSTEMTIME* time);
};

// The language-library text shown when the microphone cannot be opened.
inline constexpr int kNoMicrophoneString = 247;

class RecorderControl {
public:
    RecorderControl(RecorderScreen& screen, RecorderClock clock = {GetTickCount, GetLocalTime},
                    WmaEncEntryFunction kit = WmaEncEntry);

    // The window the timers, the capture and the graph events go to.
    void Attach(HWND window);
    // The settings rows from the registry, the button sound from its setting.
    void ApplySettings(WORD systemPrimaryLanguage, DWORD displayLanguage);
    // The box shown when a recording cannot start: (text id) -> nothing; null shows nothing.
    void SetNoMicrophoneBox(void (*show)()) { m_showNoMicrophone = show; }

    // WM_USER with a button command (wParam 2..17, lParam the setting row).
    void OnCommand(WPARAM code, LPARAM row);
    void OnTimer(UINT_PTR id);
    // WM_PLAYER_CONTROL from the shell.
    void OnPlayerControl(WPARAM code);
    // MM_WIM_DATA.
    void OnWaveData(WAVEHDR* header);
    // The graph's notification message.
    void OnGraphEvent();

    void StartRecording();
    void StopRecording();
    // The exit's part: the playback released, a recording finished without loading it.
    void ReleaseForExit();

    DWORD StateWord() const { return m_state; }
    bool StartLatched() const { return m_startLatch; }
    DWORD ElapsedS() const { return m_elapsedS; }
    DWORD TotalS() const { return m_totalS; }
    const std::u16string& Path() const { return m_path; }
    int SplitIndex() const { return m_splitIndex; }
    int MicLevel() const { return m_micLevel; }
    Playback& Player() { return m_playback; }

private:
    void SetState(DWORD bits);
    bool Recording() const { return m_state & kStateRecording; }
    bool Loaded() const { return m_state & kStateLoaded; }
    void NameNewFile();
    void StartFile();
    void ClockTick();
    void Split();
    void FinishFile();
    void ShowProgress(DWORD positionS);
    void EnableSettingRows(bool enabled);

    void SetSplitIndex(int index);
    void SetMicLevel(int level);
    void Step(LPARAM row, bool up);
    void HoldStep(LPARAM row, bool up);
    void RepeatStep(bool up);

    // Playback (recorder_playback_actions.cpp).
    void LoadRecording();
    void Play();
    void PauseAction();
    void PlaybackTick();
    void ScanStart(UINT_PTR timer);
    void ScanTick(int stepS);
    void ScanEnd(UINT_PTR timer);
    void SliderMoved();
    void SliderReleased();
    void SeekBy(int stepS);

    RecorderScreen& m_screen;
    RecorderClock m_clock;
    HWND m_window = nullptr;
    AudioInput m_input;
    EncodingThread m_encoder;
    Playback m_playback;
    void (*m_showNoMicrophone)() = nullptr;

    DWORD m_state = kStateStopped | kStateRepaintOnLanguage;
    DWORD m_totalS = 0;
    DWORD m_elapsedS = 0;
    DWORD m_startTick = 0;
    bool m_startLatch = false;
    int m_splitIndex = 0;
    int m_micLevel = 6;
    bool m_micOn = false;
    WORD m_systemLanguage = 0;
    DWORD m_displayLanguage = 9;
    LPARAM m_heldRow = 0;
    bool m_skipFirstTick = false;
    long m_scanS = -1;
    std::u16string m_path;
    std::u16string m_name;
};

}  // namespace voxcap
