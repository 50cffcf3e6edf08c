// The Latin key builders, which serve most dictionaries: a headword up to its first ',', '|'
// or tab, '&' spelled "and", symbol escapes skipped and every character folded to lower-case
// ASCII by its block. Every builder of the engine writes at most capacity units into key
// (terminator included; a longer key is cut) and returns key.
#pragma once

#include <cstdint>

// Keeps every folded character ('½ cup' gives "1/2cup", 'Straße' keeps the ß).
char16_t* DicLatinKeyAll(char16_t* key, std::uint32_t capacity, const char16_t* text);
// Keeps only letters, digits, '*' and '?' of the folded text ('½ cup' gives "12cup").
char16_t* DicLatinKey(char16_t* key, std::uint32_t capacity, const char16_t* text);

// The folded form of one character as the Latin key sees it (its block's folding, or the
// character itself) into out (kDicFoldUnits units). Returns out.
char16_t* DicFoldForLatinKey(char16_t* out, std::uint16_t c);
