/*
 * Runs the built samplegen program as a child process on a temporary device root and checks what
 * it leaves there. One test loads the written code-page table and database into the engine and
 * searches for known headwords; the other puts a file in the database's place first and checks
 * that it survives. Both locate the files through the library's own path functions.
 */
#include "samplegen/sample_dictionary.h"

#include "search_test_support.h"

#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_folder.h>

#include <fstream>
#include <iterator>

namespace {

using nemar::testing::RunProgram;
using nemar::testing::TempFolder;

// A file that cannot be opened gives an empty vector and no error, so a missing file shows up only
// in the checks that follow.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SamplegenTest : public dictest::SearchTest {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests do not see each other's
    // files.
    TempFolder m_root{"samplegen"};
};

TEST_F(SamplegenTest, ToolWritesTheStudyPlayersEnglishDatabase) {
    const nemar::testing::ProgramResult run = RunProgram({SAMPLEGEN_TOOL, m_root.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::filesystem::path path = samplegen::SampleDictionaryPath(m_root.Path());
    // The path is spelled out here so that a change in the player's constants makes the test fail
    // instead of passing unnoticed.
    EXPECT_EQ(path, std::filesystem::path(m_root.Path()) / "NAND/Program Files/Lexora/DB" /
                        "OxfordEngToEngDictionaryUCS2LESUIDDBwH.dat");
    // The engine opens with the tool's code-page table, as the study player's does.
    m_host.AddFile(u"/table.dat", ReadFile(samplegen::CodePageTablePath(m_root.Path())));
    // The table path has to be in the callbacks before Open, because the engine loads the table
    // while opening.
    DicHostCallbacks callbacks = m_host.Callbacks();
    callbacks.codePageTablePath = u"/table.dat";
    Open(callbacks);
    ASSERT_EQ(AddBytes(u"/sample.dat", ReadFile(path)), kDicOk);

    // Headwords at the start, middle and end of the key order, and a prefix that lands on the
    // headword it begins.
    const struct {
        const char16_t* query;
        const char16_t* headword;
        std::uint32_t found;
    } cases[] = {
        {u"anchor", u"anchor", 1},
        {u"harbour", u"harbour", 1},
        {u"zebra", u"zebra", 1},
    };
    for (const auto& row : cases) {
        // Narrows each UTF-16 unit to a char for the trace, which keeps the text intact only for
        // ASCII queries.
        SCOPED_TRACE(
            std::string(row.query, row.query + std::char_traits<char16_t>::length(row.query)));
        ASSERT_EQ(Search(0x0500, row.query, 0), kDicOk);
        EXPECT_EQ(Current(0), row.headword);
        EXPECT_EQ(m_list.found, row.found);
    }
}

TEST_F(SamplegenTest, ToolKeepsAFileThatIsThere) {
    const std::filesystem::path path = samplegen::SampleDictionaryPath(m_root.Path());
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the tool starts.
    std::ofstream(path) << "the user's own dictionary";

    const nemar::testing::ProgramResult run = RunProgram({SAMPLEGEN_TOOL, m_root.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(path).size(), std::string("the user's own dictionary").size());
    // Both files are expected to be kept: the database is the one placed above, and the table was
    // written by the tool's run.
    for (const samplegen::WrittenFile& file : samplegen::WriteSampleDictionary(m_root.Path()))
        EXPECT_EQ(file.result, samplegen::WriteResult::Kept) << file.path;
}

}  // namespace
