// NM_DISPSONAFX.dll's one export: the process's effect panel, made on first call and kept for
// the life of the library (hosts never release it).
#include "panel_object.h"

#include <new>

extern "C" NMSonafxPanel* GetDllClass() noexcept {
    try {
        static sonafx_panel::PanelObject panel;
        return &panel;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
