// Ending a test's frame as a tool's end would: the window goes, and the WM_QUIT its
// destruction posts is taken, as the tool's Run takes it. Without the taking, the quit waits
// on the test thread's queue and ends the next test's first modal loop (a sheet, popup,
// drop-down, chooser or message box) before it has painted or seen a tap.
#pragma once

#include "qvevl/afk.h"

namespace qvevl_test {

// Destroys the frame's window, if it still stands, and runs the thread's queue until the
// quit or until nothing is left.
void EndFrame(AFK& app);

}  // namespace qvevl_test
