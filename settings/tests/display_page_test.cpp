// The Display page in the settings window: brightness is broadcast and never stored, contrast
// and colour are stored and sent to the backlight, the theme row steps through the movie files
// and the language row toggles between the system language and English.
#include "settings_test_window.h"

#include "display_page.h"
#include "registered_messages.h"
#include "settings_ids.h"
#include "settings_pages.h"

#include "device/program_messages.h"
#include "device/file_helpers.h"
#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace setdesk;
using setdesk::testing::SettingsWindowTest;

// Follows a key tap on the display page to each place it may end up: the settings record, the
// registry, a driver call or a message to other windows. Listener and shell windows log the
// messages, and the driver calls are collected in a list that reading empties, so tests clear what
// opening the page left behind before they count. The theme list is also tested without a window,
// on movie files created in the test device's file system. A German device covers the language
// row, where the resource library must be present before anything may change.
class DisplayPageTest : public SettingsWindowTest {
protected:
    CDisplayPage& Page() { return *Pages().Display(); }
    // Taking the driver calls empties the whole list, not just the matching ones. Inputs for
    // another code or device are gone afterwards, so ask for one code after each action.
    std::vector<std::vector<BYTE>> BacklightInputs(DWORD code) {
        std::vector<std::vector<BYTE>> inputs;
        for (const auto& call : nemar::testing::TakeDriverCalls())
            if (call.device == u"BKL1:" && call.code == code)
                inputs.push_back(call.input);
        return inputs;
    }
};

TEST_F(DisplayPageTest, BrightnessIsBroadcastWithinItsRangeAndNeverStored) {
    // 9 is one below the top of the range: the first step reaches 10 and the second has nowhere to
    // go.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD Brightness", 9);
    Open(kPageDisplay, 1);
    const UINT brightness = ChangeBrightnessMessage();
    Press(kIncreaseKey);
    Release(kIncreaseKey);
    // This has to be an ASSERT, because the next lines index the first logged message.
    ASSERT_EQ(Broadcasts(brightness), 1u);
    EXPECT_EQ(m_listenerClass.log().Of(brightness)[0].wParam, 10u);
    EXPECT_EQ(m_listenerClass.log().Of(brightness)[0].lParam, 0);
    EXPECT_EQ(TextOf(ValueText(1)), u"10");
    // At the top nothing more goes out; the registry keeps what the shell stores.
    Tap(kIncreaseKey);
    // The count is still 1 from the first step. The record holds 10 while the registry keeps 9,
    // which shows that the page itself does not store the level.
    EXPECT_EQ(Broadcasts(brightness), 1u);
    EXPECT_EQ(Dword(kDisplayKey, u"LCD Brightness"), 9u);
    EXPECT_EQ(m_record.lcdBrightness, 10u);
}

TEST_F(DisplayPageTest, ABrightnessFromAnotherProgramRedrawsWithoutABroadcast) {
    Open(kPageDisplay, 0);
    // wParam carries the level and lParam tells which one is meant: 0 for the normal level, 1 for
    // the 3D level.
    SendMessageW(Window(), ChangeBrightnessMessage(), 3, 0);
    Pump();
    EXPECT_EQ(Page().Level(1), 3u);
    EXPECT_EQ(TextOf(ValueText(1)), u"3");
    // Clearing the log makes the zero count at the end speak for the 3D message alone.
    m_listenerClass.log().Clear();
    SendMessageW(Window(), ChangeBrightnessMessage(), 4, 1);  // 3D on a model without it
    EXPECT_EQ(Page().Level(2), m_record.lcdBrightness3d);
    EXPECT_EQ(Broadcasts(ChangeBrightnessMessage()), 0u);
}

TEST_F(DisplayPageTest, ContrastAndColourAreStoredThenSentToTheBacklight) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD Contrast", 19);
    Open(kPageDisplay, 3);
    // Drops driver calls made while the page opened, so the size checks below count only what the
    // taps caused.
    nemar::testing::TakeDriverCalls();
    // 19 goes to 20 with the first tap. The second finds the limit and must add neither a write
    // nor a driver call, hence one input for two taps.
    Tap(FieldArrowUp(3));
    Tap(FieldArrowUp(3));  // at 20 it stops: no write, no driver call
    EXPECT_EQ(Dword(kDisplayKey, u"LCD Contrast"), 20u);
    // The text is not the stored number: a stored 20 is shown as 10, and further down a stored red
    // of 6 is shown as -1.
    EXPECT_EQ(TextOf(ValueText(3)), u"10");
    auto contrast = BacklightInputs(IOCTL_BKL_CONTRAST);
    ASSERT_EQ(contrast.size(), 1u);
    // The driver receives a four-byte value, low byte first, and it is 42 rather than the stored
    // 20.
    EXPECT_EQ(contrast[0], (std::vector<BYTE>{42, 0, 0, 0}));

    Tap(FieldArrowDown(4));  // red 7 -> 6
    EXPECT_EQ(Dword(kDisplayKey, u"LCD Color R"), 6u);
    EXPECT_EQ(TextOf(ValueText(4)), u"-1");
    auto colour = BacklightInputs(IOCTL_BKL_COLOR);
    ASSERT_EQ(colour.size(), 1u);
    // The size is checked first because single bytes are read next. For red, (6 - 7) & 0xF is 15,
    // so its words are all ones and byte 0 is 0xFF; byte 8 already lies past the red words.
    ASSERT_EQ(colour[0].size(), 24u);
    // Red words hold the nibble (6 - 7) & 0xF eight times, green and blue 0.
    EXPECT_EQ(colour[0][0], 0xFF);
    EXPECT_EQ(colour[0][8], 0x00);
}

TEST_F(DisplayPageTest, TheBarFillsItsShareOfTheFullBar) {
    Open(kPageDisplay, 3);
    struct Case {
        int value, maximum;
        LONG width;
    };
    RECT full;
    ASSERT_TRUE(ControlScreenRect(Kit(), FocusedBackground(3), full));
    // The full width is measured from the layout, so the expected widths follow the resource
    // library instead of fixed pixel counts.
    const LONG fullWidth = full.right - full.left;
    // In the last case the multiplication must come before the division: 7 / 14 alone is 0 in
    // whole numbers.
    const Case cases[] = {{0, 20, 0}, {20, 20, fullWidth}, {10, 20, fullWidth / 2},
                          {7, 14, fullWidth * 7 / 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetBarRatio(Kit(), FocusedBackground(3), BarFill(3), c.value, c.maximum);
        RECT fill;
        ASSERT_TRUE(ControlScreenRect(Kit(), BarFill(3), fill));
        // The left edge stays put and only the width changes, so the bar grows to the right.
        EXPECT_EQ(fill.left, full.left);
        EXPECT_EQ(fill.right - fill.left, c.width);
    }
    // A maximum of 0 or a missing full bar changes nothing.
    RECT before;
    ControlScreenRect(Kit(), BarFill(3), before);
    // A maximum of 0 gives no ratio to compute, and an unknown control gives no full width to take
    // a share of.
    SetBarRatio(Kit(), FocusedBackground(3), BarFill(3), 5, 0);
    SetBarRatio(Kit(), 9999, BarFill(3), 5, 10);
    RECT after;
    ControlScreenRect(Kit(), BarFill(3), after);
    EXPECT_EQ(after.right, before.right);
}

// This row has no value to read back, so the test holds only that the tap returns and the focus
// stays on row 7.
TEST_F(DisplayPageTest, TheCalibrationRowRunsTheCalibrationOnRelease) {
    Open(kPageDisplay, 7);
    Tap(1560);  // returns at once on the simulated panel; nothing else changes
    EXPECT_EQ(Context().focusedRow, 7);
}

// Needs only the device's file system, since ThemeList works without the settings window.
class ThemeListTest : public nemar::testing::DeviceTest {
protected:
    // The folders are created first because ofstream does not make them. The temporary stream
    // closes at the end of its statement, so the file is complete on return.
    void AddMovie(const char* devicePath) {
        const std::string path = HostPath(devicePath);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "movie";
    }
};

// The order ignores case: blue comes before DEFAULT, although a capital D sorts before a small b
// by character code.
TEST_F(ThemeListTest, SortedByFullPathWithoutDuplicatesAndVanishedFilesDropped) {
    AddMovie("\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf");
    AddMovie("\\Program Files\\NemarApp\\MainFlash\\blue.swf");
    AddMovie("\\NAND\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf");
    ThemeList list;
    list.Build(u"\\Program Files\\NemarApp\\MainFlash\\default.SWF");
    list.InsertSorted(u"\\program files\\nemarapp\\mainflash\\BLUE.swf");  // a duplicate
    const std::vector<std::u16string> expected = {
        u"\\NAND\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf",
        u"\\Program Files\\NemarApp\\MainFlash\\blue.swf",
        u"\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf",
    };
    EXPECT_EQ(list.Entries(), expected);
    // The current theme was given as default.SWF and is still found as DEFAULT.swf at index 2, so
    // the lookup ignores case as well.
    EXPECT_EQ(list.Index(), 2);

    // Next wraps to the first; a file that went away is dropped on the way.
    std::filesystem::remove(HostPath("\\NAND\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf"));
    auto exists = [](const std::u16string& p) { return FileExists(p.c_str()) != FALSE; };
    // From index 2 forward wraps to index 0, whose file is gone. That entry is removed, blue moves
    // up into its place and becomes current, and two entries remain.
    ASSERT_TRUE(list.Step(true, exists));
    EXPECT_EQ(list.Current(), expected[1]);
    EXPECT_EQ(list.Entries().size(), 2u);
    // Going back from blue, now the first entry, wraps to the last one.
    ASSERT_TRUE(list.Step(false, exists));
    EXPECT_EQ(list.Current(), expected[2]);
}

TEST_F(ThemeListTest, AThemeNotInTheListStepsToTheFirstOrTheLast) {
    AddMovie("\\Program Files\\NemarApp\\MainFlash\\a.swf");
    AddMovie("\\Program Files\\NemarApp\\MainFlash\\b.swf");
    // Every path counts as present here, so no entry is dropped and only the starting index
    // matters.
    auto exists = [](const std::u16string&) { return true; };
    // From index -1 forward lands on 0 and back lands on 1, the last of the two movies.
    for (bool forward : {true, false}) {
        ThemeList list;
        list.Build(u"\\Storage\\gone.swf");
        EXPECT_EQ(list.Index(), -1);
        ASSERT_TRUE(list.Step(forward, exists));
        EXPECT_EQ(list.Index(), forward ? 0 : 1);
    }
    // With the folder gone no step is possible: Step returns false and the current path stays the
    // one given to Build.
    std::filesystem::remove_all(HostPath("\\Program Files\\NemarApp\\MainFlash"));
    ThemeList empty;
    empty.Build(u"\\x.swf");
    EXPECT_FALSE(empty.Step(true, exists));
    EXPECT_EQ(empty.Current(), u"\\x.swf");
}

TEST_F(DisplayPageTest, AThemeStepStoresAndAnnouncesTheNewMovieOnly) {
    // Two movies are needed, as a step with only one would have no other theme to go to.
    for (const char* name : {"DEFAULT.swf", "night.swf"}) {
        const std::string path =
            HostPath(std::string("\\Program Files\\NemarApp\\MainFlash\\") + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "movie";
    }
    Open(kPageDisplay, CDisplayPage::kThemeRow);
    Tap(kRightKey);
    // The record and the registry must agree on the full path, while the row shows just the file
    // name without folder and extension.
    EXPECT_EQ(m_record.themePath, u"\\Program Files\\NemarApp\\MainFlash\\night.swf");
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", u""),
              m_record.themePath);
    EXPECT_EQ(Broadcasts(ChangeThemeMessage()), 1u);
    EXPECT_EQ(TextOf(ValueText(CDisplayPage::kThemeRow)), u"night");
    // The busy pop-up went up and down around the announcement.
    const auto waits = m_shellClass.log().Of(WM_SHOW_WAIT_WINDOW);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].wParam, 1u);
    EXPECT_EQ(waits[1].wParam, 0u);
}

// The row chooses between the system language and English. Here both are language id 9, so a step
// has nothing to switch to and nothing is announced.
TEST_F(DisplayPageTest, OnAnEnglishSystemTheLanguageRowDoesNothing) {
    Open(kPageDisplay, CDisplayPage::kLanguageRow);
    EXPECT_EQ(TextOf(ValueText(CDisplayPage::kLanguageRow)), u"English");
    Tap(kRightKey);
    EXPECT_EQ(m_record.language, 9u);
    EXPECT_EQ(Broadcasts(WM_CHANGE_LANGUAGE), 0u);
}

class GermanDisplayPageTest : public SettingsWindowTest {
protected:
    GermanDisplayPageTest() : SettingsWindowTest(Options{"K1", "de"}) {}
};

TEST_F(GermanDisplayPageTest, TheLanguageToggleSwitchesLibrariesAndAnnouncesEachTime) {
    // The toggle can only succeed with the German resource library on the device; the next test
    // leaves it out.
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_RSCGER.dll"));
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"language", 9);
    Open(kPageDisplay, CDisplayPage::kLanguageRow);
    // Starting from 9 (English), the taps go to 7 (German), back to 9 and to 7 again, so both
    // directions and a repeat are covered with the same key.
    for (DWORD expected : {7u, 9u, 7u}) {
        SCOPED_TRACE(expected);
        Tap(kLeftKey);
        EXPECT_EQ(m_record.language, expected);
        EXPECT_EQ(Dword(kDisplayKey, u"language"), expected);
        // The log grows with each round, so the last entry is the one that belongs to this tap.
        EXPECT_EQ(m_listenerClass.log().Of(WM_CHANGE_LANGUAGE).back().wParam, expected);
        EXPECT_EQ(TextOf(ValueText(CDisplayPage::kLanguageRow)),
                  expected == 7 ? u"Deutsch" : u"English");
    }
}

// A failed switch must leave no half-done state: record, registry, title text and row text all
// stay English, and no other program is told.
TEST_F(GermanDisplayPageTest, WithoutTheOtherLibraryTheToggleKeepsEverything) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"language", 9);
    Open(kPageDisplay, CDisplayPage::kLanguageRow);  // no NM_RSCGER.dll on this device
    // The title is read before the tap, so the comparison shows that no text was reloaded from
    // elsewhere.
    const std::u16string title = TextOf(kTitleText);
    Tap(kRightKey);
    EXPECT_EQ(m_record.language, 9u);
    EXPECT_EQ(Dword(kDisplayKey, u"language"), 9u);
    EXPECT_EQ(Broadcasts(WM_CHANGE_LANGUAGE), 0u);
    EXPECT_EQ(TextOf(kTitleText), title);
    EXPECT_EQ(TextOf(ValueText(CDisplayPage::kLanguageRow)), u"English");
}

}  // namespace
