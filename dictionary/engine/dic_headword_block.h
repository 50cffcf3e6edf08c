// Headword blocks of a sub-table as the search reads them: the block directory (one entry per
// block, in key order), a decoded block split into its records, and the result record made of
// one record. A record is a u32 locator, a length byte, the headword text and a terminating
// zero (two zero bytes in UTF-16 databases); the parsed block points at each text.
#pragma once

#include "engine/dic_block_reader.h"
#include "engine/dic_result.h"
#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;
struct DicSubTable;

struct DicParsedBlock {
    DicBlockRecord block;
    const std::uint8_t** records;  // text of each record
    std::uint32_t count;
};

// Number of headword blocks of the sub-table (from the word directory in word-index
// databases); 0 when its directory is not loaded.
std::uint32_t DicBlockCount(const DicDatabase* db, const DicSubTable* sub);

// The file offset of block index of the sub-table.
std::uint32_t DicBlockFileOffset(const DicDatabase* db, const DicSubTable* sub, std::uint32_t index);

// Splits a decoded block into records. Records are taken while they lie whole inside the
// block with their terminator (and, in UTF-16 databases, an even length): a damaged block
// yields the records before the damage. 0, or 1000.
DicStatus DicParseBlockRecords(DicEngine* engine, DicParsedBlock* parsed, bool utf16);

// Reads and parses block index of the sub-table. On failure nothing stays allocated.
DicStatus DicReadHeadwordBlock(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                               std::uint32_t index, DicParsedBlock* parsed);

// The record count in the header of block index, without reading its data.
DicStatus DicHeadwordBlockCount(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                                std::uint32_t index, std::uint32_t* count);

void DicFreeParsedBlock(DicEngine* engine, DicParsedBlock* parsed);

// The locator of the record whose text is at text.
std::uint32_t DicRecordLocator(const std::uint8_t* text);

// Fills out from the record whose text is at text: 256 zeroed bytes, the text by its length
// byte, then the locator.
void DicFillResultEntry(DicResultEntry* out, const std::uint8_t* text);
