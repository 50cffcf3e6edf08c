// Click feedback: the click sound through the button-sound window and a pulse of the
// vibration motor, each when its switch is on. A missing window or device makes that half do
// nothing; the press itself still works.
#include "uikit/ui_feedback.h"

#include "uikit/ui_registry.h"
#include "uikit/ui_toolkit.h"

#include "device/shell_link.h"

#include <nemar/driver_contract.h>

namespace {

// 65535 marks "not set" in the settings tree; 60 is the pulse the device gives by default.
constexpr DWORD kMotorOnTimeUnset = 65535;
constexpr DWORD kDefaultMotorOnTime = 60;

}  // namespace

DWORD GetMotorOnTime() {
    DWORD onTime = RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Sound", u"Motor On Time",
                                kMotorOnTimeUnset);
    return onTime == kMotorOnTimeUnset ? kDefaultMotorOnTime : onTime;
}

void NM_SetVibration() {
    HANDLE driver =
        CreateFileW(u"BTN1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (driver == INVALID_HANDLE_VALUE)
        return;
    DWORD onTime = GetMotorOnTime();
    DWORD returned = 0;
    DeviceIoControl(driver, IOCTL_BTN_VIBRATE, &onTime, sizeof onTime, nullptr, 0, &returned,
                    nullptr);
    CloseHandle(driver);
}

void CUIToolkit::ClickFeedback() {
    ClickSound();
    if (vibrate)
        NM_SetVibration();
}

void CUIToolkit::ClickSound() {
    if (buttonSound)
        PlayClickSound();
}
