// Parsing a database header field by field through a cursor that never reads past the header.
#include "engine/dic_header_reader.h"

#include "engine/dic_alloc.h"
#include "engine/dic_block_reader.h"
#include "engine/dic_database.h"
#include "engine/dic_engine.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"
#include "engine/dic_word_table.h"

namespace {

constexpr char kMagic[] = "QUILONDicDB";
constexpr std::uint32_t kMagicLength = 11;

// Reads the fields of the header buffer in order. A read past the end sets failed and gives
// zeros, so a parse can run to its next check and report the header as malformed.
class HeaderCursor {
public:
    HeaderCursor(const std::uint8_t* data, std::uint32_t size) : m_data(data), m_size(size) {}

    std::uint32_t U8() { return Number(1); }
    std::uint32_t U16() { return Number(2); }
    std::uint32_t U32() { return Number(4); }

    // The next count bytes, or null when they run past the end.
    const std::uint8_t* Bytes(std::uint32_t count) {
        if (m_failed || count > m_size - m_position) {
            m_failed = true;
            return nullptr;
        }
        const std::uint8_t* bytes = m_data + m_position;
        m_position += count;
        return bytes;
    }

    bool Failed() const { return m_failed; }

private:
    std::uint32_t Number(std::uint32_t bytes) {
        const std::uint8_t* p = Bytes(bytes);
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; p != nullptr && i < bytes; ++i)
            value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return value;
    }

    const std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint32_t m_position = 0;
    bool m_failed = false;
};

// An owned NUL-terminated copy of count header bytes, or null when memory is short.
char* CopyText(const DicHostFunctions& host, const std::uint8_t* bytes, std::uint32_t count,
               std::uint32_t site) {
    auto* text = static_cast<char*>(DicAlloc(host.malloc, count + 1, site));
    if (text == nullptr)
        return nullptr;
    for (std::uint32_t i = 0; i < count; ++i)
        text[i] = static_cast<char>(bytes[i]);
    text[count] = '\0';
    return text;
}

DicStatus ReadSubTables(const DicHostFunctions& host, HeaderCursor& cursor, DicDatabase* db,
                        bool extended) {
    const std::uint32_t n = db->subTableCount;
    db->subTables = static_cast<DicSubTable**>(
        DicAlloc(host.malloc, n * sizeof(DicSubTable*), kDicSiteSubTableArray));
    if (db->subTables == nullptr)
        return kDicErrNoMemory;
    DicMemSet(db->subTables, 0, n * sizeof(DicSubTable*));
    for (std::uint32_t i = 0; i < n; ++i) {
        auto* sub = static_cast<DicSubTable*>(
            DicAlloc(host.malloc, sizeof(DicSubTable), kDicSiteSubTable + i));
        if (sub == nullptr)
            return kDicErrNoMemory;
        DicMemSet(sub, 0, sizeof(DicSubTable));
        db->subTables[i] = sub;
        sub->value = cursor.U32();
        sub->directoryOffset = cursor.U32();
        sub->value16 = static_cast<std::uint16_t>(cursor.U16());
        sub->value8 = static_cast<std::uint8_t>(cursor.U8());
        if (extended) {
            sub->recordCount = static_cast<std::uint16_t>(cursor.U16());
            sub->recordSize = static_cast<std::uint16_t>(cursor.U16());
        }
        sub->headwordBlockBase = cursor.U32();
        sub->value2 = cursor.U32();
        // A directory record holds a u32 block offset before its text (or, with a word index,
        // the u32 entry number of the block's last record). Smaller records cannot be read.
        const std::uint32_t minimum = db->hasWordIndex ? 8 : 4;
        if (sub->recordCount > 0 && sub->recordSize < minimum)
            return kDicErrBadMagic;
    }
    return kDicOk;
}

// The word index and SUID records share one form: u32 table offset, u32 value, [u16 count,
// u16 record size] (extended records only; else both 0), u32 block base, u32 value.
struct LocatorRecord {
    std::uint32_t tableOffset;
    std::uint32_t value1;
    std::uint16_t count;
    std::uint16_t recordSize;
    std::uint32_t blockBase;
    std::uint32_t value2;
};

LocatorRecord ReadLocatorRecord(HeaderCursor& cursor, bool extended) {
    LocatorRecord record{};
    record.tableOffset = cursor.U32();
    record.value1 = cursor.U32();
    record.count = extended ? static_cast<std::uint16_t>(cursor.U16()) : 0;
    record.recordSize = extended ? static_cast<std::uint16_t>(cursor.U16()) : 0;
    record.blockBase = cursor.U32();
    record.value2 = cursor.U32();
    return record;
}

DicStatus ReadIndexInfo(const DicHostFunctions& host, HeaderCursor& cursor, DicDatabase* db,
                        bool extended) {
    db->indexInfo =
        static_cast<DicIndexInfo*>(DicAlloc(host.malloc, sizeof(DicIndexInfo), kDicSiteIndexInfo));
    if (db->indexInfo == nullptr)
        return kDicErrNoMemory;
    const LocatorRecord r = ReadLocatorRecord(cursor, extended);
    *db->indexInfo =
        DicIndexInfo{r.tableOffset, r.value1, r.count, r.recordSize, r.blockBase, r.value2};
    return kDicOk;
}

DicStatus ReadSuidInfo(const DicHostFunctions& host, HeaderCursor& cursor, DicDatabase* db,
                       bool extended) {
    db->suidInfo =
        static_cast<DicSuidInfo*>(DicAlloc(host.malloc, sizeof(DicSuidInfo), kDicSiteSuidInfo));
    if (db->suidInfo == nullptr)
        return kDicErrNoMemory;
    const LocatorRecord r = ReadLocatorRecord(cursor, extended);
    *db->suidInfo =
        DicSuidInfo{r.tableOffset, r.value1, r.count, r.recordSize, r.blockBase, r.value2};
    // Pairs are two u32; the device read them in 8-byte steps whatever size the file stated.
    if (r.count > 0 && r.recordSize != sizeof(DicSuidPair))
        return kDicErrBadMagic;
    return kDicOk;
}

// Steps after the checksum: the fields that describe the database.
DicStatus ReadFields(const DicHostFunctions& host, HeaderCursor& cursor, DicDatabase* db) {
    db->databaseId = static_cast<std::uint16_t>(cursor.U16());
    const std::uint32_t optionsLength = cursor.U8();
    const std::uint8_t* options = cursor.Bytes(optionsLength);
    if (cursor.Failed())
        return kDicErrBadMagic;
    db->optionsText = CopyText(host, options, optionsLength, kDicSiteOptionsText);
    if (db->optionsText == nullptr)
        return kDicErrNoMemory;
    db->blockHeaderDigit = optionsLength == 10 ? static_cast<std::uint32_t>(options[9] - '0') : 2;

    db->charset = static_cast<std::uint8_t>(cursor.U8());
    for (std::uint8_t& attribute : db->attribute)
        attribute = static_cast<std::uint8_t>(cursor.U8());
    db->compression = static_cast<std::uint8_t>(cursor.U8());
    const std::uint32_t flags = cursor.U8();
    if (cursor.Failed())
        return kDicErrBadMagic;
    if ((flags & kDicFlagSuidTable) == 0)
        return kDicErrNoSuid;
    db->extendedRecords = (flags & kDicFlagExtendedRecords) ? 1 : 0;
    db->hasSuidTable = 1;
    db->hasWordIndex = (flags & kDicFlagWordIndex) ? 1 : 0;

    db->value1 = cursor.U32();
    db->value2 = static_cast<std::uint16_t>(cursor.U16());
    db->value3 = static_cast<std::uint16_t>(cursor.U16());
    db->largestBlock = cursor.U32();
    db->value4 = static_cast<std::uint8_t>(cursor.U8());
    db->subTableCount = cursor.U8();
    db->value5 = cursor.U32();
    if (cursor.Failed() || db->subTableCount == 0)
        return kDicErrBadMagic;
    if (db->largestBlock > kDicMaxBlockBytes)
        return kDicErrUnsupportedDatabase;

    const bool extended = db->extendedRecords != 0;
    DicStatus status = kDicOk;
    if (db->hasWordIndex && (status = ReadIndexInfo(host, cursor, db, extended)) != kDicOk)
        return status;
    if ((status = ReadSubTables(host, cursor, db, extended)) != kDicOk)
        return status;
    if ((status = ReadSuidInfo(host, cursor, db, extended)) != kDicOk)
        return status;
    db->value6 = cursor.U32();
    db->value7 = cursor.U32();
    db->entryAreaBase = cursor.U32();
    db->value8 = cursor.U32();
    return cursor.Failed() ? kDicErrBadMagic : kDicOk;
}

// Magic, version, byte V and the checksum over the whole header buffer.
DicStatus ReadIdentity(const DicHostFunctions& host, HeaderCursor& cursor,
                       const std::uint8_t* header, DicDatabase* db) {
    const std::uint32_t magicLength = cursor.U8();
    // The device compared 11 bytes whatever the magic length said; a shorter magic is no
    // database of this format.
    const std::uint8_t* magic = cursor.Bytes(magicLength);
    if (magic == nullptr || magicLength < kMagicLength)
        return kDicErrBadMagic;
    for (std::uint32_t i = 0; i < kMagicLength; ++i) {
        if (magic[i] != static_cast<std::uint8_t>(kMagic[i]))
            return kDicErrBadMagic;
    }
    const std::uint32_t versionLength = cursor.U8();
    const std::uint8_t* version = cursor.Bytes(versionLength);
    if (version == nullptr)
        return kDicErrBadMagic;
    db->versionText = CopyText(host, version, versionLength, kDicSiteVersionText);
    if (db->versionText == nullptr)
        return kDicErrNoMemory;
    if (DicParseVersion(db->versionText) != kDicFormatVersion)
        return kDicErrBadVersion;
    db->byteV = static_cast<std::uint8_t>(cursor.U8());
    if (cursor.Failed())
        return kDicErrBadMagic;
    return DicCheckHeaderSum(header) ? kDicOk : kDicErrHeaderSum;
}

// Reads the L bytes of the header into a buffer allocated through the host.
DicStatus ReadHeaderBytes(DicEngine* engine, DicDatabase* db, std::uint8_t** header) {
    const DicHostFunctions& host = engine->host;
    if (DicStatus status = DicFileSize(engine, &db->file, &db->fileSize))
        return status;
    std::uint8_t length = 0;
    if (host.read(&db->file, &length, 1, 0) != 1)
        return kDicErrRead;
    // The checksum alone takes the last two bytes.
    if (length < 3)
        return kDicErrBadMagic;
    *header = static_cast<std::uint8_t*>(DicAlloc(host.malloc, length, kDicSiteHeader));
    if (*header == nullptr)
        return kDicErrNoMemory;
    (*header)[0] = length;
    if (host.read(&db->file, *header + 1, length - 1u, 0) != length - 1u)
        return kDicErrRead;
    db->headerLength = length;
    return kDicOk;
}

}  // namespace

int DicCheckHeaderSum(const std::uint8_t* header) {
    const std::uint32_t length = header[0];
    if (length < 3)
        return 0;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i + 2 < length; ++i)
        sum += header[i];
    const std::uint32_t stored = header[length - 2] | (header[length - 1] << 8);
    return (sum & 0xFFFF) == stored ? 1 : 0;
}

std::uint32_t DicParseVersion(const char* text) {
    return DicDecimalPrefix(text);
}

DicStatus DicReadHeader(DicEngine* engine, DicDatabase* database, int loadTables) {
    const DicHostFunctions& host = engine->host;
    std::uint8_t* header = nullptr;
    DicStatus status = ReadHeaderBytes(engine, database, &header);
    if (status == kDicOk) {
        // Fields end where the checksum begins.
        HeaderCursor cursor(header + 1, database->headerLength - 3);
        status = ReadIdentity(host, cursor, header, database);
        if (status == kDicOk)
            status = ReadFields(host, cursor, database);
    }
    DicFreeAs(host.free, header);
    if (status != kDicOk)
        return status;
    database->tablesLoaded = loadTables ? 1 : 0;
    if (database->hasWordIndex)
        DicLoadWordTable(engine, database);  // without one the database has no word search
    if (!loadTables || !database->extendedRecords)
        return kDicOk;
    return DicLoadDatabaseTables(engine, database);
}
