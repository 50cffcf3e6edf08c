// Character clusters: how many UTF-16 units from a position form one unit that the layout,
// the caret and the selection never split (a Thai syllable, a Devanagari conjunct, an Arabic
// letter with its harakat, a letter with a combining accent, a Hangul syllable spelled in
// conjoining jamo, a surrogate pair).
#pragma once

#include "engine/dic_cluster_tables.h"

#include <cstdint>

// Units of the cluster that starts at s, at least 1 (1 for an empty text as well).
std::uint32_t DicClusterLength(const DicClusterTables* tables, const char16_t* s);

// The three script rules: the length of the cluster at s by the script's pair table or ranges.
std::uint32_t DicThaiClusterLength(const DicClusterTables* tables, const char16_t* s);
std::uint32_t DicDevanagariClusterLength(const DicClusterTables* tables, const char16_t* s);
std::uint32_t DicArabicClusterLength(const char16_t* s);
