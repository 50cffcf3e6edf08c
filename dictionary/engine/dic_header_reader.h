// Reading the header of a database file into its DicDatabase record. The file layout (all
// numbers little-endian, offsets from the start of the file):
//
//   header at 0:  u8 L (whole header length, at most 255), u8 M, M magic bytes starting
//                 "QUILONDicDB", u8 N2, N2 version bytes (leading digits: format version 4),
//                 u8 V, u16 database id, u8 N3, N3 options bytes, u8 charset, four attribute
//                 bytes, u8 compression, u8 flags, u32 value 1, u16 value 2, u16 value 3,
//                 u32 largest block, u8 value 4, u8 sub-table count n, u32 value 5,
//                 [word index record, flag 0x08], n sub-table records, [SUID record, flag
//                 0x02], u32 value 6, u32 value 7, u32 entry area base, u32 value 8, u16 sum
//                 of bytes 0 to L-3.
//   elsewhere:    block directories, SUID table and blocks, headword and entry blocks,
//                 word index.
//   last 13:      "QUILONDicDB" and the u16 sum of every byte before those two bytes.
//
// With flag 0x01 (extended records) the word index, sub-table and SUID records carry a u16
// count and u16 record size; without it those counts are zero and nothing is loaded.
//
// Every count, size and offset is checked against the header length and the file size
// before it is used: a header that is cut short or whose fields do not fit fails with 1302,
// an area past the end of the file with 1101, a block larger than the engine reads with 1312.
#pragma once

#include "engine/dic_types.h"

struct DicDatabase;
struct DicEngine;

// Reads and checks the header of database's open file; with loadTables, and flag 0x01, also
// loads the block directories and the SUID table. 0, or 1101, 1103, 1302, 1303, 1306, 1307,
// 1312, 1000. On failure the caller frees the partly filled record (which closes the file).
DicStatus DicReadHeader(DicEngine* engine, DicDatabase* database, int loadTables);

// 1 when the header's last two bytes hold the sum of its other bytes.
int DicCheckHeaderSum(const std::uint8_t* header);

// Value of a version text's leading decimal digits (0 when it starts with another character).
std::uint32_t DicParseVersion(const char* text);

// 0 when the last 13 bytes of the file start with "QUILONDicDB", else 1309; 1201, 1103, 1101.
DicStatus DicCheckTrailer(DicEngine* engine, DicDatabase* database);

// 0 when the whole-file checksum matches, else 1313; 1103, 1000.
DicStatus DicCheckFileSum(DicEngine* engine, DicDatabase* database);

// Loads the block directories of every sub-table and the SUID table (header steps after the
// fields). 0, or 1101, 1103, 1302, 1000.
DicStatus DicLoadDatabaseTables(DicEngine* engine, DicDatabase* database);
