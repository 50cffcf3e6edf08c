// The file helpers on a fresh device root: text files in each encoding the reader accepts,
// folder paths, and the whole-file writes.
#include "device/file_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Puts a temporary device root under each test and reaches it from two sides. Files are planted
// and read back through plain host streams, while the helpers being tested see the same files by
// device paths with backslashes. What a helper decodes or writes is so compared with raw bytes
// that did not pass through another helper.
class FileHelpersTest : public ::testing::Test {
protected:
    // Binary mode keeps NULs and line ends as given. The stream is a temporary, so the file is
    // flushed and closed before the test goes on to open it by its device path.
    void WriteHostFile(const std::string& name, const std::string& bytes) {
        std::ofstream(m_root.Path() + "/" + name, std::ios::binary) << bytes;
    }
    // A missing file also reads as an empty string, so a comparison with "" does not by itself
    // show that the file exists.
    std::string HostFile(const std::string& name) {
        std::ifstream in(m_root.Path() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool HostDirectory(const std::string& name) {
        return std::filesystem::is_directory(m_root.Path() + "/" + name);
    }

    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(FileHelpersTest, ReadFileToUnicodeDecidesTheEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
    };
    // Bytes with a NUL inside need the explicit length, or the string would end there. Literals
    // are split where a hex escape would swallow the next letter. In the odd UTF-16BE case the
    // last byte 0x63 becomes the high half of a unit whose low half is zero, giving U+6300.
    const Case cases[] = {
        {"UTF-16LE with mark", std::string("\xFF\xFE" "a\0b\0", 6), u"ab"},
        {"UTF-16BE, odd length", std::string("\xFE\xFF\0a\0b\x63", 7), u"ab\u6300"},
        {"UTF-8 mark only", "\xEF\xBB\xBF", u""},
        {"UTF-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", u"caf\u00E9"},
        {"UTF-8 without mark", "caf\xC3\xA9", u"caf\u00E9"},
        {"lone 0xE9 is ANSI", "caf\xE9", u"caf\u00E9"},
        {"ASCII", "plain", u"plain"},
        {"stops at a NUL", std::string("ab\0cd", 5), u"ab"},
    };
    for (const Case& c : cases) {
        WriteHostFile("t.txt", c.bytes);
        // The old text must be replaced, not appended to; the file with nothing but a mark has to
        // leave it empty.
        std::u16string text = u"stale";
        DWORD size = 0;
        EXPECT_TRUE(ReadFileToUnicode(u"\\t.txt", text, &size)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        // The size counts the bytes of the file, mark and text after a NUL included: 6 for the two
        // characters of the first case.
        EXPECT_EQ(size, c.bytes.size()) << c.what;
    }

    WriteHostFile("empty.txt", "");
    std::u16string text = u"kept";
    DWORD size = 77;
    // An empty file fails with size 0, a missing one fails and leaves the size alone, so the two
    // failures can be told apart.
    EXPECT_FALSE(ReadFileToUnicode(u"\\empty.txt", text, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(text, u"kept");
    size = 77;
    EXPECT_FALSE(ReadFileToUnicode(u"\\missing.txt", text, &size));
    EXPECT_EQ(size, 77u);
}

TEST_F(FileHelpersTest, UnicodeAndAnsiReadsKeepTheMark) {
    WriteHostFile("u.txt", std::string("\xFF\xFE" "x\0", 4));
    WriteHostFile("a.txt", "caf\xE9");
    std::u16string text;
    // The flag starts at 9 so that both answers, 1 and 0, must really be written.
    DWORD size = 0, isUnicode = 9;
    EXPECT_TRUE(ReadUnicodeFile(u"\\u.txt", text, &size));
    EXPECT_EQ(text, u"\uFEFFx");
    EXPECT_TRUE(ReadTextFileAnsiOrUnicode(u"\\u.txt", text, &size, &isUnicode));
    EXPECT_EQ(isUnicode, 1u);
    EXPECT_EQ(text, u"\uFEFFx");
    EXPECT_TRUE(ReadTextFileAnsiOrUnicode(u"\\a.txt", text, &size, &isUnicode));
    EXPECT_EQ(isUnicode, 0u);
    EXPECT_EQ(text, u"caf\u00E9");
    WriteHostFile("e.txt", "");
    EXPECT_FALSE(ReadUnicodeFile(u"\\e.txt", text, &size));
}

TEST_F(FileHelpersTest, CreateFolderPath) {
    std::filesystem::create_directory(m_root.Path() + "/NAND");
    // Both levels are made in one call, and the trailing backslash adds no further folder.
    EXPECT_TRUE(CreateFolderPath(u"\\NAND\\a\\b\\"));
    EXPECT_TRUE(HostDirectory("NAND/a/b"));
    EXPECT_TRUE(CreateFolderPath(u"\\"));
    EXPECT_FALSE(CreateFolderPath(u"NAND\\c"));
    EXPECT_FALSE(CreateFolderPath(u""));

    WriteHostFile("NAND/file", "x");
    EXPECT_FALSE(CreateFolderPath(u"\\NAND\\file\\sub"));  // a file stands in the way

    // Device names match without regard to case, and the second argument says whether a folder or
    // a file is wanted.
    EXPECT_TRUE(PathExists(u"\\nand\\A", TRUE));
    EXPECT_TRUE(PathExists(u"\\NAND\\file", FALSE));
    EXPECT_FALSE(PathExists(u"\\NAND\\file", TRUE));
    EXPECT_FALSE(FileExists(u"\\NAND\\none"));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(FileHelpersTest, WritesAndSizes) {
    // The count is in bytes: two UTF-16 units are 4, and the mark put in front makes the file 6.
    EXPECT_TRUE(WriteUnicodeFile(u"\\w.txt", u"hi", 4));
    EXPECT_EQ(HostFile("w.txt"), std::string("\xFF\xFE" "h\0i\0", 6));
    ULARGE_INTEGER size;
    EXPECT_TRUE(GetFileSize64(u"\\w.txt", &size));
    EXPECT_EQ(size.QuadPart, 6u);
    EXPECT_TRUE(CreateEmptyFile(u"\\w.txt"));
    EXPECT_EQ(HostFile("w.txt"), "");
    EXPECT_FALSE(GetFileSize64(u"\\none.txt", &size));
    EXPECT_EQ(size.QuadPart, 0u);
    EXPECT_FALSE(WriteUnicodeFile(u"\\no folder\\w.txt", u"hi", 4));
}

TEST_F(FileHelpersTest, WriteFileReplacingLeavesOneWholeFile) {
    EXPECT_TRUE(WriteFileReplacing(u"\\r.dat", "first", 5));
    EXPECT_EQ(HostFile("r.dat"), "first");
    // A ".new" left by a write that died is simply written over.
    WriteHostFile("r.dat.new", "stale leftovers");
    // The new content is shorter than the 15 stale bytes, so a tail would show if the leftover
    // were not truncated.
    EXPECT_TRUE(WriteFileReplacing(u"\\r.dat", "second", 6));
    EXPECT_EQ(HostFile("r.dat"), "second");
    EXPECT_TRUE(WriteFileReplacing(u"\\r.dat", nullptr, 0));
    EXPECT_EQ(HostFile("r.dat"), "");
    EXPECT_FALSE(std::filesystem::exists(m_root.Path() + "/r.dat.new"));

    // A target that cannot be replaced keeps its old content and leaves nothing beside it.
    WriteHostFile("ro.dat", "kept");
    // Asserted because without the attribute the refusal expected below would prove nothing.
    ASSERT_TRUE(SetFileAttributesW(u"\\ro.dat", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteFileReplacing(u"\\ro.dat", "lost", 4));
    EXPECT_EQ(HostFile("ro.dat"), "kept");
    EXPECT_FALSE(std::filesystem::exists(m_root.Path() + "/ro.dat.new"));
    EXPECT_FALSE(WriteFileReplacing(u"\\no folder\\r.dat", "x", 1));
}

}  // namespace
