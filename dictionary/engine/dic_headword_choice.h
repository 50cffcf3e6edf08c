// The choice among the records of one headword block once the block search has found where the
// query's key falls: the nearest headword when no record has that key, the written form closest
// to the query among the headwords of equal key, and the scanning search's walk over the
// records of a block that begin with the query.
#pragma once

#include "engine/dic_block_search.h"
#include "engine/dic_headword_block.h"
#include "engine/dic_types.h"

// The record chosen; found is 1 when its text matches the query. For DicScanVariants stop says
// whether the walk ends in this block: 1 with a record chosen, -1 past the records that begin
// with the query, 0 to go on with the next block.
struct DicHeadwordChoice {
    std::uint32_t index;
    std::uint32_t found = 0;
    int stop = 0;
};

// m: the record DicFindInBlock found for query (the query's key). The record at m, or the one
// before it when that one is nearer the query. Always 0.
DicStatus DicChooseNearest(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                           const DicKeyBuffer& query, DicHeadwordChoice* choice);
// Among the records from m whose key equals the key of query (the query's text), the one whose
// written form is closest to the query; alternative turns on the alternative headword matching
// of the database. 0, or 1000 without memory for the scratch forms.
DicStatus DicChooseVariant(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                           const DicKeyBuffer& query, bool alternative, DicHeadwordChoice* choice);
// The scanning search's walk over the records from m that begin with query (the query's
// text). 0, or 1000 without memory for the scratch forms.
DicStatus DicScanVariants(const DicKeyRules& rules, const DicParsedBlock& block, std::uint32_t m,
                          const DicKeyBuffer& query, DicHeadwordChoice* choice);
