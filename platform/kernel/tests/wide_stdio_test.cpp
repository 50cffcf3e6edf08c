// _wfopen on device paths and fgetws: text mode through the device's ANSI code page with
// "\r\n" read as "\n", binary mode as UTF-16LE units, and the line length limit.
#include "tests/file_test_support.h"
#include "tests/registry_values.h"

#include <nemar/crt_wide.h>

#include <cerrno>
#include <vector>

namespace nemar::kernel::testing {
namespace {

// Opens files by device path and reads them line by line, over a device tree the fixture provides.
// Tests write raw bytes with MakeFile, read them back through Lines, and compare the wide text, so
// each expected list shows both the decoding and the line splitting. The count given to fgetws
// includes the terminator, so a call returns at most count - 1 characters. A longer line continues
// in the next entry.
class WideStdioTest : public DeviceFilesTest {
protected:
    // The lines fgetws gives, count characters at a time.
    std::vector<std::u16string> Lines(const char16_t* path, const char16_t* mode, int count = 64) {
        std::vector<std::u16string> lines;
        FILE* stream = _wfopen(path, mode);
        // A failed open is recorded as a test failure, and the empty list is returned so that
        // fgetws is never given a null stream.
        EXPECT_NE(stream, nullptr);
        if (!stream)
            return lines;
        std::vector<WCHAR> buffer(count);
        while (fgetws(buffer.data(), count, stream))
            lines.emplace_back(buffer.data());
        fclose(stream);
        return lines;
    }
};

using LineList = std::vector<std::u16string>;

TEST_F(WideStdioTest, OpenModesAndFailures) {
    MakeFile("NAND/Data/Book.txt", "abc");
    MakeFile("NAND/ro.txt", "r");
    // The file is created first and then made read-only, so the failures below come from the
    // attribute.
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\ro.txt", FILE_ATTRIBUTE_READONLY));

    // The path differs in case from the file that was created, so the open succeeds only if names
    // are matched without case.
    FILE* read = _wfopen(u"\\nand\\data\\BOOK.TXT", u"rb");
    ASSERT_NE(read, nullptr);
    char bytes[4] = {};
    EXPECT_EQ(fread(bytes, 1, 3, read), 3u);
    EXPECT_EQ(ftell(read), 3);
    EXPECT_EQ(fseek(read, 1, SEEK_SET), 0);
    EXPECT_EQ(fgetc(read), 'b');
    fclose(read);

    FILE* write = _wfopen(u"\\NAND\\Data\\New.Bin", u"wb");
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(fwrite("xyz", 1, 3, write), 3u);
    fclose(write);
    // Read from the host's side after fclose, when buffered output has been written.
    EXPECT_EQ(HostBytes("NAND/Data/New.Bin"), "xyz");

    struct Case {
        const char16_t* path;
        const char16_t* mode;
        int error;
    };
    // A missing file, a missing folder and a path that climbs above the root all give ENOENT.
    // Opening a directory, or a read-only file for writing, gives EACCES. The mode rows name a
    // file that exists, so only the mode can be at fault, and "rq" shows that letters after a
    // valid first one are checked too.
    const Case kFailures[] = {
        {u"\\NAND\\none.txt", u"r", ENOENT},
        {u"\\NAND\\None\\a.txt", u"wb", ENOENT},
        {u"\\NAND\\..\\..\\a.txt", u"wb", ENOENT},
        {u"\\NAND\\Data", u"rb", EACCES},
        {u"\\NAND\\ro.txt", u"wb", EACCES},
        {u"\\NAND\\ro.txt", u"r+", EACCES},
        {u"\\NAND\\Data\\Book.txt", u"x", EINVAL},
        {u"\\NAND\\Data\\Book.txt", u"", EINVAL},
        {u"\\NAND\\Data\\Book.txt", u"rq", EINVAL},
    };
    for (const Case& c : kFailures) {
        SCOPED_TRACE(Utf16ToUtf8(c.path) + " " + Utf16ToUtf8(c.mode));
        errno = 0;
        EXPECT_EQ(_wfopen(c.path, c.mode), nullptr);
        EXPECT_EQ(errno, c.error);
    }
    // The refused "wb" must not have truncated the file before failing.
    EXPECT_EQ(HostBytes("NAND/ro.txt"), "r");
}

TEST_F(WideStdioTest, TextLinesThroughTheAnsiCodePage) {
    // Only a carriage return directly before a newline is dropped. The lone ones stay in the text
    // and do not end a line, and the last line comes back without a newline.
    MakeFile("NAND/w.txt", "caf\xE9\r\nline 2\n\xB0 lone\rcr\r");
    EXPECT_EQ(Lines(u"\\NAND\\w.txt", u"r"),
              (LineList{u"caf\u00E9\n", u"line 2\n", u"\u00B0 lone\rcr\r"}));
}

TEST_F(WideStdioTest, TextLinesOfADoubleBytePage) {
    SetMachineString(u"System\\CurrentControlSet\\Control\\Nls\\CodePage", u"ACP", u"949");
    // Pointing the process at the same device again re-reads the code page.
    SetDeviceEnvironment(m_root.Path(), "");
    // In code page 949 each syllable takes two bytes: C7 D1 is U+D55C and B1 DB is U+AE00. With a
    // count of 3, two characters fill the buffer and the newline follows in a call of its own.
    MakeFile("NAND/k.txt", "\xC7\xD1\xB1\xDB\r\nA\xC7\xD1");
    EXPECT_EQ(Lines(u"\\NAND\\k.txt", u"rt"), (LineList{u"\uD55C\uAE00\n", u"A\uD55C"}));
    // Three characters per call: a two-byte character is never split.
    EXPECT_EQ(Lines(u"\\NAND\\k.txt", u"r", 3), (LineList{u"\uD55C\uAE00", u"\n", u"A\uD55C"}));
}

TEST_F(WideStdioTest, BinaryLinesAreUtf16Units) {
    const char kBytes[] = "\xFF\xFEh\0i\0\n\0x\0y";  // the final odd byte is half a unit
    // The length is passed because the text contains zero bytes; without it the string would end
    // after the h. The minus one leaves out the literal's own terminator.
    MakeFile("NAND/u.txt", std::string(kBytes, sizeof kBytes - 1));
    // The byte order mark is not stripped but returned as the first character, and the half unit
    // at the end is dropped.
    EXPECT_EQ(Lines(u"\\NAND\\u.txt", u"rb"), (LineList{u"\uFEFFhi\n", u"x"}));
    EXPECT_EQ(Lines(u"\\NAND\\u.txt", u"rb", 3), (LineList{u"\uFEFFh", u"i\n", u"x"}));
}

TEST_F(WideStdioTest, EmptyFileAndTinyBuffers) {
    MakeFile("NAND/e.txt", "");
    EXPECT_TRUE(Lines(u"\\NAND\\e.txt", u"r").empty());
    MakeFile("NAND/a.txt", "ab");
    FILE* stream = _wfopen(u"\\NAND\\a.txt", u"r");
    ASSERT_NE(stream, nullptr);
    WCHAR one[1] = {u'x'};
    // A count of 1 has room for the terminator only, so the call succeeds with an empty string
    // although the file has text. A count of 0 has no room even for that and returns NULL.
    EXPECT_EQ(fgetws(one, 1, stream), one);
    EXPECT_EQ(one[0], u'\0');
    EXPECT_EQ(fgetws(one, 0, stream), nullptr);
    fclose(stream);
}

}  // namespace
}  // namespace nemar::kernel::testing
