// Databases written by the test writer, opened by the engine: the header fields, the loaded
// directories and SUID table, every block read back through them, several databases at once,
// remove, re-open and the queries by dictionary id.
#include "engine_test_support.h"

#include "engine/dic_database.h"
#include "engine/dic_database_list.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_display_record.h"
#include "engine/dic_header_reader.h"

#include <cstring>

namespace dictest {
namespace {

// Joins `width` bytes, lowest first, so 34 12 with width 2 gives 0x1234. Width may be at most 4,
// or the shift would pass the 32-bit result, and the caller must know that many bytes are there.
std::uint32_t Le(const std::uint8_t* p, std::uint32_t width) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return value;
}

// Deals ten headwords out alternately, so each sub-table gets five. At three headwords a block
// that makes one full block and one of two, and the differing sizes for headword, entry and SUID
// blocks keep their boundaries from lining up.
DatabaseSpec TwoSubTables(std::uint8_t charset, std::uint8_t compression, std::uint32_t digit) {
    DatabaseSpec spec;
    spec.charset = charset;
    spec.compression = compression;
    spec.blockHeaderDigit = digit;
    spec.headwordsPerBlock = 3;
    spec.entriesPerBlock = 4;
    spec.suidRecordsPerBlock = 5;
    spec.subTables.resize(2);
    const char16_t* words[] = {u"apple", u"banana", u"cherry", u"date", u"elder",
                               u"fig",   u"grape",  u"가나",   u"다라", u"마바사"};
    std::uint32_t i = 0;
    for (const char16_t* word : words) {
        const std::u16string headword = word;
        // The last field is the category, cycling 0, 1, 2; it comes back in the top bits of the
        // entry's locator.
        spec.subTables[i % 2].entries.push_back(
            {headword, u"%M" + headword + u" means " + headword + u"%m", i % 3});
        ++i;
    }
    // Only sub-table 1 gets a value, so a query that picks the wrong sub-table reads 0 instead of
    // 0x1234.
    spec.subTables[1].value = 0x1234;
    return spec;
}

// Reads entry `number`'s body the way the entry loader does: the SUID table names the SUID
// block, the SUID record names the entry block and the offset inside it.
std::vector<std::uint8_t> BodyOf(DicEngine* engine, DicDatabase* db, std::uint32_t number) {
    const DicSuidInfo& info = *db->suidInfo;
    std::uint32_t pair = 0;
    // Takes the first SUID block whose highest locator is not below `number`, which relies on the
    // table being in ascending order. If a block's highest is 5, entry 5 stops there and entry 6
    // moves on. The mask drops the top byte, where the category bits lie.
    while (pair < info.pairCount && (db->suidTable[pair].highestLocator & 0xFFFFFF) < number)
        ++pair;
    EXPECT_LT(pair, info.pairCount);
    DicStatus status = kDicOk;
    std::uint32_t records = 0;
    const auto suid =
        ReadBlockBytes(engine, &db->file, info.suidBlockBase + db->suidTable[pair].blockOffset,
                       db->compression, db->blockHeaderDigit, &status, &records);
    EXPECT_EQ(status, kDicOk);
    // The offset inside an entry block is as wide as the block header digit: four bytes for 4,
    // otherwise two.
    const std::uint32_t digit = db->blockHeaderDigit == 4 ? 4 : 2;
    // A SUID record is the entry block's offset (4 bytes), the offset inside that block (`digit`
    // bytes) and the locator (4 bytes), so 12 or 10 bytes in all.
    const std::uint32_t recordSize = digit + 8;
    EXPECT_EQ(suid.size(), records * recordSize);
    for (std::uint32_t r = 0; r < records; ++r) {
        const std::uint8_t* record = suid.data() + r * recordSize;
        // The locator follows both offsets. Its top byte is masked off because it carries the
        // category, which would make the plain entry number compare unequal.
        if ((Le(record + 4 + digit, 4) & 0xFFFFFF) != number)
            continue;
        const auto block = ReadBlockBytes(engine, &db->file, db->entryAreaBase + Le(record, 4),
                                          db->compression, db->blockHeaderDigit, &status);
        EXPECT_EQ(status, kDicOk);
        const std::uint32_t offset = Le(record + 4, digit);
        // Charset 0 is UTF-16, so its text is walked two bytes at a time. A single zero byte must
        // not end it: "a" is stored as 61 00.
        const std::uint32_t unit = db->charset == 0 ? 2 : 1;
        std::uint32_t end = offset;
        // The size check comes first, so no unit is read past the block; text that runs up to the
        // block's end stops there without a terminator.
        while (end + unit <= block.size() &&
               (block[end] != 0 || (unit == 2 && block[end + 1] != 0)))
            end += unit;
        return std::vector<std::uint8_t>(block.begin() + offset, block.begin() + end);
    }
    // Reached when no record carries the number. The empty result then also fails the caller's
    // comparison with the expected body.
    ADD_FAILURE() << "entry " << number << " not in its SUID block";
    return {};
}

class DicDatabaseTest : public EngineTest {};

// Opens one UTF-16 database with compressed blocks and checks the fields parsed from its header,
// then asks for the same facts through the queries, both by the database's own id and by the id of
// its second sub-table.
TEST_F(DicDatabaseTest, HeaderFieldsAsWritten) {
    DatabaseSpec spec = TwoSubTables(0, 1, 4);
    spec.databaseId = 0x0607;
    ASSERT_EQ(Add(u"db", spec), kDicOk);
    DicDatabase* db = DicFindDatabase(m_engine, 0x0607, nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->versionText, "4.0");
    EXPECT_STREQ(db->optionsText, "0000000004");
    EXPECT_EQ(db->blockHeaderDigit, 4u);
    EXPECT_EQ(db->charset, 0);
    EXPECT_EQ(db->compression, 1);
    EXPECT_EQ(db->attribute[2], 13);
    EXPECT_EQ(db->subTableCount, 2u);
    EXPECT_EQ(db->tablesLoaded, 1u);
    EXPECT_EQ(db->hasSuidTable, 1);
    EXPECT_EQ(db->hasWordIndex, 0);
    EXPECT_EQ(db->value1, 0x11111111u);
    EXPECT_EQ(db->byteV, 0x56);

    // 0x0608 names sub-table 1 of 0x0607; 0x0607 itself sub-table 0.
    std::uint32_t value = 0;
    EXPECT_EQ(DicGetSubTableValue(m_engine, 0x0608, &value), kDicOk);
    EXPECT_EQ(value, 0x1234u);
    EXPECT_EQ(DicGetSubTableValue(m_engine, 0x0607, &value), kDicOk);
    EXPECT_EQ(value, 0u);
    // An id that names a sub-table is answered from the database holding it, so 0x0608 reports the
    // charset of 0x0607.
    EXPECT_EQ(DicIsUtf16(m_engine, 0x0608), 1);
    EXPECT_EQ(DicIsAttribute3(m_engine, 0x0607, 13), 1);
    char version[8];
    EXPECT_EQ(DicGetVersionText(m_engine, 0x0607, version, sizeof(version)), kDicOk);
    EXPECT_STREQ(version, "4.0");
    // Room for three characters keeps two and the terminator: "4.0" is cut to "4." and the call
    // still succeeds.
    char cut[3];
    EXPECT_EQ(DicGetVersionText(m_engine, 0x0607, cut, sizeof(cut)), kDicOk);
    EXPECT_STREQ(cut, "4.");
    EXPECT_EQ(DicGetBlockHeaderForm(m_engine, 0x0608), 4u);
}

// Walks every headword block of each variant in order, and for each headword found follows its
// number through the SUID table to the body. Writer and engine must therefore agree on all three
// block kinds.
TEST_F(DicDatabaseTest, DirectoriesAndEveryBlockReadBack) {
    struct Variant {
        std::uint8_t charset;
        std::uint8_t compression;
        std::uint32_t digit;
        bool sizeNotGiven;
    };
    const Variant kVariants[] = {
        {0, 1, 4, false}, {0, 0, 4, false}, {4, 1, 2, false}, {4, 0, 2, false}, {0, 1, 2, true},
    };
    std::uint16_t id = 0x0100;
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::to_string(v.charset) + "/" + std::to_string(v.compression) + "/" +
                     std::to_string(v.digit) + (v.sizeNotGiven ? " end marker" : ""));
        DatabaseSpec spec = TwoSubTables(v.charset, v.compression, v.digit);
        spec.lzma.sizeNotGiven = v.sizeNotGiven;
        // The ids run from 0x0101 to 0x0105. The databases of earlier variants stay open in the
        // same engine, so each one needs its own id and path.
        spec.databaseId = ++id;
        const std::u16string path = u"db" + std::u16string(1, char16_t(id));
        const WrittenDatabase written = WriteDatabase(spec);
        m_host.AddFile(path, written.bytes);
        ASSERT_EQ(DicAddDatabase(m_engine, path.c_str(), nullptr), kDicOk);
        DicDatabase* db = DicFindDatabase(m_engine, id, nullptr);
        ASSERT_NE(db, nullptr);

        // Entry numbers start at 1 and run on across sub-tables: the first holds 1 to 5, the
        // second starts at 6. That is why the counter lives outside the loop.
        std::uint32_t number = 1;
        for (std::uint32_t s = 0; s < 2; ++s) {
            const DicSubTable& sub = *db->subTables[s];
            const auto& entries = spec.subTables[s].entries;
            // Rounds up to whole blocks of three headwords: five entries give (5 + 2) / 3 = 2.
            ASSERT_EQ(sub.recordCount, (entries.size() + 2) / 3);
            // Index into this sub-table's entries; it carries on from block to block, while `at`
            // restarts in each.
            std::size_t next = 0;
            for (std::uint32_t b = 0; b < sub.recordCount; ++b) {
                DicStatus status = kDicOk;
                std::uint32_t records = 0;
                const auto block = ReadBlockBytes(
                    m_engine, &db->file, sub.headwordBlockBase + sub.pairs[b].blockOffset,
                    db->compression, db->blockHeaderDigit, &status, &records);
                ASSERT_EQ(status, kDicOk);
                std::size_t at = 0;
                std::vector<std::uint8_t> last;
                for (std::uint32_t r = 0; r < records; ++r, ++next) {
                    const auto expected = EncodeText(entries[next].headword, v.charset);
                    // The category sits from bit 28 up, above the number. "cherry" is number 2
                    // with category 2, so its locator is 0x20000002.
                    EXPECT_EQ(Le(&block[at], 4), number | (entries[next].category << 28));
                    // The length is one byte and counts bytes, not characters, without the
                    // terminator.
                    const std::uint8_t length = block[at + 4];
                    last.assign(block.begin() + at + 5, block.begin() + at + 5 + length);
                    EXPECT_EQ(last, expected);
                    EXPECT_EQ(BodyOf(m_engine, db, number),
                              EncodeText(entries[next].body, v.charset));
                    // Steps over locator, length byte, headword and terminator. "apple" takes 5 +
                    // 10 + 2 = 17 bytes in UTF-16 and 5 + 5 + 1 = 11 in a code page.
                    at += 5 + length + (v.charset == 0 ? 2 : 1);
                    ++number;
                }
                // The records must fill the block exactly; a wrong step size or stray bytes at the
                // end would show here.
                EXPECT_EQ(at, block.size());
                // The directory holds each block's last headword, terminated in either form.
                EXPECT_EQ(std::memcmp(sub.pairs[b].lastHeadword, last.data(), last.size()), 0);
                EXPECT_EQ(sub.pairs[b].lastHeadword[last.size()], 0);
                EXPECT_EQ(sub.pairs[b].lastHeadword[last.size() + 1], 0);
            }
            // Catches entries left out, which the loop over the stored records cannot notice by
            // itself.
            EXPECT_EQ(next, entries.size());
        }
    }
}

// Keeps a UTF-16 and a code page database open together, so each query has to pick the right one
// by id, then removes one and checks that the other stays.
TEST_F(DicDatabaseTest, SeveralDatabasesAddRemoveAndQueries) {
    DatabaseSpec english = GeneratedSpec(10);
    english.databaseId = 0x0600;
    DatabaseSpec korean = GeneratedSpec(10, 4, 0);
    korean.databaseId = 0x0001;
    ASSERT_EQ(Add(u"en", english), kDicOk);
    ASSERT_EQ(Add(u"ko", korean), kDicOk);
    EXPECT_EQ(m_engine->databaseCount, 2u);
    EXPECT_EQ(m_engine->databases->databaseId, 0x0001);  // newest first

    // The same file again: refused, and the list still holds one record for it.
    EXPECT_EQ(DicAddDatabase(m_engine, u"en", nullptr), kDicErrAlreadyOpen);
    EXPECT_EQ(m_engine->databaseCount, 2u);
    EXPECT_EQ(m_host.OpenFiles(), 2u);

    std::uint32_t out = 0;
    EXPECT_EQ(DicIsDatabaseOpen(m_engine, 0x0600, &out), kDicOk);
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(DicGetCodePage(m_engine, 0x0001, &out), kDicOk);
    EXPECT_EQ(out, 949u);
    EXPECT_EQ(DicIsMultiByte(m_engine, 0x0001), 1);
    // 0xFF01 and 0xFF00 belong to no database opened here, yet both succeed, answering charset 0
    // and charset 4.
    EXPECT_EQ(DicGetCharset(m_engine, 0xFF01, &out), kDicOk);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(DicGetCharset(m_engine, 0xFF00, &out), kDicOk);
    EXPECT_EQ(out, 4u);
    EXPECT_EQ(DicGetCharset(m_engine, 0x0100, &out), kDicErrNotOpen);  // searched, never opened
    // A failed query still writes its output, and the value differs by query: 8 here, then 0, 26
    // and 44. Callers have to look at the status, not the number.
    EXPECT_EQ(out, 8u);
    EXPECT_EQ(DicGetCodePage(m_engine, 0x0100, &out), kDicErrNotOpen);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(DicGetAttribute2(m_engine, 0x0100, &out), kDicErrNotOpen);
    EXPECT_EQ(out, 26u);
    EXPECT_EQ(DicGetAttribute4(m_engine, 0x0100, &out), kDicErrNotOpen);
    EXPECT_EQ(out, 44u);
    // This query has no output argument, so the form and the failure codes share the return value.
    EXPECT_EQ(DicGetBlockHeaderForm(m_engine, 0x0100), kDicNoBlockHeaderForm);
    EXPECT_EQ(DicGetBlockHeaderForm(nullptr, 0x0600), kDicErrNullArgument);
    EXPECT_EQ(DicIsDatabaseOpen(m_engine, 0x0100, &out), kDicErrNotOpen);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(DicHasWordIndex(m_engine, 0x0600, nullptr), kDicErrNullArgument);
    // 0x0605 names sub-table 1 of 0x0604, which is not open.
    EXPECT_EQ(DicGetSubTableValue(m_engine, 0x0605, &out), kDicErrNotOpen);

    std::uint32_t cls = 0;
    // The text pointer is read in the database's own encoding: UTF-16 for 0x0600, code page bytes
    // for 0x0001. U+AC00 and B0 A1 are the same Korean syllable, so both must give class 3.
    EXPECT_EQ(DicClassifyText(m_engine, 0x0600, u"\uAC00", &cls), kDicOk);
    EXPECT_EQ(cls, 3u);
    EXPECT_EQ(DicClassifyText(m_engine, 0x0001, "\xB0\xA1", &cls), kDicOk);
    EXPECT_EQ(cls, 3u);
    EXPECT_EQ(DicClassifyText(m_engine, 0x0001, "7", &cls), kDicOk);
    EXPECT_EQ(cls, 1u);

    EXPECT_EQ(DicRemoveDatabase(m_engine, 0x0600), kDicOk);
    EXPECT_EQ(DicRemoveDatabase(m_engine, 0x0600), kDicErrNotOpen);
    EXPECT_EQ(m_engine->databaseCount, 1u);
    EXPECT_EQ(m_host.OpenFiles(), 1u);
    EXPECT_EQ(DicIsDatabaseOpen(m_engine, 0x0600, &out), kDicErrNotOpen);
    // The result is a bare flag with no status, so a database that is not open also answers 0.
    EXPECT_EQ(DicIsUtf16(m_engine, 0x0600), 0);
}

// A probe opens a file only long enough to learn its id. The cases differ in what happens to the
// output: a readable file with a bad magic sets it to 0xFF02, while a file that cannot be opened
// leaves it alone.
TEST_F(DicDatabaseTest, ProbeReportsTheIdWithoutListing) {
    DatabaseSpec spec = GeneratedSpec(3);
    spec.databaseId = 0x0A17;
    m_host.AddFile(u"db", WriteDatabase(spec).bytes);
    m_host.AddFile(u"junk", std::vector<std::uint8_t>(64, 0x33));
    std::uint32_t id = 0;
    EXPECT_EQ(DicProbeDatabase(m_engine, u"db", &id), kDicOk);
    EXPECT_EQ(id, 0x0A17u);
    EXPECT_EQ(m_engine->databaseCount, 0u);
    EXPECT_EQ(DicProbeDatabase(m_engine, u"junk", &id), kDicErrBadMagic);
    EXPECT_EQ(id, 0xFF02u);
    id = 5;
    EXPECT_EQ(DicProbeDatabase(m_engine, u"missing", &id), kDicErrOpen);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(DicProbeDatabase(nullptr, u"db", &id), kDicErrNullArgument);
    // A pointer that is not null is not enough: a zeroed engine is refused as a bad handle.
    DicEngine forged{};
    EXPECT_EQ(DicProbeDatabase(&forged, u"db", &id), kDicErrBadHandle);
    // Covers the failing probes too: the junk file was opened and must have been closed again.
    EXPECT_EQ(m_host.OpenFiles(), 0u);
}

// One file of three disappears before the re-open. The call reports the failure but still brings
// back the other two, and drops the lost one from the list.
TEST_F(DicDatabaseTest, ReopenKeepsTheFilesThatCameBack) {
    for (std::uint16_t i = 0; i < 3; ++i) {
        DatabaseSpec spec = GeneratedSpec(4);
        spec.databaseId = static_cast<std::uint16_t>(0x0600 + i);
        ASSERT_EQ(Add(u"db" + std::u16string(1, char16_t(u'0' + i)), spec), kDicOk);
    }
    m_host.RemoveFile(u"db1");
    EXPECT_EQ(DicReopenDatabases(&m_engine), kDicErrReopen);
    EXPECT_EQ(m_engine->databaseCount, 2u);
    std::uint32_t out = 0;
    EXPECT_EQ(DicIsDatabaseOpen(m_engine, 0x0601, &out), kDicErrNotOpen);
    EXPECT_EQ(DicIsDatabaseOpen(m_engine, 0x0602, &out), kDicOk);
    // Each stream was closed before it was opened again: nothing leaks, nothing is closed twice.
    EXPECT_EQ(m_host.OpenFiles(), 2u);
    // Three opens from the adds and two from the re-open; the attempt on the missing file is not
    // counted.
    EXPECT_EQ(m_host.Opens(), 3u + 2u);
    // Succeeds this time because the lost database is no longer listed.
    EXPECT_EQ(DicReopenDatabases(&m_engine), kDicOk);
    EXPECT_EQ(m_host.OpenFiles(), 2u);
    DicEngine* none = nullptr;
    EXPECT_EQ(DicReopenDatabases(&none), kDicErrBadHandle);
}

TEST_F(DicDatabaseTest, CloseClosesEveryFileOnce) {
    for (std::uint16_t i = 0; i < 3; ++i) {
        DatabaseSpec spec = GeneratedSpec(4);
        spec.databaseId = static_cast<std::uint16_t>(0x0700 + i);
        ASSERT_EQ(Add(u"db" + std::u16string(1, char16_t(u'0' + i)), spec), kDicOk);
    }
    // Taken after the adds, so only the closes made by closing the engine are counted.
    const std::uint64_t closesBefore = m_host.Closes();
    EXPECT_EQ(DicEngineClose(&m_engine), kDicOk);
    EXPECT_EQ(m_host.Closes() - closesBefore, 3u);
}

// Follows the entry text buffer through an exact fit, an enlargement, a size already covered and
// an add that runs out of memory.
TEST_F(DicDatabaseTest, LargestBlockEnlargesTheEntryTextBuffer) {
    // A long single entry per block makes the header's largest block what the test needs.
    auto specWithLargest = [](std::uint16_t id, std::uint32_t largest) {
        DatabaseSpec spec;
        spec.databaseId = id;
        spec.compression = 1;
        spec.subTables.resize(1);
        // The body plus its two-byte terminator makes exactly `largest` bytes: for 0x14000 that is
        // 0x9FFF units, 0x13FFE bytes, plus 2.
        spec.subTables[0].entries.push_back({u"a", std::u16string(largest / 2 - 1, u'x'), 0});
        WrittenDatabase written = WriteDatabase(spec);
        // Changing the header field makes the stored sums stale, so both are rewritten before the
        // bytes are used.
        PutLe(written.bytes, written.layout.largestBlockOffset, largest, 4);
        RewriteHeaderSum(written.bytes);
        RewriteFileSum(written.bytes);
        return written.bytes;
    };
    ASSERT_EQ(AddBytes(u"exact", specWithLargest(0x0600, 0x14000)), kDicOk);
    EXPECT_EQ(DicEntryTextCapacity(m_engine), 0x14000u);
    EXPECT_EQ(m_engine->enlargedBufferSize, 0u);

    // A displayed entry lives in the buffer about to be replaced.
    m_engine->display->dictionaryId = 0x0600;
    m_engine->display->text = m_engine->entryText;
    m_engine->currentDictionaryId = 0x0600;
    ASSERT_EQ(AddBytes(u"larger", specWithLargest(0x0601, 0x14002)), kDicOk);
    // Two bytes over the old capacity are enough to enlarge it, and the new size is the largest
    // block plus 2048 bytes to spare.
    EXPECT_EQ(DicEntryTextCapacity(m_engine), 0x14002u + 2048u);
    // The displayed text pointed into the old buffer, so the display must let go of it, and both
    // ids go back to 0xFF02.
    EXPECT_EQ(m_engine->display->text, nullptr);
    EXPECT_EQ(m_engine->display->dictionaryId, 0xFF02u);
    EXPECT_EQ(m_engine->currentDictionaryId, 0xFF02u);

    // 0x14400 lies below the enlarged 0x14802, so the spare bytes cover it and the capacity stays.
    ASSERT_EQ(AddBytes(u"between", specWithLargest(0x0602, 0x14400)), kDicOk);
    EXPECT_EQ(DicEntryTextCapacity(m_engine), 0x14002u + 2048u);
    EXPECT_EQ(m_host.AllocationsOfSite(2), 2u);

    // Every allocation of an add that fails leaves the old buffer and size in place.
    std::uint8_t* before = m_engine->entryText;
    m_host.AddFile(u"huge", specWithLargest(0x0603, 0x20000));
    DicStatus status = kDicErrNoMemory;
    // Fails the first allocation, then the second, and so on until an add gets through, so each
    // allocation on the way is tried as the failing one.
    for (std::uint64_t n = 1; status != kDicOk; ++n) {
        SCOPED_TRACE(n);
        m_host.FailNth(MemoryHost::Call::Alloc, n);
        status = DicAddDatabase(m_engine, u"huge", nullptr);
        if (status == kDicOk)
            break;
        ASSERT_EQ(status, kDicErrNoMemory);
        ASSERT_EQ(m_engine->entryText, before);
        ASSERT_EQ(DicEntryTextCapacity(m_engine), 0x14002u + 2048u);
    }
    // The add succeeded because it makes fewer than `n` allocations, not because it passed over a
    // failed one.
    EXPECT_FALSE(m_host.FaultFired());
    EXPECT_EQ(DicEntryTextCapacity(m_engine), 0x20000u + 2048u);
    // The last fault is still armed and would hit a later allocation.
    m_host.ClearFaults();
}

}  // namespace
}  // namespace dictest
