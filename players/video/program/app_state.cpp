/*
 * Keeps the process's one VideoAppState behind a file-local pointer; creating it again returns the
 * existing object, and ClearABRepeat does nothing without one.
 */
#include "app_state.h"

#include "device/singleton.h"

namespace cinora {

namespace {
VideoAppState* g_state = nullptr;
}

VideoAppState* CreateVideoAppState() {
    if (!g_state)
        g_state = new VideoAppState;
    return g_state;
}

VideoAppState* AppState() { return g_state; }

void DeleteVideoAppState() { DeleteSingleton(g_state); }

void ClearABRepeat() {
    if (g_state)
        g_state->ab.Clear();
}

}  // namespace cinora
