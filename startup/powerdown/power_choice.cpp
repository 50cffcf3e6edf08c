// Carrying out the pop-up's choice (see power_choice.h).
#include "power_choice.h"

#include "device/device_drivers.h"
#include "device/shell_link.h"

#include <pm.h>

namespace powerdown {

ChoiceAction ActionFor(int choice, bool shellRunning) {
    if (choice != 1 && choice != 2)
        return ChoiceAction::None;
    return shellRunning ? ChoiceAction::HandToShell : ChoiceAction::PowerOff;
}

void CarryOutChoice(int choice) {
    // The button's pressed state gets a moment on the screen before the device goes down.
    Sleep(30);
    HWND shell = FindShellWindow();
    switch (ActionFor(choice, shell != nullptr)) {
    case ChoiceAction::HandToShell:
        NM_SetKeyBusy(TRUE);
        PostMessageW(shell, WM_SYSTEMOFF_SELECT, static_cast<WPARAM>(choice), 0);
        break;
    case ChoiceAction::PowerOff:
        GwesPowerOffSystem();
        break;
    case ChoiceAction::None:
        break;
    }
}

}  // namespace powerdown
