// English stem candidates: regular and irregular words, prefixes, the list limit, and the
// search's compute-then-fetch use of DicStem in both text forms.
#include "engine/dic_stem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Stemmed {
    int result;
    std::string list;
    std::string word;
};

Stemmed StemOf(const std::string& text, std::uint32_t listSize = 512) {
    char word[512];
    std::snprintf(word, sizeof(word), "%s", text.c_str());
    std::string list(listSize, 'x');
    const int result = DicStemCandidates(word, list.data(), listSize);
    return {result, list.c_str(), word};
}

TEST(DicStemTest, Candidates) {
    struct Case {
        const char* word;
        int count;
        const char* list;  // tab-separated
    };
    const Case kCases[] = {
        {"walked", 2, "walke\twalk"},
        {"cried", 3, "crie\tcry\tcri"},
        {"boxes", 2, "box\tboxe"},
        {"makers", 3, "make\tmak\tmaker"},
        {"readable", 5, "read\treade\tadable\tad\tade"},
        {"unhappiest", 4, "happiest\thappie\thappy\thappi"},
        {"dog's", 2, "dog'\tdog"},
        {"red", 2, "re\td"},
        {"in", 1, ""},  // the prefix itself: one candidate, the empty text
        {"a", 0, ""},
        {"tion", 0, ""},
        {"played", 2, "playe\tplay"},
        {"happiness", 2, "happy\thappi"},
        {"government", 1, "govern"},
        {"children", 1, "childr"},  // irregular plurals find no base form
        {"went", 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.word);
        const Stemmed s = StemOf(c.word);
        EXPECT_EQ(s.result, c.count);
        EXPECT_EQ(s.list, c.list);
        const std::string list(c.list);
        EXPECT_EQ(s.word, c.count == 0 ? std::string(c.word) : list.substr(0, list.find('\t')));
    }
}

TEST(DicStemTest, RuleMatchesNeedsTwoMoreCharacters) {
    const DicStemRule ies = {"ies", "!aeiou", "", "y"};
    EXPECT_EQ(DicStemRuleMatches("ies", &ies), 0);
    EXPECT_EQ(DicStemRuleMatches("flies", &ies), 1);
    EXPECT_EQ(DicStemRuleMatches("plays", &ies), 0);
    const DicStemRule ed = {"ed", "aeiou", "y", ""};  // first set two before, second just before
    EXPECT_EQ(DicStemRuleMatches("played", &ed), 1);
    EXPECT_EQ(DicStemRuleMatches("plyyed", &ed), 0);
}

TEST(DicStemTest, TheListLimit) {
    const std::string ing = std::string(117, 'k') + "ing";  // 120 letters
    EXPECT_EQ(StemOf(ing).result, 2);
    const std::string long_ = "re" + std::string(110, 'k') + "ings";
    const Stemmed s = StemOf(long_);
    EXPECT_EQ(s.result, -2);
    EXPECT_EQ(std::count(s.list.begin(), s.list.end(), '\t'), 2);  // 3 candidates stay
    // A list smaller than its reserve takes nothing and is never written past.
    std::string tiny(16, 'x');
    char word[] = "walked";
    EXPECT_EQ(DicStemCandidates(word, tiny.data(), 16), -2);
    EXPECT_EQ(tiny[0], 0);
    EXPECT_EQ(tiny[1], 'x');
}

// The search: compute once (the word becomes the first candidate), then fetch from index 1
// until DicStem says 0. A full list counts the candidates it holds, so the fetches end.
TEST(DicStemTest, ComputeThenFetch) {
    struct Case {
        std::u16string word;
        std::vector<std::u16string> expected;
    };
    const Case kCases[] = {
        {u"readable", {u"read", u"reade", u"adable", u"ad", u"ade"}},
        {u"walked", {u"walke", u"walk"}},
        {u"re" + std::u16string(110, u'k') + u"ings",
         {u"re" + std::u16string(110, u'k') + u"e", u"re" + std::u16string(110, u'k'),
          u"re" + std::u16string(110, u'k') + u"ing"}},
        {u"a", {u"a"}},
    };
    for (const Case& c : kCases) {
        char16_t word[256] = {};
        std::copy(c.word.begin(), c.word.end(), word);
        char list[512];
        std::int32_t count = -1;
        std::uint32_t index = 0;
        ASSERT_EQ(DicStem(true, word, 256, list, sizeof(list), 0, false, &count, &index), 1);
        std::vector<std::u16string> seen{word};
        index = 1;
        while (DicStem(true, word, 256, list, sizeof(list), 0, true, &count, &index) == 1)
            seen.push_back(word);
        EXPECT_EQ(seen, c.expected);
    }
    char word[32] = "cried";
    char list[512];
    std::int32_t count = 0;
    std::uint32_t index = 0;
    DicStem(false, word, sizeof(word), list, sizeof(list), 0, false, &count, &index);
    EXPECT_EQ(count, 3);
    index = 2;
    EXPECT_EQ(DicStem(false, word, sizeof(word), list, sizeof(list), 0, true, &count, &index), 1);
    EXPECT_STREQ(word, "cri");
    EXPECT_EQ(DicStem(false, word, sizeof(word), list, sizeof(list), 0, true, &count, &index), 0);
}

}  // namespace
