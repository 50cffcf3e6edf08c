// A writer of dictionary database files for tests and benchmarks: from word lists it lays out
// the header, block directories, SUID table and blocks, headword blocks and entry blocks
// (stored or LZMA-packed) and the trailer, in the format the engine reads. It also reports
// where each part went, so a test can damage exactly one field and re-seal the checksums.
#pragma once

#include "test_fixtures/lzma_packer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dictest {

struct WriterEntry {
    std::u16string headword;
    std::u16string body;
    std::uint32_t category = 0;  // bits 28 to 31 of the locator
};

struct WriterSubTable {
    std::vector<WriterEntry> entries;  // written in the order given
    std::uint32_t value = 0;           // the sub-table value of the header
    // With DatabaseSpec::sortByKey: the dictionary id whose key rules order the headwords
    // (0: the database id).
    std::uint16_t keyId = 0;
};

struct DatabaseSpec {
    std::uint16_t databaseId = 0x0600;
    std::uint8_t charset = 0;      // 0 UTF-16LE, 2 code page 1252, 4 code page 949
    std::uint8_t compression = 1;  // 0 stored, 1 LZMA
    // 4: the options text has ten characters ending in '4' (12-byte block headers);
    // 2: no options text (6-byte block headers).
    std::uint32_t blockHeaderDigit = 4;
    std::optional<std::string> optionsText;  // replaces the text the digit chooses
    std::string versionText = "4.0";
    std::uint8_t extraMagicBytes = 0;  // bytes after "QUILONDicDB" inside the magic
    bool extendedRecords = true;
    std::uint8_t attributes[4] = {11, 12, 13, 14};
    std::uint32_t headwordsPerBlock = 16;
    std::uint32_t entriesPerBlock = 16;
    std::uint32_t suidRecordsPerBlock = 32;
    std::uint16_t directoryRecordSize = 36;  // R: 4 offset bytes and R - 4 text bytes
    LzmaOptions lzma;
    std::vector<WriterSubTable> subTables;
    // Orders each sub-table's entries by the engine's keys of its dictionary id before they
    // are numbered, as the searches need; otherwise entries are written in the order given.
    bool sortByKey = false;
    // A word index (header flag 0x08): every run of two or more ASCII letters of an entry's
    // headword and body is a word (lower-cased), listed with the locators of its entries.
    // Headword blocks then stay in entry-number order with 8-byte directory records.
    bool wordIndex = false;
    std::uint32_t wordsPerBlock = 4;
    std::uint16_t wordRecordSize = 36;  // word table record: 4 offset bytes and the last word
};

enum class BlockKind { Headword, Suid, Entry, Word };

struct BlockInfo {
    BlockKind kind;
    std::uint32_t subTable;  // headword blocks
    std::uint32_t offset;    // of the block header in the file
    std::uint32_t packedSize;
    std::uint32_t unpackedSize;
    std::uint32_t recordCount;
};

// Where the writer put things (file offsets).
struct DatabaseLayout {
    std::uint32_t headerLength = 0;
    std::uint32_t versionLengthOffset = 0;
    std::uint32_t flagsOffset = 0;
    std::uint32_t largestBlockOffset = 0;
    std::uint32_t subTableCountOffset = 0;
    std::vector<std::uint32_t> subTableRecordOffsets;
    std::uint32_t suidRecordOffset = 0;
    std::uint32_t directoryOffset = 0;
    std::uint32_t suidTableOffset = 0;
    std::uint32_t suidBlockBase = 0;
    std::uint32_t entryAreaBase = 0;
    std::uint32_t wordTableOffset = 0;  // word-index databases
    std::uint32_t wordBlockBase = 0;
    std::vector<std::uint32_t> headwordBlockBases;
    std::uint32_t largestBlock = 0;
    std::vector<BlockInfo> blocks;
};

struct WrittenDatabase {
    std::vector<std::uint8_t> bytes;
    DatabaseLayout layout;
};

WrittenDatabase WriteDatabase(const DatabaseSpec& spec);

// A spec of one sub-table with count generated words ("word00000" ...) and short bodies.
DatabaseSpec GeneratedSpec(std::uint32_t count, std::uint8_t charset = 0,
                           std::uint8_t compression = 1);

// Re-seals a damaged file: the header checksum from its bytes, the trailer's file checksum.
void RewriteHeaderSum(std::vector<std::uint8_t>& bytes);
void RewriteFileSum(std::vector<std::uint8_t>& bytes);

// Little-endian field writes for tests that damage a file.
void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t offset, std::uint32_t value,
           std::uint32_t width);

// Text in a database's charset (0 UTF-16LE, 2 code page 1252, 4 code page 949).
std::vector<std::uint8_t> EncodeText(const std::u16string& text, std::uint8_t charset);

}  // namespace dictest
