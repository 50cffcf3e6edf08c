// NKDbgPrintfW: a program's trace text reaches the debug sink exactly as formatted.
#include <debugapi.h>

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Installs a debug sink that stores each text it receives as one entry, so a test can compare
// whole outputs and count them. The sink's lambda holds this object's address, so the destructor
// clears it before the vector goes away.
class DebugCapture {
public:
    DebugCapture() {
        nemar::SetDebugSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    ~DebugCapture() { nemar::SetDebugSink({}); }
    std::vector<std::string> lines;
};

TEST(NKDbgPrintf, FormatsLikeSwprintfAndWritesVerbatim) {
    DebugCapture capture;
    NKDbgPrintfW(u"LoadMPOFile Error %d\r\n", 5);
    // In a wide format %s takes a wide string and %S a narrow one.
    NKDbgPrintfW(u"%s - Caution: %S!!!\r\n", u"WinMain", "closed");
    NKDbgPrintfW(u"1: Seek Time = %I64d\r\n", static_cast<INT64>(1234567890123LL));
    RETAILMSG(1, (u"[    FWUP APP] %s\r\n", u"\ud55c\uae00"));
    // A zero condition writes nothing, so five calls leave four lines.
    RETAILMSG(0, (u"never\r\n"));
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[0], "LoadMPOFile Error 5\r\n");
    EXPECT_EQ(capture.lines[1], "WinMain - Caution: closed!!!\r\n");
    EXPECT_EQ(capture.lines[2], "1: Seek Time = 1234567890123\r\n");
    // Each of the two Hangul characters arrives as three bytes of UTF-8.
    EXPECT_EQ(capture.lines[3], "[    FWUP APP] \xED\x95\x9C\xEA\xB8\x80\r\n");
}

}  // namespace
