// The SUID lookup and the body loader.
#include "engine/dic_entry_load.h"

#include "engine/dic_alloc.h"
#include "engine/dic_block_reader.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_engine.h"
#include "engine/dic_entry_format.h"
#include "engine/dic_entry_section.h"
#include "engine/dic_string.h"

namespace {

constexpr std::uint32_t kEntryPrefixBytes = 4;

std::uint32_t Le(const std::uint8_t* p, std::uint32_t bytes) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < bytes && i < 4; ++i)
        value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return value;
}

bool SameLocator(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & kDicEntryNumberMask) == 0;
}

// The SUID pair whose block holds locator: the first of the first P - 1 pairs whose highest
// locator is not below it, else the last pair.
const DicSuidPair& ChoosePair(const DicDatabase& db, std::uint32_t locator) {
    const std::uint32_t count = db.suidInfo->pairCount;
    const std::uint32_t wanted = locator & kDicEntryNumberMask;
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        if ((db.suidTable[i].highestLocator & kDicEntryNumberMask) >= wanted)
            return db.suidTable[i];
    }
    return db.suidTable[count - 1];
}

void ForgetCurrentEntry(DicEngine* engine) {
    engine->currentDatabase = nullptr;
    engine->currentDictionaryId = kDicNoEntryId;
    DicMemSet(&engine->currentEntry, 0, sizeof(DicResultEntry));
    if (engine->entryText != nullptr) {
        engine->entryText[0] = 0;
        engine->entryText[1] = 0;
    }
}

// The body inside a decoded entry block, or null when the offset (and the prefix) leave no
// room for it. A UTF-16 body must start on a unit; the block's last unit is made a terminator
// when the block has an odd length, so no unit read crosses the block's end.
const std::uint8_t* BodyInBlock(DicBlockRecord& block, std::uint32_t offset, bool prefix,
                                bool utf16) {
    if (prefix)
        offset += kEntryPrefixBytes;
    if (offset >= block.unpackedSize)
        return nullptr;
    if (utf16) {
        if ((offset & 1) != 0)
            return nullptr;
        if ((block.unpackedSize & 1) != 0)
            block.data[block.unpackedSize - 1] = 0;
    }
    return block.data + offset;
}

}  // namespace

DicStatus DicFindEntryBlock(DicEngine* engine, DicDatabase* database, std::uint32_t locator,
                            std::uint32_t* entryBlockOffset, std::uint32_t* offsetInBlock) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (database == nullptr || entryBlockOffset == nullptr || offsetInBlock == nullptr)
        return kDicErrNullArgument;
    if (database->suidInfo == nullptr || database->suidTable == nullptr ||
        database->suidInfo->pairCount == 0)
        return kDicErrSearchNotOffered;
    const DicSuidPair& pair = ChoosePair(*database, locator);
    DicBlockRecord block{};
    const DicStatus status =
        DicReadBlock(engine, &database->file, database->suidInfo->suidBlockBase + pair.blockOffset,
                     &block, database->compression, database->blockHeaderDigit);
    if (status != kDicOk)
        return status;
    // Records of (digit + 8) bytes: entry block offset, offset in the block, locator. The walk
    // ends at the block's end whatever count its header states.
    const std::uint32_t digit = database->blockHeaderDigit;
    const std::uint32_t stride = digit + 8;
    DicStatus result = kDicErrNotFound;
    for (std::uint32_t i = 0; i < block.recordCount; ++i) {
        const std::uint64_t end = static_cast<std::uint64_t>(i + 1) * stride;
        if (end > block.unpackedSize)
            break;
        const std::uint8_t* record = block.data + i * stride;
        if (SameLocator(Le(record + 4 + digit, 4), locator)) {
            *entryBlockOffset = Le(record, 4);
            *offsetInBlock = Le(record + 4, digit);
            result = kDicOk;
            break;
        }
    }
    DicFreeAs(engine->host.free, block.data);
    return result;
}

DicStatus DicLoadEntryBody(DicEngine* engine, std::uint32_t dictionaryId,
                           const DicResultEntry* entry, void* output, std::uint32_t* size,
                           std::uint32_t section) {
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (entry == nullptr || (output != nullptr && size == nullptr))
        return kDicErrNullArgument;
    DicDatabase* db = DicDatabaseOfId(engine, dictionaryId, nullptr);
    if (db == nullptr)
        return kDicErrNotOpen;
    const DicResultEntry copy = *entry;  // entry may point into the engine's own records
    ForgetCurrentEntry(engine);

    std::uint32_t blockOffset = 0;
    std::uint32_t inBlock = 0;
    DicStatus status = DicFindEntryBlock(engine, db, copy.locator, &blockOffset, &inBlock);
    if (status != kDicOk)
        return status;
    DicBlockRecord block{};
    status = DicReadBlock(engine, &db->file, db->entryAreaBase + blockOffset, &block,
                          db->compression, db->blockHeaderDigit);
    if (status != kDicOk)
        return status;

    const bool utf16 = db->charset == 0;
    const std::uint8_t* body =
        BodyInBlock(block, inBlock, DicHasEntryPrefix(engine, dictionaryId) != 0, utf16);
    if (body == nullptr) {
        status = kDicErrNotFound;
    } else {
        engine->currentDatabase = db;
        engine->currentDictionaryId = dictionaryId;
        engine->currentEntry = copy;
        if (output != nullptr) {
            status = DicExtractSection(body, utf16, db->charset != 2, dictionaryId, output, size,
                                       section);
        } else {
            status = DicFormatEntryText(engine, body, dictionaryId, utf16);
        }
        if (status != kDicOk)
            ForgetCurrentEntry(engine);
    }
    DicFreeAs(engine->host.free, block.data);
    return status;
}

const void* DicCurrentEntryText(const DicEngine* engine, int* utf16) {
    if (!DicIsValidEngine(engine) || engine->currentDatabase == nullptr)
        return nullptr;
    if (utf16 != nullptr)
        *utf16 = engine->currentDatabase->charset == 0 ? 1 : 0;
    return engine->entryText;
}
