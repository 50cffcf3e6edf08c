// Headword masking: occurrences of the current entry's headword in its body are replaced by
// '*' characters (for quizzes), with English inflections matched when the database asks for
// it (attribute byte 3 = 2).
#pragma once

#include "engine/dic_types.h"

struct DicEngine;

inline constexpr std::uint32_t kDicEntryKeyBytes = 256;

// The key masking looks for: the current headword, unless special, reduced to its search text
// and cut to the characters a query of the dictionary may start and end with; the
// dictionary's first character when nothing is left; lower-cased under attribute byte 3 = 2.
// out holds kDicEntryKeyBytes bytes (UTF-16 for UTF-16 databases). 0, 1200, 1201 (null out),
// 1400 (no current entry).
DicStatus DicGetEntryKey(DicEngine* engine, void* out);

// Masks the key in the current entry text after its %M. Tags and escapes are never touched.
// 0; 1201 for an empty key; 1400 without an entry text; 1200.
DicStatus DicMaskHeadword(DicEngine* engine);
