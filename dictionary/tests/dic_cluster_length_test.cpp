// Cluster lengths: Thai and Devanagari by the engine's pair tables, Arabic harakat, combining
// accents, Hangul spelled in conjoining jamo, and surrogate pairs.
#include "engine/dic_cluster_length.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tables are built once and only read by the rows. Lengths count UTF-16 units, so a surrogate
// pair is 2, and with a mark 3.
TEST(DicClusterLengthTest, Table) {
    DicClusterTables tables;
    DicBuildClusterTables(&tables);
    struct Case {
        const char* what;
        const char16_t* text;
        std::uint32_t expected;
    };
    // The result is at least 1, even for empty text. A trailing x shows that the cluster stops
    // before the next character. One accent joins a Latin letter and a second does not, while
    // Arabic takes both of its marks. Nukta joins ga but not ca, as their classes differ.
    const Case kCases[] = {
        {"Thai ko + sara ii + mai ek", u"\u0E01\u0E35\u0E48x", 3},
        {"Thai ko + sara aa", u"\u0E01\u0E32", 1},
        {"Thai sara e + ko", u"\u0E40\u0E01", 1},
        {"Thai beyond the table", u"\u0E70\u0E35", 1},
        {"Devanagari ksha with i", u"\u0915\u094D\u0937\u093F", 4},
        {"Devanagari ka + nukta", u"\u0915\u093C", 2},
        {"Devanagari ga (class 5) + nukta", u"\u0917\u093C", 2},
        {"Devanagari ca (class 4) + nukta", u"\u091A\u093C", 1},
        {"Arabic ba + tanwin + shadda", u"\u0628\u064B\u0651x", 3},
        {"Arabic sign alone", u"\u0600\u064B", 1},
        {"Arabic letter at the end", u"\u0628", 1},
        {"e + acute", u"e\u0301x", 2},
        {"e + two marks: one joins", u"e\u0301\u0302", 2},
        {"e at the end", u"e", 1},
        {"empty text", u"", 1},
        {"jamo L V T", u"\u1100\u1161\u11A8x", 3},
        {"jamo L V", u"\u1100\u1161", 2},
        {"old Hangul L L V", u"\u1100\u1100\u1175", 3},
        {"syllable + trailing jamo", u"\uAC00\u11A8", 2},
        {"syllable alone", u"\uAC00\uAC00", 1},
        {"lone leading jamo", u"\u1100x", 1},
        {"surrogate pair", u"\U0001F600x", 2},
        {"surrogate pair + mark", u"\U0001D11E\u0301", 3},
        {"lone high surrogate", u"\xD83Dx", 1},
        {"lone low surrogate", u"\xDE00\xD83D", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DicClusterLength(&tables, c.text), c.expected);
    }
}

}  // namespace
