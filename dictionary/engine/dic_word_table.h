// The word table of a word-index database (header flag 0x08): one record per word block,
// each a u32 block offset (from the index's word block base) and the block's last word,
// zero-padded to the record size. Loaded at open; the word search reads it.
#pragma once

#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// Loads database's word table. 0, or 1201, 1406 (no word index or no SUID table), 1103, 1407
// (a table that cannot be read, does not fit the file, or has records too small to hold an
// offset), 1000. On failure nothing stays allocated and the database has no word table.
DicStatus DicLoadWordTable(DicEngine* engine, DicDatabase* database);

// Frees database's word table, if any.
void DicFreeWordTable(DicEngine* engine, DicDatabase* database);
