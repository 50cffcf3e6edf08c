// Carrying out the pop-up's choice: the shell performs a power-off or sleep it is handed; with
// no shell running the pop-up switches the device off itself.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

namespace powerdown {

enum class ChoiceAction {
    None,         // the close button: nothing but closing
    HandToShell,  // post WM_SYSTEMOFF_SELECT(choice) to the shell
    PowerOff,     // no shell: power the system off at once, for both choices
};

ChoiceAction ActionFor(int choice, bool shellRunning);

// Does what ActionFor says, with the key-busy flag set before the hand-over.
void CarryOutChoice(int choice);

}  // namespace powerdown
