// A test device ready for pictora: the list library and the imaging component installed, COM
// and the imaging factory up, the pictures folder (with a "sub" folder) made, and a stand-in
// shell window that records what the viewer posts to the shell. Open makes the viewer as
// WinMain does; the test's thread pumps its messages, and TearDown closes it.
#pragma once

#include "viewer.h"

#include "device/imaging_factory.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/message_pump.h>
#include <nemar/testing/picture_fixtures.h>
#include <nemar/testing/recording_window.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pictora {

inline constexpr WCHAR kViewerListLibrary[] = u"\\Program Files\\NemarApp\\NM_LIST.dll";

class ViewerDeviceTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_imaging.so"));
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(CreateImagingFactory());
        for (const WCHAR* folder : {u"\\NAND", u"\\NAND\\Media", u"\\NAND\\Media\\Pictures",
                                    u"\\NAND\\Media\\Pictures\\sub"})
            CreateDirectoryW(folder, nullptr);
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        Close();
        m_shell.reset();
        ReleaseImagingFactory();
        CoUninitialize();
        DeviceTest::TearDown();
    }

    // A file of the pictures folder.
    void WritePicture(const std::string& name, const std::vector<BYTE>& bytes) {
        ASSERT_TRUE(nemar::testing::WriteBytes(HostPath("\\NAND\\Media\\Pictures\\" + name), bytes));
    }

    // Makes the viewer as WinMain does, starting at `select`.
    void Open(const WCHAR* select) {
        RegWriteString(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Select", select);
        m_viewer = std::make_unique<CViewer>(kViewerListLibrary);
        if (m_ticks)
            m_viewer->SetTickSource(m_ticks);
        ASSERT_NE(m_viewer->Create(GetModuleHandleW(nullptr)), nullptr);
        Pump();
    }
    void Pump() { m_quits += nemar::testing::PumpMessages(); }
    // Runs this thread's messages until `done` holds or the long wait passes.
    template <class Done>
    bool PumpUntil(Done done) {
        return nemar::testing::Eventually([&] {
            Pump();
            return done();
        });
    }
    void Command(int code) {
        SendMessageW(m_viewer->Window(), WM_USER, code, 0);
        Pump();
    }
    void Close() {
        if (m_viewer && m_viewer->Window())
            DestroyWindow(m_viewer->Window());
        Pump();
        m_viewer.reset();
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<CViewer> m_viewer;
    DWORD (*m_ticks)() = nullptr;  // the viewer's tick source; null: the device's
    int m_quits = 0;
};

}  // namespace pictora
