// Posts to the shell's window, found afresh for each message.
#include "shell_notify.h"

#include "device/program_messages.h"

namespace voxcap {

void HoldAutoOff(bool hold) { HoldShellAutoOff(kProgramRecorder, hold); }

}  // namespace voxcap
