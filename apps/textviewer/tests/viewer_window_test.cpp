// leafread's window on a test device with a recording list, a recording text pane, a stand-in
// shell window and recorded message boxes: the start (the last file, the stored tab, the
// command line), the tabs and full screen, taps and swipes, the repeat timers, the Files and
// Bookmark commands, auto-scroll and its holds, and the opens of WM_COPYDATA.
#include "viewer_window.h"

#include "recording_pane.h"
#include "viewer_list.h"
#include "viewer_messages.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>
#include <nm_textview.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace leafread {
namespace {

using testing::RecordingPane;
using testing::ViewerList;

constexpr char kSettings[] = "HKLM\\NEMAR\\CONFIG\\Text Viewer";
constexpr WCHAR kKey[] = u"NEMAR\\CONFIG\\Text Viewer";
constexpr WCHAR kStory[] = u"\\NAND\\Media\\Documents\\story.txt";
constexpr WCHAR kNotes[] = u"\\NAND\\Media\\Documents\\notes.txt";
constexpr WCHAR kBookmarkFile[] = u"\\NAND\\Program Files\\NemarApp\\Data\\TEXT_BOOKMARK.dat";

// The functions handed to the window capture nothing, so they reach the running test through these
// globals. SetUp resets them for each test.
ViewerList* g_list = nullptr;
std::vector<MessageKind> g_messages;
// The answer the message boxes give: 1 is yes and 0 is no, as the Delete All test uses them.
int g_answer = 1;
// Windows' primary language numbers: 9 is English, 13 is Hebrew.
WORD g_language = 9;
// Milliseconds on a clock that stands still until a test moves it, which makes the gaps between
// taps exact.
DWORD g_now = 100000;

// No library is loaded. The handle is just a non-null number, the provider is the running test's
// list whatever handle is passed, and the last function does nothing.
const ListLibrary kRecordingLibrary{
    [] { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x1000)); },
    [](HMODULE) -> NMListProvider* { return g_list; },
    [](HMODULE) {},
};

int RecordMessage(HWND, MessageKind kind) {
    g_messages.push_back(kind);
    return g_answer;
}

LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

void MakeFile(const WCHAR* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed ASSERT returns from this helper and not from the test that called it.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // Five bytes are the four letters and the line feed, without the terminating zero.
    WriteFile(file, "text\n", 5, &written, nullptr);
    CloseHandle(file);
}

class ViewerWindowTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Parents come before children, because CreateDirectoryW makes one level and fails if the
        // folder above is missing.
        for (const WCHAR* folder :
             {u"\\NAND", u"\\NAND\\Media", u"\\NAND\\Media\\Documents", u"\\NAND\\Program Files",
              u"\\NAND\\Program Files\\NemarApp", u"\\NAND\\Program Files\\NemarApp\\Data"})
            CreateDirectoryW(folder, nullptr);
        MakeFile(kStory);
        MakeFile(kNotes);
        g_list = &m_list;
        g_messages.clear();
        g_answer = 1;
        g_language = 9;
        g_now = 100000;
        // Other paths, such as the gone.txt of later tests, fail to open.
        m_pane.openable = {kStory, kNotes};
        m_pane.fileSize = 5000;
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        // The viewer is closed while the shell window and g_list still exist, since closing it may
        // still use them.
        Close();
        m_shell.reset();
        g_list = nullptr;
        DeviceTest::TearDown();
    }

    void Open(const ViewerCommandLine& commandLine = {}) {
        // The lambdas read the globals at the time of the call, so a test can change the clock or
        // the language while the window is open.
        ViewerParts parts{&kRecordingLibrary, &m_pane, RecordMessage, [] { return g_language; },
                          [] { return g_now; }};
        m_viewer = std::make_unique<CTextViewerWnd>(parts);
        ASSERT_NE(m_viewer->Create(GetModuleHandleW(nullptr), commandLine), nullptr);
        Pump();
        // The test device has no theme for the status strip: the skin question (answered 1,
        // go on) came up at creation.
        g_messages.clear();
    }
    void Close() {
        // The window is destroyed before its object, so the messages of its destruction still find
        // the object. A test may call Close() itself: with m_viewer then null, the call in
        // TearDown just pumps.
        if (m_viewer && m_viewer->Window())
            DestroyWindow(m_viewer->Window());
        Pump();
        m_viewer.reset();
    }
    HWND Window() const { return m_viewer->Window(); }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is removed and dropped, so one test can close a viewer and open
            // another.
            if (msg.message != WM_QUIT)
                DispatchMessageW(&msg);
        }
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        // SendMessageW returns after the window procedure has run, so its direct effects can be
        // checked at once. Messages the viewer posts still need Pump().
        SendMessageW(Window(), message, wParam, lParam);
    }
    void Store(const WCHAR* name, DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kKey, name, value);
    }
    void StoreText(const WCHAR* name, const WCHAR* text) {
        RegCreateWriteString(HKEY_LOCAL_MACHINE, kKey, name, text);
    }
    std::string Setting(const char* name) const { return RegRead(kSettings, name).value_or("-"); }
    // A press and a release at `ms` on the clock.
    void Swipe(int x1, int y1, int x2, int y2, DWORD ms) {
        // The press and the release share one time. With equal points this is a plain tap, so two
        // such calls 100 ms apart make a double tap.
        g_now = ms;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x1, y1));
        Send(WM_LBUTTONUP, 0, Point(x2, y2));
    }
    // The auto-off holds the shell was sent, as (message, program, on), and then forgotten.
    std::vector<std::vector<long long>> Holds() {
        Pump();
        std::vector<std::vector<long long>> holds;
        // Take empties the log, so a call returns what arrived since the last one. Messages of
        // other kinds are dropped with it.
        for (const auto& r : m_shell->Log().Take())
            if (r.message == WM_LCD_AUTOOFF_STATE || r.message == WM_POWER_AUTOOFF_STATE)
                holds.push_back({r.message, static_cast<long long>(r.wParam), r.lParam});
        return holds;
    }
    std::vector<long long> LastPlace() const {
        std::vector<RecordingPane::Call> places = m_pane.Of("SetViewPosition");
        // With no placement recorded the result is empty, so a comparison fails cleanly where
        // back() on an empty vector would be undefined.
        return places.empty() ? std::vector<long long>{} : places.back().numbers;
    }
    std::vector<std::uint8_t> BookmarkBytes() {
        std::string text =
            DeviceFileText("\\NAND\\Program Files\\NemarApp\\Data\\TEXT_BOOKMARK.dat");
        // Converted to unsigned bytes, because a signed char holding FF would compare as -1 and
        // not as 0xFF.
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    // The list and the pane are declared before the viewer, so they are destroyed after it.
    ViewerList m_list;
    RecordingPane m_pane;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<CTextViewerWnd> m_viewer;
};

TEST_F(ViewerWindowTest, StartReopensTheLastFileAtItsOffsetOnTheStoredTab) {
    StoreText(u"Current File Path", kStory);
    Store(u"File Current Offset", 1234);
    Store(u"Current Tab", 0);
    // The stored file is the second item, and it is the current one.
    m_list.items[0] = {ViewerList::Item(kNotes), ViewerList::Item(kStory)};
    m_list.current[0] = 1;
    Open();
    ASSERT_EQ(m_list.descriptors.size(), 2u);
    EXPECT_EQ(m_list.descriptors[0].style, 0x11u);
    EXPECT_EQ(m_list.descriptors[0].filter, 0x80001u);
    EXPECT_EQ(std::u16string(m_list.descriptors[0].rootLabel), u"NEMAR K1");
    EXPECT_EQ(m_list.Of("Create")[0].text, kStory);
    EXPECT_EQ(m_list.descriptors[1].style, 0x14u);
    ASSERT_EQ(m_pane.Of("SetTextFile").size(), 1u);
    EXPECT_EQ(m_pane.Of("SetTextFile")[0].text, kStory);
    EXPECT_EQ(m_pane.Of("SetFileCurrentOffset")[0].numbers[0], 1234);
    EXPECT_EQ(m_viewer->CurrentPath(), kStory);
    EXPECT_EQ(m_viewer->Mode(), kModeDocuments);
    EXPECT_TRUE(m_viewer->TabBar().RadioOn(Tab::kDocuments));
    // The default of 5 seconds, in milliseconds.
    EXPECT_EQ(m_pane.Of("SetAutoscrollMsec")[0].numbers[0], 5000);
    EXPECT_TRUE(m_viewer->LineMode());  // "Auto Scroll Type" 1 by default

    // The offset is kept at exit.
    m_pane.offset = 4321;
    Close();
    EXPECT_EQ(Setting("File Current Offset"), "dword:000010e1");
}

TEST_F(ViewerWindowTest, AFolderOrNothingStoredOpensNoFile) {
    Open();  // nothing stored: the Documents folder becomes the start
    // The text form puts the string in quotes and doubles its backslashes.
    EXPECT_EQ(Setting("Current File Path"), "\"\\\\NAND\\\\Media\\\\Documents\"");
    EXPECT_TRUE(m_pane.Of("SetTextFile").empty());
    // With no tab stored, Files is the one that opens.
    EXPECT_EQ(m_viewer->Mode(), kModeFiles);
    Close();
    StoreText(u"Current File Path", u"\\NAND\\Media");
    Store(u"Current Tab", 7);  // no tab of that number: none is selected
    // The first opening left SelectList calls in the record, and these would spoil the check that
    // the second makes none.
    m_list.calls.clear();
    Open();
    EXPECT_TRUE(m_pane.Of("SetTextFile").empty());
    EXPECT_TRUE(m_list.Of("SelectList").empty());
}

TEST_F(ViewerWindowTest, CommandLineAutoplayOpensItsFileOnDocuments) {
    StoreText(u"Current File Path", kStory);
    m_list.items[0] = {ViewerList::Item(kStory)};
    Open(ParseViewerCommandLine(u"/AUTOPLAY /FN:\"\\NAND\\Media\\Documents\\notes.txt\""));
    // Two opens are expected at this start, and the command line's file is the second, so it is
    // the one left in the pane.
    ASSERT_EQ(m_pane.Of("SetTextFile").size(), 2u);
    EXPECT_EQ(m_pane.Of("SetTextFile")[1].text, kNotes);
    // No tab is stored here, which by itself would give Files; the autoplay start moves the viewer
    // to Documents.
    EXPECT_EQ(m_viewer->Mode(), kModeDocuments);
    EXPECT_TRUE(m_viewer->CurrentPath().empty());  // the stored file is not made current
}

TEST_F(ViewerWindowTest, TabsPlaceThePaneAndTheListsAndAreStored) {
    Open();
    struct Case {
        WPARAM code;
        Tab tab;
        DWORD mode;
        // The pane's x, y, width, height and full-screen flag. Documents hides the list and gives
        // the pane 690 pixels of width; the other three tabs leave it 390.
        std::vector<long long> place;
        std::vector<long long> selectList;
        const char* listShown;
        const char* stored;
    };
    const Case kCases[] = {
        {kTabDocuments,
         Tab::kDocuments,
         kModeDocuments,
         {55, 0, 690, 448, 0},
         {0, 0},
         "Hide",
         "dword:00000000"},
        {kTabFiles,
         Tab::kFiles,
         kModeFiles,
         {55, 0, 390, 448, 0},
         {0, 0},
         "Show",
         "dword:00000001"},
        {kTabBookmark,
         Tab::kBookmark,
         kModeBookmark,
         {55, 0, 390, 448, 0},
         {1, 0},
         "Show",
         "dword:00000002"},
        {kTabSettings,
         Tab::kSettings,
         kModeSettings,
         {55, 0, 390, 448, 0},
         {0, 1},
         "Hide",
         "dword:00000003"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        m_list.calls.clear();
        Send(WM_TV_TAB, c.code);
        EXPECT_EQ(m_viewer->Mode(), c.mode);
        EXPECT_EQ(LastPlace(), c.place);
        ASSERT_FALSE(m_list.Of("SelectList").empty());
        EXPECT_EQ(m_list.Of("SelectList").back().numbers, c.selectList);
        // The last call made on the list must be its Show or Hide, so it comes after SelectList.
        // The ASSERT above guarantees that the names are not empty when back() is called.
        EXPECT_EQ(m_list.Names({"WndProc"}).back(), c.listShown);
        EXPECT_EQ(Setting("Current Tab"), c.stored);
        EXPECT_TRUE(m_viewer->TabBar().RadioOn(c.tab));
        EXPECT_EQ(m_viewer->Table()[kRowList].visible != 0,
                  c.tab == Tab::kFiles || c.tab == Tab::kBookmark);
        EXPECT_EQ(m_viewer->Table()[kRowOptions].visible != 0, c.tab == Tab::kSettings);
        // One table row serves the right column of the four tabs; switching tabs changes the
        // column it points to.
        EXPECT_EQ(m_viewer->Table()[kRowRightColumn].data.ptr,
                  static_cast<void*>(m_viewer->TabBar().ColumnOf(c.tab)));
    }
}

TEST_F(ViewerWindowTest, DoubleTapGoesFullScreenAndBackButNotInHebrew) {
    Open();
    Send(WM_TV_TAB, kTabBookmark);
    g_now = 200000;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 200));
    g_now += 300;
    m_pane.calls.clear();
    // The second press is enough; no release is sent. It may land a few pixels from the first,
    // here 10 across and 5 down.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(210, 205));
    EXPECT_EQ(m_viewer->Mode(), kModeBookmark | kModeFullScreen);
    // Size 0 with no face: the call passes no new font, just the full-screen flag.
    EXPECT_EQ(m_pane.Of("SetTextFont")[0].numbers, (std::vector<long long>{0, 1}));
    EXPECT_EQ(m_pane.Of("SetTextFont")[0].text, u"(null)");
    EXPECT_EQ(LastPlace(), (std::vector<long long>{0, 0, 800, 480, 1}));
    EXPECT_EQ(m_list.Of("Hide").size(), 1u);
    EXPECT_EQ(m_viewer->Table()[kRowLeftColumn].visible, 0);
    EXPECT_EQ(m_viewer->Table()[kRowList].visible, 0);

    // In full screen the text area is wider and two taps may be 400 ms apart.
    g_now += 5000;
    // This point lies in the full-screen area, which starts at 30, 17, but outside the windowed
    // one, which ends at x 428 and starts at y 30. The 5 seconds before it keep this press from
    // pairing with the last one.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(760, 20));
    g_now += 400;
    m_pane.calls.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(760, 20));
    EXPECT_EQ(m_viewer->Mode(), kModeBookmark);
    EXPECT_EQ(m_pane.Of("SetTextFont")[0].numbers, (std::vector<long long>{0, 0}));
    EXPECT_EQ(LastPlace(), (std::vector<long long>{55, 0, 390, 448, 0}));
    EXPECT_EQ(m_viewer->Table()[kRowLeftColumn].visible, 1);
    EXPECT_EQ(m_viewer->Table()[kRowList].visible, 1);

    // Taps 301 ms apart, and any double tap with the Hebrew system language, stay windowed.
    g_now += 5000;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 200));
    g_now += 301;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 200));
    EXPECT_EQ(m_viewer->Mode(), kModeBookmark);
    g_language = 13;
    g_now += 100;
    // This press comes 100 ms after the one before, which would be a double tap in another
    // language. The language changed after the window was opened, so it has to be asked for at the
    // tap.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 200));
    EXPECT_EQ(m_viewer->Mode(), kModeBookmark);
}

TEST_F(ViewerWindowTest, SwipesPastTwelvePixelsTurnPagesExceptInLineMode) {
    // Type 0 is page mode. Without it the default of 1 would give line mode, where swipes turn
    // nothing.
    Store(u"Auto Scroll Type", 0);
    Open();
    Send(WM_TV_TAB, kTabDocuments);
    struct Case {
        int x1, y1, x2, y2;
        const char* turn;  // null: none
    };
    // The start is fixed at y 200: 212 is 12 pixels and too short, 213 is 13 and turns back a
    // page. A swipe of 40 pixels across does nothing in a window.
    const Case kCases[] = {
        {300, 200, 300, 212, nullptr},    {300, 200, 300, 213, "PageUp"},
        {300, 200, 300, 187, "PageDown"}, {300, 200, 340, 200, nullptr},
        {300, 200, 300, 188, nullptr},
    };
    DWORD ms = 300000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.y2 - c.y1) + " down, " + std::to_string(c.x2 - c.x1) +
                     " right");
        m_pane.calls.clear();
        // A second between cases is longer than either double-tap limit, so the presses of two
        // cases do not switch to full screen.
        Swipe(c.x1, c.y1, c.x2, c.y2, ms += 1000);
        std::vector<std::string> turns;
        for (const std::string& name : m_pane.Operations())
            turns.push_back(name);
        EXPECT_EQ(turns, c.turn ? std::vector<std::string>{c.turn} : std::vector<std::string>{});
    }
    // In full screen the swipe goes across.
    Swipe(300, 200, 300, 200, ms += 1000);
    // The second of two taps 100 ms apart, which switches to full screen.
    Swipe(300, 200, 300, 200, ms += 100);
    ASSERT_EQ(m_viewer->Mode(), kModeDocuments | kModeFullScreen);
    m_pane.calls.clear();
    // 400 pixels to the left is a step forward, so PageDown; up and down no longer count here.
    Swipe(600, 250, 200, 250, ms += 1000);
    EXPECT_EQ(m_pane.Operations(), std::vector<std::string>{"PageDown"});
    Swipe(300, 200, 300, 200, ms += 1000);
    Swipe(300, 200, 300, 200, ms += 100);
    ASSERT_EQ(m_viewer->Mode(), kModeDocuments);

    // Line mode: no page turns by swipes; the Up and Down buttons move by lines.
    m_viewer->Options().Select(0);
    // Item 0 is the auto-scroll type, and the step from 0 to 1 turns line mode on in the open
    // window.
    m_viewer->Options().Increase();
    ASSERT_TRUE(m_viewer->LineMode());
    m_pane.calls.clear();
    // 100 pixels down would turn a page in page mode. The expected list holds just the LineDown of
    // the button press, so neither this swipe nor the release adds a call.
    Swipe(300, 200, 300, 300, ms += 1000);
    Send(WM_TV_TEXT_CMD, kCodeTextDownPress);
    Send(WM_TV_TEXT_CMD, kCodeTextDownRelease);
    EXPECT_EQ(m_pane.Operations(), std::vector<std::string>{"LineDown"});
}

TEST_F(ViewerWindowTest, HeldButtonsRepeatTheTextAtOnceAndTheOthersAfterOneTick) {
    Store(u"Auto Scroll Type", 0);
    Open();
    Send(WM_TV_TAB, kTabDocuments);
    m_pane.calls.clear();
    Send(WM_TV_TEXT_CMD, kCodeTextDownPress);
    // Ticks are sent by hand, and nothing is pumped while the button is held, so real timer
    // messages are not delivered and the count stays exact.
    Send(WM_TIMER, kTimerTextDown);
    Send(WM_TIMER, kTimerTextDown);
    Send(WM_TV_TEXT_CMD, kCodeTextDownRelease);
    // One page comes from the press and one from each of the two ticks; the release adds none.
    EXPECT_EQ(m_pane.Operations(), (std::vector<std::string>{"PageDown", "PageDown", "PageDown"}));
    // KillTimer fails for a timer that does not exist, so this shows that the release stopped it.
    EXPECT_FALSE(KillTimer(Window(), kTimerTextDown));

    Send(WM_TV_TAB, kTabFiles);
    m_list.calls.clear();
    Send(WM_TV_FILE_CMD, kCodeDownPress);
    Send(WM_TIMER, kTimerFilesDown);  // only clears the armed step
    Send(WM_TIMER, kTimerFilesDown);
    Send(WM_TIMER, kTimerBookmarkDown);  // not this tab's
    Send(WM_TV_FILE_CMD, kCodeDownRelease);
    // The press moves nothing. One step comes from the second tick and one from the release, and
    // the Bookmark timer's tick is ignored on the Files tab.
    EXPECT_EQ(m_list.Names({"WndProc"}), (std::vector<std::string>{"PageDown", "PageDown"}));

    Send(WM_TV_TAB, kTabSettings);
    Send(WM_TV_OPTION_CMD, kCodeDownPress);
    Send(WM_TIMER, kTimerOptionDown);
    EXPECT_EQ(m_viewer->Options().Selected(), 0);
    Send(WM_TIMER, kTimerOptionDown);
    EXPECT_EQ(m_viewer->Options().Selected(), 1);
    Send(WM_TV_OPTION_CMD, kCodeDownRelease);
    // The release steps once more even after a repeat: 0 after the first tick, 1 after the second,
    // 2 now.
    EXPECT_EQ(m_viewer->Options().Selected(), 2);
    EXPECT_FALSE(KillTimer(Window(), kTimerOptionDown));
}

TEST_F(ViewerWindowTest, HoldingIncreaseOnLineBreaksStopsBothRepeatTimers) {
    Open();
    Send(WM_TV_TAB, kTabSettings);
    // Code 29 with 5 selects the line-breaks item directly.
    Send(WM_TV_OPTION_CMD, 29, 5);
    // The other button's timer is started by hand, since a single held button would start just one
    // and could not show that both are stopped.
    SetTimer(Window(), kTimerOptionDecrease, kRepeatMs, nullptr);
    Send(WM_TV_OPTION_CMD, kCodeIncreasePress);
    Send(WM_TIMER, kTimerOptionIncrease);
    Send(WM_TIMER, kTimerOptionIncrease);  // steps and applies
    EXPECT_EQ(Setting("NewLine"), "dword:00000000");
    // No release was sent, so the timers are gone because the setting was applied.
    EXPECT_FALSE(KillTimer(Window(), kTimerOptionIncrease));
    EXPECT_FALSE(KillTimer(Window(), kTimerOptionDecrease));
}

TEST_F(ViewerWindowTest, FilesEnterOpensTheCurrentItem) {
    Open();
    Send(WM_TV_TAB, kTabFiles);
    struct Case {
        NMListItem item;
        const char16_t* opened;  // null: nothing opened
        bool providerOpens;
        const char* stored;  // "Current File Path" and "Current Dir Path", or "-"
        bool failed;
    };
    // The first row's flags mark an item that is handed back to the list to open. The alias row
    // opens the alternative path in the pane but stores the item's own path. The last row is tried
    // by the pane, fails, shows the message and stores nothing.
    const Case kCases[] = {
        {ViewerList::Item(u"\\NAND\\Media\\Documents\\Notes", 0x400000), nullptr, true, "-", false},
        {ViewerList::Item(kStory), kStory, false, "\"\\\\NAND\\\\Media\\\\Documents\\\\story.txt\"",
         false},
        {ViewerList::Item(u"\\NAND\\Media\\Documents\\alias.txt", 0x80001, kNotes), kNotes, false,
         "\"\\\\NAND\\\\Media\\\\Documents\\\\alias.txt\"", false},
        {ViewerList::Item(u"\\NAND\\Media\\Documents\\gone.txt"),
         u"\\NAND\\Media\\Documents\\gone.txt", false, "-", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.item.path, c.item.path + 40));
        // Both values are removed for each case, so a "-" afterwards proves that this case wrote
        // nothing.
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, u"Current File Path");
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kKey, u"Current Dir Path");
        m_list.items[0] = {c.item};
        m_list.calls.clear();
        m_pane.calls.clear();
        g_messages.clear();
        Send(WM_TV_FILE_CMD, kCodeEnter);
        EXPECT_EQ(m_list.Of("OpenCurrentItem").size(), c.providerOpens ? 1u : 0u);
        std::vector<RecordingPane::Call> opens = m_pane.Of("SetTextFile");
        ASSERT_EQ(opens.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(opens[0].text, c.opened);
        }
        EXPECT_EQ(Setting("Current File Path"), c.stored);
        // Enter on Files stores the full path in this value too, file name included. Opening a
        // bookmark stores the folder alone, as its test below shows.
        EXPECT_EQ(Setting("Current Dir Path"), c.stored);
        EXPECT_EQ(g_messages, c.failed ? std::vector<MessageKind>{MessageKind::kOpenFailed}
                                       : std::vector<MessageKind>{});
    }
    // The list's "opened" notice on the Files tab is Enter too.
    m_list.items[0] = {ViewerList::Item(kNotes)};
    m_pane.calls.clear();
    Send(nemar::list::kListItemChosen, 0);
    EXPECT_EQ(m_pane.Of("SetTextFile").size(), 1u);
}

TEST_F(ViewerWindowTest, AutoscrollHoldsTheAutoOffsUntilStopOrTheTextEnds) {
    Open();
    Send(WM_TV_TAB, kTabDocuments);
    // Called for its side effect: it empties the log of what the start sent to the shell.
    Holds();
    Send(WM_TV_TEXT_CMD, kCodeAutoscroll);  // no file open: nothing
    EXPECT_TRUE(m_pane.Of("Autoscroll").empty());
    EXPECT_TRUE(Holds().empty());

    // Opening the file on the pane is enough, because the auto-scroll command depends on what the
    // pane reports and not on the viewer's current path.
    m_viewer->Pane().SetTextFile(kStory);
    // The display's hold comes before the power one, both with the program number 6 and 1 for on.
    // Holds() keeps the order of arrival, so the order is checked as well.
    const std::vector<std::vector<long long>> kHold = {{WM_LCD_AUTOOFF_STATE, 6, 1},
                                                       {WM_POWER_AUTOOFF_STATE, 6, 1}};
    const std::vector<std::vector<long long>> kRelease = {{WM_LCD_AUTOOFF_STATE, 6, 0},
                                                          {WM_POWER_AUTOOFF_STATE, 6, 0}};
    Send(WM_TV_TEXT_CMD, kCodeAutoscroll);
    EXPECT_EQ(m_pane.Of("Autoscroll").back().numbers[0], 1);
    EXPECT_TRUE(m_viewer->TabBar().StopShown());
    EXPECT_EQ(Holds(), kHold);
    Send(WM_TV_TEXT_CMD, kCodeStop);
    EXPECT_EQ(m_pane.Of("Autoscroll").back().numbers[0], 0);
    EXPECT_FALSE(m_viewer->TabBar().StopShown());
    EXPECT_EQ(Holds(), kRelease);

    // The text ended by itself: the button shows again and the holds go too, once.
    Send(WM_TV_TEXT_CMD, kCodeAutoscroll);
    Holds();
    // The recording pane never sends this notice, so the test sends it in its place.
    Send(kTextViewScrollEnded, 0);
    EXPECT_FALSE(m_viewer->TabBar().StopShown());
    EXPECT_EQ(Holds(), kRelease);
    // No scroll is running now, so a repeated notice must not release the holds a second time.
    Send(kTextViewScrollEnded, 0);
    EXPECT_TRUE(Holds().empty());
}

TEST_F(ViewerWindowTest, AddBookmarkListsTheFileAndWritesItAtOnce) {
    Open();
    Send(WM_TV_TAB, kTabDocuments);
    Send(WM_TV_TEXT_CMD, kCodeAddBookmark);  // nothing open: refused
    EXPECT_TRUE(g_messages.empty());

    m_list.items[0] = {ViewerList::Item(kStory)};
    Send(WM_TV_TAB, kTabFiles);
    Send(WM_TV_FILE_CMD, kCodeEnter);
    // Set after Enter, because a successful open puts the pane's offset back to 0.
    m_pane.offset = 2048;
    Send(WM_TV_TAB, kTabDocuments);
    Send(WM_TV_TEXT_CMD, kCodeAddBookmark);
    EXPECT_EQ(g_messages, std::vector<MessageKind>{MessageKind::kBookmarkAdded});
    ASSERT_EQ(m_list.items[1].size(), 1u);
    EXPECT_EQ(std::u16string(m_list.items[1][0].path), kStory);
    EXPECT_EQ(m_list.items[1][0].position, 2048u);
    // The total is the pane's file size from SetUp, and the position is its offset at the moment
    // of the command.
    EXPECT_EQ(m_list.items[1][0].total, 5000u);
    // The viewer is still open here, so the bookmark was written by the command and not left for
    // the exit.
    std::vector<std::uint8_t> bytes = BookmarkBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    // The path has 31 characters, which is 62 bytes in UTF-16, so a file with just the leading
    // mark would not pass.
    EXPECT_GT(bytes.size(), 60u);
}

TEST_F(ViewerWindowTest, OpenBookmarkNeedsOnlyBookmarksAndDropsAVanishedFile) {
    Open();
    Send(WM_TV_TAB, kTabBookmark);
    Send(WM_TV_BOOKMARK_CMD, kCodeEnter);  // no bookmarks: nothing
    EXPECT_TRUE(m_pane.Of("SetTextFile").empty());

    // The file list is empty, the bookmark opens all the same, at its offset.
    NMListItem mark = ViewerList::Item(kStory);
    mark.position = 777;
    m_list.items[1] = {mark, ViewerList::Item(u"\\NAND\\Media\\Documents\\gone.txt")};
    // The current index of list 1 is still 0, so this opens the bookmark at offset 777.
    Send(WM_TV_BOOKMARK_CMD, kCodeEnter);
    ASSERT_EQ(m_pane.Of("SetTextFile").size(), 1u);
    EXPECT_EQ(m_pane.Of("SetFileCurrentOffset").back().numbers[0], 777);
    EXPECT_EQ(Setting("Current File Path"), "\"\\\\NAND\\\\Media\\\\Documents\\\\story.txt\"");
    EXPECT_EQ(Setting("Current Dir Path"), "\"\\\\NAND\\\\Media\\\\Documents\\\\\"");

    // A bookmark whose file went: the message, and the bookmark leaves the list and the file.
    m_list.current[1] = 1;
    // On the Bookmark tab the list's notice opens the current bookmark, just as Enter does.
    Send(nemar::list::kListItemChosen, 0);
    EXPECT_EQ(g_messages, std::vector<MessageKind>{MessageKind::kOpenFailed});
    EXPECT_EQ(m_list.Of("Delete").size(), 1u);
    // Selecting the tab made list 1 active, so Delete removed the vanished entry and left the good
    // one.
    ASSERT_EQ(m_list.items[1].size(), 1u);
    size_t oneLine = BookmarkBytes().size();
    EXPECT_GT(oneLine, 2u);

    // Delete All asks; only a yes clears the list, and the file then holds only FF FE.
    g_answer = 0;
    Send(WM_TV_BOOKMARK_CMD, kCodeDeleteAll);
    EXPECT_EQ(m_list.items[1].size(), 1u);
    g_answer = 1;
    Send(WM_TV_BOOKMARK_CMD, kCodeDeleteAll);
    EXPECT_TRUE(m_list.items[1].empty());
    // The file is rewritten and not deleted: the byte-order mark stays when the last bookmark
    // goes.
    EXPECT_EQ(BookmarkBytes(), (std::vector<std::uint8_t>{0xFF, 0xFE}));
}

TEST_F(ViewerWindowTest, CopyDataOpensItsPathOnDocuments) {
    Open();
    std::u16string path = kNotes;
    // The size is in bytes and includes the terminating zero, hence the length plus 1, times 2.
    COPYDATASTRUCT data{COPYDATA_OPEN_FILE, static_cast<DWORD>((path.size() + 1) * 2), path.data()};
    // It has to be sent and not posted: the structure and the path are locals, valid for the
    // receiver just while the call runs.
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(m_viewer->Mode(), kModeDocuments);
    EXPECT_EQ(m_pane.Of("SetTextFile").back().text, kNotes);
    EXPECT_EQ(m_viewer->CurrentPath(), kNotes);
    // Another tag is not an open.
    data.dwData = 1;
    m_pane.calls.clear();
    // The path and size are the same as before, so the tag alone decides that nothing is opened.
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_TRUE(m_pane.Of("SetTextFile").empty());
}

}  // namespace
}  // namespace leafread
