/*
 * Checks the kit's string helpers on literals: character access that stays in bounds, the
 * case-folding search with its optional tag mode, and the functions that cut a path into folder,
 * name and extension. The tests need no window or file and share no state, so their order does not
 * matter.
 */
#include "skin/kit_strings.h"

#include <gtest/gtest.h>

namespace {

using skin::FindTagNoCase;

TEST(KitStringsTest, SafeCharAtNeverLeavesTheString) {
    std::u16string text = u"abc";
    EXPECT_EQ(*skin::SafeCharAt(text, 1), u'b');
    EXPECT_EQ(skin::SafeCharAt(text, 3), text.c_str() + 3);  // the terminating NUL
    EXPECT_EQ(*skin::SafeCharAt(text, 3), 0);
    // Index 4 is past the terminator, so the result must point at some other NUL, outside this
    // string's buffer.
    EXPECT_NE(skin::SafeCharAt(text, 4), text.c_str() + 4);
    EXPECT_EQ(*skin::SafeCharAt(text, 4), 0);
}

TEST(KitStringsTest, FindTagNoCase) {
    struct Case {
        std::u16string text;
        std::u16string pattern;
        size_t start;
        bool tagMode;
        int expected;
    };
    // The expected value is the index of the name, not of the "<" before it. With start 2 the
    // first "sync", at 1, is already behind, so the second one at 7 is found.
    const Case cases[] = {
        {u"<SYNC Start=0>", u"sync", 0, true, 1},      // a tag opening the text
        {u"x < Sync", u"sync", 0, true, 4},            // blanks between "<" and the name
        {u"<p>async", u"sync", 0, true, -1},           // inside a longer word
        {u"<p>async", u"sync", 0, false, 4},
        {u"async <sync", u"sync", 0, true, 7},         // a rejected match does not end it
        {u"aaab", u"aab", 0, false, 1},
        {u"<sync><sync>", u"sync", 2, true, 7},
        {u"sync", u"sync", 4, false, -1},              // start not inside the text
        {u"SyNc", u"sync", 0, false, 0},
        {u"\u00C4sync", u"\u00E4sync", 0, false, -1},  // only A..Z fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTagNoCase(c.text, c.pattern, c.start, c.tagMode), c.expected)
            << std::string(c.text.begin(), c.text.end());
    }
}

TEST(KitStringsTest, PathPieces) {
    EXPECT_EQ(skin::GetFileNameFromPath(u"\\NAND\\Video\\a.avi"), u"a.avi");
    EXPECT_EQ(skin::GetFileNameFromPath(u"a.avi"), u"a.avi");
    EXPECT_EQ(skin::RemoveExtension(u"a.b.avi"), u"a.b");
    EXPECT_EQ(skin::RemoveExtension(u"noext"), u"noext");
    EXPECT_EQ(skin::GetFolderFromPath(u"a.avi"), u"\\");
    EXPECT_EQ(skin::GetFolderFromPath(u"\\NAND\\a.avi"), u"\\NAND\\");

    // The preset value shows that a failed split leaves the folder as it was.
    std::u16string folder = u"keep", name = u"keep";
    EXPECT_FALSE(skin::SplitPath(u"a.avi", folder, name));
    EXPECT_EQ(folder, u"keep");
    EXPECT_TRUE(skin::SplitPath(u"\\SD Card\\b.smi", folder, name));
    EXPECT_EQ(folder, u"\\SD Card\\");
    EXPECT_EQ(name, u"b.smi");
}

}  // namespace
