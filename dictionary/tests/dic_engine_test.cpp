// Opening and closing an engine: the callback record's required words, what open allocates
// and releases on every failure, the code-page table at open, and the informational entry
// points.
#include "engine/dic_alloc.h"
#include "engine/dic_code_page_table.h"
#include "engine/dic_display_record.h"
#include "engine/dic_engine.h"
#include "engine/dic_errors.h"
#include "test_fixtures/code_page_table_writer.h"
#include "test_fixtures/memory_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using dictest::MemoryHost;

// Converts a zero-terminated string in code page 949 to UTF-16, so that the engine's Korean texts
// can be compared with UTF-16 literals.
std::u16string FromCp949(const char* bytes) {
    WCHAR wide[256] = {};
    // The length of -1 makes the call convert up to and including the terminator, so count is one
    // more than the text. On failure, such as a text that needs more than 256 units, count is 0
    // and the result is an empty string.
    const int count = MultiByteToWideChar(949, 0, bytes, -1, wide, 256);
    return std::u16string(wide, count > 0 ? count - 1 : 0);
}

// Each case starts from a complete callback record and clears one word, so the status of the open
// depends on that word alone.
TEST(DicEngineTest, RequiredCallbacks) {
    struct Case {
        int word;
        void (*clear)(DicHostCallbacks&);
        bool required;
    };
    // Tell is required although the engine only calls it to learn a file's size; words 9, 10
    // and 13 are not.
    const Case kCases[] = {
        {4, [](DicHostCallbacks& c) { c.open = nullptr; }, true},
        {5, [](DicHostCallbacks& c) { c.close = nullptr; }, true},
        {6, [](DicHostCallbacks& c) { c.read = nullptr; }, true},
        {7, [](DicHostCallbacks& c) { c.seek = nullptr; }, true},
        {8, [](DicHostCallbacks& c) { c.tell = nullptr; }, true},
        {9, [](DicHostCallbacks& c) { c.unused = nullptr; }, false},
        {10, [](DicHostCallbacks& c) { c.codePageToWide = nullptr; }, false},
        {11, [](DicHostCallbacks& c) { c.malloc = nullptr; }, true},
        {12, [](DicHostCallbacks& c) { c.free = nullptr; }, true},
        {13, [](DicHostCallbacks& c) { c.rand = nullptr; }, false},
    };
    // One host serves the whole loop, so memory left over from an earlier case would also show in
    // the live count of a later required one.
    MemoryHost host;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.word);
        DicHostCallbacks callbacks = host.Callbacks();
        c.clear(callbacks);
        DicEngine* engine = nullptr;
        const DicStatus status = DicEngineOpen(&engine, &callbacks);
        if (c.required) {
            EXPECT_EQ(status, kDicErrNullArgument);
            EXPECT_EQ(engine, nullptr);
            // A rejected record must leave nothing allocated, because the caller gets no handle
            // through which it could be released.
            EXPECT_EQ(host.LiveAllocations(), 0u);
        } else {
            ASSERT_EQ(status, kDicOk);
            EXPECT_EQ(DicEngineClose(&engine), kDicOk);
        }
    }
    const DicHostCallbacks callbacks = host.Callbacks();
    DicEngine* engine = nullptr;
    EXPECT_EQ(DicEngineOpen(nullptr, &callbacks), kDicErrNullArgument);
    EXPECT_EQ(DicEngineOpen(&engine, nullptr), kDicErrNullArgument);
}

TEST(DicEngineTest, OpenSetsUpAndCloseClearsTheHandle) {
    MemoryHost host;
    const DicHostCallbacks callbacks = host.Callbacks();
    DicEngine* engine = nullptr;
    ASSERT_EQ(DicEngineOpen(&engine, &callbacks), kDicOk);
    EXPECT_EQ(DicIsValidEngine(engine), 1);
    EXPECT_STREQ(engine->versionText, "Seekmatic 3.17.1110.1");
    EXPECT_EQ(engine->currentDictionaryId, 0xFF02u);
    EXPECT_EQ(DicIsFormatVersion(engine, 4), 1);
    EXPECT_EQ(DicIsFormatVersion(engine, 5), 0);
    EXPECT_EQ(DicEntryTextCapacity(engine), 0x14000u);
    // The record names no table file, so the open succeeds without a table, and a lookup through
    // the null table gives 0.
    EXPECT_EQ(engine->codePageTable, nullptr);
    EXPECT_EQ(DicUhcLookup(engine->codePageTable, 0xB0, 0xA1), 0);
    ASSERT_NE(engine->display, nullptr);
    EXPECT_EQ(engine->display->dictionaryId, 0xFF02u);
    EXPECT_EQ(host.AllocationsOfSite(kDicSiteEntryText), 1u);
    EXPECT_EQ(host.AllocationsOfSite(kDicSiteDisplayStyles), 1u);
    // The cluster tables are built: Thai ko kai joins a following sara ii.
    EXPECT_EQ(engine->clusterTables.thaiClass[0x01], 1u);
    // The pair table is flat with 17 columns to a row: row 1 is the class just read for ko kai,
    // column 16 that of sara ii, so the index is 33.
    EXPECT_EQ(engine->clusterTables.thaiPair[1 * 17 + 16], 1u);

    std::uint32_t user = 0;
    EXPECT_EQ(DicSetUserData(engine, 77), kDicOk);
    EXPECT_EQ(DicGetUserData(engine, &user), kDicOk);
    EXPECT_EQ(user, 77u);

    EXPECT_EQ(DicEngineClose(&engine), kDicOk);
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(host.LiveAllocations(), 0u);
    // Close takes the address of the handle and sets it to null, so a second close through the
    // same variable finds null and reports a bad handle.
    EXPECT_EQ(DicEngineClose(&engine), kDicErrBadHandle);
    EXPECT_EQ(DicEngineClose(nullptr), kDicErrBadHandle);
    EXPECT_EQ(DicSetUserData(nullptr, 1), kDicErrBadHandle);
    EXPECT_EQ(DicIsValidEngine(nullptr), 0);
}

// Fails the first allocation, then the second and so on, until an open finishes without reaching
// the failing one. With k allocations in a full open, turn k + 1 is the one that succeeds and ends
// the loop.
TEST(DicEngineTest, EveryAllocationFailureOfOpenReleasesEverything) {
    MemoryHost host;
    host.AddFile(u"table", dictest::WriteCodePageTableFile());
    DicHostCallbacks callbacks = host.Callbacks();
    // With a table file named, the allocations made for loading it are among those that get
    // failed.
    callbacks.codePageTablePath = u"table";
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        host.FailNth(MemoryHost::Call::Alloc, n);
        DicEngine* engine = nullptr;
        const DicStatus status = DicEngineOpen(&engine, &callbacks);
        if (!host.FaultFired()) {
            ASSERT_EQ(status, kDicOk);
            EXPECT_EQ(DicEngineClose(&engine), kDicOk);
            EXPECT_EQ(host.LiveAllocations(), 0u);
            break;
        }
        // The status depends on which step the failed allocation belonged to, and the loop does
        // not know that, so three codes are accepted.
        EXPECT_TRUE(status == kDicErrNoMemory || status == kDicErrDisplayMemory ||
                    status == kDicErrUnpack)
            << status;
        EXPECT_EQ(engine, nullptr);
        EXPECT_EQ(host.LiveAllocations(), 0u);
        EXPECT_EQ(host.OpenFiles(), 0u);
    }
}

TEST(DicEngineTest, CodePageTableProblemsFailTheOpen) {
    MemoryHost host;
    std::vector<std::uint8_t> good = dictest::WriteCodePageTableFile();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 40);
    std::vector<std::uint8_t> shortData(good.begin(), good.end() - 10);
    std::vector<std::uint8_t> damaged = good;
    // Flipping every bit guarantees that both bytes change while the file keeps its length, so
    // reading succeeds and the damage only shows when the data is unpacked.
    damaged[60] ^= 0xFF;
    damaged[61] ^= 0xFF;
    host.AddFile(u"good", good);
    // 72 rows of 178 two-byte entries take 25632 bytes; this is one less.
    host.AddFile(u"smaller", dictest::WriteCodePageTableFile(25631));
    host.AddFile(u"truncated", truncated);
    host.AddFile(u"short", shortData);
    host.AddFile(u"damaged", damaged);
    struct Case {
        const char16_t* path;
        DicStatus expected;
    };
    const Case kCases[] = {
        {u"good", kDicOk},           {u"missing", kDicErrOpen}, {u"smaller", kDicErrTableSize},
        {u"truncated", kDicErrRead}, {u"short", kDicErrRead},   {u"damaged", kDicErrUnpack},
    };
    for (const Case& c : kCases) {
        // Copying unit by unit into a narrow string is enough for the trace because the paths are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        DicHostCallbacks callbacks = host.Callbacks();
        callbacks.codePageTablePath = c.path;
        DicEngine* engine = nullptr;
        EXPECT_EQ(DicEngineOpen(&engine, &callbacks), c.expected);
        if (engine != nullptr)
            DicEngineClose(&engine);
        EXPECT_EQ(host.LiveAllocations(), 0u);
        EXPECT_EQ(host.OpenFiles(), 0u);
    }
    EXPECT_EQ(host.Opens(), host.Closes());
}

TEST(DicEngineTest, EachEngineKeepsItsOwnCodePageTable) {
    MemoryHost host;
    host.AddFile(u"table", dictest::WriteCodePageTableFile());
    DicHostCallbacks withTable = host.Callbacks();
    withTable.codePageTablePath = u"table";
    DicEngine* first = nullptr;
    DicEngine* second = nullptr;
    ASSERT_EQ(DicEngineOpen(&first, &withTable), kDicOk);
    ASSERT_EQ(DicEngineOpen(&second, &withTable), kDicOk);
    EXPECT_EQ(DicUhcLookup(first->codePageTable, 0xB0, 0xA1), 0xAC00);
    // Closing one engine leaves the other's lookups as they were.
    EXPECT_EQ(DicEngineClose(&first), kDicOk);
    // If the two engines shared one table, closing the first would have released the memory read
    // here.
    EXPECT_EQ(DicUhcLookup(second->codePageTable, 0xB0, 0xA1), 0xAC00);
    EXPECT_EQ(DicEngineClose(&second), kDicOk);
}

TEST(DicEngineTest, CodePageLookupAgreesWithTheCodePage) {
    MemoryHost host;
    host.AddFile(u"table", dictest::WriteCodePageTableFile());
    DicHostCallbacks callbacks = host.Callbacks();
    callbacks.codePageTablePath = u"table";
    DicEngine* engine = nullptr;
    ASSERT_EQ(DicEngineOpen(&engine, &callbacks), kDicOk);
    // The pointer belongs to the engine, so lookups through it must come before the close at the
    // end.
    const std::uint16_t* table = engine->codePageTable;
    // Row 47, column 84: the first Hangul syllable.
    EXPECT_EQ(DicUhcLookup(table, 0xB0, 0xA1), 0xAC00);
    // 0x5B follows Z (0x5A) and comes before a (0x61), so it has no column.
    EXPECT_EQ(DicUhcLookup(table, 0xA1, 0x5B), 0);  // between the two letter ranges
    EXPECT_EQ(DicUhcLookup(table, 0xCA, 0xA1), 0);  // lead beyond the table
    EXPECT_EQ(DicUhcLookup(table, 0x80, 0x41), 0);
    EXPECT_EQ(DicUhcLookup(table, 0x81, 0xFF), 0);
    int checked = 0;
    // Trail bytes 0x41 to 0x5A, 0x61 to 0x7A and 0x81 to 0xFE give 26 + 26 + 126 = 178 columns;
    // the bytes in the gaps are skipped.
    for (int lead = 0x81; lead <= 0xC8; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            if (DicCodePageTableColumn(static_cast<std::uint8_t>(trail)) < 0)
                continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR wide[2] = {};
            // The flag makes an unassigned pair fail with a count of 0 instead of yielding a
            // substitute character, which matches the 0 the engine's lookup returns.
            const int count = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, pair, 2, wide, 2);
            ASSERT_EQ(DicUhcLookup(table, static_cast<std::uint8_t>(lead),
                                   static_cast<std::uint8_t>(trail)),
                      count == 1 ? wide[0] : 0)
                << lead << " " << trail;
            ++checked;
        }
    }
    // Guards the loop itself: a column function that turned away too many trail bytes would
    // otherwise let the test pass with pairs left unchecked.
    EXPECT_EQ(checked, 72 * 178);
    EXPECT_EQ(DicEngineClose(&engine), kDicOk);
}

TEST(DicEngineTest, BuildDateAndErrorTexts) {
    char date[32] = "x";
    // The date has 20 characters and needs 21 bytes with its terminator. A buffer one byte short
    // gets an empty string, not a cut-off date, and the "x" put there beforehand shows that it was
    // written.
    EXPECT_EQ(DicGetBuildDate(date, 20), 0);
    EXPECT_STREQ(date, "");
    EXPECT_EQ(DicGetBuildDate(date, 21), 1);
    EXPECT_STREQ(date, "Oct 19 2011 14:20:35");
    EXPECT_EQ(DicGetBuildDate(nullptr, 21), 0);

    EXPECT_EQ(FromCp949(DicGetErrorText(0)), u"에러가 없습니다.");
    EXPECT_EQ(FromCp949(DicGetErrorText(22)),
              u"압축 관련 문제입니다. DB가 잘못되었을 가능성이 큽니다.");
    // Codes 13 and 22 share one text, so the text alone does not tell them apart.
    EXPECT_EQ(FromCp949(DicGetErrorText(13)), FromCp949(DicGetErrorText(22)));
    EXPECT_EQ(FromCp949(DicGetErrorText(16)), u"이 에러와 관련된 메시지가 없습니다.");
    EXPECT_EQ(FromCp949(DicGetErrorText(1311)),
              u"Convsersion Table의 크기가 이상합니다. 올바른 Conversion Table인지 확인바랍니다.");
    // This text is plain ASCII, so it is compared without conversion.
    EXPECT_STREQ(DicGetErrorText(2003), "The number of tags beyond MMaxFontInfoStack.");
    // The largest code must get the same fallback text as the unused code 16.
    EXPECT_EQ(FromCp949(DicGetErrorText(0xFFFFFFFF)), u"이 에러와 관련된 메시지가 없습니다.");
}

TEST(DicEngineTest, AllocationSizes) {
    struct Case {
        std::uint32_t site;
        std::uint32_t size;
    };
    // Sites 0 and 21 have no size and give 0. The size of site 2 is the figure that
    // DicEntryTextCapacity reports for an open engine.
    const Case kCases[] = {{1, 3412}, {2, 0x14000}, {3, 55376}, {4, 39212}, {5, 80008},
                           {6, 144},  {7, 20},      {20, 40},   {21, 0},    {0, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(DicGetAllocSize(c.site), c.size) << c.site;
}

}  // namespace
