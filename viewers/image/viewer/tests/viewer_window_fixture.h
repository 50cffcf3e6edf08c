// pictora's window on the viewer's test device (viewer_device_test.h) over a folder of three
// pictures: the fixture the window's tests share. Open makes the viewer as WinMain does; the
// fake tick source drives double taps and flicks.
#pragma once

#include "viewer_device_test.h"

#include <nemar/hardware_control.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/picture_fixtures.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace pictora::window_test {

inline constexpr WCHAR kFolder[] = u"\\NAND\\Media\\Pictures";
inline constexpr char kImageKey[] = "HKLM\\NEMAR\\CONFIG\\Image";

inline DWORD g_tick = 0;
inline DWORD FakeTicks() {
    return g_tick;
}

class ViewerWindowTest : public ViewerDeviceTest {
protected:
    void SetUp() override {
        ViewerDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Picture("a.jpg", 1380, 960);
        Picture("b.jpg", 300, 200);
        Picture("c.jpg", 640, 480);
        g_tick = 100000;
        m_ticks = FakeTicks;
    }

    void Picture(const std::string& name, int w, int h) {
        WritePicture(name, nemar::testing::MakeJpeg(w, h));
    }
    static void SetImageValue(const WCHAR* name, DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, name, value);
    }
    static void SetProduct(DWORD id) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE,
                            u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct", id);
    }

    void Open(const WCHAR* select = u"\\NAND\\Media\\Pictures\\a.jpg") {
        ViewerDeviceTest::Open(select);
    }
    std::u16string CurrentName() const { return m_viewer->Current().name; }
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
    size_t ShellCount(UINT message, WPARAM wParam) const {
        return m_shell->Count(message, wParam);
    }
};

}  // namespace pictora::window_test
