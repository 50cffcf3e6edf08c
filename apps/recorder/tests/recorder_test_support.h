// What the recorder's device tests share: a device with the media library, a stand-in shell
// window, a tone as the microphone (NEMAR_AUDIO_IN), a clock the test moves, message pumping
// and the SPK1: calls the recorder made.
#pragma once

#include "recorder_control.h"

#include "device/program_messages.h"

#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/recording_window.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace voxcap {

// The test's clock: ticks in ms from 0, and local time 2026-12-17 10:00:00 plus the ticks.
struct TestClock {
    static DWORD& Ticks() {
        static DWORD ticks = 0;
        return ticks;
    }
    static DWORD TickCount() { return Ticks(); }
    static void LocalTime(SYSTEMTIME* time) {
        DWORD s = 10 * 3600 + Ticks() / 1000;
        *time = {2026, 12, 4, 17, WORD(s / 3600 % 24), WORD(s / 60 % 60), WORD(s % 60), 0};
    }
    static RecorderClock Clock() { return {TickCount, LocalTime}; }
};

// Runs the window messages of this thread until `done` holds or timeoutMs pass.
template <class Predicate>
bool PumpUntil(Predicate done, DWORD timeoutMs = nemar::testing::kLongWaitMs) {
    return nemar::testing::Eventually(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return done();
        },
        timeoutMs);
}

// The words sent to SPK1: with one code, oldest first.
inline std::vector<DWORD> SpeakerWords(const std::vector<nemar::devices::DriverCall>& calls,
                                       DWORD code) {
    std::vector<DWORD> words;
    for (const auto& call : calls)
        if (call.device == u"SPK1:" && call.code == code && call.input.size() >= 4)
            words.push_back(DWORD(call.input[0] | call.input[1] << 8 | call.input[2] << 16 |
                                  DWORD(call.input[3]) << 24));
    return words;
}

class RecorderDeviceTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_media.so"));
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CreateDirectoryW(u"\\NAND", nullptr);
        CreateDirectoryW(u"\\NAND\\Media", nullptr);
        CreateDirectoryW(u"\\NAND\\Media\\Recordings", nullptr);
        CreateDirectoryW(u"\\NAND\\Media\\Recordings\\Voice", nullptr);
        m_tone = HostPath("\\NAND\\tone.wav");
        ASSERT_TRUE(nemar::testing::MakeTone(m_tone, "-c:a pcm_s16le", 3.0, 1000.0));
        UseMicrophone(m_tone, false);
        TestClock::Ticks() = 0;
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        m_shell.reset();
        unsetenv("NEMAR_AUDIO_IN");
        unsetenv("NEMAR_AUDIO_PACE");
        unsetenv("NEMAR_AUDIO_OUT");
        CoUninitialize();
        DeviceTest::TearDown();
    }

    // The microphone hears this WAV file (at once, or in real time); none: no capture device.
    static void UseMicrophone(const std::string& wav, bool realTime) {
        if (wav.empty())
            unsetenv("NEMAR_AUDIO_IN");
        else
            setenv("NEMAR_AUDIO_IN", wav.c_str(), 1);
        if (realTime)
            unsetenv("NEMAR_AUDIO_PACE");
        else
            setenv("NEMAR_AUDIO_PACE", "none", 1);
    }

    // The recordings in the voice folder, by name.
    std::vector<std::string> Recordings() const;

    // Messages the stand-in shell got, as (message, wParam, lParam).
    std::vector<nemar::testing::Received> ShellMessages() { return m_shell->Log().All(); }

    std::string m_tone;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
};

// The control on a plain window of the test, which hands it the capture's and the graph's
// messages; the timers are the test's to deliver (OnTimer).
class RecorderControlTest : public RecorderDeviceTest {
protected:
    void SetUp() override {
        RecorderDeviceTest::SetUp();
        s_control = &m_control;
        m_class.SetHandler(
            [](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                if (msg == MM_WIM_DATA)
                    s_control->OnWaveData(reinterpret_cast<WAVEHDR*>(lParam));
                else if (msg == kGraphEventMessage)
                    s_control->OnGraphEvent();
                else
                    return std::nullopt;
                return 0;
            });
        m_window = m_class.Create(u"", WS_POPUP, 0, 0, 1, 1);
        m_control.Attach(m_window);
        nemar::testing::TakeDriverCalls();
    }
    void TearDown() override {
        m_control.ReleaseForExit();
        DestroyWindow(m_window);
        RecorderDeviceTest::TearDown();
    }

    // Moves the test clock and delivers the clock timer's tick.
    void TickAt(DWORD ms) {
        TestClock::Ticks() = ms;
        m_control.OnTimer(kClockTimer);
    }
    // Runs the window's messages (the capture's among them) for `ms`.
    void PumpCapture(DWORD ms = 300) {
        DWORD until = GetTickCount() + ms;
        PumpUntil([&] { return LONG(GetTickCount() - until) >= 0; }, ms + 1000);
    }

    static inline RecorderControl* s_control = nullptr;
    RecorderScreen m_screen;
    RecorderControl m_control{m_screen, TestClock::Clock()};
    nemar::testing::RecordingClass m_class{u"VoxcapControlTest"};
    HWND m_window = nullptr;
};

}  // namespace voxcap
