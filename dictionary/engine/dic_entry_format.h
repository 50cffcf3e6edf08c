// The entry formatter: rewrites an entry body into the display text of the entry text buffer.
// Fields a dictionary hides are dropped, and every stretch of body text outside the list
// sections (%W5, %Q, %X, %L07, %E, %A, %D, %W1, %W2) is wrapped in one "%Z7" ... "%z7" run.
#pragma once

#include "engine/dic_types.h"

struct DicEngine;

// Field visibility of a dictionary in its %K section (headword) and %M section (body):
// 2 shows every character, 1 drops the text from the tag through the next TAB, 0 ends the
// visible field at a TAB.
std::uint32_t DicFieldMode(std::uint32_t dictionaryId, int bodySection);

// Formats body (NUL-terminated UTF-16 when utf16, else bytes) into the engine's entry text
// buffer, NUL-terminated. Byte text copies a byte of 0x81 or more together with the byte after
// it, except in code page 1252 databases (the current database's charset 2). The output never
// runs past the buffer: an entry that would not fit gives 1400 and an empty text. 1200 for a
// bad engine, 1201 for a null body.
DicStatus DicFormatEntryText(DicEngine* engine, const void* body, std::uint32_t dictionaryId,
                             int utf16);

// The same into any buffer of capacity bytes (terminator included); dbcs as above.
DicStatus DicFormatEntryInto(void* output, std::uint32_t capacity, const void* body,
                             std::uint32_t dictionaryId, int utf16, int dbcs);
