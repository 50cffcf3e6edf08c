// Further search entry points over the same index and result records: the window around a
// given entry, the neighbouring entry, random entries, a search that falls back to English
// base forms, the first and last entry, and the order of two result records.
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicEngine;

// Fills list with the window around the entry record names (its headword leads to the block,
// its entry number to the record; the block's last record when the number is not there);
// found = 1. Checks and errors as DicSearch.
DicStatus DicLocateEntry(DicEngine* engine, std::uint32_t dictionaryId,
                         const DicResultEntry* record, DicResultList* list);

// Writes the entry after (next non-zero) or before record to out; at either end of the
// dictionary record itself. 1201 for a null record or out.
DicStatus DicGetAdjacentEntry(DicEngine* engine, std::uint32_t dictionaryId,
                              const DicResultEntry* record, DicResultEntry* out, int next);

// A window around a random headword; current = 0. 1409 without a random callback, 1403 for a
// sub-table without blocks or records.
DicStatus DicGetRandomWindow(DicEngine* engine, std::uint32_t dictionaryId, DicResultList* list);

// One random headword whose key length lies in [minimum, maximum] (0 or above 255: 255) and,
// for a category of 1 to 30, of that category. 1201 (null out, minimum above maximum), 1409,
// 1410 (category above 30), 1403 (none met after one attempt per block).
DicStatus DicGetRandomHeadword(DicEngine* engine, std::uint32_t dictionaryId, DicResultEntry* out,
                               std::int32_t minimum, std::int32_t maximum, std::uint32_t category);

// DicSearch, then, when the query is not found, its English base forms in turn: a base form
// found leaves the window there with found = 0. 1401 unless attribute byte 3 is 2.
DicStatus DicSearchWithStems(DicEngine* engine, std::uint32_t dictionaryId, const void* query,
                             DicResultList* list);

// The first and/or the last record of the dictionary.
DicStatus DicGetFirstLastEntry(DicEngine* engine, DicResultEntry* first, DicResultEntry* last,
                               std::uint32_t dictionaryId);

// Order of two records by their keys: 2 a greater, 3 a smaller, 0 same key and entry number,
// 1 same key and other entry numbers. 1200 and 1201 for a bad engine or a null record.
std::uint32_t DicCompareEntries(DicEngine* engine, std::uint32_t dictionaryId,
                                const DicResultEntry* a, const DicResultEntry* b);
