// pictora's window on a test device, with the list library over a folder of pictures and a
// stand-in shell window: the fixture the window's tests share. Open makes the viewer as WinMain
// does; the fake tick source drives double taps and flicks.
#pragma once

#include "viewer.h"

#include "device/imaging_factory.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <nemar/hardware_control.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/message_pump.h>
#include <nemar/testing/picture_fixtures.h>
#include <nemar/testing/recording_window.h>
#include <nemar/utf.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace pictora::window_test {

inline constexpr WCHAR kListLibrary[] = u"\\Program Files\\NemarApp\\NM_LIST.dll";
inline constexpr WCHAR kFolder[] = u"\\NAND\\Media\\Pictures";
inline constexpr char kImageKey[] = "HKLM\\NEMAR\\CONFIG\\Image";

inline DWORD g_tick = 0;
inline DWORD FakeTicks() {
    return g_tick;
}

class ViewerWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        ASSERT_TRUE(InstallFromImage("Windows/libnemar_imaging.so"));
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(CreateImagingFactory());
        for (const WCHAR* folder : {u"\\NAND", u"\\NAND\\Media", kFolder})
            CreateDirectoryW(folder, nullptr);
        Picture("a.jpg", 1380, 960);
        Picture("b.jpg", 300, 200);
        Picture("c.jpg", 640, 480);
        CreateDirectoryW(u"\\NAND\\Media\\Pictures\\sub", nullptr);
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
        g_tick = 100000;
    }
    void TearDown() override {
        Close();
        m_shell.reset();
        ReleaseImagingFactory();
        CoUninitialize();
        DeviceTest::TearDown();
    }

    void Picture(const std::string& name, int w, int h) {
        ASSERT_TRUE(nemar::testing::WriteBytes(HostPath("\\NAND\\Media\\Pictures\\" + name),
                                               nemar::testing::MakeJpeg(w, h)));
    }
    static void SetImageValue(const WCHAR* name, DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, name, value);
    }
    static void SetProduct(DWORD id) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE,
                            u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct", id);
    }

    // Makes the viewer as WinMain does, starting at `select`.
    void Open(const WCHAR* select = u"\\NAND\\Media\\Pictures\\a.jpg") {
        RegWriteString(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Select", select);
        m_viewer = std::make_unique<CViewer>(kListLibrary);
        m_viewer->SetTickSource(FakeTicks);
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
    std::u16string CurrentName() const { return m_viewer->Current().name; }
    void Command(int code) {
        SendMessageW(m_viewer->Window(), WM_USER, code, 0);
        Pump();
    }
    static LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
    void Press(int x, int y) { SendMessageW(m_viewer->Window(), WM_LBUTTONDOWN, 0, Point(x, y)); }
    void Release(int x, int y) {
        SendMessageW(m_viewer->Window(), WM_LBUTTONUP, 0, Point(x, y));
        Pump();
    }
    // One press, one move and the release, well apart from the last tap.
    void Drag(POINT from, POINT to) {
        g_tick += 1000;
        Press(from.x, from.y);
        SendMessageW(m_viewer->Window(), WM_MOUSEMOVE, 0, Point(to.x, to.y));
        Release(to.x, to.y);
    }
    void Close() {
        if (m_viewer && m_viewer->Window())
            DestroyWindow(m_viewer->Window());
        Pump();
        m_viewer.reset();
    }
    size_t ShellCount(UINT message, WPARAM wParam) const {
        return m_shell->Count(message, wParam);
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<CViewer> m_viewer;
    int m_quits = 0;
};

}  // namespace pictora::window_test
