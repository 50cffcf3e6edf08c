// Loading the block directories and the SUID table of a database at open, so a lookup reads
// at most one headword block, or one SUID block and one entry block, from the file.
#include "engine/dic_header_reader.h"

#include "engine/dic_alloc.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_string.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// K x R in unsigned arithmetic: two u16 fields multiply past the range of int.
std::uint32_t DirectoryBytes(const DicSubTable& sub) {
    return static_cast<std::uint32_t>(sub.recordCount) * sub.recordSize;
}

// Whether count bytes from offset lie inside the file.
bool InFile(const DicDatabase* db, std::uint64_t offset, std::uint64_t count) {
    return offset + count <= db->fileSize;
}

DicStatus Seek(DicEngine* engine, DicDatabase* db, std::uint32_t offset) {
    if (offset > 0x7FFFFFFFu ||
        !engine->host.seek(&db->file, static_cast<std::int32_t>(offset), 0, 0))
        return kDicErrSeek;
    return kDicOk;
}

DicStatus ReadExactly(DicEngine* engine, DicDatabase* db, void* buffer, std::uint32_t count) {
    if (count > 0 && engine->host.read(&db->file, buffer, count, 0) != count)
        return kDicErrRead;
    return kDicOk;
}

// A word-index database keeps each directory as stored.
DicStatus LoadRawDirectory(DicEngine* engine, DicDatabase* db, std::uint32_t i) {
    DicSubTable* sub = db->subTables[i];
    const std::uint32_t bytes = DirectoryBytes(*sub);
    if (bytes == 0)
        return kDicOk;
    sub->rawDirectory =
        static_cast<std::uint8_t*>(DicAlloc(engine->host.malloc, bytes, kDicSiteDirectoryText + i));
    if (sub->rawDirectory == nullptr)
        return kDicErrNoMemory;
    return ReadExactly(engine, db, sub->rawDirectory, bytes);
}

// Other databases split each record into its block offset and its last headword, kept in a
// pool slot of R - 2 bytes whose last two bytes stay zero: the text ends in either form.
DicStatus LoadDirectoryPairs(DicEngine* engine, DicDatabase* db, std::uint32_t i,
                             std::uint8_t* buffer) {
    const DicHostFunctions& host = engine->host;
    DicSubTable* sub = db->subTables[i];
    const std::uint32_t count = sub->recordCount;
    const std::uint32_t size = sub->recordSize;
    if (count == 0)
        return kDicOk;
    const std::uint32_t slot = size - 2;
    sub->pairs = static_cast<DicDirectoryPair*>(
        DicAlloc(host.malloc, count * sizeof(DicDirectoryPair), kDicSiteDirectoryPairs + i));
    sub->headwordPool =
        static_cast<std::uint8_t*>(DicAlloc(host.malloc, slot * count, kDicSiteDirectoryText + i));
    if (sub->pairs == nullptr || sub->headwordPool == nullptr)
        return kDicErrNoMemory;
    DicMemSet(sub->headwordPool, 0, slot * count);
    if (DicStatus status = ReadExactly(engine, db, buffer, count * size))
        return status;
    for (std::uint32_t j = 0; j < count; ++j) {
        const std::uint8_t* record = buffer + j * size;
        std::uint8_t* text = sub->headwordPool + j * slot;
        for (std::uint32_t k = 0; k + 4 < size; ++k)
            text[k] = record[4 + k];
        sub->pairs[j] = DicDirectoryPair{Le32(record), text};
    }
    return kDicOk;
}

DicStatus LoadDirectories(DicEngine* engine, DicDatabase* db) {
    std::uint64_t total = 0;
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < db->subTableCount; ++i) {
        const std::uint32_t bytes = DirectoryBytes(*db->subTables[i]);
        total += bytes;
        largest = bytes > largest ? bytes : largest;
    }
    // The directories lie back to back from the first sub-table's directory offset.
    const std::uint32_t offset = db->subTables[0]->directoryOffset;
    if (!InFile(db, offset, total))
        return kDicErrRead;
    if (DicStatus status = Seek(engine, db, offset))
        return status;
    if (db->hasWordIndex) {
        for (std::uint32_t i = 0; i < db->subTableCount; ++i) {
            if (DicStatus status = LoadRawDirectory(engine, db, i))
                return status;
        }
        return kDicOk;
    }
    void* buffer = DicAlloc(engine->host.malloc, largest, kDicSiteReadBuffer);
    if (buffer == nullptr && largest > 0)
        return kDicErrNoMemory;
    DicStatus status = kDicOk;
    for (std::uint32_t i = 0; i < db->subTableCount && status == kDicOk; ++i)
        status = LoadDirectoryPairs(engine, db, i, static_cast<std::uint8_t*>(buffer));
    DicFree(engine->host.free, &buffer);
    return status;
}

DicStatus LoadSuidTable(DicEngine* engine, DicDatabase* db) {
    const DicSuidInfo& info = *db->suidInfo;
    const std::uint32_t bytes = info.pairCount * sizeof(DicSuidPair);
    if (bytes == 0)
        return kDicOk;
    if (!InFile(db, info.suidTableOffset, bytes))
        return kDicErrRead;
    db->suidTable =
        static_cast<DicSuidPair*>(DicAlloc(engine->host.malloc, bytes, kDicSiteSuidTable));
    void* buffer = DicAlloc(engine->host.malloc, bytes, kDicSiteReadBuffer);
    DicStatus status = kDicOk;
    if (db->suidTable == nullptr || buffer == nullptr)
        status = kDicErrNoMemory;
    else if ((status = Seek(engine, db, info.suidTableOffset)) == kDicOk &&
             (status = ReadExactly(engine, db, buffer, bytes)) == kDicOk) {
        const auto* raw = static_cast<const std::uint8_t*>(buffer);
        for (std::uint32_t j = 0; j < info.pairCount; ++j)
            db->suidTable[j] = DicSuidPair{Le32(raw + 8 * j), Le32(raw + 8 * j + 4)};
    }
    DicFree(engine->host.free, &buffer);
    return status;
}

}  // namespace

DicStatus DicLoadDatabaseTables(DicEngine* engine, DicDatabase* database) {
    if (DicStatus status = LoadDirectories(engine, database))
        return status;
    return LoadSuidTable(engine, database);
}
