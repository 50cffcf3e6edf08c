// swscanf with the conversions the programs read records with.
#include <nemar/crt_wide.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads whole records with swscanf and checks the return value together with the stored fields.
// That value is the number of fields stored, so callers can tell a complete record from a partial
// one. The second test covers where scanning stops and what is left out of the count.
TEST(WideScan, RecordFieldsAndHexBytes) {
    WCHAR path[64] = {};
    DWORD total = 0, position = 0;
    EXPECT_EQ(swscanf(u"\\NAND\\a.avi|5000|1200", u"%[^|]|%lu|%lu", path, &total, &position), 3);
    EXPECT_EQ(std::u16string(path), u"\\NAND\\a.avi");
    EXPECT_EQ(total, 5000u);
    EXPECT_EQ(position, 1200u);

    unsigned bytes[3] = {};
    // The width of 2 splits digits that have no separator; the last field has only "7" left and
    // still counts.
    EXPECT_EQ(swscanf(u"0aFF7", u"%02x%02x%02x", &bytes[0], &bytes[1], &bytes[2]), 3);
    EXPECT_EQ(bytes[0], 0x0Au);
    EXPECT_EQ(bytes[1], 0xFFu);
    EXPECT_EQ(bytes[2], 0x7u);
}

TEST(WideScan, NumbersWordsAndFailures) {
    int a = 0, b = 0;
    float f = 0;
    double d = 0;
    WCHAR word[16] = {};
    char narrow[16] = {};
    EXPECT_EQ(swscanf(u"  -12 34 2.5 0.125 word nar", u"%d %u %f %lf %s %S", &a, &b, &f, &d, word,
                      narrow),
              6);
    EXPECT_EQ(a, -12);
    EXPECT_EQ(b, 34);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_DOUBLE_EQ(d, 0.125);
    EXPECT_EQ(std::u16string(word), u"word");
    EXPECT_STREQ(narrow, "nar");

    EXPECT_EQ(swscanf(u"12 x", u"%d %d", &a, &b), 1);  // stops at the first mismatch
    // EOF means the input ended before the first conversion; input that is present but does not
    // match gives 0.
    EXPECT_EQ(swscanf(u"", u"%d", &a), EOF);
    EXPECT_EQ(swscanf(u"   ", u"%d", &a), EOF);
    EXPECT_EQ(swscanf(u"x", u"%d", &a), 0);
    EXPECT_EQ(swscanf(u"1:2", u"%d:%*d", &a), 1);  // suppressed fields do not count
    EXPECT_EQ(swscanf(u"abcdef", u"%3s", word), 1);
    EXPECT_EQ(std::u16string(word), u"abc");
    int consumed = 0;
    // %n stores the two characters read so far and adds nothing to the result.
    EXPECT_EQ(swscanf(u"77 rest", u"%d%n", &a, &consumed), 1);
    EXPECT_EQ(consumed, 2);
}

}  // namespace
