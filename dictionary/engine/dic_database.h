// The in-memory form of one open dictionary database file: its header fields, sub-tables,
// block directories and SUID table, as DicReadHeader fills them. The file layout itself is
// described in dic_header_reader.h; the list of open databases in dic_database_list.h.
#pragma once

#include "engine/dic_types.h"

// Word index location (header flag 0x08).
struct DicIndexInfo {
    std::uint32_t wordTableOffset;
    std::uint32_t value1;
    std::uint16_t recordCount;  // 0 without extended records
    std::uint16_t recordSize;
    std::uint32_t wordBlockBase;
    std::uint32_t value2;
};

// SUID table location (header flag 0x02).
struct DicSuidInfo {
    std::uint32_t suidTableOffset;
    std::uint32_t value1;
    std::uint16_t pairCount;  // 0 without extended records
    std::uint16_t pairSize;   // 8 in every valid file
    std::uint32_t suidBlockBase;
    std::uint32_t value2;
};

// One SUID block: its offset from the SUID block base and the highest entry locator in it.
struct DicSuidPair {
    std::uint32_t blockOffset;
    std::uint32_t highestLocator;
};

// One headword block of a sub-table: its offset from the headword block base and its last
// headword (in the database's charset, zero-terminated in either text form).
struct DicDirectoryPair {
    std::uint32_t blockOffset;
    const std::uint8_t* lastHeadword;
};

// One sub-dictionary of a database.
struct DicSubTable {
    std::uint32_t value;            // DicGetSubTableValue
    std::uint32_t directoryOffset;  // only the first sub-table's is used
    std::uint16_t value16;
    std::uint8_t value8;
    std::uint16_t recordCount;  // K: one directory record per headword block
    std::uint16_t recordSize;   // R
    std::uint32_t headwordBlockBase;
    std::uint32_t value2;
    std::uint8_t* rawDirectory;  // K x R bytes as stored (word-index databases)
    DicDirectoryPair* pairs;     // K pairs (other databases)
    std::uint8_t* headwordPool;  // (R - 2) x K bytes: slot j holds pair j's headword
};

// Word table of a word-index database, loaded at open.
struct DicWordTable {
    std::uint8_t* data;  // count x record size bytes, then two zero bytes
    std::uint32_t count;
    const std::uint8_t** words;  // count pointers: the text of each record
};

struct DicDatabase {
    char16_t* path;  // owned copy
    DicFileRec file;
    std::uint32_t tablesLoaded;  // 1: directories and SUID table owned, read at open
    std::uint32_t headerLength;  // L
    std::uint32_t blockHeaderDigit;
    char* versionText;  // owned
    std::uint8_t byteV;
    std::uint16_t databaseId;
    char* optionsText;             // owned
    std::uint8_t charset;          // 0 to 7
    std::uint8_t attribute[4];     // attribute bytes 1 to 4
    std::uint8_t compression;      // 0 stored, 1 LZMA
    std::uint8_t hasWordIndex;     // flag 0x08
    std::uint8_t hasSuidTable;     // flag 0x02
    std::uint8_t extendedRecords;  // flag 0x01
    std::uint32_t value1;
    std::uint16_t value2;
    std::uint16_t value3;
    std::uint32_t largestBlock;
    std::uint8_t value4;
    DicIndexInfo* indexInfo;  // owned; null without flag 0x08
    DicWordTable* wordTable;  // owned; null when absent
    std::uint32_t subTableCount;
    std::uint32_t value5;
    DicSubTable** subTables;  // owned array of subTableCount
    DicSuidInfo* suidInfo;    // owned
    DicSuidPair* suidTable;   // pairCount pairs; owned when tablesLoaded
    std::uint32_t value6;
    std::uint32_t value7;
    std::uint32_t entryAreaBase;
    std::uint32_t value8;
    std::uint32_t fileSize;  // bytes, asked of the host at open
    DicDatabase* next;
};

// Header flags.
inline constexpr std::uint8_t kDicFlagExtendedRecords = 0x01;
inline constexpr std::uint8_t kDicFlagSuidTable = 0x02;
inline constexpr std::uint8_t kDicFlagWordIndex = 0x08;

// The only database format version the engine reads.
inline constexpr std::uint32_t kDicFormatVersion = 4;

// The largest decoded block the engine accepts (and the largest "largest block" a header may
// state). Dictionary blocks hold a few hundred entries of a few kilobytes at most; a larger
// figure only comes from a damaged or hostile file, and would make the engine ask for
// gigabytes.
inline constexpr std::uint32_t kDicMaxBlockBytes = 16u << 20;
