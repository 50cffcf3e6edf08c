// The strip's theme (colours and picture from the theme folder the registry names) and its
// click on taps: read from small theme folders made in the test, and the themes the device
// ships.
#include "nm_taskbar.h"

#include "../strip_theme.h"

#include <nemar/device_registry.h>
#include <nemar/testing.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace nm_taskbar;

// The defaults of StripTheme are the built-in look, so a colour that a file leaves out or spells
// wrongly is expected to equal the field here.
const StripTheme kBuiltIn;

TEST(StripColours, ReadFromTheColoursFile) {
    StripTheme all = ReadStripColours(
        "; a theme\nbackground=#102030\ntext=#FFFFFF\r\ngauge=#00FF00\nlow=#FF0000\n"
        "accent=#0000FF\nidle=#404040\n");
    EXPECT_EQ(all.background, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(all.text, RGB(255, 255, 255));
    EXPECT_EQ(all.gauge, RGB(0, 255, 0));
    EXPECT_EQ(all.low, RGB(255, 0, 0));
    EXPECT_EQ(all.accent, RGB(0, 0, 255));
    EXPECT_EQ(all.idle, RGB(0x40, 0x40, 0x40));

    // A line that does not read is skipped alone; the others still count.
    const char* kBadLines[] = {"text=#FFF", "text=FFFFFF", "text=#GGGGGG", "glow=#FFFFFF",
                               "text", "=#FFFFFF", "text =#FFFFFF"};
    for (const char* bad : kBadLines) {
        SCOPED_TRACE(bad);
        // The good line comes after the bad one, so a reader that stopped at the first error would
        // fail the background check.
        StripTheme theme = ReadStripColours(std::string(bad) + "\nbackground=#010203\n");
        EXPECT_EQ(theme.text, kBuiltIn.text);
        EXPECT_EQ(theme.background, RGB(1, 2, 3));
    }
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes its byte and a zero, which is UTF-16LE after the FF FE mark.
    // The braces append both bytes; a plain C string would end at the zero.
    for (char c : std::string("low=#0A0B0C\n")) utf16 += {c, '\0'};
    EXPECT_EQ(ReadStripColours(utf16).low, RGB(10, 11, 12));
    EXPECT_EQ(ReadStripColours("").background, kBuiltIn.background);
}

// A 24-bit bottom-up BMP of one colour, as a theme's picture.
std::string SolidBitmap(int width, int height, COLORREF colour) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and gets a
    // stride of 16, while 800 takes 2400 and needs no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = std::uint32_t(stride * height), size = 54 + pixels;
    std::string bmp = "BM";
    // BMP numbers are little-endian, so the low byte goes first: 54 is written as 36 00 00 00 in
    // hex.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp += char(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { bmp += char(v & 0xFF); bmp += char(v >> 8); };
    u32(size); u32(0); u32(54);
    // A positive height declares the rows bottom-up; as the rows are all alike, their order does
    // not show in the result.
    u32(40); u32(std::uint32_t(width)); u32(std::uint32_t(height)); u16(1); u16(24);
    u32(0); u32(pixels); u32(2835); u32(2835); u32(0); u32(0);
    std::string row(std::size_t(stride), '\0');
    for (int x = 0; x < width; ++x) {
        // A 24-bit pixel is stored blue, green, red. Bytes past the last pixel keep the zeros the
        // row was filled with, as its padding.
        row[std::size_t(x * 3)] = char(GetBValue(colour));
        row[std::size_t(x * 3 + 1)] = char(GetGValue(colour));
        row[std::size_t(x * 3 + 2)] = char(GetRValue(colour));
    }
    for (int y = 0; y < height; ++y) bmp += row;
    return bmp;
}

class StripThemeTest : public nemar::testing::DeviceTest {
protected:
    // The strip is one per process, so state left by an earlier test is still there: it is shown
    // again here, and WM_CREATE makes this fixture's window its owner.
    void SetUp() override {
        DeviceTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"StripThemeHost";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, u"StripThemeHost", u"host", WS_POPUP, 0, 0, 800, 480,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        HDC screen = GetDC(nullptr);
        m_memory = CreateCompatibleDC(screen);
        // The bitmap is made from the screen DC because a new memory DC holds a 1x1 monochrome
        // bitmap, and one compatible with that would have no colours.
        m_bitmap = CreateCompatibleBitmap(screen, 800, 480);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_memory, m_bitmap);
        TaskBarShow();
        TaskBarWndProc(m_window, WM_CREATE, 0, 0);
    }
    void TearDown() override {
        TaskBarLoadSkinImage(u"\\No Theme");  // the built-in look again for the next test
        TaskBarSetButtonSound(false);
        // The window's own procedure is DefWindowProcW, so the strip hears of the end only through
        // this call. It comes before DestroyWindow so that the timers are killed on a live window.
        TaskBarWndProc(m_window, WM_DESTROY, 0, 0);
        // GDI does not delete a bitmap that is selected into a DC, so the first one goes back
        // before DeleteObject.
        SelectObject(m_memory, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_memory);
        DestroyWindow(m_window);
        DeviceTest::TearDown();
    }

    void WriteFile(const std::string& devicePath, const std::string& bytes) {
        std::filesystem::path host = HostPath(devicePath);
        std::filesystem::create_directories(host.parent_path());
        std::FILE* file = std::fopen(host.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    void PaintStripOnly() {
        RECT all{0, 0, 800, 480};
        ASSERT_TRUE(TaskBarPaint(nullptr, m_memory, &all));
    }
    COLORREF At(POINT point) { return GetPixel(m_memory, point.x, point.y); }

    // A place on the strip where nothing but the background shows.
    static constexpr POINT kPlain{400, 452};

    HWND m_window = nullptr;
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(StripThemeTest, TheRegistrysThemeGivesColoursAndPicture) {
    WriteFile("\\Themes\\Blue\\TaskBar\\colours.txt", "background=#203040\ntext=#F0E0D0\n");
    WriteFile("\\Themes\\Pictured\\TaskBar\\colours.txt", "text=#0000FF\n");
    WriteFile("\\Themes\\Pictured\\TaskBar\\strip.bmp", SolidBitmap(800, 32, RGB(9, 99, 199)));
    struct Case {
        const char* folder;
        COLORREF plain;
        COLORREF frame;  // the battery gauge's frame, in the text colour
    };
    // The order matters: Missing comes after Pictured, so it passes only if both the picture and
    // the text colour of the previous theme are dropped. Pictured sets no background colour, as
    // its picture covers the strip.
    const Case kCases[] = {
        {"\\Themes\\Blue", RGB(0x20, 0x30, 0x40), RGB(0xF0, 0xE0, 0xD0)},
        {"\\Themes\\Pictured", RGB(9, 99, 199), RGB(0, 0, 255)},
        {"\\Themes\\Missing", kBuiltIn.background, kBuiltIn.text},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.folder);
        ASSERT_EQ(nemar::RegSetFromText("HKLM\\NEMAR\\CONFIG\\Display", "Theme Path", "sz",
                                        c.folder),
                  0u);
        TaskBarLoadSkinImageFromRegistry();
        PaintStripOnly();
        EXPECT_EQ(At(kPlain), c.plain);
        EXPECT_EQ(At({kBatteryFrame.left, kBatteryFrame.top}), c.frame);
    }
}

// Both loads return true because the folder exists, which says nothing about the picture. The
// broken file is loaded after the red one, so the built-in background also shows that the old
// picture is gone.
TEST_F(StripThemeTest, APictureOfTheWrongSizeOrKindStillLeavesAWholeStrip) {
    WriteFile("\\Themes\\Small\\TaskBar\\strip.bmp", SolidBitmap(100, 8, RGB(200, 0, 0)));
    WriteFile("\\Themes\\Broken\\TaskBar\\strip.bmp", "BM not a picture");
    ASSERT_TRUE(TaskBarLoadSkinImage(u"\\Themes\\Small"));
    PaintStripOnly();
    EXPECT_EQ(At(kPlain), RGB(200, 0, 0));  // stretched over the strip
    ASSERT_TRUE(TaskBarLoadSkinImage(u"\\Themes\\Broken"));
    PaintStripOnly();
    EXPECT_EQ(At(kPlain), kBuiltIn.background);
}

TEST_F(StripThemeTest, TheShippedThemesHaveTheirOwnLook) {
    for (const char* theme : {"Default", "Sunset"}) {
        SCOPED_TRACE(theme);
        std::string folder = std::string("Program Files/NemarApp/Skin/") + theme + "/TaskBar/";
        ASSERT_TRUE(InstallFromImage(folder + "colours.txt"));
        ASSERT_TRUE(InstallFromImage(folder + "strip.bmp"));
        std::u16string device = u"\\Program Files\\NemarApp\\Skin\\";
        device += std::u16string(theme, theme + std::strlen(theme));
        // Called directly, the loader hands the picture to the test, which deletes it; through
        // TaskBarLoadSkinImage the strip would own it.
        LoadedTheme loaded = LoadStripTheme(device);
        ASSERT_NE(loaded.picture, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObjectW(loaded.picture, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 800);
        EXPECT_EQ(info.bmHeight, 32);
        DeleteObject(loaded.picture);
    }
}

// The button-sound window of the device: counts the clicks posted to it.
int g_clicks = 0;
LRESULT CALLBACK ButtonSoundProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) ++g_clicks;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(StripThemeTest, TapsOnTheStripClickWhenTheSoundIsOn) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ButtonSoundProc;
    wc.lpszClassName = u"ButtonSoundStandIn";
    RegisterClassW(&wc);
    HWND sound = CreateWindowExW(0, u"ButtonSoundStandIn", u"NEMAR_BTNSND", WS_POPUP, 0, 0, 1, 1,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* name;
        bool soundOn;
        bool hidden;
        UINT message;
        POINT point;
        int clicks;
    };
    // The strip takes the finger-up message too but makes no sound for it, and y 447 lies just
    // above the strip.
    const Case kCases[] = {
        {"finger down on the strip", true, false, WM_LBUTTONDOWN, {400, 460}, 1},
        {"finger up on the strip", true, false, WM_LBUTTONUP, {400, 460}, 0},
        {"sound off", false, false, WM_LBUTTONDOWN, {400, 460}, 0},
        {"above the strip", true, false, WM_LBUTTONDOWN, {400, 447}, 0},
        {"strip hidden", true, true, WM_LBUTTONDOWN, {400, 460}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TaskBarSetButtonSound(c.soundOn);
        if (c.hidden) TaskBarHide(); else TaskBarShow();
        g_clicks = 0;
        TaskBarWndProc(m_window, c.message, 0, MAKELPARAM(c.point.x, c.point.y));
        // Clicks arrive as posted messages, so the queue is emptied before counting; without this
        // loop g_clicks would stay 0.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        EXPECT_EQ(g_clicks, c.clicks);
    }
    DestroyWindow(sound);
}

}  // namespace
