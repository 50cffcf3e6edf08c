// The window of result records cut around a match: list->count (the capacity on input)
// consecutive headwords from the match's block and at most one neighbouring block, the match
// at the middle where the dictionary allows, at its start or end near the dictionary's ends.
#pragma once

#include "engine/dic_headword_block.h"
#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;
struct DicSubTable;

// Fills list around record match of block (index blockIndex of the sub-table): entries,
// count and current. A neighbouring block that cannot be read ends the call with its code
// (list->count keeps its input value); a neighbour holding fewer records than its header
// states gives a window cut to the records filled. Nothing is kept from an earlier search.
DicStatus DicFillWindow(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                        const DicParsedBlock& block, std::uint32_t blockIndex,
                        std::uint32_t match, DicResultList* list);
