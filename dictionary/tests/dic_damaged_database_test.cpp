// Databases that are damaged or hostile (a database file can be replaced over USB): every
// case fails with an engine code, lists nothing, closes the file and leaves nothing allocated
// (the fixture checks that). Files are written by the writer and then damaged field by field.
#include "engine_test_support.h"

#include "engine/dic_database.h"
#include "engine/dic_database_queries.h"
#include "engine/dic_header_reader.h"

namespace dictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds one well-formed database image, written anew for each test. Tests damage copies of it, so
// a failure comes from the damaged field and not from an earlier case.
class DicDamagedDatabaseTest : public EngineTest {
protected:
    DicDamagedDatabaseTest() {
        DatabaseSpec spec = GeneratedSpec(40);
        // The second sub-table lets the preloaded-tables test supply a directory for one sub-table
        // and none for the other.
        spec.subTables.push_back(spec.subTables[0]);
        m_written = WriteDatabase(spec);
    }

    // Changes a header field and re-seals both checksums, so only the field is wrong.
    Bytes WithField(std::uint32_t offset, std::uint32_t value, std::uint32_t width) const {
        // The header sum is rewritten first because it is itself part of the file that the second
        // sum covers.
        Bytes bytes = m_written.bytes;
        PutLe(bytes, offset, value, width);
        RewriteHeaderSum(bytes);
        RewriteFileSum(bytes);
        return bytes;
    }

    const DatabaseLayout& Layout() const { return m_written.layout; }

    WrittenDatabase m_written;
};

TEST_F(DicDamagedDatabaseTest, HeaderDamage) {
    const DatabaseLayout& at = Layout();
    const std::uint32_t sub0 = at.subTableRecordOffsets[0];
    const std::uint32_t suid = at.suidRecordOffset;
    Bytes truncatedHeader(m_written.bytes.begin(), m_written.bytes.begin() + 40);
    Bytes checksum = m_written.bytes;
    checksum[at.largestBlockOffset] ^= 1;  // not re-sealed
    Bytes shortHeader = m_written.bytes;
    // Byte 0 is the header length. The sums are left stale, yet kDicErrBadMagic is expected, so
    // the length must be judged before the header sum.
    shortHeader[0] = 2;
    Bytes noFields = m_written.bytes;
    noFields[0] = 20;  // ends inside the version text
    RewriteHeaderSum(noFields);
    // 0xFFFF x 0xFFFF is 4294836225, above the int limit of 2147483647. The second change needs a
    // new header sum, or the case would end at the checksum; the file sum may stay stale because
    // the default callbacks do not check it.
    Bytes largestDirectory = WithField(sub0 + 11, 0xFFFF, 2);
    PutLe(largestDirectory, sub0 + 13, 0xFFFF, 2);  // K x R past the range of int
    RewriteHeaderSum(largestDirectory);
    Bytes magic = m_written.bytes;
    magic[5] = 'X';
    RewriteHeaderSum(magic);

    struct Case {
        const char* what;
        Bytes bytes;
        DicStatus expected;
    };
    // In a sub-table record the directory offset is at +4, the record count at +11 and the record
    // size at +13. In the SUID record the table offset is at +0, the pair count at +8 and the pair
    // size at +10. Impossible sizes give kDicErrBadMagic, while tables reaching past the end of
    // the file give kDicErrRead.
    const Case kCases[] = {
        {"empty file", Bytes{}, kDicErrRead},
        {"header cut short by the end of the file", truncatedHeader, kDicErrRead},
        {"header length below its checksum", shortHeader, kDicErrBadMagic},
        {"header length cutting the fields", noFields, kDicErrBadMagic},
        {"wrong magic", magic, kDicErrBadMagic},
        {"magic length below 11", WithField(1, 10, 1), kDicErrBadMagic},
        {"version 5", WithField(at.versionLengthOffset + 1, '5', 1), kDicErrBadVersion},
        {"version length past the header", WithField(at.versionLengthOffset, 250, 1),
         kDicErrBadMagic},
        {"header checksum", checksum, kDicErrHeaderSum},
        {"no SUID flag", WithField(at.flagsOffset, 0x01, 1), kDicErrNoSuid},
        {"no sub-tables", WithField(at.subTableCountOffset, 0, 1), kDicErrBadMagic},
        {"more sub-tables than the header holds", WithField(at.subTableCountOffset, 200, 1),
         kDicErrBadMagic},
        {"huge largest block", WithField(at.largestBlockOffset, 0xFFFFFFFF, 4),
         kDicErrUnsupportedDatabase},
        {"directory record size 3", WithField(sub0 + 13, 3, 2), kDicErrBadMagic},
        {"directory record size 0", WithField(sub0 + 13, 0, 2), kDicErrBadMagic},
        {"directory count past the file", WithField(sub0 + 11, 0xFFFF, 2), kDicErrRead},
        {"directory count and record size at their largest", largestDirectory, kDicErrRead},
        {"directory offset past the file", WithField(sub0 + 4, 0x7FFFFFF0, 4), kDicErrRead},
        {"directory offset beyond 2 GiB", WithField(sub0 + 4, 0xFFFFFFF0, 4), kDicErrRead},
        {"SUID pair size 4", WithField(suid + 10, 4, 2), kDicErrBadMagic},
        {"SUID pairs past the file", WithField(suid + 8, 0xFFFF, 2), kDicErrRead},
        {"SUID table offset past the file", WithField(suid, 0x00FFFFFF, 4), kDicErrRead},
    };
    std::uint16_t n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own path, caseA, caseB and so on.
        const std::u16string path = u"case" + std::u16string(1, char16_t(u'A' + n++));
        EXPECT_EQ(AddBytes(path, c.bytes), c.expected);
        EXPECT_EQ(m_engine->databaseCount, 0u);
        EXPECT_EQ(m_host.OpenFiles(), 0u);
        // One engine serves all the cases, so a block leaked by one row keeps the count above 5 in
        // the rows after it.
        EXPECT_EQ(m_host.LiveAllocations(), 5u);  // the engine's own blocks
    }
}

TEST_F(DicDamagedDatabaseTest, TrailerAndWholeFileChecks) {
    Bytes trailer = m_written.bytes;
    // The trailer is the last 13 bytes. Byte size - 5 falls inside it, and byte size - 20 lies in
    // front, so the second file has an intact trailer and only a wrong sum.
    trailer[trailer.size() - 5] = 'x';
    Bytes sum = m_written.bytes;
    sum[sum.size() - 20] ^= 0x40;
    Bytes tiny = {5, 0, 0};
    EXPECT_EQ(AddBytes(u"trailer", trailer), kDicErrBadTrailer);
    // The whole-file sum is only checked when the host asks for it.
    EXPECT_EQ(AddBytes(u"sum", sum), kDicOk);
    // 0x0600 is the id of the generated database.
    EXPECT_EQ(DicRemoveDatabase(m_engine, 0x0600), kDicOk);
    DicHostCallbacks callbacks = m_host.Callbacks();
    callbacks.checkFileSum = 1;
    Open(callbacks);
    // AddBytes has already left this file in the host, so the same bytes that were accepted above
    // are now refused, only because checkFileSum is set.
    EXPECT_EQ(DicAddDatabase(m_engine, u"sum", nullptr), kDicErrFileSum);
    m_host.AddFile(u"good", m_written.bytes);
    EXPECT_EQ(DicAddDatabase(m_engine, u"good", nullptr), kDicOk);
    EXPECT_EQ(AddBytes(u"tiny", tiny), kDicErrRead);  // a header longer than the file
}

// At exactly 0x14000 (81920) bytes the file ends on the chunk boundary, with no partial chunk
// after it. The trailer check is off, so the file sum alone is tested.
TEST_F(DicDamagedDatabaseTest, FileSumOfAFileOfExactlyOneChunk) {
    DicHostCallbacks callbacks = m_host.Callbacks();
    callbacks.checkFileSum = 1;
    callbacks.checkTrailer = 0;
    Open(callbacks);
    // Pad the file to exactly 0x14000 bytes before its trailer sum.
    Bytes bytes = m_written.bytes;
    // The padding goes in front of the 13-byte trailer, which stays at the end. The image must be
    // smaller than 0x14000 bytes, or the unsigned subtraction would wrap.
    bytes.insert(bytes.end() - 13, 0x14000 - bytes.size(), 0x5A);
    ASSERT_EQ(bytes.size(), 0x14000u);
    RewriteFileSum(bytes);
    EXPECT_EQ(AddBytes(u"chunk", bytes), kDicOk);
}

// For each kind of host call the test fails the first, then the second, and so on, until an add
// finishes without reaching the armed call. If an add makes three allocations, n = 1 to 3 must
// fail cleanly and n = 4 must succeed, so no call needs to be counted by hand.
TEST_F(DicDamagedDatabaseTest, EveryFaultOfAnAddEndsCleanly) {
    m_host.AddFile(u"db", m_written.bytes);
    for (MemoryHost::Call call : {MemoryHost::Call::Alloc, MemoryHost::Call::Read,
                                  MemoryHost::Call::Seek, MemoryHost::Call::Open}) {
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(static_cast<int>(call)) + " #" + std::to_string(n));
            m_host.FailNth(call, n);
            const DicStatus status = DicAddDatabase(m_engine, u"db", nullptr);
            if (!m_host.FaultFired()) {
                ASSERT_EQ(status, kDicOk);
                // The database must go before the next kind of call starts, because the checks
                // below expect a database count of 0 after a failed add.
                ASSERT_EQ(DicRemoveDatabase(m_engine, 0x0600), kDicOk);
                break;
            }
            EXPECT_NE(status, kDicOk);
            EXPECT_EQ(m_engine->databaseCount, 0u);
            EXPECT_EQ(m_host.OpenFiles(), 0u);
            EXPECT_EQ(m_host.LiveAllocations(), 5u);  // the engine's own blocks
        }
    }
    // The last armed fault never fired, so it is cleared before teardown makes host calls of its
    // own.
    m_host.ClearFaults();
}

TEST_F(DicDamagedDatabaseTest, PreloadedTablesAreUsedNotOwned) {
    m_host.AddFile(u"db", m_written.bytes);
    DicDirectoryPair pairs[1] = {{0, reinterpret_cast<const std::uint8_t*>("z\0")}};
    DicDirectoryPair* directories[] = {pairs};
    DicSuidPair suid[1] = {{0, 40}};
    // The count of 1 covers only the first of the two sub-tables, so the second ends up with null
    // pairs. The database keeps pointers to these local arrays, so they must outlive it, and
    // tablesLoaded is 0 to show they are not its own.
    DicPreloadedTables preloaded{1, directories, suid};
    ASSERT_EQ(DicAddDatabase(m_engine, u"db", &preloaded), kDicOk);
    DicDatabase* db = DicFindDatabase(m_engine, 0x0600, nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->tablesLoaded, 0u);
    EXPECT_EQ(db->subTables[0]->pairs, pairs);
    EXPECT_EQ(db->subTables[1]->pairs, nullptr);
    EXPECT_EQ(db->suidTable, suid);
    EXPECT_EQ(DicRemoveDatabase(m_engine, 0x0600), kDicOk);  // must not free the caller's

    // A count of 0 or a missing SUID table is refused even when the other fields are filled in.
    DicPreloadedTables none{0, directories, suid};
    EXPECT_EQ(DicAddDatabase(m_engine, u"db", &none), kDicErrNullArgument);
    DicPreloadedTables noSuid{1, directories, nullptr};
    EXPECT_EQ(DicAddDatabase(m_engine, u"db", &noSuid), kDicErrNullArgument);
    EXPECT_EQ(DicAddDatabase(m_engine, nullptr, nullptr), kDicErrNullArgument);
    EXPECT_EQ(DicAddDatabase(nullptr, u"db", nullptr), kDicErrBadHandle);
    EXPECT_EQ(DicAddDatabase(m_engine, u"absent", nullptr), kDicErrOpen);
}

TEST_F(DicDamagedDatabaseTest, HeaderFormsTheFormatAllows) {
    struct Case {
        const char* what;
        std::string version;
        std::optional<std::string> options;
        bool extended;
        std::uint32_t digit;
    };
    // Without options text the block header digit comes from the version, where "04" reads as 4.
    // Options text takes precedence: ten characters ending in 2 give 2, and nine characters also
    // give 2 although the last is 1.
    const Case kCases[] = {
        {"4 with a point and more digits", "4.17", std::nullopt, true, 4},
        {"0 then 4", "04", std::nullopt, true, 4},
        {"ten options characters ending in 2", "4", std::string("0000000002"), true, 2},
        {"nine options characters", "4", std::string("000000001"), true, 2},
        {"no extended records", "4", std::nullopt, false, 4},
    };
    std::uint16_t id = 0x0600;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DatabaseSpec spec = GeneratedSpec(5);
        // All five databases stay open together, so each needs its own id, 0x0601 to 0x0605 in
        // table order.
        spec.databaseId = ++id;
        spec.versionText = c.version;
        spec.optionsText = c.options;
        spec.extendedRecords = c.extended;
        spec.blockHeaderDigit = c.digit;
        ASSERT_EQ(Add(u"form" + std::u16string(1, char16_t(id)), spec), kDicOk);
        const DicDatabase* db = DicFindDatabase(m_engine, id, nullptr);
        EXPECT_EQ(db->blockHeaderDigit, c.digit);
        EXPECT_EQ(db->subTables[0]->recordCount, c.extended ? 1u : 0u);
        EXPECT_EQ(db->subTables[0]->pairs == nullptr, !c.extended);
    }
    // 0x0604 is the row with nine options characters, digit 2, and 0x0601 is "4.17", digit 4.
    // Entries have a prefix in the first and none in the second.
    EXPECT_EQ(DicHasEntryPrefix(m_engine, 0x0604), 1);
    EXPECT_EQ(DicHasEntryPrefix(m_engine, 0x0601), 0);

    DatabaseSpec empty = GeneratedSpec(5);
    empty.versionText = "";
    empty.databaseId = 0x0700;
    EXPECT_EQ(Add(u"noversion", empty), kDicErrBadVersion);
    // A longer magic passes when its first 11 bytes match; all of it is skipped.
    DatabaseSpec longMagic = GeneratedSpec(5);
    longMagic.databaseId = 0x0701;
    longMagic.extraMagicBytes = 7;
    EXPECT_EQ(Add(u"longmagic", longMagic), kDicOk);
    EXPECT_EQ(DicParseVersion("4.0"), 4u);
    // Text that does not start with a digit gives 0, even with a 4 further on.
    EXPECT_EQ(DicParseVersion("x4"), 0u);
}

}  // namespace
}  // namespace dictest
