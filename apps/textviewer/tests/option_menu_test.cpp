// leafread's option menu on a test device with a recording text pane: the indexes the stored
// settings choose, how each item steps, what applying writes and calls, the colour tables, the
// commands and the brightness broadcast.
#include "option_menu.h"

#include "recording_pane.h"
#include "viewer_messages.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace leafread {
namespace {

using testing::RecordingPane;

// RegRead takes one narrow path that begins with the root, while the registry helpers take the
// root as a handle and the rest in UTF-16. The two constants must name the same key, or a test
// would store in one place and check another.
constexpr char kSettings[] = "HKLM\\NEMAR\\CONFIG\\Text Viewer";
constexpr WCHAR kKey[] = u"NEMAR\\CONFIG\\Text Viewer";

// These values index Items() and are passed to Select(), so they must follow the order of the
// menu's items. The command test below compares Selected() with the same numbers, where 6 is the
// colour item.
enum Item { kType, kSeconds, kBrightness, kFont, kUnderline, kLineBreaks, kColours };

// A test stores settings, then Open() builds a menu that reads them. The test steps the menu and
// compares three results: the items' indexes, the registry, and the calls recorded by the pane.
// One window hosts the menu; the other has the shell's class name, so messages meant for the shell
// end up in its log.
class OptionMenuTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_window = std::make_unique<nemar::testing::RecordingWindow>(u"OptionMenuTestHost");
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        // The menu goes before the window it was created on, and the test device goes after all of
        // them.
        m_menu.reset();
        m_window.reset();
        m_shell.reset();
        DeviceTest::TearDown();
    }
    // Tests call this before Open(), because the stored values choose the indexes when the menu is
    // created.
    void Store(const WCHAR* name, DWORD value) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kKey, name, value);
    }
    // Calling it again replaces the menu, which lets a loop open a new one for each case. The
    // assignment builds the new menu before it destroys the old one, so for a moment both exist.
    void Open() {
        m_menu = std::make_unique<COptionMenu>(m_pane, m_bitmaps);
        m_menu->Create(m_window->Hwnd(), 8705);
    }
    const OptionItem& ItemAt(int index) const { return m_menu->Items()[index]; }
    int Current(int index) const { return ItemAt(index).current; }
    // Values come back as text such as "dword:00000006". A missing value gives "-", which keeps it
    // apart from a stored zero.
    std::string Setting(const char* name) const { return RegRead(kSettings, name).value_or("-"); }
    // A message posted to the shell window reaches its log only when it is dispatched, so this has
    // to run before a test reads m_shell.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    RecordingPane m_pane;
    SkinBitmaps m_bitmaps;
    std::unique_ptr<nemar::testing::RecordingWindow> m_window;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<COptionMenu> m_menu;
};

TEST_F(OptionMenuTest, StoredSettingsChooseTheIndexes) {
    struct Case {
        const WCHAR* name;
        DWORD stored;  // 0xFFFF: missing
        int item;
        int index;
    };
    const Case kCases[] = {
        {u"Text Font Size", 13, kFont, 0},         {u"Text Font Size", 18, kFont, 3},
        {u"Text Font Size", 0xFFFF, kFont, 1},  // the default 14
        {u"Auto Scroll Sec", 0, kSeconds, 0},      {u"Auto Scroll Sec", 100, kSeconds, 59},
        {u"Auto Scroll Sec", 0xFFFF, kSeconds, 4}, {u"Auto Scroll Type", 0, kType, 0},
        {u"Auto Scroll Type", 0xFFFF, kType, 1},   {u"Underline", 0, kUnderline, 0},
        {u"NewLine", 0xFFFF, kLineBreaks, 1},
    };
    // No value is deleted for 0xFFFF; it is written like any other number, and the menu has to
    // treat it as unset. Seconds show the difference: 100 is clamped to index 59, but 0xFFFF gives
    // the default index 4, which is 5 seconds.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.item) + " stored " + std::to_string(c.stored));
        Store(c.name, c.stored);
        Open();
        EXPECT_EQ(Current(c.item), c.index);
    }
    struct Brightness {
        DWORD stored;
        int index;
    };
    // The index is the level less one, so 7 gives 6. Levels 0 and 11 lie outside 1 to 10 and land
    // on the nearer end, index 0 or 9.
    for (Brightness b : {Brightness{0, 0}, Brightness{1, 0}, Brightness{7, 6}, Brightness{10, 9},
                         Brightness{11, 9}}) {
        SCOPED_TRACE("brightness " + std::to_string(b.stored));
        // Brightness is kept under the Display key and not under the viewer's own, so Store()
        // cannot write it.
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Display", u"LCD Brightness",
                            b.stored);
        Open();
        EXPECT_EQ(Current(kBrightness), b.index);
    }
}

TEST_F(OptionMenuTest, ItemsWrapButBrightnessStopsAtItsEnds) {
    struct Case {
        int item;
        DWORD stored;  // the index's number, as stored
        const WCHAR* name;
        bool up;
        int index;
    };
    const Case kCases[] = {
        {kSeconds, 60, u"Auto Scroll Sec", true, 0}, {kSeconds, 1, u"Auto Scroll Sec", false, 59},
        {kFont, 24, u"Text Font Size", true, 0},     {kFont, 12, u"Text Font Size", false, 6},
        {kType, 1, u"Auto Scroll Type", true, 0},    {kUnderline, 0, u"Underline", false, 1},
    };
    // Each row starts at one end of its item and steps past it: 60 seconds is index 59, and one
    // step up gives index 0. The stored number is the setting's value, not its index.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.up ? " up" : " down"));
        Store(c.name, c.stored);
        Open();
        m_menu->Select(c.item);
        c.up ? m_menu->Increase() : m_menu->Decrease();
        EXPECT_EQ(Current(c.item), c.index);
    }

    // Brightness at 1 stays 1 and is broadcast again; at 10 it stays 10.
    UINT brightness = RegisterWindowMessageW(kChangeBrightnessMessage);
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Display", u"LCD Brightness", 1);
    Open();
    m_menu->Select(kBrightness);
    m_menu->Decrease();
    EXPECT_EQ(Current(kBrightness), 0);
    Pump();
    ASSERT_EQ(m_shell->Of(brightness).size(), 1u);
    // The message carries the level and not the index: the item is at index 0 while wParam is 1.
    EXPECT_EQ(m_shell->Of(brightness)[0].wParam, 1u);
    EXPECT_EQ(m_shell->Of(brightness)[0].lParam, 0);
    // This moves the item straight to the top level, so the Increase that follows starts at the
    // upper end.
    m_menu->OnBrightnessChanged(10);
    m_menu->Increase();
    EXPECT_EQ(Current(kBrightness), 9);
    Pump();
    // The log still holds the broadcast of level 1 from above, hence the look at the newest entry.
    EXPECT_EQ(m_shell->Of(brightness).back().wParam, 10u);
    // The shell's broadcast of another level only moves the item, clamped to 1..10.
    m_menu->OnBrightnessChanged(0);
    EXPECT_EQ(Current(kBrightness), 0);
}

TEST_F(OptionMenuTest, ApplyingStoresTheSettingAndTellsThePane) {
    Store(u"Auto Scroll Type", 1);
    Open();
    // Creating the menu already makes calls on the pane, as the colour test shows with SetColor.
    // They are dropped so that the checks see what the steps cause.
    m_pane.calls.clear();
    m_menu->Select(kType);
    // There is no separate apply step: Increase and Decrease on the selected item store the value
    // and tell the pane.
    m_menu->Decrease();
    EXPECT_EQ(Setting("Auto Scroll Type"), "dword:00000000");
    EXPECT_FALSE(m_menu->LineMode());
    EXPECT_EQ(m_pane.Of("SetAutoscrollType").back().numbers[0], 0);

    m_menu->Select(kSeconds);
    m_menu->Increase();  // 5 -> 6 seconds
    EXPECT_EQ(Setting("Auto Scroll Sec"), "dword:00000006");
    // The registry holds seconds but the pane takes milliseconds, so 6 becomes 6000.
    EXPECT_EQ(m_pane.Of("SetAutoscrollMsec").back().numbers[0], 6000);

    m_pane.calls.clear();
    m_menu->Select(kFont);
    m_menu->Increase();  // 14 -> 16
    // The number is printed in hexadecimal: 10 is size 16.
    EXPECT_EQ(Setting("Text Font Size"), "dword:00000010");
    ASSERT_EQ(m_pane.Of("SetTextFont").size(), 1u);
    EXPECT_EQ(m_pane.Of("SetTextFont")[0].numbers, (std::vector<long long>{16, 0}));
    // The whole list is compared, so the order counts: the font is set first, the line buffer call
    // follows, and nothing else is called.
    EXPECT_EQ(m_pane.Operations(),
              (std::vector<std::string>{"SetTextFont", "LineBufferInitailize"}));

    m_menu->Select(kUnderline);
    m_menu->Increase();  // on -> off
    EXPECT_EQ(Setting("Underline"), "dword:00000000");
    EXPECT_EQ(m_pane.Of("SetUnderLine").back().numbers[0], 0);

    // Line breaks: the busy pop-up around the new layout.
    m_shell->Log().Clear();
    m_menu->Select(kLineBreaks);
    m_menu->Decrease();
    EXPECT_EQ(Setting("NewLine"), "dword:00000000");
    EXPECT_EQ(m_pane.Of("SetCR").back().numbers[0], 0);
    Pump();
    std::vector<WPARAM> waits;
    for (const auto& r : m_shell->Of(WM_SHOW_WAIT_WINDOW))
        waits.push_back(r.wParam);
    // The 1 must come before the 0. Without the closing 0 the pop-up would stay up after the
    // layout is done.
    EXPECT_EQ(waits, (std::vector<WPARAM>{1, 0}));
}

TEST_F(OptionMenuTest, ColourTablesOutOfRangeApplyTableZero) {
    // Tables run from 0 to 11, as the wrapping step below shows, so 12 is the first number past
    // the end. The fallback is also written back: the table number and its three colours replace
    // what was stored.
    Store(u"Color Table No", 12);
    Open();
    EXPECT_EQ(m_menu->ColourTable(), 0);
    EXPECT_EQ(m_pane.Of("SetColor").back().numbers,
              (std::vector<long long>{0xEAEAEA, 0x202020, 0x757575}));
    EXPECT_EQ(Setting("Color Table No"), "dword:00000000");
    // A colour is stored as four bytes, the lowest first and the last one zero.
    EXPECT_EQ(Setting("Text Background Color"), "hex:ea,ea,ea,00");
    EXPECT_EQ(Setting("Text Color"), "hex:20,20,20,00");
    EXPECT_EQ(Setting("Text UnderLine Color"), "hex:75,75,75,00");

    // The colour item steps through the tables with wrapping; a sample's tap picks one.
    m_menu->Select(kColours);
    m_menu->Decrease();
    EXPECT_EQ(m_menu->ColourTable(), 11);
    m_menu->Increase();
    EXPECT_EQ(m_menu->ColourTable(), 0);
    m_menu->OnCommand(28, 4);
    EXPECT_EQ(m_menu->ColourTable(), 4);
    EXPECT_EQ(Setting("Text Color"), "hex:dd,dd,dd,00");
    // A sample index of -1 is out of range and gives table 0, although table 4 was in use.
    m_menu->OnCommand(28, -1);
    EXPECT_EQ(m_menu->ColourTable(), 0);
}

TEST_F(OptionMenuTest, CommandsMoveTheSelectionAndRestoreADefault) {
    Store(u"Text Font Size", 20);
    Open();
    struct Step {
        WPARAM code;
        LPARAM lParam;
        int selected;
    };
    // The rows run in order on one menu, so each starts from the selection the row before it left.
    // Up from 0 wraps to 6 and down from 6 wraps to 0. Code 29 selects the item in lParam and
    // ignores 7 and -1, which lie outside 0 to 6. The last row's press leaves the selection alone.
    const Step kSteps[] = {
        {kCodeUpRelease, 0, 6},
        {kCodeDownRelease, 0, 0},
        {kCodeDownRelease, 0, 1},
        {22, 0, 6},
        {24, 0, 0},
        {29, 3, 3},
        {29, 7, 3},
        {29, -1, 3},
        {kCodeUpPress, 0, 3},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(std::to_string(step.code) + "/" + std::to_string(step.lParam));
        m_menu->OnCommand(step.code, step.lParam);
        EXPECT_EQ(m_menu->Selected(), step.selected);
    }
    // 25: the font size shows its default again but is neither applied nor stored.
    m_pane.calls.clear();
    // The steps above end with item 3 selected, the font size, and that is the item this command
    // acts on.
    m_menu->OnCommand(25, 0);
    EXPECT_EQ(Current(kFont), 0);
    EXPECT_TRUE(m_pane.Of("SetTextFont").empty());
    // Hexadecimal 14 is 20, the size stored before the menu was opened.
    EXPECT_EQ(Setting("Text Font Size"), "dword:00000014");
}

}  // namespace
}  // namespace leafread
