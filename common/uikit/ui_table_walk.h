// The frame every walk of the toolkit shares: records in table order up to the end record,
// the zero-data rule, absolute rectangles and a bound on nesting (a table that contains
// itself through its groups would otherwise recurse without end).
#pragma once

#include "uikit/ui_records.h"

#include <cassert>

namespace uikit {

// Groups and faces nest far less deeply than this in any screen; deeper means a cycle.
inline constexpr int kMaxNesting = 16;

template <class Visit>
void ForEachRecord(UICTRL* table, Visit&& visit) {
    for (UICTRL* control = table; control->type != kUiEnd; ++control)
        visit(control);
}

// True when the record has no data and is skipped: its data word is 0, read the way its type
// stores it (a value for the mode, frame and colour types, the callback for owner draw, a
// pointer otherwise). A stock fill of index 0 (the white brush) and a colour fill of 0 (black)
// do have data.
inline bool DataIsZero(const UICTRL& control) {
    switch (control.type) {
        case kUiStockFill:
        case kUiColorFill:
            return false;
        case kUiBackgroundMode:
        case kUiFrame:
        case kUiTextColor:
            return control.data.Value() == 0;
        case kUiOwnerDraw:
            return control.data.draw == nullptr;
        default:
            return control.data.ptr == nullptr;
    }
}

// The record's rectangle in window coordinates.
inline XYWH Absolute(const UICTRL& control, const XYWH& origin) {
    return XYWH{origin.x + control.x, origin.y + control.y, control.w, control.h};
}

// Runs a nested walk (a group, a face, an object's table) one level deeper; past kMaxNesting
// the nested table is left out and the walk reports nothing.
template <class Nested>
auto EnterNested(Nested&& nested) -> decltype(nested()) {
    thread_local int depth = 0;
    if (depth >= kMaxNesting) {
        assert(!"control tables nest too deeply (a group contains itself?)");
        return decltype(nested())();
    }
    ++depth;
    auto result = nested();
    --depth;
    return result;
}

}  // namespace uikit
