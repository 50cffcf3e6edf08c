// Caption wrapping measured with a window's DC: cuts fall after the last character that fits
// and the overflow joins the next line.
#include "skin/kit_text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Width measures with the same window and font that the wrapping gets, so the limits are given as
// text and hold whatever the font's real metrics are.
class KitTextWrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"KitTextWrapTest";
        // Nothing here unregisters the class, so in a second test of the same process this call
        // fails and the window uses the class already registered.
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, u"KitTextWrapTest", u"", WS_POPUP, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr);
        LOGFONTW log{};
        log.lfHeight = -20;
        std::u16string face = u"Arial";
        // The name is copied without its NUL; the zeroed structure supplies it.
        std::copy(face.begin(), face.end(), log.lfFaceName);
        m_font = CreateFontIndirectW(&log);
    }
    void TearDown() override {
        DeleteObject(m_font);
        DestroyWindow(m_window);
    }
    int Width(const std::u16string& text) {
        HDC dc = GetDC(m_window);
        HGDIOBJ old = SelectObject(dc, m_font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // The font must leave the DC before TearDown deletes it.
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
        return size.cx;
    }

    HWND m_window = nullptr;
    HFONT m_font = nullptr;
};

TEST_F(KitTextWrapTest, OverflowJoinsTheNextLine) {
    std::vector<std::u16string> out;
    // The limit is exactly seven characters wide, so a piece as wide as the limit still fits. The
    // "hij" left over goes in front of "klm".
    skin::WrapTextLines(m_window, m_font, {u"abcdefghij", u"klm"}, out, Width(u"abcdefg"));
    EXPECT_EQ(out, (std::vector<std::u16string>{u"abcdefg", u"hijklm"}));
}

TEST_F(KitTextWrapTest, OverflowOfTheLastLineBecomesNewLines) {
    std::vector<std::u16string> out;
    const int width = Width(u"wwww");
    skin::WrapTextLines(m_window, m_font, {u"wwwwwwwwww"}, out, width);
    EXPECT_EQ(out, (std::vector<std::u16string>{u"wwww", u"wwww", u"ww"}));
}

TEST_F(KitTextWrapTest, LinesThatCannotBeCutStayAndNoLinesLeaveTheOutputAlone) {
    // The preset entry tells the two outcomes apart: empty input leaves it, while the next call
    // replaces it.
    std::vector<std::u16string> out{u"kept"};
    skin::WrapTextLines(m_window, m_font, {}, out, 10);
    EXPECT_EQ(out, std::vector<std::u16string>{u"kept"});
    // Not even one character fits: the lines stay as they are.
    skin::WrapTextLines(m_window, m_font, {u"WWW", u"", u"M"}, out, 1);
    EXPECT_EQ(out, (std::vector<std::u16string>{u"WWW", u"", u"M"}));
}

}  // namespace
