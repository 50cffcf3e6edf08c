// Opening a result entry into the display, and reloading the shown one.
#pragma once

#include "engine/dic_engine.h"
#include "engine/dic_result.h"

#include <cstdint>

// Loads and formats the entry's body, copies its record into the display and lays it out.
DicStatus DicOpenEntry(DicEngine* engine, std::uint32_t dictionaryId, const DicResultEntry* entry);

// Loads the shown entry (or free text) again, for a change of the masking flag.
DicStatus DicReloadEntry(DicEngine* engine);
