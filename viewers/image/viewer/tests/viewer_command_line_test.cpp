// The start path of pictora's command line and the path of a WM_COPYDATA record.
#include "viewer_command_line.h"

#include <gtest/gtest.h>

#include <nemar/utf.h>

#include <string>
#include <vector>

namespace pictora {
namespace {

// Checks the two ways a picture path reaches the viewer: its command line at the start and a
// WM_COPYDATA record later. Both are plain functions over character buffers, so no window or
// message is needed. The command line yields a string that is empty when there is no path, while
// the record's path is written into the caller's buffer and the return value tells whether the
// record carried data. Both cut input that is too long.
TEST(ViewerCommandLine, StartPath) {
    struct Case {
        const char* name;
        const WCHAR* commandLine;
        const WCHAR* path;
    };
    // The first token is passed over unread, so a path switch standing there gives nothing. Later
    // switches count when a quote follows the colon, and blanks inside the quotes belong to the
    // path.
    const Case cases[] = {
        {"no switch", u"/AUTOPLAY", u""},
        {"empty", u"", u""},
        {"shell form", u"/AUTOPLAY /FN:\"\\SD Card\\My Pictures\\a b.jpg\"",
         u"\\SD Card\\My Pictures\\a b.jpg"},
        {"lower case switch", u"/AUTOPLAY /fn:\"\\NAND\\x.png\"", u"\\NAND\\x.png"},
        // The device kept the quote here, dropping the blank before the next switch instead.
        {"switch after the path", u"/AUTOPLAY /FN:\"\\NAND\\a.jpg\" /X", u"\\NAND\\a.jpg"},
        {"first token is split at blanks only", u"/FN:\"\\NAND\\a.jpg\"", u""},
        {"switch without quote", u"/AUTOPLAY /FN:\\NAND\\a.jpg", u""},
        {"last switch wins", u"/A /FN:\"\\one.jpg\" /FN:\"\\two.jpg\"", u"\\two.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseViewerCommandLine(c.commandLine), std::u16string(c.path)) << c.name;
    EXPECT_EQ(ParseViewerCommandLine(nullptr), u"");

    // A command line longer than 259 characters is cut: the path loses its end and its quote.
    std::u16string longPath(300, u'p');
    std::u16string line = u"/AUTOPLAY /FN:\"\\" + longPath + u"\"";
    std::u16string parsed = ParseViewerCommandLine(line.c_str());
    // The path begins at character 15, after 10 for "/AUTOPLAY ", 4 for "/FN:" and the quote. With
    // no closing quote left it runs to the cut.
    EXPECT_EQ(parsed, line.substr(15, kCommandLineChars - 15));
}

TEST(ViewerCommandLine, CopyDataPathIsBoundedAndTerminated) {
    std::u16string longPath(400, u'a');
    struct Case {
        const char* name;
        std::u16string text;
        DWORD bytes;
        std::u16string expected;
    };
    // The byte count decides, not the terminator: 10 bytes are five characters, and 11 are still
    // five because half a character is dropped.
    const Case cases[] = {
        {"whole path with terminator", u"\\NAND\\a.jpg", 24, u"\\NAND\\a.jpg"},
        {"byte count cuts", u"\\NAND\\a.jpg", 10, u"\\NAND"},
        {"odd byte count", u"\\NAND\\a.jpg", 11, u"\\NAND"},
        {"no terminator sent", u"\\NAND\\a.jpg", 22, u"\\NAND\\a.jpg"},
        {"longer than the buffer", longPath, 802, longPath.substr(0, kOpenPathChars)},
        {"empty", u"", 0, u""},
    };
    for (const Case& c : cases) {
        std::vector<WCHAR> sent(c.text.begin(), c.text.end());
        // Gives even the empty text a valid pointer, so that case is an empty record that
        // succeeds, unlike the null data below.
        sent.push_back(0);
        COPYDATASTRUCT data{6634, c.bytes, sent.data()};
        // The filler holds no zero, so a terminator found in the result was written by the call.
        std::vector<WCHAR> out(kOpenPathChars + 1, u'#');
        EXPECT_TRUE(CopyDataPath(&data, out.data())) << c.name;
        EXPECT_EQ(std::u16string(out.data()), c.expected) << c.name;
    }
    // Starts as a non-empty string to show that a refused record still clears the caller's buffer.
    WCHAR out[kOpenPathChars + 1] = {u'x', 0};
    COPYDATASTRUCT noData{6634, 20, nullptr};
    EXPECT_FALSE(CopyDataPath(&noData, out));
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(CopyDataPath(nullptr, out));
}

}  // namespace
}  // namespace pictora
