// Database properties by dictionary id.
#include "engine/dic_database_queries.h"

#include "engine/dic_char_class.h"
#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_engine.h"
#include "engine/dic_string.h"
#include "engine/dic_text_kinds.h"

namespace {

// The common start of the queries: handle and out checks, then the lookup.
DicStatus Lookup(DicEngine* engine, std::uint32_t id, const void* out, DicDatabase** db,
                 std::uint32_t* subTable = nullptr) {
    // The handle is tested before out, so a bad engine with a null out reports kDicErrBadHandle.
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    if (out == nullptr)
        return kDicErrNullArgument;
    *db = DicDatabaseOfId(engine, id, subTable);
    // The two refusals above leave *db untouched, so callers start it at nullptr and use it only
    // after kDicOk.
    return *db != nullptr ? kDicOk : kDicErrNotOpen;
}

// index counts from 0 into db->attribute. The missing value is stored only for kDicErrNotOpen;
// after a bad handle or a null out nothing is written.
DicStatus Attribute(DicEngine* engine, std::uint32_t id, std::uint32_t* out, int index,
                    std::uint32_t missing) {
    DicDatabase* db = nullptr;
    const DicStatus status = Lookup(engine, id, out, &db);
    // kDicErrNotOpen comes only after Lookup has passed the null test, so out can be written here.
    if (status == kDicErrNotOpen)
        *out = missing;
    if (status == kDicOk)
        *out = db->attribute[index];
    return status;
}

// Indexed by the charset code, so the order must match it: code 0 gives 1200 and code 4 gives 949.
constexpr std::uint32_t kCodePages[] = {1200, 65001, 1252, 1251, 949, 936, 950, 932};

}  // namespace

DicStatus DicIsDatabaseOpen(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    // The device tested only for null pointers here; a bad tag is refused like everywhere else.
    if (engine == nullptr || out == nullptr)
        return kDicErrNullArgument;
    DicDatabase* db = nullptr;
    // out is known to be non-null by now, so a bad handle also stores 0 rather than leaving *out
    // unset.
    const DicStatus status = Lookup(engine, id, out, &db);
    *out = status == kDicOk ? 1 : 0;
    return status;
}

DicStatus DicHasWordIndex(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    DicDatabase* db = nullptr;
    const DicStatus status = Lookup(engine, id, out, &db);
    if (status == kDicOk)
        *out = db->hasWordIndex;
    return status;
}

DicStatus DicGetCharset(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    // These two ids are answered without a listed database. Because Lookup is skipped, its handle
    // and out checks are repeated here in the same order.
    if (id == kDicTextCp949Id || id == kDicTextUtf16Id) {
        if (!DicIsValidEngine(engine))
            return kDicErrBadHandle;
        if (out == nullptr)
            return kDicErrNullArgument;
        *out = id == kDicTextCp949Id ? 4 : 0;
        return kDicOk;
    }
    DicDatabase* db = nullptr;
    const DicStatus status = Lookup(engine, id, out, &db);
    // 8 is one past the last index of kCodePages, so it matches no code page.
    if (status == kDicErrNotOpen)
        *out = 8;
    if (status == kDicOk)
        *out = db->charset;
    return status;
}

DicStatus DicGetCodePage(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    std::uint32_t charset = 0;
    // A null out is passed on as null, so DicGetCharset picks the error, bad handle before null
    // argument. It never returns kDicOk for a null out, so the early return below is always a
    // failure.
    DicStatus status = DicGetCharset(engine, id, out == nullptr ? nullptr : &charset);
    if (out == nullptr)
        return status;
    *out = 0;
    if (status != kDicOk)
        return status;
    // The charset comes from the database record, so it is bounded before it indexes the table: 5
    // gives 936, 8 is refused with *out still 0.
    if (charset >= sizeof(kCodePages) / sizeof(kCodePages[0]))
        return kDicErrUnexpected;
    *out = kCodePages[charset];
    return kDicOk;
}

DicStatus DicGetAttribute1(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    return Attribute(engine, id, out, 0, 24);
}

DicStatus DicGetAttribute2(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    return Attribute(engine, id, out, 1, 26);
}

DicStatus DicGetAttribute3(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    return Attribute(engine, id, out, 2, 44);
}

DicStatus DicGetAttribute4(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    return Attribute(engine, id, out, 3, 44);
}

// The id yields both the database and a sub-table index. With a subTableCount of 2, indexes 0 and
// 1 are answered, while index 2 returns kDicErrNotOpen with *out at 0.
DicStatus DicGetSubTableValue(DicEngine* engine, std::uint32_t id, std::uint32_t* out) {
    DicDatabase* db = nullptr;
    std::uint32_t subTable = 0;
    DicStatus status = Lookup(engine, id, out, &db, &subTable);
    if (out == nullptr)
        return status;
    *out = 0;
    if (status != kDicOk)
        return status;
    // A dictionary id can name a sub-table the file does not have; the device read past the
    // sub-table array then.
    if (subTable >= db->subTableCount)
        return kDicErrNotOpen;
    *out = db->subTables[subTable]->value;
    return kDicOk;
}

DicStatus DicGetVersionText(DicEngine* engine, std::uint32_t id, char* buffer,
                            std::uint32_t capacity) {
    DicDatabase* db = nullptr;
    const DicStatus status = Lookup(engine, id, buffer, &db);
    // Capacity 0 returns the lookup's status with nothing written; it also keeps capacity - 1
    // below from wrapping round.
    if (status != kDicOk || capacity == 0)
        return status;
    // One byte is held back for the terminator: capacity 16 passes a limit of 15. Capacity 1
    // passes 0, and the terminator is then stored directly.
    DicStrCopyN(buffer, db->versionText, static_cast<int>(capacity - 1));
    if (capacity == 1)
        buffer[0] = '\0';
    return kDicOk;
}

std::uint32_t DicGetBlockHeaderForm(DicEngine* engine, std::uint32_t id) {
    if (engine == nullptr)
        return kDicErrNullArgument;
    if (!DicIsValidEngine(engine))
        return kDicErrBadHandle;
    // The header digit belongs to the whole database, so the sub-table index is not asked for.
    const DicDatabase* db = DicDatabaseOfId(engine, id, nullptr);
    return db != nullptr ? db->blockHeaderDigit : kDicNoBlockHeaderForm;
}

DicStatus DicClassifyText(DicEngine* engine, std::uint32_t id, const void* text,
                          std::uint32_t* out) {
    // The text is tested before the engine, so null text with a bad engine gives
    // kDicErrNullArgument.
    if (text == nullptr)
        return kDicErrNullArgument;
    std::uint32_t charset = 0;
    // Every nonzero status leaves here. That includes a null out, which DicGetCharset refuses, so
    // the switch can write *out without testing it.
    if (DicStatus status = DicGetCharset(engine, id, out == nullptr ? nullptr : &charset))
        return status;
    switch (charset) {
        case 0:
        case 2:
        case 4:
        case 5:
        case 6:
            // Charset codes 0, 2, 4, 5 and 6 are the text kinds of the same numbers.
            *out = DicFirstCharClass(charset, text);
            break;
        // Codes 1, 3 and 7 end here, and the text is not read for them.
        default:
            *out = kDicClassOther;
            break;
    }
    return kDicOk;
}

int DicIsCharset(DicEngine* engine, std::uint32_t id, std::uint32_t charset) {
    std::uint32_t actual = 0;
    // The status must be tested as well as the value: a missing database leaves 8 in actual, which
    // would otherwise match a question about charset 8.
    return (DicGetCharset(engine, id, &actual) == kDicOk && actual == charset) ? 1 : 0;
}

int DicIsUtf16(DicEngine* engine, std::uint32_t id) {
    return DicIsCharset(engine, id, 0);
}

int DicIsMultiByte(DicEngine* engine, std::uint32_t id) {
    std::uint32_t charset = 0;
    // Codes 4 to 7 are the entries 949, 936, 950 and 932 of kCodePages. kDicTextCp949Id also
    // answers 1, with no database listed.
    return (DicGetCharset(engine, id, &charset) == kDicOk && charset >= 4 && charset <= 7) ? 1 : 0;
}

int DicIsAttribute1(DicEngine* engine, std::uint32_t id, std::uint32_t value) {
    std::uint32_t actual = 0;
    // Without the status test a missing database would answer 1 for value 24, the fallback of
    // DicGetAttribute1.
    return (DicGetAttribute1(engine, id, &actual) == kDicOk && actual == value) ? 1 : 0;
}

int DicIsAttribute3(DicEngine* engine, std::uint32_t id, std::uint32_t value) {
    std::uint32_t actual = 0;
    // The fallback to keep from matching here is 44.
    return (DicGetAttribute3(engine, id, &actual) == kDicOk && actual == value) ? 1 : 0;
}

int DicHasEntryPrefix(DicEngine* engine, std::uint32_t id) {
    if (!DicIsValidEngine(engine))
        return 0;
    const DicDatabase* db = DicDatabaseOfId(engine, id, nullptr);
    // The length test comes first so that index 8 is the last character of the text: "000000001"
    // gives 1, and a text of 8 or 10 characters gives 0.
    if (db == nullptr || DicStrLen(db->optionsText) != 9)
        return 0;
    return db->optionsText[8] != '0' ? 1 : 0;
}
