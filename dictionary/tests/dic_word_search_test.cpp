// Word search over written word-index databases: words split from the query, their postings
// intersected, the window from a start entry and centred on it, and the refusals.
#include "engine_test_support.h"

#include "engine/dic_entry_records.h"
#include "engine/dic_search.h"
#include "engine/dic_word_search.h"

#include <cstring>
#include <string>

namespace dictest {
namespace {

// Six entries at two per block, so the data spreads over several blocks. Their order matters:
// other tests name entries by locator, counted from one, with cherry at 3 and plum at 6.
DatabaseSpec WordIndexed(std::uint8_t charset) {
    DatabaseSpec spec;
    spec.databaseId = 0x600;
    spec.charset = charset;
    spec.wordIndex = true;
    spec.wordsPerBlock = 2;
    spec.headwordsPerBlock = 2;
    spec.entriesPerBlock = 2;
    spec.suidRecordsPerBlock = 2;
    spec.subTables.resize(1);
    const std::pair<const char16_t*, const char16_t*> entries[] = {
        {u"apple", u"a red fruit"},     {u"banana", u"a yellow fruit"},
        {u"cherry", u"a small red fruit"}, {u"dog", u"an animal"},
        {u"carrot", u"a red root"},     {u"plum", u"a purple fruit"},
    };
    for (auto [headword, body] : entries)
        spec.subTables[0].entries.push_back({headword, u"%M" + std::u16string(body), 0});
    return spec;
}

// Keeps just the low byte of each UTF-16 unit when charset is 0, which is enough for the ASCII
// headwords used here. Reading stops at a zero or at the end of the field.
std::string Headword(const DicResultEntry& entry, std::uint8_t charset) {
    std::string out;
    for (std::size_t i = 0; i < sizeof(entry.headword); i += charset == 0 ? 2 : 1) {
        if (entry.headword[i] == 0)
            break;
        out.push_back(static_cast<char>(entry.headword[i]));
    }
    return out;
}

class DicWordSearchTest : public EngineTest {
protected:
    // Capacity must not exceed the eight records of m_entries. They are cleared first, so nothing
    // from an earlier search can pass for a result.
    DicStatus Words(const std::u16string& query, std::uint8_t charset, std::uint32_t capacity = 8,
                    const DicResultEntry* start = nullptr, int centre = 0) {
        std::memset(m_entries, 0, sizeof(m_entries));
        m_list = DicResultList{m_entries, capacity, 0, 0};
        if (charset == 0)
            return DicWordSearch(m_engine, 0x600, query.c_str(), start, centre, &m_list);
        std::vector<std::uint8_t> bytes = EncodeText(query, charset);
        // The search gets a bare pointer without a length, so the encoded query needs its own
        // terminator.
        bytes.push_back(0);
        return DicWordSearch(m_engine, 0x600, bytes.data(), start, centre, &m_list);
    }

    std::string Found(std::uint8_t charset) const {
        std::string out;
        for (std::uint32_t i = 0; i < m_list.count; ++i)
            out += (i > 0 ? " " : "") + Headword(m_entries[i], charset);
        return out;
    }

    DicResultEntry m_entries[8];
    DicResultList m_list{};
};

struct WordCase {
    const char16_t* query;
    const char* found;
};

TEST_F(DicWordSearchTest, EntriesHoldingEveryWord) {
    // "red" is in entries 1, 3 and 5 and "fruit" in 1, 2, 3 and 6, so both together leave 1 and 3,
    // apple and cherry. Case and punctuation in the query make no difference.
    const WordCase cases[] = {
        {u"fruit", "apple banana cherry plum"},
        {u"red fruit", "apple cherry"},
        {u"RED, fruit!", "apple cherry"},
        {u"red", "apple cherry carrot"},
        {u"animal", "dog"},
        {u"red animal", ""},
        {u"a b c", ""},  // one-letter words only: no word at all
    };
    for (std::uint8_t charset : {0, 2}) {
        ASSERT_EQ(Add(u"w.dic", WordIndexed(charset)), kDicOk);
        for (const WordCase& c : cases) {
            ASSERT_EQ(Words(c.query, charset), kDicOk) << int(charset);
            EXPECT_EQ(Found(charset), c.found) << int(charset);
            EXPECT_EQ(m_list.current, 0u);
            EXPECT_EQ(m_list.found, 0u);
        }
        // A word the index lacks is an error, whereas "red animal" above, two known words with no
        // entry in common, succeeds with an empty list.
        EXPECT_EQ(Words(u"red zebra", charset), kDicErrNotFound);
        // Both rounds use id 0x600, so the first database has to go before the next can be added.
        ASSERT_EQ(DicRemoveDatabase(m_engine, 0x600), kDicOk);
    }
}

TEST_F(DicWordSearchTest, CapacityStartAndCentre) {
    ASSERT_EQ(Add(u"w.dic", WordIndexed(0)), kDicOk);
    ASSERT_EQ(Words(u"fruit", 0, 2), kDicOk);
    EXPECT_EQ(Found(0), "apple banana");

    DicResultEntry start{};
    // The locator is the one field filled in, and it is enough to place the start.
    start.locator = 3;  // cherry
    // The start entry itself is included: of the matches 1, 2, 3 and 6, the window from 3 holds 3
    // and 6.
    ASSERT_EQ(Words(u"fruit", 0, 2, &start, 0), kDicOk);
    EXPECT_EQ(Found(0), "cherry plum");

    // Centred, the three places go to one match before cherry, cherry itself and one after.
    ASSERT_EQ(Words(u"fruit", 0, 3, &start, 1), kDicOk);
    EXPECT_EQ(Found(0), "banana cherry plum");
    EXPECT_EQ(Headword(m_entries[m_list.current], 0), "cherry");

    // With nothing after plum, the spare place goes to an earlier match. The window is the same as
    // before, but current now points to its last record.
    start.locator = 6;  // plum, the last: more before it
    ASSERT_EQ(Words(u"fruit", 0, 3, &start, 1), kDicOk);
    EXPECT_EQ(Found(0), "banana cherry plum");
    EXPECT_EQ(Headword(m_entries[m_list.current], 0), "plum");
}

TEST_F(DicWordSearchTest, RefusalsAndHeadwordRange) {
    ASSERT_EQ(Add(u"w.dic", WordIndexed(0)), kDicOk);
    DicResultEntry entries[4];
    DicResultList list{entries, 4, 0, 0};
    // A database with a word index refuses the plain headword search. The last check of this test
    // is the reverse, a word search on a database that does not support it.
    EXPECT_EQ(DicSearch(m_engine, 0x600, u"apple", &list), kDicErrNotSupported);
    EXPECT_EQ(DicSearchWords(m_engine, 0x700, u"apple", &list), kDicErrNotOpen);
    EXPECT_EQ(DicSearchWords(m_engine, 0x600, nullptr, &list), kDicErrNullArgument);
    EXPECT_EQ(DicSearchWords(nullptr, 0x600, u"apple", &list), kDicErrBadHandle);
    DicResultEntry first{};
    DicResultEntry last{};
    ASSERT_EQ(DicGetHeadwordRange(m_engine, &first, &last, 0x600), kDicOk);
    EXPECT_EQ(Headword(first, 0), "apple");
    EXPECT_EQ(Headword(last, 0), "plum");

    // The generated database has the same id, so it is refused until the first one is removed.
    ASSERT_EQ(Add(u"plain.dic", GeneratedSpec(4)), kDicErrAlreadyOpen);
    ASSERT_EQ(DicRemoveDatabase(m_engine, 0x600), kDicOk);
    ASSERT_EQ(Add(u"plain.dic", GeneratedSpec(4)), kDicOk);
    EXPECT_EQ(DicSearchWords(m_engine, 0x600, u"word", &list), kDicErrNotSupported);
}

TEST(DicWordPostingsTest, IntersectionByBinarySteps) {
    // The lists are in ascending order. The last value here has a high byte set, and its low 24
    // bits are 0x13, or 19, which matches the 19 in the other two lists.
    std::uint32_t a[] = {1, 3, 5, 7, 9, 11, 0x10000013};
    std::uint32_t b[] = {2, 3, 4, 9, 10, 19};
    std::uint32_t c[] = {3, 9, 19, 40};
    const DicWordPostings lists[] = {{nullptr, 7, a}, {nullptr, 6, b}, {nullptr, 4, c}};
    std::uint32_t results[8];
    // Goes in as the capacity of results and comes back as the number written, so it is set again
    // before each further search.
    std::uint32_t count = 8;
    ASSERT_EQ(DicIntersectPostings(lists, 3, 0, results, &count), kDicOk);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(results[0], 3u);
    EXPECT_EQ(results[1], 9u);
    EXPECT_EQ(results[2], 19u);  // compared on the low 24 bits
    count = 8;
    // The fourth argument is a lower bound: from 4 on, the common value 3 drops out and 9 and 19
    // remain.
    ASSERT_EQ(DicIntersectPostings(lists, 3, 4, results, &count), kDicOk);
    EXPECT_EQ(count, 2u);
    // Too small a capacity cuts the result short without an error.
    count = 1;
    ASSERT_EQ(DicIntersectPostings(lists, 3, 0, results, &count), kDicOk);
    EXPECT_EQ(count, 1u);
    // A list with no postings is an error of its own, not an empty intersection.
    const DicWordPostings empty[] = {{nullptr, 7, a}, {nullptr, 0, b}};
    count = 8;
    EXPECT_EQ(DicIntersectPostings(empty, 2, 0, results, &count), kDicErrEmptyPostings);
    EXPECT_EQ(DicIntersectPostings(lists, 3, 0, nullptr, &count), kDicErrNullArgument);
}

}  // namespace
}  // namespace dictest
