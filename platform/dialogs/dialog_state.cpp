// The table of the process's dialogs.
#include "dialog_state.h"

#include <algorithm>
#include <map>

namespace nemar::dialogs {
namespace {

// Maps each registered dialog's handle to its shared state for the whole process. The table's lock
// guards only the map; a DialogState has its own lock for its changing fields. Lookups hand out a
// shared_ptr, so a caller can go on using a state after RemoveDialogState has taken it out of the
// map. ControlsInOrder merges the recorded template order with the live child windows.
struct StateTable {
    std::mutex lock;
    std::map<HWND, std::shared_ptr<DialogState>> dialogs;
};

StateTable& Table() {
    static StateTable* table = new StateTable;  // never destroyed: dialogs may outlive statics
    return *table;
}

}  // namespace

std::shared_ptr<DialogState> AddDialogState(HWND dialog, const DialogFontMetrics& metrics) {
    auto state = std::make_shared<DialogState>();
    state->metrics = metrics;
    StateTable& table = Table();
    std::lock_guard lock(table.lock);
    // Assignment replaces an entry left under the same handle value.
    table.dialogs[dialog] = state;
    return state;
}

std::shared_ptr<DialogState> FindDialogState(HWND dialog) {
    StateTable& table = Table();
    std::lock_guard lock(table.lock);
    auto it = table.dialogs.find(dialog);
    return it == table.dialogs.end() ? nullptr : it->second;
}

std::vector<HWND> ControlsInOrder(HWND parent) {
    std::vector<HWND> ordered;
    if (auto state = FindDialogState(parent)) {
        std::lock_guard lock(state->lock);
        // A recorded control may since have been destroyed or given another parent, so each handle
        // is checked again.
        for (HWND control : state->controls)
            if (IsWindow(control) && GetParent(control) == parent)
                ordered.push_back(control);
    }
    // Children join their siblings on top, so the bottom one is the oldest.
    HWND first = GetWindow(parent, GW_CHILD);
    // Goes from the bottom sibling up and skips those already listed: template controls A, B and a
    // later child C give A, B, C.
    for (HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr; child;
         child = GetWindow(child, GW_HWNDPREV))
        if (std::find(ordered.begin(), ordered.end(), child) == ordered.end())
            ordered.push_back(child);
    return ordered;
}

void RemoveDialogState(HWND dialog) {
    // Declared outside the block so the table's lock is released before the font and the state go.
    std::shared_ptr<DialogState> state;
    {
        StateTable& table = Table();
        std::lock_guard lock(table.lock);
        auto it = table.dialogs.find(dialog);
        if (it == table.dialogs.end())
            return;
        state = it->second;
        table.dialogs.erase(it);
    }
    if (state->metrics.ownsFont)
        DeleteObject(state->metrics.font);
}

}  // namespace nemar::dialogs
