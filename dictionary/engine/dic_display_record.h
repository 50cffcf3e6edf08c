// The display structure's life cycle: DicEngineOpen creates it with the engine and
// DicEngineClose frees it. Only the head of the record (the displayed entry and its text) is
// declared here; the layout and drawing keep the rest of their state behind it.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicEngine;

inline constexpr std::uint32_t kDicDisplayWordTableSize = 39212;
inline constexpr std::uint32_t kDicDisplayStyleTableSize = 80008;

struct DicDisplay {
    DicResultEntry entry;        // copy of the displayed entry's result record
    std::uint32_t dictionaryId;  // kDicNoEntryId: nothing shown
    std::uint32_t textKind;
    std::uint32_t utf16;
    std::uint32_t dbcs;
    std::int32_t direction;
    std::uint32_t directionLock;
    const void* text;      // the entry body in the engine's entry text buffer
    const void* freeText;  // caller text shown instead of an entry
    std::uint16_t textLength;
    std::uint16_t anchor;
    void* wordTable;  // side tables of the layout
    void* styleTable;
};

// Allocates the record and its two side tables through the host (sites 3, 4, 5), zeroed, with
// nothing shown; 0, or 2000 with nothing left allocated.
DicStatus DicCreateDisplay(DicEngine* engine);

// Frees the side tables and the record and clears engine->display.
void DicFreeDisplay(DicEngine* engine);

// Forgets the displayed entry (its text lived in a buffer that is going away): nothing is
// shown until the next entry is opened.
void DicDisplayForgetEntry(DicDisplay* display);
