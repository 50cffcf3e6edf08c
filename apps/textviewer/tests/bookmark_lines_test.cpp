// The bookmark file's bytes: a round trip keeps commas in paths and names and sizes past 2 GB,
// older files read the same, a file without FF FE reads as text, and hostile files give what
// they hold without overrunning anything.
#include "bookmark_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leafread {
namespace {

// Checks the bookmark file's formatter and parser purely in memory, on byte vectors. Utf16File
// builds input by hand, the low byte of each unit first after the FF FE mark, so the parser also
// meets bytes that the formatter did not make. Only the round trip test passes the formatter's
// output to the parser.
std::vector<std::uint8_t> Utf16File(const std::u16string& text) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(BookmarkLines, RoundTripKeepsCommasAndLargeNumbers) {
    // The second entry has commas in both path and name, so cutting at the first comma would fail.
    // Its offset, 2147483648, is one past the largest signed 32-bit value, and 0xFFFFFFFF in the
    // third is the largest unsigned one.
    const std::vector<BookmarkLine> lines = {
        {u"\\NAND\\Media\\Docs\\book.txt", u"book.txt", 1200, 300},
        {u"\\NAND\\Media\\A, B\\Smith, J.txt", u"Smith, J.txt", 4000000000u, 2147483648u},
        {u"\\Storage Card\\한국어.txt", u"한국어.txt", 0xFFFFFFFFu, 0},
    };
    std::vector<BookmarkLine> read = ParseBookmarkFile(FormatBookmarkFile(lines));
    // A wrong count ends the test here, since the loop indexes read by the size of lines.
    ASSERT_EQ(read.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(read[i].path, lines[i].path) << i;
        EXPECT_EQ(read[i].name, lines[i].name) << i;
        EXPECT_EQ(read[i].sizeBytes, lines[i].sizeBytes) << i;
        EXPECT_EQ(read[i].offsetBytes, lines[i].offsetBytes) << i;
    }
}

TEST(BookmarkLines, EmptyListIsTheMarkAlone) {
    EXPECT_EQ(FormatBookmarkFile({}), (std::vector<std::uint8_t>{0xFF, 0xFE}));
    EXPECT_TRUE(ParseBookmarkFile({0xFF, 0xFE}).empty());
}

TEST(BookmarkLines, OlderFilesReadTheSame) {
    // Signed numbers for 2 GB and more, CR LF ends, a name the list gave without the extension.
    std::vector<BookmarkLine> read = ParseBookmarkFile(
        Utf16File(u"\\NAND\\a.txt,a.txt,-2147483648,-1\r\n\\NAND\\b.txt,b,10,5\n"));
    ASSERT_EQ(read.size(), 2u);
    // A negative number keeps its 32 bits and is taken as unsigned: -2147483648 becomes 4294967296
    // - 2147483648 = 2147483648, and -1 becomes 4294967295.
    EXPECT_EQ(read[0].sizeBytes, 2147483648u);
    EXPECT_EQ(read[0].offsetBytes, 0xFFFFFFFFu);
    EXPECT_EQ(read[1].path, u"\\NAND\\b.txt");
    EXPECT_EQ(read[1].name, u"b");
}

TEST(BookmarkLines, FileWithoutMarkIsReadAsText) {
    std::string text = "\\NAND\\Docs\\note.txt,note.txt,99,7\r\n";
    std::vector<BookmarkLine> read =
        ParseBookmarkFile(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].path, u"\\NAND\\Docs\\note.txt");
    EXPECT_EQ(read[0].sizeBytes, 99u);
    EXPECT_EQ(read[0].offsetBytes, 7u);
}

TEST(BookmarkLines, HostileFilesGiveWhatTheyHold) {
    const std::u16string good = u"\\NAND\\ok.txt,ok.txt,10,2\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        size_t readable;
    };
    std::vector<std::uint8_t> odd = Utf16File(good);
    // One extra byte is half a UTF-16 unit; the whole line before it must still be read.
    odd.push_back(0x41);
    // Where a bad line comes before the good one, a count of 1 shows both that the bad line was
    // dropped and that the parser went on to the next. The -2147483649 is one below the smallest
    // signed 32-bit value, so even the signed form of older files does not cover it.
    const Case cases[] = {
        {"a line past 2047 characters",
         Utf16File(u"\\NAND\\" + std::u16string(5000, u'x') + u".txt,x.txt,1,1\n" + good), 1},
        {"no commas", Utf16File(u"just some words\n" + good), 1},
        {"one comma", Utf16File(u"a,b\n" + good), 1},
        {"numbers past 32 bits",
         Utf16File(u"\\NAND\\a.txt,a.txt,99999999999999999999999,1\n\\NAND\\b.txt,b.txt,1,"
                   u"-2147483649\n" +
                   good),
         1},
        {"letters for numbers", Utf16File(u"\\NAND\\a.txt,a.txt,ten,1\n" + good), 1},
        {"an odd byte count", odd, 1},
        {"the mark cut in half", {0xFF}, 0},
        {"nothing", {}, 0},
        {"only line ends", Utf16File(u"\n\n\r\n,,,\n"), 0},
    };
    for (const Case& c : cases) {
        std::vector<BookmarkLine> read = ParseBookmarkFile(c.bytes);
        ASSERT_EQ(read.size(), c.readable) << c.name;
        // Calling back() on an empty vector is undefined, so the cases that expect no lines skip
        // it.
        if (c.readable) {
            EXPECT_EQ(read.back().path, u"\\NAND\\ok.txt") << c.name;
        }
    }
}

}  // namespace
}  // namespace leafread
