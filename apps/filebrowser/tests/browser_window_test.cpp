// foldernav's window on a test device with a recording list object and a stand-in shell
// window: the layouts and "Mode", the button sets, where the page and Enter buttons go, new
// folders, what the list's notices do, the power holds around the file work, and the close.
#include "browser_window.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_list.h>
#include <nemar/testing/recording_window.h>
#include <nemar/utf.h>

#include <dbt.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace foldernav {
namespace {

using nemar::list::kListFolderChanged;
using nemar::list::kListToolbar;
using nemar::testing::RecordingList;

// Drives a real CFileBrowserWnd through window messages and checks what reaches the list object,
// the shell window, the registry and the tree. A test usually sets stored values or the recording
// list's answers, calls Open, sends commands or notices, and then reads the recorded calls. The
// list library is replaced by a small function table. Its entries reach the current test's list
// through g_list and count unloads in g_unloads, so both are reset by SetUp, and a browser must be
// gone before g_list is cleared.
RecordingList* g_list = nullptr;
int g_unloads = 0;

// A made-up, non-null handle. The table's other two entries ignore it, so no module is loaded or
// freed through it.
HMODULE FakeModule() {
    return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000));
}
// The middle entry reads g_list when it is called, not when the table is built. That lets one
// constant table serve all tests although each has its own m_list.
const ListLibrary kRecordingLibrary{
    [] { return FakeModule(); },
    [](HMODULE) -> NMListProvider* { return g_list; },
    [](HMODULE) { ++g_unloads; },
};

constexpr char kSettings[] = "HKLM\\NEMAR\\CONFIG\\FileBrowser";

class BrowserWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDirectoryW(u"\\NAND", nullptr);
        CreateDirectoryW(u"\\NAND\\Media", nullptr);
        // Twenty folders, "Folder 10" to "Folder 29". Two-digit numbers keep text order equal to
        // number order, and with the root, NAND and Media they make 23 rows, more than the 10 of a
        // page, so paging has room to scroll.
        for (int i = 0; i < 20; ++i) {
            std::string name = "\\NAND\\Media\\Folder " + std::to_string(10 + i);
            // Widening char by char is correct only because the names are plain ASCII.
            CreateDirectoryW(std::u16string(name.begin(), name.end()).c_str(), nullptr);
        }
        // Gives Folder 10 a child, so that expanding it changes the tree's row count.
        CreateDirectoryW(u"\\NAND\\Media\\Folder 10\\Inner", nullptr);
        g_list = &m_list;
        g_unloads = 0;
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    // The browser is destroyed while the shell window and g_list are still in place, because its
    // closing may use both. The device goes last.
    void TearDown() override {
        m_browser.reset();
        m_shell.reset();
        g_list = nullptr;
        DeviceTest::TearDown();
    }

    // Makes the window as foldernav's start does.
    void Open() {
        // The new object is constructed before the assignment destroys an old one. Tests that open
        // several windows therefore reset m_browser at the end of each round, so that two never
        // exist at once.
        m_browser = std::make_unique<CFileBrowserWnd>(kRecordingLibrary);
        // A failed ASSERT returns from Open only; the calling test's body goes on.
        ASSERT_NE(m_browser->Create(GetModuleHandleW(nullptr)), nullptr);
        Pump();
    }
    HWND Window() const { return m_browser->Window(); }
    // Runs what was posted to this thread's windows (the shell stand-in, the browser).
    void Pump() {
        MSG msg;
        // The null window takes messages for all of this thread's windows and also WM_QUIT, which
        // belongs to no window and is therefore counted instead of dispatched. The loop also runs
        // what the handlers post while it is draining.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                ++m_quits;
            else
                DispatchMessageW(&msg);
        }
    }
    void Command(DWORD code) {
        // SendMessageW returns after the handler has finished; the pump then delivers what the
        // handler only posted, such as the power holds for the shell.
        SendMessageW(Window(), WM_USER, code, 0);
        Pump();
    }
    // The power auto-off holds the shell was sent, as (program, on) pairs.
    std::vector<std::pair<WPARAM, LPARAM>> Holds() {
        std::vector<std::pair<WPARAM, LPARAM>> holds;
        for (const auto& r : m_shell->Of(WM_POWER_AUTOOFF_STATE))
            holds.emplace_back(r.wParam, r.lParam);
        // Each call thus returns only what arrived since the previous one. The whole log goes, not
        // just the power messages, so other checks on the shell's log must come before.
        m_shell->Log().Clear();
        return holds;
    }
    std::vector<long long> LastPosition() const {
        // Placements from the start and from earlier rounds stay in the record, so only the last
        // one counts. The numbers begin with x, y, width and height.
        std::vector<RecordingList::Call> places = m_list.Of("SetPosition");
        return places.empty() ? std::vector<long long>{} : places.back().numbers;
    }
    std::vector<int> TreePlace() {
        const XYWH& pane = m_browser->Tree()->PaneRect();
        return {pane.x, pane.y, pane.width, pane.height};
    }
    // "Select" as stored, or nullopt.
    std::optional<std::u16string> Select() const {
        // A null result means the value is absent, which callers can tell from a stored empty
        // text. The buffer is on the heap, so it is copied before it is freed.
        WCHAR* text = RegReadStringAlloc(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FileBrowser",
                                         u"Select", nullptr);
        if (!text)
            return std::nullopt;
        std::u16string value(text);
        std::free(text);
        return value;
    }
    bool Exists(const char16_t* path) {
        return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    }

    // Declared before m_browser and so destroyed after it. One list serves all the windows a test
    // opens, and its recorded calls add up until the test clears them.
    RecordingList m_list;
    int m_quits = 0;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<CFileBrowserWnd> m_browser;
};

TEST_F(BrowserWindowTest, StartsWithTheListTheTreeAndTheShellsPopUp) {
    Open();
    ASSERT_EQ(m_list.Of("Create").size(), 1u);
    RecordingList::Call create = m_list.Of("Create")[0];
    EXPECT_EQ(create.numbers, (std::vector<long long>{1, 0, 0x41, 0xFFFFFFFF}));
    EXPECT_EQ(m_browser->Tree()->SelectedPath(), u"\\NAND\\Media");  // the list's folder
    std::vector<std::pair<WPARAM, LPARAM>> waits;
    for (const auto& r : m_shell->Of(WM_SHOW_WAIT_WINDOW))
        waits.emplace_back(r.wParam, r.lParam);
    // The order matters: 1 first and 0 after it, both delivered by the time Open returns, so a
    // finished start leaves the wait window switched off.
    EXPECT_EQ(waits, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}, {0, 0}}));
}

TEST_F(BrowserWindowTest, LayoutsPlaceTreeAndListAndAreRemembered) {
    struct Case {
        DWORD stored;   // "Mode" at the start, or none
        DWORD command;  // the radio pressed afterwards
        std::vector<int> tree;
        std::vector<long long> list;
        std::string mode;
    };
    // Each round starts in one mode and presses the radio of another (0 to 1, 1 to 2, 2 to 0), so
    // each mode is both a start and a target. Tree and list always share 690 pixels from x 55 to
    // 745: in the first case the tree ends at 55 + 465 = 520, where the list begins, and 520 + 225
    // = 745.
    const Case kCases[] = {
        {0, kCommandLayoutExpandL, {55, 0, 465, 448}, {520, 0, 225, 448, 0}, "dword:00000001"},
        {1, kCommandLayoutExpandR, {55, 0, 195, 448}, {250, 0, 495, 448, 0}, "dword:00000002"},
        {2, kCommandLayoutNormal, {55, 0, 310, 448}, {365, 0, 380, 448, 0}, "dword:00000000"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        // Written before Open because the window takes its mode from the registry at the start.
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FileBrowser", u"Mode", c.stored);
        Open();
        EXPECT_EQ(m_browser->Mode(), static_cast<int>(c.stored));
        EXPECT_TRUE(m_browser->Controls().RadioOn(static_cast<int>(c.stored)));
        Command(c.command);
        EXPECT_EQ(TreePlace(), c.tree);
        EXPECT_EQ(LastPosition(), c.list);
        EXPECT_EQ(RegRead(kSettings, "Mode"), c.mode);
        // Checks that the radios exclude each other: the current mode's is on and the others are
        // off.
        for (int mode = 0; mode < kLayoutCount; ++mode)
            EXPECT_EQ(m_browser->Controls().RadioOn(mode), mode == m_browser->Mode()) << mode;
        m_browser.reset();
    }
}

TEST_F(BrowserWindowTest, AnUnknownModeKeepsTheStartPlacement) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\FileBrowser", u"Mode", 3);
    Open();
    // These are the pane's initial values in CFolderTreeView. The tree ends at 55 + 271 = 326
    // while the list begins at 445, a gap that none of the three known layouts has, so the result
    // cannot be mistaken for one of them.
    EXPECT_EQ(TreePlace(), (std::vector<int>{55, 0, 271, 448}));
    EXPECT_EQ(LastPosition(), (std::vector<long long>{445, 0, 300, 448, 0}));
    EXPECT_TRUE(m_browser->Controls().RadioOn(0));            // as the table starts
    EXPECT_EQ(RegRead(kSettings, "Mode"), "dword:00000003");  // not written
}

TEST_F(BrowserWindowTest, TheListSwitchesTheButtonSets) {
    Open();
    UICTRL* table = m_browser->Controls().Table();
    // Row 7 stands for one button set and row 10 for the other; the table pointer is kept across
    // the switches.
    auto visible = [table](int row) { return table[row].visible != 0; };
    // The window does two things with this notice: it switches its own buttons and it passes the
    // message on, returning the list's result to the sender. Value 3 selects set 1, value 2
    // selects set 0.
    EXPECT_EQ(SendMessageW(Window(), kListToolbar, 3, 0), 7);  // the list's own answer
    EXPECT_EQ(m_browser->ButtonSet(), 1);
    EXPECT_FALSE(visible(7));  // Page Up
    EXPECT_TRUE(visible(10));  // Copy
    EXPECT_EQ(m_list.Of("WndProc").back().numbers, (std::vector<long long>{kListToolbar, 3}));
    SendMessageW(Window(), kListToolbar, 2, 0);
    EXPECT_EQ(m_browser->ButtonSet(), 0);
    EXPECT_TRUE(visible(7));
    EXPECT_FALSE(visible(10));
}

TEST_F(BrowserWindowTest, PageAndEnterGoToTheTreeOnlyInExpandL) {
    struct Case {
        int mode;
        DWORD command;
        DWORD flags;           // the list's current item
        const char* listCall;  // what the list was asked, or null
        bool treeMoved;
    };
    // Mode 1 sends the buttons to the tree; modes 0 and 2 leave them with the list. Enter on the
    // list depends on the current item's flags as well, while in mode 1 those flags do not matter.
    const Case kCases[] = {
        {0, kCommandPageDown, 0, "PageDown", false},
        {2, kCommandPageUp, 0, "PageUp", false},
        {1, kCommandPageDown, 0, nullptr, true},
        {0, kCommandEnter, nemar::list::kItemFolder, "OpenCurrentItem", false},
        {0, kCommandEnter, 0, nullptr, false},  // a file: nothing
        {1, kCommandEnter, nemar::list::kItemFolder, nullptr, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.mode) + " command " + std::to_string(c.command));
        m_list.currentFlags = c.flags;
        Open();
        // Relies on the three layout commands being consecutive and in mode order: normal + 1 is
        // Expand L, normal + 2 is Expand R.
        Command(kCommandLayoutNormal + c.mode);
        // \NAND\Media expanded: 23 rows; Folder 10 (with a subfolder) selected.
        m_browser->Tree()->SelectPath(u"\\NAND\\Media\\Folder 10", true);
        // Taken after the selection, which may itself scroll. A page command shows in the scroll
        // position; Enter shows in the row count, as expanding Folder 10 adds Inner and makes 24
        // rows of 23.
        double scroll = m_browser->Tree()->ScrollPos();
        int rows = m_browser->Tree()->Model().RowCount();
        // Drops the calls made by opening and by the layout change, so that only the tested
        // command's calls remain.
        m_list.calls.clear();
        Command(c.command);
        std::vector<std::string> expected;
        if (c.listCall)
            expected.push_back(c.listCall);
        std::vector<std::string> asked;
        // Forwarded messages and the question about the current item's flags are left out, because
        // they happen without the list being told to do anything.
        for (const std::string& name : m_list.Names())
            if (name != "WndProc" && name != "GetCurrentItemFlags")
                asked.push_back(name);
        EXPECT_EQ(asked, expected);
        bool moved = m_browser->Tree()->ScrollPos() != scroll ||
                     m_browser->Tree()->Model().RowCount() != rows;
        EXPECT_EQ(moved, c.treeMoved);
        m_browser.reset();
    }
}

TEST_F(BrowserWindowTest, NewFolderNumbersItsNameAndRefusesTheTop) {
    Open();
    // The first name has no number; each later round finds the earlier folders on the disk and
    // takes the next free number.
    const char16_t* kNames[] = {u"\\NAND\\Media\\New Folder", u"\\NAND\\Media\\New Folder(1)",
                                u"\\NAND\\Media\\New Folder(2)"};
    for (const char16_t* name : kNames) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(name));
        m_list.calls.clear();
        Command(kCommandNewFolder);
        EXPECT_TRUE(Exists(name));
        // Has to stop the test on failure, since the next line reads element 0.
        ASSERT_EQ(m_list.Of("SelectPath").size(), 1u);
        EXPECT_EQ(m_list.Of("SelectPath")[0].text, name);
        EXPECT_EQ(m_list.Of("Refresh").size(), 1u);
    }
    // The tree, refreshed, shows the new folders under the selected one.
    EXPECT_NE(m_browser->Tree()->Model().FindOrAddPath(u"\\NAND\\Media\\New Folder(2)", false),
              nullptr);

    // Changes the folder the list reports, without a notice. At the top level the command must
    // neither create a folder nor move the list's selection.
    m_list.folder = u"\\";
    m_list.calls.clear();
    Command(kCommandNewFolder);  // the message box is not there: nothing shows
    EXPECT_FALSE(Exists(u"\\New Folder"));
    EXPECT_TRUE(m_list.Of("SelectPath").empty());
}

TEST_F(BrowserWindowTest, FolderNoticesKeepTreeListAndRegistryInStep) {
    Open();
    // A folder change without a folder writes nothing.
    m_list.folder = nullptr;
    SendMessageW(Window(), kListFolderChanged, 0, 0);
    // Absent, not empty: this also shows that the start itself stored nothing.
    EXPECT_EQ(Select(), std::nullopt);

    // With one, the tree selects it and its current item is remembered.
    m_list.folder = u"\\NAND\\Media\\Folder 12";
    m_list.currentFolder = u"\\NAND\\Media\\Folder 12\\song.mp3";
    // The list's answers are set before the notice, because the window asks for them while
    // handling it. The tree gets the folder, the registry the item inside it; the songs are never
    // created, so the stored text is the list's answer as given.
    SendMessageW(Window(), kListFolderChanged, 0, 0);
    EXPECT_EQ(m_browser->Tree()->SelectedPath(), u"\\NAND\\Media\\Folder 12");
    EXPECT_EQ(Select(), u"\\NAND\\Media\\Folder 12\\song.mp3");

    m_list.currentFolder = u"\\NAND\\Media\\Folder 12\\other.mp3";
    SendMessageW(Window(), nemar::list::kListSelectionMoved, 0, 0);
    EXPECT_EQ(Select(), u"\\NAND\\Media\\Folder 12\\other.mp3");

    // The tree's selection reaches the list.
    m_browser->Tree()->SelectPath(u"\\NAND\\Media\\Folder 15", true);
    // SelectPath does not stand for a tap, so the message a tap would post to the host is sent by
    // hand.
    SendMessageW(Window(), WM_FOLDERTREE_SELCHANGE, 0, 0);
    ASSERT_FALSE(m_list.Of("SetFolder").empty());
    EXPECT_EQ(m_list.Of("SetFolder").back().text, u"\\NAND\\Media\\Folder 15");
}

TEST_F(BrowserWindowTest, PasteAndDeleteHoldThePowerOffAndReleaseIt) {
    Open();
    // Throws away what the start sent to the shell, so that the first case begins with an empty
    // log.
    Holds();
    using HoldList = std::vector<std::pair<WPARAM, LPARAM>>;
    struct Case {
        const char* name;
        DWORD command;
        std::deque<int> powerHolds;  // NeedsPowerHold before and after
        HoldList expected;
    };
    // The scripted answers decide the two messages separately. The "on" follows the first answer;
    // the "off" is sent when either answer was 1, so {0, 1} gives a release without a hold and {0,
    // 0} gives nothing. Paste scripts no answers and still expects the pair.
    const Case kCases[] = {
        {"paste", kCommandPaste, {}, {{12, 1}, {12, 0}}},
        {"long delete", kCommandDelete, {1, 1}, {{12, 1}, {12, 0}}},
        // The list no longer calls it long afterwards: the hold posted is still released.
        {"long delete, short after", kCommandDelete, {1, 0}, {{12, 1}, {12, 0}}},
        {"short delete", kCommandDelete, {0, 0}, {}},
        {"short delete, long after", kCommandDelete, {0, 1}, {{12, 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_list.powerHolds = c.powerHolds;
        Command(c.command);
        EXPECT_EQ(Holds(), c.expected);
    }
}

TEST_F(BrowserWindowTest, TheTreeHearsTheCardGoEvenWhenTheListTookIt) {
    CreateDirectoryW(u"\\SD Card", nullptr);  // a mounted card: a volume folder at the top
    Open();
    auto topNames = [this] {
        std::vector<std::u16string> names;
        for (const auto& child : m_browser->Tree()->Model().Root()->children)
            names.push_back(child->name);
        return names;
    };
    ASSERT_EQ(topNames(), (std::vector<std::u16string>{u"NAND", u"SD Card"}));
    // The list was showing the card and moved away from it: it answers 1.
    m_list.deviceChangeResult = 1;
    // Laid out like DEV_BROADCAST_PORT: the 12-byte header, then the name, here five characters
    // and the terminator, 24 bytes in all.
    struct {
        DEV_BROADCAST_HDR header;
        WCHAR name[6];
    } record{{sizeof record, DBT_DEVTYP_PORT, 0}, u"DSK2:"};
    // Sent and not posted, because lParam points to a record on this function's stack.
    SendMessageW(Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE,
                 reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(m_list.Of("WndProc").back().numbers[0], WM_DEVICECHANGE);
    // The test leaves the card's folder on the disk, so its node goes because of the notice and
    // not because a new listing lacks it.
    EXPECT_EQ(topNames(), std::vector<std::u16string>{u"NAND"});
}

TEST_F(BrowserWindowTest, CloseFreesTheListLibraryOnce) {
    Open();
    // The exit request alone must already free the library and drop both panes, before the window
    // object is destroyed.
    SendMessageW(Window(), WM_REQUEST_EXIT, 0, 0);
    EXPECT_EQ(g_unloads, 1);
    EXPECT_EQ(m_browser->List(), nullptr);
    EXPECT_EQ(m_browser->Tree(), nullptr);
    // Late messages and the second close find nothing to free or call.
    SendMessageW(Window(), WM_TIMER, 1100, 0);
    SendMessageW(Window(), WM_USER, kCommandPaste, 0);
    SendMessageW(Window(), WM_PAINT, 0, 0);
    Command(kCommandClose);
    // The destructor is one more chance to unload; the count below must still be 1.
    m_browser.reset();
    EXPECT_EQ(g_unloads, 1);
    Pump();
    // At least one and not exactly one, since more than one close request was made.
    EXPECT_GE(m_quits, 1);
}

}  // namespace
}  // namespace foldernav
