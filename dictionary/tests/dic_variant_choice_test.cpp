// The choices among headwords of one key, per dictionary id: the tie between blocks of the
// tab-keyed dictionaries, the kana dictionaries' unfolded key, the core form of the Korean
// group, escape rewrites of the query, small capitals, and the scanning search's prepared
// headwords.
#include "search_test_support.h"

#include "engine/dic_search_more.h"

namespace dictest {
namespace {

class DicVariantChoiceTest : public SearchTest {};

struct ChoiceCase {
    std::u16string query;
    std::u16string expected;
    std::uint32_t found;
};

struct DictionaryCase {
    const char* name;
    std::uint16_t id;
    std::uint8_t charset;
    std::vector<std::u16string> words;
    std::uint32_t perBlock;
    std::uint8_t matching;  // attribute byte 3
    std::vector<ChoiceCase> queries;
};

TEST_F(DicVariantChoiceTest, QueriesChooseTheirHeadwordPerDictionary) {
    // clang-format off
    const DictionaryCase dictionaries[] = {
        // Keyed by the letters after a backslash: p\x and q\x share the key x, and the reading
        // key of the id one lower tells which block holds q\x.
        {"tab-keyed blocks", 0x303, 0, {u"o\\w", u"p\\x", u"q\\x", u"r\\y"}, 1, 13,
         {{u"q\\x", u"q\\x", 1}, {u"p\\x", u"p\\x", 1}, {u"r\\y", u"r\\y", 1}}},
        // Kana: the three share the folded key; the unfolded key and the form that begins with
        // the query find each, katakana queries included.
        {"kana unfolded key", 0x60A, 0, {u"かき【柿】", u"かぎ【鍵】", u"がき【餓鬼】"}, 16, 13,
         {{u"がき", u"がき【餓鬼】", 1}, {u"かぎ", u"かぎ【鍵】", 1}, {u"かき", u"かき【柿】", 1},
          {u"カギ", u"かぎ【鍵】", 1}}},
        // A query whose form is longer than every headword's: the first headword of the
        // query's own unfolded key, however little of it matches from the start.
        {"kana key without a form match", 0x60A, 0, {u"かき", u"・がき"}, 16, 13,
         {{u"がきab", u"・がき", 0}}},
        // Core forms: the group drops the length mark, the others the middle dot.
        {"Korean core", 0x601, 0, {u"가-나", u"가ː나", u"가·나"}, 16, 13,
         {{u"가나", u"가·나", 0}}},
        {"Korean group core", 0x604, 0, {u"가-나", u"가ː나", u"가·나"}, 16, 13,
         {{u"가나", u"가ː나", 0}}},
        // Escapes of the query dropped (digit escapes become digits) or digits spelled out.
        {"UTF-16 escape rewrites", 0x600, 0, {u"x¹", u"y%U163?"}, 16, 13,
         {{u"x%U162?", u"x¹", 1}, {u"y²", u"y%U163?", 1}}},
        {"code-page escape rewrite", 0x100, 4, {u"abc", u"abd"}, 16, 13,
         {{u"ab%U12?c", u"abc", 1}}},
        // A byte headword that starts with a sign the query lacks gives way to the next one
        // ('@' keys as 'a').
        {"code-page sign", 0x100, 4, {u"@home", u"ahome"}, 16, 13,
         {{u"Ahome", u"ahome", 0}, {u"@home", u"@home", 1}}},
        // Alternative matching: phonetic small capitals in the query spell the headword.
        {"small capitals", 0x600, 0, {u"ram", u"RAM"}, 16, 2, {{u"ʀᴀᴍ", u"RAM", 1}}},
        // Scanning: headwords are keyed as queries, so a leading sign no query can start with
        // does not end the scan.
        {"prepared headwords", 0x302, 0, {u"zzz[ab]", u"‖ab"}, 16, 13,
         {{u"ab", u"‖ab", 1}}},
        // The scan passes a block without a choice and ends at the start of the next one: the
        // window goes back to the first block.
        {"scanning fallback", 0x302, 0, {u"zzz[ab]", u"yyy[abc]", u"zzz[ac]"}, 1, 13,
         {{u"ab", u"zzz[ab]", 0}}},
    };
    // clang-format on
    for (const DictionaryCase& d : dictionaries) {
        DatabaseSpec spec = WordsAt(d.id, d.charset, d.words, d.perBlock);
        spec.attributes[2] = d.matching;
        ASSERT_EQ(Add(u"v.dic", spec), kDicOk) << d.name;
        for (const ChoiceCase& c : d.queries) {
            ASSERT_EQ(Search(d.id, c.query, d.charset), kDicOk) << d.name;
            EXPECT_EQ(Current(d.charset), c.expected) << d.name;
            EXPECT_EQ(m_list.found, c.found) << d.name;
        }
        ASSERT_EQ(DicRemoveDatabase(m_engine, DicMapDictionaryId(d.id, nullptr)), kDicOk);
    }
}

TEST_F(DicVariantChoiceTest, TabKeyedEntriesAreLocatedInTheirOwnBlock) {
    ASSERT_EQ(Add(u"t.dic", WordsAt(0x303, 0, {u"o\\w", u"p\\x", u"q\\x", u"r\\y"}, 1)), kDicOk);
    ASSERT_EQ(Search(0x303, u"q\\x", 0), kDicOk);
    const DicResultEntry q = m_entries[m_list.current];
    DicResultList list{m_entries.data(), 3, 0, 0};
    ASSERT_EQ(DicLocateEntry(m_engine, 0x303, &q, &list), kDicOk);
    EXPECT_EQ(m_entries[list.current].locator, q.locator);
    DicResultEntry before{};
    ASSERT_EQ(DicGetAdjacentEntry(m_engine, 0x303, &q, &before, 0), kDicOk);
    EXPECT_EQ(Headword(before, 0), u"p\\x");
}

}  // namespace
}  // namespace dictest
