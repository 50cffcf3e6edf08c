// cinora's window on a test device with the list library, a stand-in shell window and the
// player over a fake graph (the engine tests' fake, scripted per test).
#pragma once

#include "app_state.h"
#include "main_window.h"
#include "video_app.h"

#include "fake_video_graph.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/message_pump.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cinora_testing {

using nemar::testing::RecordingWindow;

class CinoraWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        for (const WCHAR* folder : {u"\\NAND", u"\\NAND\\Media", u"\\NAND\\Media\\Video"})
            CreateDirectoryW(folder, nullptr);
        m_shell = std::make_unique<RecordingWindow>(kShellWindowClass);
        cinora::SetMediaServices(m_services);
    }
    void TearDown() override {
        Quit();
        m_shell.reset();
        DeviceTest::TearDown();
    }

    void Start(const char16_t* commandLine = u"") {
        cinora::SetCommandLine(commandLine);
        ASSERT_TRUE(cinora::InitInstance(GetModuleHandleW(nullptr), SW_SHOW));
        Pump();
    }
    // Ends the window as the exit does and frees its class for the next start.
    void Quit() {
        if (HWND window = Window())
            DestroyWindow(window);
        Pump();
        UnregisterClassW(kVideoPlayerWindowClass, GetModuleHandleW(nullptr));
    }
    static HWND Window() { return FindWindowW(kVideoPlayerWindowClass, nullptr); }
    static MediaPlayer& Player() { return cinora::AppState()->application->Player(); }
    void Pump() { m_quits += nemar::testing::PumpMessages(); }
    size_t ShellCount(UINT message, WPARAM wParam) const {
        return m_shell->Count(message, wParam);
    }

    FakeVideoServices m_services;
    std::unique_ptr<RecordingWindow> m_shell;
    int m_quits = 0;
};

}  // namespace cinora_testing
