// foldernav on a booted device, driven through the panel as a user would (devicectl): the menu's
// Files tile starts it; tree taps list a folder, a drag flicks the tree, New Folder numbers its
// name, a file copied in one folder is pasted in another, and the card shows in the tree while
// it is in. What the screen shows is read from screenshots; the files from the device's disk.
#include "device/program_messages.h"

#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foldernav {
namespace {

using nemar::testing::Eventually;
using nemar::testing::Picture;
using nemar::testing::TakeScreenshot;

constexpr char kSettings[] = "HKLM\\NEMAR\\CONFIG\\FileBrowser";

// The tree pane in the Normal layout: from x 55, rows of 42 pixels from y 28, the folder icon
// of a row of depth d at x 55 + d x 20 + 25, 11 pixels into the row (its body from 15).
constexpr int kTreeX = 200;
constexpr int kRowsTop = 28;
constexpr int kListX = 560;
constexpr std::uint32_t kRowsColour = 0xC1C1C1;
constexpr std::uint32_t kSelectedColour = 0xD9D9D9;
int SlotY(int slot) {
    return kRowsTop + slot * 42 + 21;
}
bool IsBackground(std::uint32_t colour) {
    return colour == kRowsColour || colour == kSelectedColour;
}
// A folder of this depth in this slot, its row resting on the slot's place.
bool FolderAt(const Picture& picture, int depth, int slot) {
    int x = 55 + depth * 20 + 25 + 10, top = kRowsTop + slot * 42;
    return IsBackground(picture.At(x, top + 14)) && !IsBackground(picture.At(x, top + 16));
}
// How many of the list's first two rows (44 pixels each below its 40-pixel title) show an
// item: a row without one is the list's background at the icon's place.
int ListRows(const Picture& picture) {
    constexpr std::uint32_t kListColour = 0x262626;
    int rows = 0;
    for (int row = 0; row < 2; ++row)
        rows += picture.At(383, 40 + row * 44 + 22) != kListColour;
    return rows;
}
bool SlotEmpty(const Picture& picture, int slot) {
    return picture.At(kTreeX, kRowsTop + slot * 42 + 21) == kRowsColour &&
           picture.At(55 + 20 + 35, kRowsTop + slot * 42 + 21) == kRowsColour;
}

class FoldernavOnDevice : public nemar::testing::MenuBootedTest {
protected:
    FoldernavOnDevice() : MenuBootedTest(kMenuWindowName) {}

    // A press held past the list's long press (800 ms): its edit mode goes on or off.
    void LongPress(int x, int y) const { EXPECT_EQ(Drag({x, y}, {x, y}, 1200, 3).exitCode, 0); }
    static bool Exists(const char16_t* path) {
        return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    }
    static void Folder(const std::string& path) {
        ASSERT_TRUE(CreateDirectoryW(std::u16string(path.begin(), path.end()).c_str(), nullptr))
            << path;
    }
    // Waits until a screenshot passes the check (the program draws on its own time).
    template <class Check>
    bool ScreenShows(Check check) const {
        return Eventually([&] {
            std::optional<Picture> picture = TakeScreenshot(Root());
            return picture && check(*picture);
        });
    }
};

TEST_F(FoldernavOnDevice, BrowsesFlicksMakesFoldersCopiesAndFollowsTheCard) {
    // \NAND\Media with 30 folders, a New Folder already, and Clips holding one song.
    for (int i = 0; i < 30; ++i)
        Folder("\\NAND\\Media\\Folder " + std::to_string(10 + i));
    Folder("\\NAND\\Media\\New Folder");
    Folder("\\NAND\\Media\\Clips");
    HANDLE song = CreateFileW(u"\\NAND\\Media\\Clips\\song.mp3", GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(song, INVALID_HANDLE_VALUE);
    CloseHandle(song);
    ASSERT_EQ(Ctl({"reg", "set", kSettings, "Select", "sz", "\\NAND\\Media"}), "");

    // The Files tile is on the menu's second page.
    // The menu forgets touches queued while it handles one: the second tap waits for the first.
    HWND menu = FindWindowW(nullptr, kMenuWindowName);
    Tap(770, 237);
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(menu));
    Tap(313, 150);
    HWND browser = nullptr;
    ASSERT_TRUE(Eventually([&] {
        browser = FindWindowW(kFileBrowserWindowClass, nullptr);
        return browser && IsWindowVisible(browser) && GetForegroundWindow() == browser;
    })) << Ctl({"log"});
    // Tree (header bar, rows), list, and the button columns.
    ASSERT_TRUE(ScreenShows([](const Picture& p) {
        return p.At(200, 10) == 0x797979 && p.At(300, 300) == kRowsColour &&
               p.At(3, 300) == kRowsColour && p.At(600, 300) != kRowsColour && p.At(772, 25) != 0 &&
               p.At(27, 30) != 0;
    }));

    // New Folder beside an existing one makes "New Folder(1)" in the list's folder; the tree
    // reads Media again and expands it: Clips in slot 3, then Folder 10, 11, 12.
    Tap(772, 415);
    EXPECT_TRUE(Eventually([] { return Exists(u"\\NAND\\Media\\New Folder(1)"); }));
    ASSERT_TRUE(ScreenShows([](const Picture& p) { return FolderAt(p, 3, 3); }));

    // A tap on Clips lists it: one item (its song, current).
    Tap(kTreeX, SlotY(3));
    ASSERT_TRUE(ScreenShows([](const Picture& p) { return ListRows(p) == 1; }));

    // Copy the song: a long press on the list gives the edit buttons, Copy takes the current
    // item. Then Folder 12 (empty), the edit buttons again, and Paste.
    LongPress(kListX, 300);
    Tap(772, 90);
    Tap(kTreeX, SlotY(6));
    ASSERT_TRUE(ScreenShows([](const Picture& p) { return ListRows(p) == 0; }));
    LongPress(kListX, 300);
    Tap(772, 220);
    EXPECT_TRUE(Eventually([] { return Exists(u"\\NAND\\Media\\Folder 12\\song.mp3"); }));

    // A drag up flicks the tree; it comes to rest with the rows on their places.
    ASSERT_EQ(Drag({kTreeX, 400}, {kTreeX, 250}, 250, 10).exitCode, 0);
    EXPECT_TRUE(ScreenShows([](const Picture& p) {
        for (int slot = 0; slot < 5; ++slot)
            if (!FolderAt(p, 3, slot))
                return false;
        return true;
    }));

    // Back to the top with a flick down; select NAND and collapse it: two rows show.
    ASSERT_EQ(Drag({kTreeX, 60}, {kTreeX, 440}, 150, 10).exitCode, 0);
    ASSERT_TRUE(
        ScreenShows([](const Picture& p) { return FolderAt(p, 0, 0) && FolderAt(p, 1, 1); }));
    Tap(kTreeX, SlotY(1));
    Tap(kTreeX, SlotY(1));
    ASSERT_TRUE(ScreenShows([](const Picture& p) { return FolderAt(p, 1, 1) && SlotEmpty(p, 2); }));

    // The card comes in below NAND and goes again.
    ASSERT_EQ(Ctl({"plug", "sd", "on"}), "");
    EXPECT_TRUE(ScreenShows([](const Picture& p) { return FolderAt(p, 1, 2); }));
    ASSERT_EQ(Ctl({"plug", "sd", "off"}), "");
    EXPECT_TRUE(ScreenShows([](const Picture& p) { return SlotEmpty(p, 2); }));

    PostMessageW(browser, WM_REQUEST_EXIT, 0, 0);
    EXPECT_TRUE(Eventually([] { return !FindWindowW(kFileBrowserWindowClass, nullptr); }));
}

}  // namespace
}  // namespace foldernav
