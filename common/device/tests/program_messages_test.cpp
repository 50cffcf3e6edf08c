// The numbers and names the programs share do not collide where one receiver or one lookup
// could mistake one for another: each table lists one family, and a failure names both rows.
#include "device/program_messages.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A constant with its spelling in the source, so that a failure can name it; UINT_PTR is wide
// enough for message numbers and for codes sent in a WPARAM.
struct NumberRow {
    const char* name;
    UINT_PTR value;
};

// The same for shared strings. The row keeps a pointer, so the text must outlive the table.
struct TextRow {
    const char* name;
    const WCHAR* text;
};

// The # operator takes the argument as written, before any macro in it is expanded, so a row for a
// #define still shows the constant's name and not its number. The braces fit both row types.
#define NEMAR_ROW(value) \
    { #value, value }

// Every numbered message a program of the set may receive from another: the broadcasts reach
// every window, so they must differ from all the rest. The audio player also receives the two
// application sub-commands as messages of their own.
const NumberRow kMessages[] = {
    NEMAR_ROW(WM_BUTTON_SOUND_PLAY),
    NEMAR_ROW(WM_FIRMWARE_UPGRADE),
    NEMAR_ROW(WM_CHANGE_LANGUAGE),
    NEMAR_ROW(WM_MAIN_COMMAND),
    NEMAR_ROW(WM_TO_MENU),
    NEMAR_ROW(WM_REQUEST_EXIT),
    NEMAR_ROW(WM_USB_NOTIFY),
    NEMAR_ROW(WM_HOLD_ON),
    NEMAR_ROW(WM_HOLD_OFF),
    NEMAR_ROW(WM_WIFI_STATE),
    NEMAR_ROW(WM_SHOW_WAIT_WINDOW),
    NEMAR_ROW(WM_PLAYER_CONTROL),
    NEMAR_ROW(WM_ALARM_NOTIFICATION),
    NEMAR_ROW(WM_ALARM_CHANGED),
    NEMAR_ROW(WM_FLASH_COMMAND),
    NEMAR_ROW(WM_WIFI_CONTROL),
    NEMAR_ROW(WM_AUTOOFF_TIMEOUT),
    NEMAR_ROW(WM_LCD_AUTOOFF_STATE),
    NEMAR_ROW(WM_POWER_AUTOOFF_STATE),
    NEMAR_ROW(WM_TVOUT_ONOFF),
    NEMAR_ROW(WM_TVOUT_VOLUME_KEY),
    NEMAR_ROW(WM_ACTIVATE_INSTANCE),
    NEMAR_ROW(WM_SYSTEMOFF_SELECT),
    NEMAR_ROW(MAIN_CMD_APP_START),
    NEMAR_ROW(MAIN_CMD_APP_END),
};

// These need to differ among themselves; a number used here may appear again in another table of
// codes. The two application sub-commands also stand in kMessages, where they must differ from the
// messages too.
const NumberRow kMainCommands[] = {
    NEMAR_ROW(MAIN_CMD_KEY_STATE),    NEMAR_ROW(MAIN_CMD_KEY),
    NEMAR_ROW(SET_SLEEP_TIMER),       NEMAR_ROW(MAIN_CMD_TOGGLE_VOLUME),
    NEMAR_ROW(MAIN_CMD_RUN_CALENDAR), NEMAR_ROW(MAIN_CMD_HOLD_TIMER),
    NEMAR_ROW(MAIN_CMD_APP_START),    NEMAR_ROW(MAIN_CMD_APP_END),
    NEMAR_ROW(MAIN_CMD_MENU_FOCUS),
};

// Add a new notice here as well as in the header, since a constant that has no row is not checked.
const NumberRow kUsbNotices[] = {
    NEMAR_ROW(USB_ATTACH),
    NEMAR_ROW(WM_UMS_DETACH),
    NEMAR_ROW(USB_VOLUME_REDRAW_ON),
    NEMAR_ROW(USB_VOLUME_REDRAW_OFF),
};

const NumberRow kPlayerCommands[] = {
    NEMAR_ROW(kPlayerPlayPause), NEMAR_ROW(kPlayerStop),
    NEMAR_ROW(kPlayerSeekBack),  NEMAR_ROW(kPlayerSeekForward),
    NEMAR_ROW(kPlayerPrevious),  NEMAR_ROW(kPlayerNext),
    NEMAR_ROW(kPlayerPause),     NEMAR_ROW(kPlayerPlaybackPlayPause),
};

const NumberRow kMovieCodes[] = {
    NEMAR_ROW(kMovieContentChanged),
    NEMAR_ROW(kMovieDropTouches),
    NEMAR_ROW(kMoviePause),
    NEMAR_ROW(kMovieResume),
};

// One row cannot collide with anything; the table is here so that a second tag is compared as soon
// as it is added.
const NumberRow kCopyDataTags[] = {
    NEMAR_ROW(COPYDATA_OPEN_FILE),
};

// kNoProgram has a row of its own, so a program id equal to it fails the test.
const NumberRow kProgramIds[] = {
    NEMAR_ROW(kProgramDmb),         NEMAR_ROW(kProgramVideo),
    NEMAR_ROW(kProgramAudio),       NEMAR_ROW(kProgramRecorder),
    NEMAR_ROW(kProgramText),        NEMAR_ROW(kProgramImage),
    NEMAR_ROW(kProgramStudy),       NEMAR_ROW(kProgramContent),
    NEMAR_ROW(kProgramFileBrowser), NEMAR_ROW(kProgramUsbSerial),
    NEMAR_ROW(kProgramUsbStorage),  NEMAR_ROW(kProgramPartnerStudy),
    NEMAR_ROW(kProgramCalculator),  NEMAR_ROW(kProgramUnitConverter),
    NEMAR_ROW(kProgramMemoPad),     NEMAR_ROW(kProgramOfficeTool),
    NEMAR_ROW(kProgramWorldClock),  NEMAR_ROW(kProgramOutsideGame),
    NEMAR_ROW(kNoProgram),
};

// RegisterWindowMessage and FindWindow's class match names without regard to case.
const TextRow kRegisteredNames[] = {
    NEMAR_ROW(kFlashToMainMessage),        NEMAR_ROW(kMainToFlashMessage),
    NEMAR_ROW(kChangeSysVolMessage),       NEMAR_ROW(kChangeBrightnessMessage),
    NEMAR_ROW(kChangeButtonEffectMessage), NEMAR_ROW(kChangeThemeMessage),
    NEMAR_ROW(kTalpThreadExitMessage),     NEMAR_ROW(kChangeGuideSoundMessage),
    NEMAR_ROW(kRequestBatteryInfoMessage), NEMAR_ROW(kLcdUpsideDownMessage),
};

// Classes and window names have separate tables because FindWindow takes them as separate
// arguments: a class may share its text with a window name, but not with another class.
const TextRow kWindowClasses[] = {
    NEMAR_ROW(kShellWindowClass),          NEMAR_ROW(kAudioPlayerWindowClass),
    NEMAR_ROW(kVideoPlayerWindowClass),    NEMAR_ROW(kImageViewerWindowClass),
    NEMAR_ROW(kTextViewerWindowClass),     NEMAR_ROW(kFileBrowserWindowClass),
    NEMAR_ROW(kRecorderWindowClass),       NEMAR_ROW(kSettingsWindowClass),
    NEMAR_ROW(kCalendarWindowClass),       NEMAR_ROW(kUsbScreenWindowClass),
    NEMAR_ROW(kLauncherWindowClass),       NEMAR_ROW(kContentPlayerWindowClass),
    NEMAR_ROW(kPowerOffScreenWindowClass), NEMAR_ROW(kDmbPlayerWindowClass),
};

// Window names are compared under the same case folding as the classes.
const TextRow kWindowNames[] = {
    NEMAR_ROW(kPowerOffScreenWindowName), NEMAR_ROW(kMenuWindowName),
    NEMAR_ROW(kStudyPlayerWindowName),    NEMAR_ROW(kButtonSoundWindowName),
    NEMAR_ROW(kMemoPadWindowName),        NEMAR_ROW(kCalculatorWindowName),
    NEMAR_ROW(kWorldClockWindowName),     NEMAR_ROW(kUnitConverterWindowName),
    NEMAR_ROW(kOfficeToolWindowName),
};

#undef NEMAR_ROW

// Key cannot be deduced from the arguments and must be named by the caller; the row type and the
// count come from the array, so a table can grow without a change here.
template <typename Key, typename Row, std::size_t N, typename KeyOf>
void ExpectDistinct(const Row (&rows)[N], KeyOf keyOf) {
    std::map<Key, const char*> seen;
    for (const Row& row : rows) {
        // When the key is already present, emplace inserts nothing and returns the entry held.
        // With values 5, 7, 5 in rows A, B, C, the third insert fails and the message reads "C is
        // A again".
        auto [held, added] = seen.emplace(keyOf(row), row.name);
        // EXPECT lets the loop go on, so one run lists every collision in the table.
        EXPECT_TRUE(added) << row.name << " is " << held->second << " again";
    }
}

// The key is the bare number.
template <std::size_t N>
void ExpectDistinctNumbers(const NumberRow (&rows)[N]) {
    ExpectDistinct<UINT_PTR>(rows, [](const NumberRow& row) { return row.value; });
}

// The key is the case-folded text, so two names that differ only in case count as the same.
template <std::size_t N>
void ExpectDistinctTexts(const TextRow (&rows)[N]) {
    ExpectDistinct<std::u16string>(rows, [](const TextRow& row) {
        // Two empty names would collide by themselves, but a single one would pass as distinct, so
        // emptiness is checked here.
        EXPECT_NE(row.text[0], u'\0') << row.name << " is empty";
        return nemar::FoldCase(row.text);
    });
}

// Numbers below WM_USER belong to the system, and those from 0xC000 up are handed out by
// RegisterWindowMessage. A constant in either range could meet a message it does not know of, even
// if it differs from the rest of the table.
TEST(ProgramMessagesTest, MessagesLieBetweenTheSystemsAndTheRegisteredOnesAndDiffer) {
    for (const NumberRow& row : kMessages) {
        EXPECT_GE(row.value, UINT_PTR{WM_USER}) << row.name;
        EXPECT_LT(row.value, UINT_PTR{0xC000}) << row.name;
    }
    ExpectDistinctNumbers(kMessages);
}

// One call per table: a code is compared within its family and not across families.
TEST(ProgramMessagesTest, TheCodesOfEachMessageDiffer) {
    ExpectDistinctNumbers(kMainCommands);
    ExpectDistinctNumbers(kUsbNotices);
    ExpectDistinctNumbers(kPlayerCommands);
    ExpectDistinctNumbers(kMovieCodes);
    ExpectDistinctNumbers(kCopyDataTags);
    ExpectDistinctNumbers(kProgramIds);
}

TEST(ProgramMessagesTest, RegisteredNamesAndWindowsDifferWithoutRegardToCase) {
    ExpectDistinctTexts(kRegisteredNames);
    ExpectDistinctTexts(kWindowClasses);
    ExpectDistinctTexts(kWindowNames);
}

}  // namespace
