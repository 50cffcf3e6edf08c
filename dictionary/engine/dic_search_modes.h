// The two searches of a sub-table's headwords for a prepared query, built on the block search
// (dic_block_search.h) and the choice among a block's records (dic_headword_choice.h).
#pragma once

#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// The direct search (one block: exact key and variant choice, else the nearest headword) and
// the scanning search (blocks walked while their keys begin with the query's). Both fill the
// list's window. 0, 1000, or the block reader's codes.
DicStatus DicSearchDirect(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                          std::uint32_t id, const void* query, DicResultList* list);
DicStatus DicSearchScanning(DicEngine* engine, DicDatabase* db, std::uint32_t subTable,
                            std::uint32_t id, const void* query, DicResultList* list);
