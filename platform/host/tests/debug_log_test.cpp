// The debug lines devicehost keeps: text split into lines whatever pieces it arrives in, a
// bounded number of lines per process, and the lines of ended processes kept for a while.
#include "devicehost/debug_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nemar::host {
namespace {

TEST(DebugLog, PiecesBecomeLinesPerProcess) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string expected;
    };
    const Case kCases[] = {
        {"one line per call", {"first\r\n", "second\r\n"}, "p[7]: first\np[7]: second\n"},
        {"a line in pieces", {"LoadMPOFile ", "Error 5", "\r\n"}, "p[7]: LoadMPOFile Error 5\n"},
        {"two lines in one call", {"a\nb\n"}, "p[7]: a\np[7]: b\n"},
        {"an unfinished line is shown", {"done\n", "half"}, "p[7]: done\np[7]: half\n"},
        {"empty lines stay", {"\n\n"}, "p[7]: \np[7]: \n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DebugLog log;
        for (const std::string& piece : c.pieces)
            log.Append(7, "p", piece);
        EXPECT_EQ(log.Read(7), c.expected);
        EXPECT_EQ(log.Read(8), "");
    }
}

TEST(DebugLog, KeepsTheLastLinesAndTheProcessesThatEndedLast) {
    DebugLog log;
    for (std::size_t i = 0; i < DebugLog::kLinesPerProcess + 5; ++i)
        log.Append(1, "busy", "line " + std::to_string(i) + "\n");
    std::string lines = log.Read(1);
    EXPECT_EQ(lines.find("busy[1]: line 4\n"), std::string::npos);
    EXPECT_EQ(lines.find("busy[1]: line 5\n"), 0u);

    for (std::uint32_t pid = 100; pid < 100 + DebugLog::kEndedProcessesKept + 1; ++pid) {
        log.Append(pid, "short", "bye");
        log.ProcessEnded(pid);
    }
    EXPECT_EQ(log.Read(100), "");                     // the oldest ended one is gone
    EXPECT_EQ(log.Read(101), "short[101]: bye\n");    // its partial line was closed at the end
    EXPECT_NE(log.Read(1), "");                        // running processes are never dropped

    log.Append(101, "reused", "new\n");  // the id of an ended process, reused
    EXPECT_EQ(log.Read(101), "reused[101]: new\n");
}

TEST(DebugLog, EveryProcessReadsInTheOrderTheLinesWereWritten) {
    DebugLog log;
    log.Append(30, "hubcore", "first\n");
    log.Append(4, "portalfx", "second\n");
    log.Append(30, "hubcore", "third, begun");
    log.Append(4, "portalfx", "fourth\n");
    log.Append(30, "hubcore", " before the fourth\n");
    log.Append(4, "portalfx", "fifth, unfinished");
    EXPECT_EQ(log.Read(0),
              "hubcore[30]: first\n"
              "portalfx[4]: second\n"
              "hubcore[30]: third, begun before the fourth\n"
              "portalfx[4]: fourth\n"
              "portalfx[4]: fifth, unfinished\n");
    EXPECT_EQ(log.Read(4), "portalfx[4]: second\nportalfx[4]: fourth\nportalfx[4]: fifth, unfinished\n");
}

}  // namespace
}  // namespace nemar::host
