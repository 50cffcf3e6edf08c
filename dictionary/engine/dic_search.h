// DicSearch: a query looked up in one dictionary, answered with a window of consecutive
// headwords around the best match in the caller's result list. Also the query preparation and
// the checks the search entry points share.
#pragma once

#include "engine/dic_block_search.h"
#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// Searches query (UTF-16 for a UTF-16 database, else bytes in its code page) in dictionary
// dictionaryId into list (entries and the capacity in count set by the caller). 0; 1200;
// 1201 (null query, list or entries); 1402 (no database); 1404 (no directory or SUID table);
// 1401 or 1404 (a word-index database); 1000; the block reader's codes. On success count,
// current and found are written.
DicStatus DicSearch(DicEngine* engine, std::int32_t dictionaryId, const void* query,
                    DicResultList* list);

// The database and sub-table of a dictionary after the checks every headword search makes:
// 1200, 1402, 1404, 1401 as DicSearch.
DicStatus DicSearchTarget(DicEngine* engine, std::uint32_t dictionaryId, DicDatabase** db,
                          std::uint32_t* subTable);

// The query reduced to what can be searched: a special headword whole; otherwise without
// leading characters that cannot start a headword of the dictionary (a dash right before one
// that can stays), cut to 127 UTF-16 characters or 255 bytes, without trailing blanks.
void DicPrepareQuery(const DicKeyRules& rules, const void* query, DicKeyBuffer* out);
