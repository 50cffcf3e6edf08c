// leafread on a booted device, driven through the panel as a user would (devicectl): the menu's
// Documents tile starts it on its file list; a long text opens, a swipe turns its page, Add BMK
// lists it on the Bookmark tab and in the bookmark file; closed and started again, it shows the
// same page, and a double tap goes full screen. What the screen shows is read from
// screenshots. Leaving full screen, and the full screen's swipes, are covered by the window's
// tests.
#include "device/message_box.h"
#include "device/program_messages.h"

#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leafread {
namespace {

using nemar::testing::Eventually;
using nemar::testing::Picture;
using nemar::testing::TakeScreenshot;

constexpr char kSettings[] = "HKLM\\NEMAR\\CONFIG\\Text Viewer";
constexpr WCHAR kLongText[] = u"\\NAND\\Media\\Documents\\Long.txt";
constexpr std::uint32_t kEmptyListColour = 0x262626;
constexpr std::uint32_t kPaperColour = 0xEAEAEA;  // colour table 0's background

// A fingerprint of the text pane of the Documents tab: the same page gives the same number.
std::uint64_t PageOf(const Picture& picture) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 5; y < 445; y += 2)
        for (int x = 60; x < 740; x += 2)
            hash = (hash ^ picture.At(x, y)) * 1099511628211ull;
    return hash;
}

// The Documents tab's wide pane: paper at its right margin, where the other tabs show the list
// or the option panel.
bool IsWide(const Picture& picture) {
    return picture.At(742, 240) == kPaperColour;
}

// Dark pixels of text on the paper in a pane: something is written there.
bool ShowsText(const Picture& picture, int left, int right) {
    int dark = 0;
    for (int y = 40; y < 440; y += 3)
        for (int x = left; x < right; x += 3)
            dark += (picture.At(x, y) & 0xFF) < 0x80;
    return dark > 50;
}

std::string FileText(const WCHAR* path) {
    std::string text;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        text.append(chunk, read);
    CloseHandle(file);
    return text;
}

class LeafreadOnDevice : public nemar::testing::MenuBootedTest {
protected:
    LeafreadOnDevice() : MenuBootedTest(kMenuWindowName) {}

    void DoubleTap(int x, int y) const {
        EXPECT_EQ(Ctl({"tap", std::to_string(x), std::to_string(y), "--double"}), "");
    }
    // The viewer's window once it is shown in front.
    static HWND WaitForViewer() {
        HWND viewer = nullptr;
        Eventually([&] {
            viewer = FindWindowW(kTextViewerWindowClass, nullptr);
            return viewer && IsWindowVisible(viewer) && GetForegroundWindow() == viewer;
        });
        return viewer;
    }
    // Waits until a screenshot passes the check (the program draws on its own time) and keeps
    // that screenshot.
    template <class Check>
    bool ScreenShows(Check check) {
        return Eventually([&] {
            std::optional<Picture> picture = TakeScreenshot(Root());
            if (!picture || !check(*picture))
                return false;
            m_shown = std::move(*picture);
            return true;
        });
    }
    // A tap on the viewer, handled before the next is given, and the screen it gives.
    template <class Check>
    bool TapShows(HWND viewer, int x, int y, Check check) {
        Tap(x, y);
        return nemar::testing::WaitForWindowToSettle(viewer) && ScreenShows(check);
    }
    // Waits until two screenshots in a row are the same: the viewer has drawn what it was
    // given, so the next touch is handled when it is made (a double tap is timed when handled).
    bool ScreenSettles() {
        std::optional<Picture> last;
        return Eventually([&] {
            std::optional<Picture> now = TakeScreenshot(Root());
            bool same = now && last && now->pixels == last->pixels;
            last = std::move(now);
            if (same)
                m_shown = *last;
            return same;
        });
    }
    // Writes a text of some twenty pages.
    static void WriteLongText() {
        CreateDirectoryW(u"\\NAND\\Media", nullptr);
        CreateDirectoryW(u"\\NAND\\Media\\Documents", nullptr);
        std::string text;
        for (int line = 1; line <= 400; ++line)
            text += "Line " + std::to_string(line) +
                    ": the boats left the harbour as the sun rose over the sea, and the town woke "
                    "slowly behind them while the gulls circled the masts.\n";
        HANDLE file = CreateFileW(kLongText, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }

    Picture m_shown;
};

TEST_F(LeafreadOnDevice, OpensPagesBookmarksGoesFullScreenAndReopensAtThePage) {
    WriteLongText();
    // By pages, so swipes turn them.
    ASSERT_EQ(Ctl({"reg", "set", kSettings, "Auto Scroll Type", "dword", "0"}), "");

    // The Documents tile is the first of the menu's second page; the viewer shows its files.
    // The menu forgets touches queued while it handles one: the second tap waits for the first.
    HWND menu = FindWindowW(nullptr, kMenuWindowName);
    Tap(770, 237);
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(menu));
    Tap(142, 150);
    HWND viewer = WaitForViewer();
    ASSERT_NE(viewer, nullptr) << Ctl({"log"});
    ASSERT_TRUE(ScreenShows([](const Picture& p) { return p.At(560, 62) != kEmptyListColour; }));

    // Long.txt is the first file: choose it and Enter; the narrow pane shows its text.
    Tap(560, 62);
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(viewer));
    ASSERT_TRUE(TapShows(viewer, 772, 220, [](const Picture& p) { return ShowsText(p, 60, 440); }));

    // The Text tab widens the pane; a swipe up turns the page.
    ASSERT_TRUE(TapShows(viewer, 27, 90,
                         [](const Picture& p) { return IsWide(p) && ShowsText(p, 450, 740); }));
    ASSERT_TRUE(ScreenSettles());
    std::uint64_t first = PageOf(m_shown);
    ASSERT_EQ(Drag({300, 350}, {300, 150}, 300, 10).exitCode, 0);
    ASSERT_TRUE(ScreenShows([&](const Picture& p) { return PageOf(p) != first; }));

    // Add BMK: its message comes and goes; the bookmark file names the text.
    Tap(772, 220);
    EXPECT_TRUE(Eventually([] { return FindWindowW(kMessageBoxClass, nullptr) != nullptr; }));
    EXPECT_TRUE(Eventually([] { return FindWindowW(kMessageBoxClass, nullptr) == nullptr; }));
    std::string bookmarks = FileText(u"\\NAND\\Program Files\\NemarApp\\Data\\TEXT_BOOKMARK.dat");
    EXPECT_NE(bookmarks.find(std::string("L\0o\0n\0g\0.\0t\0x\0t\0", 16)), std::string::npos);

    // The Bookmark tab lists it.
    ASSERT_TRUE(TapShows(viewer, 27, 220, [](const Picture& p) {
        return p.At(560, 62) != kEmptyListColour && p.At(560, 106) == kEmptyListColour;
    }));

    // Closed on the Text tab and started again: the same page.
    ASSERT_TRUE(TapShows(viewer, 27, 90, [](const Picture& p) { return IsWide(p); }));
    ASSERT_TRUE(ScreenSettles());
    std::uint64_t closing = PageOf(m_shown);
    PostMessageW(viewer, WM_REQUEST_EXIT, 0, 0);
    ASSERT_TRUE(Eventually([] { return !FindWindowW(kTextViewerWindowClass, nullptr); }));
    ASSERT_EQ(Devicectl({"run", "\\Program Files\\NemarApp\\leafread.exe"}).exitCode, 0);
    viewer = WaitForViewer();
    ASSERT_NE(viewer, nullptr) << Ctl({"log"});
    EXPECT_TRUE(ScreenShows([&](const Picture& p) { return PageOf(p) == closing; }));

    // A double tap on the text: full screen, the paper over the whole panel (its margins where
    // the columns and the strip were).
    ASSERT_TRUE(ScreenSettles());
    DoubleTap(200, 250);
    EXPECT_TRUE(ScreenShows([](const Picture& p) {
        return p.At(2, 240) == kPaperColour && p.At(797, 240) == kPaperColour &&
               p.At(2, 470) == kPaperColour && p.At(797, 470) == kPaperColour;
    }));

    PostMessageW(viewer, WM_REQUEST_EXIT, 0, 0);
    EXPECT_TRUE(Eventually([] { return !FindWindowW(kTextViewerWindowClass, nullptr); }));
}

}  // namespace
}  // namespace leafread
