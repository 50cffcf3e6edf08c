// The player's command line as the shell and the alarm write it.
#include "player/command_line.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

namespace tunora {
namespace {

// The three results are checked in every case, so a switch that sets one must also leave the
// others alone.
TEST(CommandLine, Cases) {
    struct Case {
        const char16_t* line;
        bool alarm;
        bool request;
        const char16_t* path;
    };
    // /FN: alone makes an open request, even with nothing after it, while /AUTOPLAY does not.
    // Quotes are stripped and the space between them stays in the path.
    const Case kCases[] = {
        {u"/AUTOPLAY /FN:\"\\NAND\\Media\\Music\\a b.mp3\"", false, true,
         u"\\NAND\\Media\\Music\\a b.mp3"},
        {u"/FN:", false, true, u""},
        {u"/FN:\\NAND\\a.mp3", false, true, u"\\NAND\\a.mp3"},  // unquoted: kept whole
        {u"/ALARM", true, false, u""},
        {u"", false, false, u""},
        {u"/AUTOPLAY", false, false, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.line));
        const StartRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.alarm, c.alarm);
        EXPECT_EQ(request.openRequest, c.request);
        EXPECT_EQ(request.path, c.path);
    }
}

}  // namespace
}  // namespace tunora
