// Headword searches over written databases of several scripts: exact hits and the variant
// choice, the nearest headword, the window at the dictionary's ends, the scanning search,
// locate / neighbours / random / stems / first and last / comparison, and damaged neighbours.
#include "search_test_support.h"

#include "engine/dic_database.h"
#include "engine/dic_search_more.h"

namespace dictest {
namespace {

using DicSearchTest = SearchTest;

// One database and one search in it. The same charset writes the words, runs the search and
// decodes the result, and found is 1 for a headword spelled as the query and 0 for the nearest
// one.
struct HitCase {
    const char* name;
    std::uint16_t id;
    std::uint8_t charset;
    std::vector<std::u16string> words;
    std::u16string query;
    std::u16string expected;
    std::uint32_t found;
};

TEST_F(DicSearchTest, ExactAndNearestAcrossScripts) {
    // "dog" and "Dog" differ in capitals alone, so the query "Dog" must return the variant with
    // the same spelling and not just the first of the two.
    const std::vector<std::u16string> english = {u"apple", u"apply", u"banana", u"band", u"bandage",
                                                 u"can", u"cane", u"dog", u"Dog", u"zebra"};
    const std::vector<std::u16string> korean = {u"가다", u"가방", u"나무", u"다리", u"사과", u"하늘"};
    const std::vector<std::u16string> kana = {u"あめ", u"いぬ", u"うみ", u"ねこ", u"やま"};
    const std::vector<std::u16string> han = {u"一", u"人", u"大", u"山", u"水", u"火"};
    const std::vector<std::u16string> german = {u"Apfel", u"Bär", u"Baum", u"Straße", u"Zug"};
    // Nearest can mean either side: "bana" gives the later "banana", which begins with it, while
    // "bb" begins no headword and gives "bandage", the one before its place. "zzz" has nothing
    // after it and gives the last headword.
    const HitCase cases[] = {
        {"English-Korean exact", 0x600, 0, english, u"bandage", u"bandage", 1},
        {"English-Korean capital spelling", 0x600, 0, english, u"Dog", u"Dog", 1},
        {"English-Korean leading signs skipped", 0x600, 0, english, u"  \"cane", u"cane", 1},
        {"English-Korean prefix of a headword", 0x600, 0, english, u"bana", u"banana", 0},
        {"English-Korean between headwords", 0x600, 0, english, u"bb", u"bandage", 0},
        {"English-Korean beyond the last", 0x600, 0, english, u"zzz", u"zebra", 0},
        {"Korean-English exact", 0x601, 0, korean, u"다리", u"다리", 1},
        {"Korean-English nearest", 0x601, 0, korean, u"사", u"사과", 0},
        {"Japanese exact", 0x60A, 0, kana, u"ねこ", u"ねこ", 1},
        {"Chinese exact", 0x607, 0, han, u"山", u"山", 1},
        {"German exact", 0x10A, 0, german, u"Straße", u"Straße", 1},
        {"code page 949 English", 0x100, 4, english, u"apply", u"apply", 1},
        {"code page 1252 Portuguese", 0x109, 2, german, u"Zug", u"Zug", 1},
    };
    for (const HitCase& c : cases) {
        // Blocks of 16 hold even the longest list, the ten English words, so a search has no
        // second block to read.
        ASSERT_EQ(Add(u"s.dic", Words(c.id, c.charset, c.words, 16)), kDicOk) << c.name;
        ASSERT_EQ(Search(c.id, c.query, c.charset), kDicOk) << c.name;
        EXPECT_EQ(Current(c.charset), c.expected) << c.name;
        EXPECT_EQ(m_list.found, c.found) << c.name;
        EXPECT_EQ(m_list.count, c.words.size()) << c.name;  // one block: all of it
        // Several cases share id 0x600, so each database has to go before the next is added.
        ASSERT_EQ(DicRemoveDatabase(m_engine, c.id), kDicOk);
    }
}

// 1000 headwords in blocks of 200 make blocks 0 to 4. The expected numbers fit a kCapacity of 130:
// the match sits at index 65, with 65 headwords before it and 64 after, unless an end of the
// dictionary is nearer.
TEST_F(DicSearchTest, WindowAtTheDictionaryEnds) {
    DatabaseSpec spec = GeneratedSpec(1000, 0);
    spec.headwordsPerBlock = 200;
    ASSERT_EQ(Add(u"g.dic", spec), kDicOk);
    // Only 39 headwords precede the match, so the window starts at word00000 and the match keeps
    // its own number as its index.
    ASSERT_EQ(Search(0x600, u"word00039", 0), kDicOk);
    EXPECT_EQ(m_list.count, kCapacity);
    EXPECT_EQ(m_list.current, 39u);
    EXPECT_EQ(m_list.found, 1u);
    EXPECT_EQ(Headword(m_entries[0], 0), u"word00000");

    // 500 - 65 = 435 and 435 + 129 = 564, both within block 2 (400 to 599), so one block fills the
    // window.
    ASSERT_EQ(Search(0x600, u"word00500", 0), kDicOk);  // the middle of block 2
    EXPECT_EQ(m_list.current, kCapacity / 2);
    EXPECT_EQ(Current(0), u"word00500");
    EXPECT_EQ(Headword(m_entries[kCapacity - 1], 0), u"word00564");

    // The window runs from 334 to 463: 66 headwords from block 1 and 64 from block 2.
    ASSERT_EQ(Search(0x600, u"word00399", 0), kDicOk);  // the last of block 1: block 2 follows
    EXPECT_EQ(Current(0), u"word00399");
    EXPECT_EQ(m_list.current, kCapacity / 2);
    EXPECT_EQ(Headword(m_entries[kCapacity - 1], 0), u"word00463");

    // The window runs from 140 to 269, so its first 60 headwords come from the end of block 0 and
    // the match still lands in the middle.
    ASSERT_EQ(Search(0x600, u"word00205", 0), kDicOk);  // early in block 1: block 0 precedes
    EXPECT_EQ(Current(0), u"word00205");
    EXPECT_EQ(m_list.current, kCapacity / 2);
    EXPECT_EQ(Headword(m_entries[0], 0), u"word00140");

    // The nearest headword is the last one, so current has to be the final index of the window.
    ASSERT_EQ(Search(0x600, u"zzz", 0), kDicOk);
    EXPECT_EQ(m_list.found, 0u);
    EXPECT_EQ(Headword(m_entries[m_list.count - 1], 0), u"word00999");
    EXPECT_EQ(Current(0), u"word00999");

    // Nothing a headword can start with: the start of the key order.
    ASSERT_EQ(Search(0x600, u"!!", 0), kDicOk);
    EXPECT_EQ(Headword(m_entries[0], 0), u"word00000");
}

TEST_F(DicSearchTest, WindowEndsWithTheLastHeadwordOfAShortLastBlock) {
    // Blocks of 200 and a last block of 100: a match late in the last block still gets a full
    // window, its head taken from the block before.
    DatabaseSpec spec = GeneratedSpec(1100, 0);
    spec.headwordsPerBlock = 200;
    ASSERT_EQ(Add(u"e.dic", spec), kDicOk);
    struct Case {
        std::u16string query;
        std::u16string current;
        std::uint32_t index;
    };
    // All three windows are word00970 to word01099, 30 headwords from block 4 and the 100 of block
    // 5. The match moves inside the window instead: 1090 - 970 = 120, which is kCapacity - 10.
    const Case cases[] = {
        {u"word01090", u"word01090", kCapacity - 10},
        {u"word01099", u"word01099", kCapacity - 1},
        {u"zzz", u"word01099", kCapacity - 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Search(0x600, c.query, 0), kDicOk);
        EXPECT_EQ(m_list.count, kCapacity);
        EXPECT_EQ(m_list.current, c.index);
        EXPECT_EQ(Current(0), c.current);
        EXPECT_EQ(Headword(m_entries[kCapacity - 1], 0), u"word01099");
        EXPECT_EQ(Headword(m_entries[0], 0), u"word00970");
    }
}

// Fifty headwords are fewer than the list can take, so count drops to 50 and each index equals the
// headword's number. Locators count from 1, hence 32 at index 31.
TEST_F(DicSearchTest, SingleShortBlockIsReturnedWhole) {
    DatabaseSpec spec = GeneratedSpec(50, 2);
    spec.headwordsPerBlock = 64;
    ASSERT_EQ(Add(u"o.dic", spec), kDicOk);
    ASSERT_EQ(Search(0x600, u"word00031", 2), kDicOk);
    EXPECT_EQ(m_list.count, 50u);
    EXPECT_EQ(m_list.current, 31u);
    EXPECT_EQ(m_entries[31].locator, 32u);
}

// No database is added in this test, so the first call fails on the id while its arguments are
// valid.
TEST_F(DicSearchTest, ChecksLeaveTheListUntouched) {
    DicResultList list{m_entries.data(), 7, 5, 9};
    EXPECT_EQ(DicSearch(m_engine, 0x600, u"a", &list), kDicErrNotOpen);
    EXPECT_EQ(list.count, 7u);
    EXPECT_EQ(list.current, 5u);
    EXPECT_EQ(DicSearch(nullptr, 0x600, u"a", &list), kDicErrBadHandle);
    // The id is still not open, yet the null query is what gets reported: arguments are checked
    // before the database is looked up. The same holds for the null entry array below.
    EXPECT_EQ(DicSearch(m_engine, 0x600, nullptr, &list), kDicErrNullArgument);
    DicResultList noEntries{nullptr, 7, 0, 0};
    EXPECT_EQ(DicSearch(m_engine, 0x600, u"a", &noEntries), kDicErrNullArgument);
}

TEST_F(DicSearchTest, DamagedNeighbourBlockIsReported) {
    DatabaseSpec spec = GeneratedSpec(40, 2, 0);
    spec.headwordsPerBlock = 8;
    WrittenDatabase written = WriteDatabase(spec);
    // Headword block 2 (word00016 ...) claims more data than it stores.
    std::uint32_t seen = 0;
    for (const BlockInfo& block : written.layout.blocks) {
        // The && keeps seen from advancing on other kinds of block, so it numbers headword blocks
        // alone and reaches 2 at the third, word00016 to word00023.
        if (block.kind == BlockKind::Headword && seen++ == 2)
            PutLe(written.bytes, block.offset + 4, block.packedSize + 100, 4);
    }
    // Adding succeeds despite the damage; it shows up only when a search needs the block.
    ASSERT_EQ(AddBytes(u"d.dic", written.bytes), kDicOk);
    // A match at the start of block 3 needs block 2 in front of it.
    m_list = DicResultList{m_entries.data(), 16, 0, 0};
    // With room for 16 the match belongs at index 8, so the window would start at word00016 and
    // take all of block 2.
    EXPECT_NE(DicSearch(m_engine, 0x600, "word00024", &m_list), kDicOk);
    // count is the capacity on the way in and the number of entries on the way out. A failed
    // search leaves it alone, which lets the next call use the same list.
    EXPECT_EQ(m_list.count, 16u);
    // A match in block 2 itself.
    EXPECT_NE(DicSearch(m_engine, 0x600, "word00020", &m_list), kDicOk);
    // Matches away from block 2 are unaffected.
    ASSERT_EQ(DicSearch(m_engine, 0x600, "word00036", &m_list), kDicOk);
    // A full window that ends at the last headword, word00039, starts at word00024 and so takes
    // blocks 3 and 4 only.
    EXPECT_EQ(Current(2), u"word00036");
}

TEST_F(DicSearchTest, ScanningSearchFollowsThePrefixIntoLaterBlocks) {
    // 0x109 is searched by scanning: the first headword that begins with the query wins.
    std::vector<std::u16string> words = {u"abraco", u"abril", u"abrir", u"acabar", u"bola",
                                         u"casa",   u"casaco", u"casar", u"dado"};
    // Two words to a block: "abril" ends block 0 and "abrir" opens block 1, so the prefix "abri"
    // spans both and the earlier word must win.
    ASSERT_EQ(Add(u"p.dic", Words(0x109, 0, words, 2)), kDicOk);
    ASSERT_EQ(Search(0x109, u"abri", 0), kDicOk);
    EXPECT_EQ(Current(0), u"abril");
    EXPECT_EQ(m_list.found, 0u);
    // "casa" in block 2 and "casaco" in block 3 do not begin with "casar"; the scan has to pass
    // both to reach the exact match.
    ASSERT_EQ(Search(0x109, u"casar", 0), kDicOk);
    EXPECT_EQ(Current(0), u"casar");
    EXPECT_EQ(m_list.found, 1u);
    ASSERT_EQ(Search(0x109, u"dado", 0), kDicOk);
    EXPECT_EQ(Current(0), u"dado");
}

// Blocks of 7 put word00013 at the end of block 1 (7 to 13), so its next neighbour lies in block 2
// and its previous one in the same block.
TEST_F(DicSearchTest, LocateAndNeighbours) {
    DatabaseSpec spec = GeneratedSpec(30, 0);
    spec.headwordsPerBlock = 7;
    ASSERT_EQ(Add(u"l.dic", spec), kDicOk);
    ASSERT_EQ(Search(0x600, u"word00013", 0), kDicOk);
    // Taken as a copy, because the list below writes its results into the same m_entries array.
    const DicResultEntry thirteen = m_entries[m_list.current];
    DicResultList list{m_entries.data(), 5, 0, 0};
    ASSERT_EQ(DicLocateEntry(m_engine, 0x600, &thirteen, &list), kDicOk);
    EXPECT_EQ(list.found, 1u);
    EXPECT_EQ(m_entries[list.current].locator, thirteen.locator);

    DicResultEntry out{};
    // The last argument gives the direction: 1 for the next entry, 0 for the previous one.
    ASSERT_EQ(DicGetAdjacentEntry(m_engine, 0x600, &thirteen, &out, 1), kDicOk);
    EXPECT_EQ(Headword(out, 0), u"word00014");
    ASSERT_EQ(DicGetAdjacentEntry(m_engine, 0x600, &thirteen, &out, 0), kDicOk);
    EXPECT_EQ(Headword(out, 0), u"word00012");
    EXPECT_EQ(DicGetAdjacentEntry(m_engine, 0x600, &thirteen, nullptr, 0), kDicErrNullArgument);

    DicResultEntry first{};
    DicResultEntry last{};
    ASSERT_EQ(DicGetFirstLastEntry(m_engine, &first, &last, 0x600), kDicOk);
    EXPECT_EQ(Headword(first, 0), u"word00000");
    EXPECT_EQ(Headword(last, 0), u"word00029");
    // Stepping past either end is no error; it returns the end entry itself.
    ASSERT_EQ(DicGetAdjacentEntry(m_engine, 0x600, &first, &out, 0), kDicOk);
    EXPECT_EQ(out.locator, first.locator);
    ASSERT_EQ(DicGetAdjacentEntry(m_engine, 0x600, &last, &out, 1), kDicOk);
    EXPECT_EQ(out.locator, last.locator);

    // A record whose entry number is not where its headword leads: that block's last record.
    DicResultEntry stray = thirteen;
    stray.locator = 999;
    ASSERT_EQ(DicLocateEntry(m_engine, 0x600, &stray, &list), kDicOk);
    // found is 1 although no record has locator 999, so it does not prove that the locator was
    // matched.
    EXPECT_EQ(list.found, 1u);
    EXPECT_EQ(Headword(m_entries[list.current], 0), u"word00013");  // block 1 ends at 13

    // The results are 3 when the first entry sorts before the second, 2 when it sorts after, 1 for
    // equal headwords with different locators and 0 for the same entry.
    EXPECT_EQ(DicCompareEntries(m_engine, 0x600, &first, &last), 3u);
    EXPECT_EQ(DicCompareEntries(m_engine, 0x600, &last, &first), 2u);
    EXPECT_EQ(DicCompareEntries(m_engine, 0x600, &first, &first), 0u);
    DicResultEntry twin = first;
    twin.locator = 77;
    EXPECT_EQ(DicCompareEntries(m_engine, 0x600, &first, &twin), 1u);
}

TEST_F(DicSearchTest, RandomEntries) {
    // Every key is three letters long but one: any try may pick it, so a search for three
    // letters must succeed whatever the random numbers, and one for seven cannot.
    DatabaseSpec spec = Words(0x600, 0, {u"abc", u"cde", u"efg", u"hij", u"klm"}, 2);
    for (WriterEntry& entry : spec.subTables[0].entries)
        entry.category = 5;
    ASSERT_EQ(Add(u"r.dic", spec), kDicOk);
    DicResultEntry out{};
    for (int i = 0; i < 20; ++i) {
        // The arguments after the output are the shortest length, the longest length and the
        // category. Category 0 sets no filter, since the entries all have category 5.
        ASSERT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 3, 3, 0), kDicOk);
        const std::u16string word = Headword(out, 0);
        EXPECT_EQ(word.size(), 3u);
    }
    // Lengths 0 and 0 do not shut out the three-letter words. The category comes back in the top
    // four bits of the locator.
    ASSERT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 0, 0, 5), kDicOk);
    EXPECT_EQ(out.locator >> 28, 5u);
    // 6 is a valid category that no entry has, so nothing is found, while 31 below is refused as a
    // category. A shortest length above the longest counts as an argument error.
    EXPECT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 0, 0, 6), kDicErrNotFound);
    EXPECT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 7, 9, 0), kDicErrNotFound);
    EXPECT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 0, 9, 31), kDicErrBadCategory);
    EXPECT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 4, 3, 0), kDicErrNullArgument);

    // The two nines are stale values; current must come back as 0, the start of the window.
    DicResultList list{m_entries.data(), 3, 9, 9};
    ASSERT_EQ(DicGetRandomWindow(m_engine, 0x600, &list), kDicOk);
    EXPECT_EQ(list.current, 0u);
    EXPECT_GE(list.count, 1u);

    DicHostCallbacks callbacks = m_host.Callbacks();
    callbacks.rand = nullptr;
    Open(callbacks);
    EXPECT_EQ(DicGetRandomWindow(m_engine, 0x600, &list), kDicErrNoRandom);
    EXPECT_EQ(DicGetRandomHeadword(m_engine, 0x600, &out, 0, 9, 0), kDicErrNoRandom);
}

TEST_F(DicSearchTest, StemsFindTheBaseForm) {
    DatabaseSpec spec = Words(0x600, 0, {u"talk", u"walk", u"walker", u"wall", u"zoo"});
    // This attribute turns stem search on: the database added at the end of the test leaves it
    // unset and gets kDicErrNotSupported for the same query.
    spec.attributes[2] = 2;
    ASSERT_EQ(Add(u"m.dic", spec), kDicOk);
    m_list = DicResultList{m_entries.data(), kCapacity, 0, 0};
    // The stems of "walked" are "walke" and "walk", and only the second is a headword. found stays
    // 0 because the word as typed is not in the dictionary.
    ASSERT_EQ(DicSearchWithStems(m_engine, 0x600, u"walked", &m_list), kDicOk);
    EXPECT_EQ(Current(0), u"walk");
    EXPECT_EQ(m_list.found, 0u);
    // The previous search left its own entry count in the list, so the capacity has to be set
    // again.
    m_list = DicResultList{m_entries.data(), kCapacity, 0, 0};
    // "walker" is itself a headword, so it wins over its stem "walk".
    ASSERT_EQ(DicSearchWithStems(m_engine, 0x600, u"walker", &m_list), kDicOk);
    EXPECT_EQ(Current(0), u"walker");
    EXPECT_EQ(m_list.found, 1u);
    ASSERT_EQ(DicRemoveDatabase(m_engine, 0x600), kDicOk);
    ASSERT_EQ(Add(u"n.dic", Words(0x600, 0, {u"walk"})), kDicOk);
    EXPECT_EQ(DicSearchWithStems(m_engine, 0x600, u"walked", &m_list), kDicErrNotSupported);
}

TEST_F(DicSearchTest, FailedAllocationsAreReported) {
    // Every allocation of a search failing in turn: an error each time (1000 for the search's
    // own arrays and text forms), never a wrong headword, nothing left allocated.
    ASSERT_EQ(Add(u"f.dic", Words(0x600, 0, {u"a", u"b", u"bb", u"c"})), kDicOk);
    bool memoryReported = false;
    // Each round fails one allocation later than the last. Once n exceeds the number a search
    // makes, no fault fires, the search must succeed and the loop ends.
    for (std::uint64_t n = 1; n <= 16; ++n) {
        m_host.FailNth(MemoryHost::Call::Alloc, n);
        m_list = DicResultList{m_entries.data(), kCapacity, 0, 0};
        const DicStatus status = DicSearch(m_engine, 0x600, u"bb", &m_list);
        // Read before ClearFaults, so that clearing cannot affect the answer.
        const bool fired = m_host.FaultFired();
        m_host.ClearFaults();
        if (!fired) {
            EXPECT_EQ(status, kDicOk);
            break;
        }
        EXPECT_NE(status, kDicOk) << n;
        memoryReported = memoryReported || status == kDicErrNoMemory;
    }
    // Rounds may end in different errors, but at least one has to be kDicErrNoMemory.
    EXPECT_TRUE(memoryReported);
}

}  // namespace
}  // namespace dictest
