// One cycle of the device-watch thread as a function: from the key status the key driver gave
// (key code and cable bits), the shell's state record and what the thread remembers between
// cycles, it decides which events to hand to the shell window and which few device actions to
// take, and updates the flags the thread owns (hold, earphone, cables, key release). The thread
// (device_watcher.h) reads the driver, carries the actions out in order and sleeps as told;
// tests drive the function directly, cycle by cycle.
#pragma once

#include "shell_state.h"

#include <nemar/driver_contract.h>
#include <pm.h>
#include <windows.h>

#include <string>
#include <vector>

// The key code (KEYCODE_*) and the cable and switch bits (KEYSTATUS_*) of the key status record.
struct KeyStatus {
    BYTE key = KEYCODE_NONE;
    BYTE bits = 0;
};

// The model whose volume keys run the other way round in TV-out and hold mode 2.
inline constexpr DWORD kModelSwappedVolumeKeys = 5417;

// What the thread keeps from one cycle to the next.
struct WatchCounters {
    int powerPolls = 0;
    bool powerWasDown = false;
    int powerReleasePolls = 0;  // polls with no key since the power key was last seen down
    BYTE volumeKey = KEYCODE_NONE;  // the volume key in progress
    int volumePolls = 0;
    int usbAttachPolls = 0;
    int usbDetachPolls = 0;
    // The USB client already reported for the cable now in, so a cable that stays in reports
    // its host once; empty while no attach was reported.
    std::u16string usbReportedClient;
    bool usbDetachReported = false;
    int batteryPolls = 0;
    int lowBatteryReadings = 0;
    bool criticalReported = false;
};

// What the step asks of the device and of the rest of the shell.
class WatchQueries {
public:
    virtual ~WatchQueries() = default;
    virtual bool ImageViewerRunning() = 0;
    virtual bool PanelOn() = 0;
    virtual std::u16string UsbClientName() = 0;
    // 0 follows the earphone jack, 1 speaker only, 2 earphone only.
    virtual DWORD AudioOutMode() = 0;
    // GetSystemPowerStatusEx without refresh; false when it cannot be read.
    virtual bool PowerStatus(SYSTEM_POWER_STATUS_EX* status) = 0;
};

enum class WatchActionKind {
    kPostShell,        // PostMessage(shell window, message, wParam, lParam)
    kSendShell,        // SendMessage(shell window, ...)
    kPostVideoPlayer,  // PostMessage to the video player's window
    kPanelOn,
    kPanelOff,
    kCloseMessageBox,
    kHideVolume,  // hides the volume pop-up when it is visible
    kStepVolume,  // wParam -1 or +1: steps the level without showing the pop-up
    kSignalActivity,
    kTrace,  // text
    kSleep,  // wParam milliseconds
};

struct WatchAction {
    WatchActionKind kind;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const WCHAR* text = nullptr;

    bool operator==(const WatchAction&) const = default;
};

// Debounce counts of the model: polls of "no key" in a row that end a power-key press, and
// polls of a steady USB cable bit before it counts.
int PowerReleasePolls(DWORD modelId);
int UsbCablePolls(DWORD modelId);

// One cycle: status is null when the key driver could not be read. The battery is not part of
// it (see BatteryStep).
std::vector<WatchAction> DeviceWatchStep(const KeyStatus* status, NM_ShellState* state,
                                         WatchCounters& counters, DWORD modelId,
                                         WatchQueries& queries);

// The battery poll after each cycle: reads the power status (through the queries) only on every
// 11th call; reports a critical battery once until it leaves the critical state, a low one on
// the 31st low reading and every 31st after, and follows the charger on every other reading.
// The battery flag is compared as a value (2 low, 4 critical): an unknown battery (0xFF) is
// neither.
std::vector<WatchAction> BatteryStep(NM_ShellState& state, WatchCounters& counters,
                                     WatchQueries& queries);

// The milliseconds of all kSleep actions.
DWORD TotalSleep(const std::vector<WatchAction>& actions);
