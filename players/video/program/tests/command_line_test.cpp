/*
 * Checks the two ways a path to open reaches the player: the text of a command line and a
 * WM_COPYDATA block. Both parsers return an optional, so a refused input differs from an accepted
 * one with an empty path.
 */
#include "command_line.h"

#include "device/program_messages.h"

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using cinora::PendingPathFromCommandLine;
using cinora::PendingPathFromCopyData;

TEST(CommandLine, AutoplaySwitchGivesThePathAnywhereInTheLine) {
    struct Case {
        const char16_t* line;
        bool found;
        const char16_t* path;
    };
    // The path may be quoted or bare, and an empty one still counts as found; without /AUTOPLAY
    // the /FN: part is ignored.
    const Case kCases[] = {
        {u"/AUTOPLAY /FN:\"\\NAND\\Media\\Video\\a.avi\"", true, u"\\NAND\\Media\\Video\\a.avi"},
        {u"-x /AUTOPLAY /FN:\"\\SD Card\\b c.mp4\"", true, u"\\SD Card\\b c.mp4"},
        {u"/AUTOPLAY /FN:\\NAND\\plain.avi", true, u"\\NAND\\plain.avi"},
        {u"/AUTOPLAY /FN:", true, u""},
        {u"/AUTOPLAY /FN:\"", true, u""},
        {u"/FN:\"\\NAND\\a.avi\"", false, u""},
        {u"", false, u""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::trace::DebugStr(c.line));
        const auto path = PendingPathFromCommandLine(c.line);
        // Stops the test on a mismatch, so the dereference below never meets an empty optional.
        ASSERT_EQ(path.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(*path, c.path);
        }
    }
}

TEST(CommandLine, CopyDataTakesOnlyWhatWasSent) {
    char16_t block[300];
    std::fill(std::begin(block), std::end(block), u'x');
    const std::u16string path = u"\\NAND\\Media\\Video\\a.avi";
    std::copy(path.begin(), path.end(), block);
    block[path.size()] = 0;

    struct Case {
        const char* name;
        ULONG_PTR tag;
        DWORD bytes;
        size_t expectedLength;  // SIZE_MAX: ignored
    };
    // The byte count limits the read even though the block holds more: 20 bytes give 10
    // characters, and 5 bytes give 2, the odd byte being dropped.
    const Case kCases[] = {
        {"whole block", COPYDATA_OPEN_FILE, kOpenFileBlockBytes, path.size()},
        {"cut inside the path", COPYDATA_OPEN_FILE, 10 * sizeof(char16_t), 10},
        {"no NUL within the block", COPYDATA_OPEN_FILE, 5, 2},
        {"other tag", 1, kOpenFileBlockBytes, SIZE_MAX},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        COPYDATASTRUCT data{c.tag, c.bytes, block};
        const auto got = PendingPathFromCopyData(data);
        ASSERT_EQ(got.has_value(), c.expectedLength != SIZE_MAX);
        if (got) {
            EXPECT_EQ(*got, path.substr(0, c.expectedLength));
        }
    }
    // Overwrites the terminator too, so only the length cap can end the path: 300 characters go in
    // and MAX_PATH come out.
    std::fill(std::begin(block), std::end(block), u'y');
    COPYDATASTRUCT unterminated{COPYDATA_OPEN_FILE, sizeof(block), block};
    EXPECT_EQ(PendingPathFromCopyData(unterminated)->size(), static_cast<size_t>(MAX_PATH));
}

}  // namespace
