// Reading, splitting and copying headword blocks.
#include "engine/dic_headword_block.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_string.h"

namespace {

// Assembled byte by byte, so p needs no alignment and the host's byte order does not matter; four
// bytes must be readable at p.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint32_t kRecordHead = 5;  // locator and length byte

}  // namespace

// A word directory counts only if its records have at least 8 bytes, so the u32 that
// DicBlockFileOffset takes from the start of a record lies inside it.
std::uint32_t DicBlockCount(const DicDatabase* db, const DicSubTable* sub) {
    if (db == nullptr || sub == nullptr)
        return 0;
    if (db->hasWordIndex)
        return sub->rawDirectory != nullptr && sub->recordSize >= 8 ? sub->recordCount : 0;
    return sub->pairs != nullptr ? sub->recordCount : 0;
}

// Nothing is checked here: index must be below DicBlockCount, which also establishes that the
// directory is loaded. With recordSize 12, index 2 reads the u32 at byte 24 of the word directory;
// a value of 0x300 on a base of 0x1000 gives 0x1300.
std::uint32_t DicBlockFileOffset(const DicDatabase* db, const DicSubTable* sub,
                                 std::uint32_t index) {
    const std::uint32_t relative = db->hasWordIndex
                                       ? Le32(sub->rawDirectory + index * sub->recordSize)
                                       : sub->pairs[index].blockOffset;
    return sub->headwordBlockBase + relative;
}

DicStatus DicParseBlockRecords(DicEngine* engine, DicParsedBlock* parsed, bool utf16) {
    const DicBlockRecord& block = parsed->block;
    parsed->count = 0;
    // Each record needs at least 6 bytes: no block holds more records than that allows.
    const std::uint32_t most = block.unpackedSize / (kRecordHead + 1) + 1;
    // The header's count is capped by what the data can hold, so a wrong count cannot inflate the
    // allocation: 60 bytes allow at most 60 / 6 + 1 = 11 slots.
    const std::uint32_t wanted = block.recordCount < most ? block.recordCount : most;
    parsed->records = static_cast<const std::uint8_t**>(
        DicAlloc(engine->host.malloc, (wanted > 0 ? wanted : 1) * sizeof(void*), kDicSiteBlockOffsets));
    if (parsed->records == nullptr)
        return kDicErrNoMemory;
    const std::uint32_t terminator = utf16 ? 2 : 1;
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < wanted; ++i) {
        if (at + kRecordHead > block.unpackedSize)
            break;
        const std::uint32_t length = block.data[at + 4];
        const std::uint32_t text = at + kRecordHead;
        // This covers the terminator bytes read below. In byte text, a record at 0 with length 3
        // has its text at 5 and its zero at 8, so the next record starts at 9.
        if (text + length + terminator > block.unpackedSize)
            break;
        if (utf16 && (length & 1) != 0)
            break;
        if (block.data[text + length] != 0 || (utf16 && block.data[text + length + 1] != 0))
            break;
        parsed->records[parsed->count++] = block.data + text;
        at = text + length + terminator;
    }
    // Stopping early still returns success; only parsed->count shows how many records were taken.
    return kDicOk;
}

// On success the caller owns both allocations and releases them with DicFreeParsedBlock. Charset 0
// selects the UTF-16 record rules.
DicStatus DicReadHeadwordBlock(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                               std::uint32_t index, DicParsedBlock* parsed) {
    *parsed = DicParsedBlock{};
    DicStatus status = DicReadBlock(engine, &db->file, DicBlockFileOffset(db, sub, index),
                                    &parsed->block, db->compression, db->blockHeaderDigit);
    if (status == kDicOk)
        status = DicParseBlockRecords(engine, parsed, db->charset == 0);
    if (status != kDicOk)
        DicFreeParsedBlock(engine, parsed);
    return status;
}

DicStatus DicHeadwordBlockCount(DicEngine* engine, DicDatabase* db, const DicSubTable* sub,
                                std::uint32_t index, std::uint32_t* count) {
    const DicHostFunctions& host = engine->host;
    // The header is read as three fields of equal width, the third being the count: bytes 4 and 5
    // of 6, or 8 to 11 of 12.
    const std::uint32_t width = db->blockHeaderDigit == 4 ? 4 : 2;
    std::uint8_t header[12] = {};
    if (!host.seek(&db->file, static_cast<std::int32_t>(DicBlockFileOffset(db, sub, index)),
                   kDicSeekStart, 0))
        return kDicErrSeek;
    if (host.read(&db->file, header, 3 * width, 0) != 3 * width)
        return kDicErrRead;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(header[2 * width + i]) << (8 * i);
    *count = value;
    return kDicOk;
}

// The record pointers lead into block.data, so no text taken from the block may be used after
// this.
void DicFreeParsedBlock(DicEngine* engine, DicParsedBlock* parsed) {
    DicFreeAs(engine->host.free, parsed->records);
    DicFreeAs(engine->host.free, parsed->block.data);
    parsed->count = 0;
}

std::uint32_t DicRecordLocator(const std::uint8_t* text) {
    return Le32(text - kRecordHead);
}

void DicFillResultEntry(DicResultEntry* out, const std::uint8_t* text) {
    DicMemSet(out->headword, 0, sizeof(out->headword));
    const std::uint32_t length = text[-1];
    // At most 255 of the 256 zeroed bytes are overwritten, so the headword stays terminated; an
    // even UTF-16 length ends at 254 and leaves two zeros.
    DicMemCopy(out->headword, text, static_cast<int>(length < 255 ? length : 255));
    out->locator = DicRecordLocator(text);
}
