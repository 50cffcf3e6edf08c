// Helpers for the toolkit's tests: a window that records what controls post to it, a
// button-sound window, and bitmaps with known pixels for image records.
#pragma once

#include "uikit/ui_toolkit.h"

#include <nemar/testing/dib_dc.h>
#include <nemar/testing/temp_device_root.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace uikit::testing {

struct Posted {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted& other) const = default;
};

// Messages from WM_USER up that reached the recording windows, in order.
inline std::vector<Posted>& PostedLog() {
    static std::vector<Posted> log;
    return log;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept {
    if (message >= WM_USER) {
        PostedLog().push_back({hwnd, message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline HWND MakeRecordingWindow(const WCHAR* title, int w = 200, int h = 100) {
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = u"UikitRecorder";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, u"UikitRecorder", title, WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                           nullptr, nullptr);
}

// Delivers everything posted to this thread's windows.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

inline LPARAM Point(int x, int y) {
    return static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
}

// A 32-bit DIB section whose pixels come from pixel(x, y) (0xAARRGGBB), top-down unless
// bottomUp; info and bits stay valid for the bitmap's lifetime.
class TestBitmap {
public:
    TestBitmap(int w, int h, const std::function<std::uint32_t(int, int)>& pixel,
               bool bottomUp = false) {
        m_info.header.biSize = sizeof(BITMAPINFOHEADER);
        m_info.header.biWidth = w;
        m_info.header.biHeight = bottomUp ? h : -h;
        m_info.header.biPlanes = 1;
        m_info.header.biBitCount = 32;
        m_info.header.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        m_holder.bitmap =
            CreateDIBSection(screen, m_info.Get(), DIB_RGB_COLORS, &m_holder.bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        EXPECT_NE(m_holder.bitmap, nullptr);
        m_holder.info = m_info.Get();
        auto* bits = static_cast<std::uint32_t*>(m_holder.bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[(bottomUp ? h - 1 - y : y) * w + x] = pixel(x, y);
    }
    ~TestBitmap() { DeleteObject(m_holder.bitmap); }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    UIBITMAP* Holder() { return &m_holder; }
    // An image showing (srcX, srcY, srcW, srcH) of the bitmap.
    UIIMAGE Image(int srcX, int srcY, int srcW, int srcH) {
        return UIIMAGE{&m_holder, srcX, srcY, srcW, srcH, SRCCOPY, kUiNoColor, 0, 0};
    }

private:
    nemar::testing::DibInfo m_info;
    UIBITMAP m_holder{};
};

// A solid-colour bitmap.
inline std::unique_ptr<TestBitmap> SolidBitmap(int w, int h, std::uint32_t rgb) {
    return std::make_unique<TestBitmap>(w, h, [rgb](int, int) { return rgb; });
}

}  // namespace uikit::testing
