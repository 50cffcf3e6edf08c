// Sorting a list of headword keys in the order of their dictionary, as a database builder does
// before it writes the sorted headword blocks and their directory.
#pragma once

#include <cstdint>

// Writes into order (count entries) the positions 0..count-1 of keys, sorted by DicCompareKeys
// for the dictionary id, key form (eightBit) and code page table, keys that compare equal in
// their input order. The result is the one std::stable_sort gives over the positions with
// DicCompareKeys as its comparison, also for the orders whose moved letters make that
// comparison intransitive (the Spanish ñ against o and ß): every pair of keys is decided as
// DicCompareKeys decides it, only sooner. keys are zero-terminated; a null key sorts first.
void DicSortKeys(const void* const* keys, std::uint32_t count, std::uint32_t dictionaryId,
                 int eightBit, const std::uint16_t* codePageTable, std::uint32_t* order);
