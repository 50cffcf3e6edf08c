// The search key of a headword or query: the text, prepared by the rules of its dictionary id
// (which part counts, which conversions run), handed to the key builder the id selects. The
// block directories and sorted blocks of a database were made with the same rules, so a key
// that differs by one character makes headwords unfindable.
#pragma once

#include <cstdint>

// Text forms of DicMakeKey by the database's charset code: 0 is UTF-16, 1 to 7 byte text.
inline constexpr std::uint32_t kDicCharsetUtf16 = 0;

// Writes the key of text into key: UTF-16 for charset 0 (key and text are char16_t), byte text
// for charsets 1 to 7 (char). capacity counts units of the key's form, terminator included;
// a longer key is cut. rawText skips the conversion steps (the engine's own callers pass 0).
// Returns key, or the special-headword form's result for the fixed special headwords.
void* DicMakeKey(std::uint32_t charset, void* key, std::uint32_t capacity, const void* text,
                 std::uint32_t dictionaryId, int rawText);

// The lower-cased search form of text, prepared as DicMakeKey prepares it up to the special
// headwords, then reduced to its search text without joiners. No part of the engine calls it.
void* DicMakeSearchForm(std::uint32_t charset, void* out, std::uint32_t capacity, const void* text,
                        std::uint32_t dictionaryId, int rawText);
