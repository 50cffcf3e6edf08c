// Opening an entry: from a result record's locator through the SUID table to the entry's
// block, and from its body to the formatted text of the entry text buffer (or to one section
// of it). The loaded entry becomes the engine's current entry.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// Sections DicLoadEntryBody extracts instead of formatting.
inline constexpr std::uint32_t kDicSectionPhonetic = 0;  // %P
inline constexpr std::uint32_t kDicSectionHeadword = 1;  // %K

// Where an entry's body lies: its entry block (offset from the entry area base) and its offset
// inside the decoded block. 0; 1404 for a database without a SUID table; 1403 when the SUID
// block that should hold the locator does not (a damaged file); the block reader's codes.
DicStatus DicFindEntryBlock(DicEngine* engine, DicDatabase* database, std::uint32_t locator,
                            std::uint32_t* entryBlockOffset, std::uint32_t* offsetInBlock);

// Loads the body of entry in dictionary dictionaryId and makes it the current entry. With a
// null output the body is formatted into the entry text buffer (DicFormatEntryText); with an
// output the section (kDicSectionHeadword or kDicSectionPhonetic) is extracted into it, *size
// counting characters with the terminator (DicGetEntrySection). 0, or 1200, 1201, 1402, 1404,
// 1403 (a locator the database does not hold, or a body outside its block), 1400 (the
// formatted body would not fit the entry text buffer), and the block reader's codes. After a
// failure there is no current entry.
DicStatus DicLoadEntryBody(DicEngine* engine, std::uint32_t dictionaryId,
                           const DicResultEntry* entry, void* output, std::uint32_t* size,
                           std::uint32_t section);

// The current entry's formatted text: bytes or UTF-16 units (utf16 set), null when no entry
// is loaded.
const void* DicCurrentEntryText(const DicEngine* engine, int* utf16);
