// Focus moves of the settings window (see focus_moves.h).
#include "focus_moves.h"

#include "settings_ids.h"
#include "settings_record.h"

namespace setdesk {

namespace {

// A row the model lacks: skipped when the model has (or lacks) the capability.
struct RowSkip {
    int page;
    int row;
    DWORD capability;
    bool skipWhenPresent;
};
// A move keeps going in its direction past every skipped row, so the order of the checks does
// not matter.
constexpr RowSkip kRowSkips[] = {
    {kPageDisplay, 2, kCap3d, false},
    {kPageDisplay, 7, kCapCapacitiveTouch, true},
    {kPageTvOut, 1, kCapAnalogTv, false},
    {kPageTvOut, 2, kCapAnalogTv, false},
    {kPageTvOut, 3, kCapAnalogTv, false},
    {kPageTvOut, 4, kCapAnalogTv, false},
    {kPageTvOut, 5, kCapHdmiRow, false},
    {kPageSound, 2, kCapAnalogTv, false},
    {kPageSystem, 2, kCapHold, false},
    {kPageSystem, 3, kCapWifi, false},
};

bool Skipped(DWORD modelId, int page, int row) {
    for (const RowSkip& skip : kRowSkips)
        if (skip.page == page && skip.row == row && HasCap(modelId, skip.capability) == skip.skipWhenPresent)
            return true;
    return false;
}

int Wrap(int value, int first, int last) {
    if (value < first)
        return last;
    if (value > last)
        return first;
    return value;
}

int MovePage(DWORD modelId, int page, int step) {
    int next = Wrap(page + step, 1, kPageCount);
    if (!PageExists(modelId, next))
        next = Wrap(next + step, 1, kPageCount);
    return next;
}

int MoveRow(DWORD modelId, int page, int row, int step) {
    const int last = kRowsPerPage[page];
    if (last == 0)
        return row;
    int next = Wrap(row + step, 1, last);
    // At most one pass over the page: a page whose every row is skipped keeps the focus.
    for (int tries = 0; tries < last && Skipped(modelId, page, next); ++tries)
        next = Wrap(next + step, 1, last);
    return Skipped(modelId, page, next) ? row : next;
}

}  // namespace

Focus MoveFocus(DWORD modelId, Focus focus, int key) {
    const int step = key == kUpKey ? -1 : key == kDownKey ? 1 : 0;
    if (step == 0 || !PageExists(modelId, focus.page))
        return focus;
    if (focus.row == 0)
        return {MovePage(modelId, focus.page, step), 0};
    return {focus.page, MoveRow(modelId, focus.page, focus.row, step)};
}

int FirstRowOf(DWORD modelId, int page) {
    if (page == kPageInfo)
        return 0;
    if (page == kPageTvOut && !HasCap(modelId, kCapAnalogTv))
        return 5;
    return 1;
}

}  // namespace setdesk
