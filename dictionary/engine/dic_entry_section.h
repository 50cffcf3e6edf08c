// The headword (%K) or pronunciation (%P) section of a raw entry body.
#pragma once

#include "engine/dic_types.h"

// Copies the section of body (UTF-16 when utf16, else bytes; dbcs keeps double-byte pairs
// whole) into output, *size characters with the terminator; a *size of 0 only measures: the
// section's length in characters is stored in *size. A section longer than the output is cut
// and terminated. An absent section gives an empty text. 0, or 1201 for a null output or size.
DicStatus DicExtractSection(const void* body, bool utf16, bool dbcs, std::uint32_t dictionaryId,
                            void* output, std::uint32_t* size, std::uint32_t section);

// The character that ends a pronunciation section of the dictionary, 0 for none.
char16_t DicPhoneticSectionEnd(std::uint32_t dictionaryId, bool utf16);

// DicLoadEntryBody with an output: the section of an entry (kDicSectionHeadword or
// kDicSectionPhonetic).
struct DicEngine;
struct DicResultEntry;
DicStatus DicGetEntrySection(DicEngine* engine, std::uint32_t dictionaryId,
                             const DicResultEntry* entry, void* output, std::uint32_t* size,
                             std::uint32_t section);
