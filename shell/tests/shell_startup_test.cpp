// Start-up pieces: the second start's command line, the program version file and the forwarding
// of a file to the running shell.
#include "in_process_shell.h"

#include "programs/open_file.h"
#include "shell_messages.h"
#include "shell_startup.h"

#include "device/file_helpers.h"
#include "device/registry_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace shelltest {
namespace {

// Follows a file from the command line of a second start to the running shell, and the version
// file from its text to the registry. ParseSecondStartLine yields a kind and a path or nothing at
// all. ForwardCommandLine delivers an accepted line as WM_COPYDATA with the kind in wParam, and
// the shell then receives WM_OPEN_FILE with the same kind once its queue is pumped. The parsing
// tests need no shell, while the StartUp tests use the in-process one for its window, files and
// registry.
TEST(SecondStartLine, OnlyAKindWordAndOneQuotedPathAreTaken) {
    struct Case {
        const char16_t* line;
        std::optional<WPARAM> kind;
        const char16_t* path;
    };
    // The quoted path may have 259 characters, which leaves room for a terminator in a block of
    // 260 characters, or 520 bytes. One more is refused.
    std::u16string longest = u"AUDIO \"" + std::u16string(259, u'a') + u"\"";
    std::u16string tooLong = u"AUDIO \"" + std::u16string(260, u'a') + u"\"";
    const Case kCases[] = {
        {u"AUDIO \"\\NAND\\Music\\a.mp3\"", 0, u"\\NAND\\Music\\a.mp3"},
        {u"VIDEO \"\\NAND\\Video\\a b.mp4\"", 1, u"\\NAND\\Video\\a b.mp4"},
        {u"TEXT \"\\NAND\\a.txt\"", 2, u"\\NAND\\a.txt"},
        {u"IMAGE \"\\SD Card\\p.jpg\"", 3, u"\\SD Card\\p.jpg"},
        {longest.c_str(), 0, nullptr},
        {tooLong.c_str(), std::nullopt, nullptr},
        {u"image \"\\SD Card\\p.jpg\"", std::nullopt, nullptr},  // kind words are exact
        {u"IMAGE \"\\a\"b\"", std::nullopt, nullptr},            // a third quote
        {u"IMAGE\"\\a.jpg\"", std::nullopt, nullptr},            // no blank after the word
        {u"MUSIC \"\\a.mp3\"", std::nullopt, nullptr},
        {u"AUDIO \\a.mp3", std::nullopt, nullptr},
        {u"", std::nullopt, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::u16string(c.line).size());
        std::optional<ForwardedFile> file = ParseSecondStartLine(c.line);
        // This has to be an ASSERT: it guarantees that the expected kind exists before it is
        // dereferenced below.
        ASSERT_EQ(file.has_value(), c.kind.has_value());
        if (!file)
            continue;
        EXPECT_EQ(file->kind, *c.kind);
        // A null path means that the case only checks acceptance and kind, as for the longest
        // path.
        if (c.path) {
            EXPECT_EQ(file->path, c.path);
        }
    }
}

TEST(ProgramVersionFile, ValuesLoseTheirBlanksAndLineEnds) {
    struct Case {
        const char16_t* text;
        const char16_t* key;
        std::optional<std::u16string> value;
    };
    // Blanks are removed inside a value too, so "1. 2 3" becomes "1.23". A value ends at its line
    // end or at the end of the text, and a key with no "=" after it gives nothing.
    const Case kCases[] = {
        {u"ProgramVersion = 1. 2 3\r\nProgramBuildDate=20170308\r\n", u"ProgramVersion",
         u"1.23"},
        {u"ProgramBuildDate=20170308\r\nProgramVersion=2.0", u"ProgramBuildDate", u"20170308"},
        {u"ProgramBuildDate=20170308\r\nProgramVersion=2.0", u"ProgramVersion", u"2.0"},
        {u"programversion=2.0\n", u"ProgramVersion", std::nullopt},  // keys match exactly
        {u"ProgramVersion\n", u"ProgramVersion", std::nullopt},
        {u"ProgramVersion x\n= 3.1\n", u"ProgramVersion", u"3.1"},  // the first "=" after it
        {u"", u"ProgramVersion", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        EXPECT_EQ(ProgramVersionValue(c.text, c.key), c.value);
    }
}

class StartUp : public InProcessShell {};

TEST_F(StartUp, VersionFileIsStoredAndAMissingOneStoresZeros) {
    // No version file exists yet, so this load must store the zeros. The default "-" in the reads
    // would show if nothing had been stored.
    LoadProgramVersion();
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramVersion", u"-"),
              u"0.00");
    EXPECT_EQ(
        RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramBuildDate", u"-"),
        u"00000000");

    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the next load reads it.
    std::ofstream(HostPath("\\Program Files\\NemarApp\\NM_PROGRAMVER.dat"))
        << "ProgramBuildDate = 2018 01 02\r\nProgramVersion = 1. 2 3\r\n";
    LoadProgramVersion();
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramVersion", u"-"),
              u"1.23");
    EXPECT_EQ(
        RegReadString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramBuildDate", u"-"),
        u"20180102");
}

TEST_F(StartUp, ForwardedImageReachesTheShellInA520ByteBlock) {
    ForwardCommandLine(m_window, u"IMAGE \"\\SD Card\\p.jpg\"");
    // The copy has arrived before any pumping because it is sent. The open-file message appears
    // only after Pump.
    auto copies = Received(WM_COPYDATA);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].wParam, 3u);
    Pump();
    ASSERT_EQ(Received(WM_OPEN_FILE).size(), 1u);
    EXPECT_EQ(Received(WM_OPEN_FILE)[0].wParam, 3u);

    // A kind word in the wrong case and a path with an extra quote are both dropped on the sending
    // side, so the count stays at the one copy from the first call.
    ForwardCommandLine(m_window, u"image \"\\SD Card\\p.jpg\"");
    ForwardCommandLine(m_window, u"IMAGE \"\\SD Card\\p\".jpg\"");
    EXPECT_EQ(Received(WM_COPYDATA).size(), 1u);
}

}  // namespace
}  // namespace shelltest
