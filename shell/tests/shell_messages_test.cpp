// The messages the shell window receives, its own and those other programs send it, have a
// number each; so do the timers on its window. A failure names both rows.
#include "shell_messages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

namespace {

// Guards against two constants in one list having the same number, which would make a window
// procedure or timer handler mistake one for the other. The macro turns each constant into a row
// of name and value, and the test puts the rows into a map keyed by value.
struct Row {
    const char* name;
    UINT_PTR value;
};

// The # operator keeps the argument's own spelling, while the second use becomes its number.
#define NEMAR_ROW(value) \
    { #value, value }

const Row kReceived[] = {
    NEMAR_ROW(WM_FIRMWARE_UPGRADE),
    NEMAR_ROW(WM_CHANGE_LANGUAGE),
    NEMAR_ROW(WM_MAIN_COMMAND),
    NEMAR_ROW(WM_BROADCAST_SYSVOL),
    NEMAR_ROW(WM_BATTERY_STATE),
    NEMAR_ROW(WM_TO_MENU),
    NEMAR_ROW(WM_USB_NOTIFY),
    NEMAR_ROW(WM_USB_CONNECTION),
    NEMAR_ROW(WM_HOLD_ON),
    NEMAR_ROW(WM_HOLD_OFF),
    NEMAR_ROW(WM_WIFI_STATE),
    NEMAR_ROW(WM_SET_MUTE),
    NEMAR_ROW(WM_AUDIO_OUTPUT),
    NEMAR_ROW(WM_SHOW_WAIT_WINDOW),
    NEMAR_ROW(WM_ALARM_NOTIFICATION),
    NEMAR_ROW(WM_OPEN_FILE),
    NEMAR_ROW(WM_WIFI_CONTROL),
    NEMAR_ROW(WM_AUTOOFF_TIMEOUT),
    NEMAR_ROW(WM_LCD_AUTOOFF_STATE),
    NEMAR_ROW(WM_POWER_AUTOOFF_STATE),
    NEMAR_ROW(WM_TVOUT_ONOFF),
    NEMAR_ROW(WM_ACTIVATE_INSTANCE),
    NEMAR_ROW(WM_SYSTEMOFF_SELECT),
};

const Row kTimers[] = {
    NEMAR_ROW(TIMER_HOLD_ID),
    NEMAR_ROW(TIMER_SLEEP_RESERVE_ID),
    NEMAR_ROW(TIMER_ALARM_DURATION_ID),
};

#undef NEMAR_ROW

TEST(ShellMessagesTest, TheShellWindowsMessagesAndTimersHaveANumberEach) {
    for (const auto& rows : {std::vector<Row>(std::begin(kReceived), std::end(kReceived)),
                             std::vector<Row>(std::begin(kTimers), std::end(kTimers))}) {
        // A new map for each list, so a timer may share its number with a message.
        std::map<UINT_PTR, const char*> seen;
        for (const Row& row : rows) {
            // When the value is already there, emplace changes nothing and returns the earlier
            // entry, which supplies the second name for the failure text.
            auto [held, added] = seen.emplace(row.value, row.name);
            EXPECT_TRUE(added) << row.name << " is " << held->second << " again";
        }
    }
}

}  // namespace
