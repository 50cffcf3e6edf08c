// Opening a result entry into the display (optionally with a caller's note appended), and
// reloading the shown one.
#pragma once

#include "engine/dic_engine.h"
#include "engine/dic_result.h"

#include <cstdint>

// Loads and formats the entry's body, copies its record into the display and lays it out.
// The loader's error (nothing is shown then) or the layout's result.
DicStatus DicOpenEntry(DicEngine* engine, std::uint32_t dictionaryId, const DicResultEntry* entry);

// Opens the entry with the note appended as an %E ... %e section. The note is in the entry's
// text form (UTF-16 for UTF-16 databases, bytes otherwise); *noteLength is its length in bytes
// in and the bytes used out. 2004 when the note had to be cut (the entry is still shown).
DicStatus DicAppendEntryNote(DicEngine* engine, std::uint32_t dictionaryId,
                             const DicResultEntry* entry, const void* note,
                             std::uint32_t* noteLength);

// Loads the shown entry (or free text) again, for a change of the masking flag.
DicStatus DicReloadEntry(DicEngine* engine);
