// fwpack run in-process over host files: building, printing and verifying packages, and the
// answers to bad command lines; one run of the installed tool itself.
#include "fwpack/fwpack_commands.h"

#include "device/firmware_sections.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"

#include "zip/testing/zip_maker.h"

#include <nemar/testing/child_process.h>
#include <nemar/testing/temp_folder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the fwpack commands inside the test process and checks exit codes, printed text and files.
// The fixture gives a test its own host folder: File puts inputs there, Run executes one command
// line and keeps its output in two string streams, and BuildFull combines them into a package that
// the tests verify, print or damage. Run empties both streams first, so text must be checked
// before the next Run. In these cases exit code 0 means done, 1 a package that fails the check,
// and 2 a command that could not be carried out. The last test starts the tool as a separate
// process.
class FwpackTest : public testing::Test {
protected:
    // When a fatal assertion fails here, googletest skips the test body, so no test works with an
    // empty m_dir.
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        m_dir = m_folder.Path();
    }

    // Returns the path so that a call can stand inside an argument list. The stream is a temporary
    // that closes at the end of its statement, so the bytes are written out before a command opens
    // the file.
    std::string File(const std::string& name, const std::vector<BYTE>& bytes) {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A file that cannot be opened reads as an empty vector.
    std::vector<BYTE> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The arguments begin with the command word; no program name comes before it.
    int Run(std::vector<std::string> args) {
        m_out.str("");
        m_err.str("");
        return RunFwpack(args, m_out, m_err);
    }

    // A package of every kind of section, built by fwpack.
    std::string BuildFull() {
        std::string out = (m_dir / "NEMAR_K1_FW.bin").string();
        // A fatal assertion is not possible in a function that returns a value, so after a failed
        // build the path is still returned. The kernel is one byte longer than 64 KiB, which makes
        // its padding visible, and the application zip comes last because the build refuses a
        // section after it.
        EXPECT_EQ(Run({"build",
                       "-o",
                       out,
                       "--model",
                       "NEMAR K1",
                       "--version",
                       "1.02.003",
                       "--updater",
                       File("updater.exe", std::vector<BYTE>(1000, 0x4D)),
                       "--delete-list",
                       File("delete.txt", {'a', '\r', '\n'}),
                       "--boot",
                       File("eboot.bin", std::vector<BYTE>(600, 2)),
                       "--kernel",
                       File("nk.bin", std::vector<BYTE>(65537, 3)),
                       "--section",
                       "4:" + File("four.bin", {4, 4}),
                       "--etc-zip",
                       File("etc.zip", MakeZip({{.name = "Windows/e", .data = {'e'}}})),
                       "--app-zip",
                       File("app.zip", MakeZip({{.name = "a", .data = {'a'}}}))}),
                  0)
            << m_err.str();
        return out;
    }

    nemar::testing::TempFolder m_folder{"fwpack"};
    fs::path m_dir;
    std::ostringstream m_out, m_err;
};

TEST_F(FwpackTest, BuildsAPackageThatPrintsAndVerifies) {
    std::string package = BuildFull();
    std::vector<BYTE> bytes = Read(package);
    MemoryPackageSource source(bytes);
    FirmwareVerification verified = VerifyFirmwarePackage(source, 8707);
    ASSERT_EQ(verified.verdict, FirmwareVerdict::kTrusted);
    std::vector<DWORD> types;
    for (const FirmwareSection& s : verified.sections)
        types.push_back(s.type);
    EXPECT_EQ(types, (std::vector<DWORD>{0, 2, 3, 4, 6, 7}));
    // 65537 bytes need a second 65536-byte piece, hence 2 * 65536 = 131072.
    EXPECT_EQ(verified.sections[2].length, 131072u) << "kernel padded to whole 64 KiB pieces";

    // The check passes both with and without a product id on the command line.
    EXPECT_EQ(Run({"verify", package}), 0);
    EXPECT_EQ(m_out.str(), "OK: package is intact and fits the device\n");
    EXPECT_EQ(Run({"verify", package, "--product-id", "8707"}), 0);

    ASSERT_EQ(Run({"print", package}), 0);
    // The payload is all that follows the first 76 bytes. Only the start of the output is
    // compared, as more lines come after it.
    std::string expected =
        "model     NEMAR K1 (product id 8705 or 8707, file NEMAR_K1_FW.bin)\n"
        "version   1.02.003\n"
        "payload   " +
        std::to_string(bytes.size() - 76) + " bytes\n";
    EXPECT_EQ(m_out.str().substr(0, expected.size()), expected);
    // The low byte of the word, 6, agrees with the six section types found above.
    EXPECT_NE(m_out.str().find("sections  word 0x00000106: 6 to run, version shown\n"),
              std::string::npos);
    // The offsets follow from the layout: the updater fills 76 to 1076, and 8 bytes precede the
    // data of each section. That puts the delete list at 1084, the 600 boot bytes at 1084 + 3 + 8
    // = 1095, and the kernel at 1095 + 600 + 8 = 1703.
    EXPECT_NE(m_out.str().find("updater   1000 bytes at 76\n"), std::string::npos);
    EXPECT_NE(m_out.str().find("section 3 type 3 kernel, 131072 bytes at 1703\n"),
              std::string::npos)
        << m_out.str();
    // Counted from the padded kernel: 1703 + 131072 + 8 = 132783.
    EXPECT_NE(m_out.str().find("section 4 type 4 unused, 2 bytes at 132783\n"), std::string::npos);
}

TEST_F(FwpackTest, VerifyNamesWhatFails) {
    std::string package = BuildFull();
    std::vector<BYTE> bytes = Read(package);
    std::vector<BYTE> changed = bytes;
    // Offset 2000 lies in the kernel data, which starts at 1703, so the layout stays valid and
    // only the checksum can notice.
    changed[2000] ^= 0x10;
    std::string corrupt = File("corrupt.bin", changed);
    std::string truncated =
        File("truncated.bin", std::vector<BYTE>(bytes.begin(), bytes.end() - 1));
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* out;
    };
    const Case cases[] = {
        {{"verify", corrupt}, 1, "FAILED: payload checksum differs\n"},
        {{"verify", package, "--product-id", "9217"},
         1,
         "FAILED: length, model or product id do not fit\n"},
        {{"verify", truncated}, 1, "FAILED: length, model or product id do not fit\n"},
        {{"verify", (m_dir / "missing.bin").string()}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(Run(c.args), c.exit) << m_err.str();
        // The whole output is compared, so a package that cannot be read must produce no verdict
        // line.
        EXPECT_EQ(m_out.str(), c.out);
    }
    EXPECT_EQ(Run({"print", corrupt}), 0) << "print reports, it does not judge";
    EXPECT_NE(m_out.str().find("(payload sums to 0x"), std::string::npos);
}

TEST_F(FwpackTest, BadCommandLines) {
    std::string updater = File("u.exe", {1, 2, 3});
    std::string zip = File("z.zip", MakeZip({{.name = "z", .data = {'z'}}}));
    // All build cases share this path, so the one check after the loop covers them together.
    std::string out = (m_dir / "out.bin").string();
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"pack"}, "unknown command pack"},
        {{"build", "--model", "NEMAR K1", "--updater", updater}, "build needs -o"},
        {{"build", "-o", out, "--model", "NEMAR K9", "--updater", updater},
         "model is not one of the table"},
        {{"build", "-o", out, "--model", "NEMAR K1", "--updater", updater, "--app-zip", zip,
          "--boot", updater},
         "the application zip must be the last section"},
        {{"build", "-o", out, "--model", "NEMAR K1", "--updater", updater, "--section", "x:y"},
         "--section wants TYPE:FILE"},
        {{"build", "-o", out, "--model", "NEMAR K1", "--updater", updater, "--flags", "0x200"},
         "section word flags"},
        {{"build", "-o", out, "--model", "NEMAR K1", "--updater", updater, "--kernel"},
         "missing value after --kernel"},
        {{"build", "-o", out, "--model", "NEMAR K1", "--updater", (m_dir / "none").string()},
         "cannot read"},
        {{"verify"}, "which package?"},
        {{"verify", out, "--product-id", "K1"}, "bad --product-id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The exit code is the same for each refusal; the text in the error stream tells them
        // apart.
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(m_err.str().find(c.error), std::string::npos) << m_err.str();
    }
    EXPECT_FALSE(fs::exists(out)) << "nothing is written for a refused build";
}

TEST_F(FwpackTest, InstalledToolVerifies) {
    std::string package = BuildFull();
    nemar::testing::ProgramResult verified =
        nemar::testing::RunProgram({FWPACK_TOOL, "verify", package});
    // A negative code means the process did not end by itself, which would make the comparison
    // below meaningless.
    ASSERT_GE(verified.exitCode, 0) << "fwpack did not end by exit";
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
    std::vector<BYTE> bytes = Read(package);
    // The last byte belongs to the application zip. Flipping one bit keeps the length right, so
    // the tool has to find the damage in the content.
    bytes.back() ^= 1;
    verified = nemar::testing::RunProgram({FWPACK_TOOL, "verify", File("bad.bin", bytes)});
    ASSERT_GE(verified.exitCode, 0) << "fwpack did not end by exit";
    EXPECT_EQ(verified.exitCode, 1) << verified.output;
}

}  // namespace
