// The framework's modal loops (folder: platform/outside/qvevl): a popup menu, an open
// drop-down list, a property sheet, the file chooser and the about box each run the thread's
// messages here until they are done, so the window keeps painting and the pen keeps reaching
// the widgets while the caller waits.
#pragma once

#include <windef.h>

#include <functional>

namespace qvevl {

// Dispatches messages until done() holds or the window is gone. A WM_QUIT met on the way is
// posted again for the outer loop and ends this one. True when done() ended it.
bool RunModalLoop(HWND window, const std::function<bool()>& done);
// How many modal loops run now, and a request that ends them all (as dismissed) before their
// widgets go: the frame asks for it when WM_CLOSE arrives during a modal loop and closes the
// window once they have returned.
int ModalDepth();
void EndModalLoops();

}  // namespace qvevl
