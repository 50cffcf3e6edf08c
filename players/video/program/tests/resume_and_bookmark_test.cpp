/*
 * Runs the file code for resume points, companion files and bookmarks against a temporary device
 * root, and the card path test on plain strings. Files are written through device paths and read
 * back as raw host bytes, so encoding, field order and line ends are all pinned. Damaged bookmark
 * text goes straight to the parser.
 */
#include "bookmark_file.h"
#include "card_removal.h"
#include "resume_point.h"

#include "device/file_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace cinora;

// The test framework builds a new fixture object for each test, so each one constructs its own
// root.
class VideoFilesTest : public ::testing::Test {
protected:
    // Binary mode keeps the byte order mark and line ends unaltered. A file that cannot be opened
    // reads as an empty string, the same as an empty file.
    std::string Bytes(const char* devicePath) const {
        std::ifstream in(m_root.HostPath(devicePath), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Make(const char16_t* devicePath) {
        ASSERT_TRUE(CreateEmptyFile(devicePath)) << "could not make a file of the test";
    }

    nemar::testing::TempDeviceRoot m_root{"cinora-files"};
};

// UTF-16LE bytes of an ASCII text.
std::string Utf16(const std::string& ascii) {
    // Right for ASCII only: each character gets a zero high byte, so "62" becomes 36 00 32 00.
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST_F(VideoFilesTest, ResumePointHoldsPositionAndDuration) {
    CreateFolderPath(u"\\NAND\\Media\\Video\\");
    ASSERT_TRUE(WriteResumePoint(u"\\NAND\\Media\\Video\\a.avi", 62, 300));
    // Position comes first here, while a bookmark line puts the total before the position.
    EXPECT_EQ(Bytes("\\NAND\\Media\\Video\\a.avi.resume"), "\xFF\xFE" + Utf16("62|300\n"));
    DeleteResumePoint(u"\\NAND\\Media\\Video\\a.avi");
    EXPECT_FALSE(FileExists(u"\\NAND\\Media\\Video\\a.avi.resume"));
}

TEST_F(VideoFilesTest, DeletingAVideoTakesItsOwnCompanionsOnly) {
    CreateFolderPath(u"\\NAND\\Media\\my.clips\\");
    // The resume file adds its suffix to the full name, but captions replace the extension, which
    // is why a.avi.srt stays below.
    const char16_t* kGoes[] = {u"\\NAND\\Media\\my.clips\\a.avi.resume",
                               u"\\NAND\\Media\\my.clips\\a.smi", u"\\NAND\\Media\\my.clips\\a.sami",
                               u"\\NAND\\Media\\my.clips\\a.srt"};
    // my.smi would be hit if the extension were cut at the folder's dot instead of the file
    // name's.
    const char16_t* kStays[] = {u"\\NAND\\Media\\my.clips\\b.srt", u"\\NAND\\Media\\my.smi",
                                u"\\NAND\\Media\\my.clips\\a.avi.srt"};
    for (const char16_t* path : kGoes)
        Make(path);
    for (const char16_t* path : kStays)
        Make(path);
    DeleteCompanionFiles(u"\\NAND\\Media\\my.clips\\a.avi");
    for (const char16_t* path : kGoes)
        EXPECT_FALSE(FileExists(path));
    for (const char16_t* path : kStays)
        EXPECT_TRUE(FileExists(path));
    // A name without an extension in a dotted folder keeps its folder.
    EXPECT_EQ(CaptionBaseOf(u"\\NAND\\my.clips\\movie"), u"\\NAND\\my.clips\\movie");
}

TEST_F(VideoFilesTest, BookmarkFileBytes) {
    // The fields are path, position, total; the file swaps the two numbers, so 1200 of 5400 is
    // written as 5400|1200.
    const std::vector<Bookmark> bookmarks = {{u"\\NAND\\Media\\Video\\a.avi", 1200, 5400},
                                             {u"\\NAND\\b.mp4", 0, 0},  // no length: left out
                                             {u"\\SD Card\\c.mp4", 7, 60}};
    ASSERT_TRUE(SaveBookmarkFile(kBookmarkFile, bookmarks));
    EXPECT_EQ(Bytes("\\NAND\\Program Files\\NemarApp\\Data\\VIDEO_BOOKMARK.dat"),
              "\xFF\xFE" + Utf16("\\NAND\\Media\\Video\\a.avi|5400|1200\n\\SD Card\\c.mp4|60|7\n"));
    // An empty list leaves no bytes, not even the byte order mark.
    ASSERT_TRUE(SaveBookmarkFile(kBookmarkFile, {}));
    EXPECT_EQ(Bytes("\\NAND\\Program Files\\NemarApp\\Data\\VIDEO_BOOKMARK.dat"), "");
}

TEST_F(VideoFilesTest, BookmarkLinesThatAreDamagedAreSkipped) {
    const std::u16string text =
        u"\\NAND\\a.avi|5400|1200\r\n"  // a CRLF line: the CR is ignored by the number
        u"\\NAND\\zero.avi|0|10\n"       // total 0
        u"\\NAND\\two.avi|100\n"          // two fields
        u"|100|10\n"                      // no path
        u"\\NAND\\huge.avi|99999999999|1\n"  // total past 32 bits
        u"\n"
        u"\\NAND\\b.avi|60|x\n";          // position that is no number reads 0
    const std::vector<Bookmark> got = ParseBookmarks(text);
    // Two of seven lines survive. A bad total, a missing field or an empty path drops the line; a
    // bad position only becomes 0.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].path, u"\\NAND\\a.avi");
    EXPECT_EQ(got[0].total, 5400u);
    EXPECT_EQ(got[0].position, 1200u);
    EXPECT_EQ(got[1].path, u"\\NAND\\b.avi");
    EXPECT_EQ(got[1].position, 0u);

    // The stale entry shows that loading replaces the list instead of adding to it, and that a
    // missing file counts as success.
    std::vector<Bookmark> loaded{{u"stale", 1, 1}};
    EXPECT_TRUE(LoadBookmarkFile(kBookmarkFile, loaded));  // no file: an empty list
    EXPECT_TRUE(loaded.empty());
}

TEST(CardRemoval, OnlyPathsOnTheCardCount) {
    struct Case {
        const char16_t* path;
        bool onCard;
    };
    // The match ignores case, needs the whole folder name and holds only at the start of the path.
    const Case kCases[] = {{u"\\SD Card\\a.avi", true},  {u"\\sd card\\Video\\b.mp4", true},
                           {u"\\SD Card", true},          {u"\\SD Car", false},
                           {u"\\NAND\\SD Card\\a.avi", false}, {u"", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.onCard);
        EXPECT_EQ(IsCardPath(c.path), c.onCard);
    }
}

}  // namespace
