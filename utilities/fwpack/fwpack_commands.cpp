// fwpack's commands: build, print and verify, over host files.
#include "fwpack/fwpack_commands.h"

#include "fwpack/package_report.h"

#include "device/firmware_builder.h"
#include "device/firmware_sections.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"

#include <nemar/utf.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace {

// Runs one fwpack command and reports its outcome as an exit code, with results on one stream and
// problems on the other. RunFwpack picks the command; Build gathers a specification from the
// options, builds the package in memory and checks it before any output file is opened. Print and
// verify share one path that reads the package and runs the same full check, differing in what
// they show and in whether a bad verdict changes the exit code. Helpers report their own file
// errors, so callers only pass the code on.
constexpr int kExitDone = 0;
constexpr int kExitCheckFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: fwpack build -o OUT --model NAME --version TEXT --updater FILE [--flags WORD]\n"
    "                    [--delete-list FILE] [--boot FILE] [--kernel FILE] [--etc-zip FILE]\n"
    "                    [--app-zip FILE] [--section TYPE:FILE] ...\n"
    "       fwpack print PACKAGE\n"
    "       fwpack verify PACKAGE [--product-id ID]\n";

// The section options of build and the type each gives.
struct SectionOption {
    const char* name;
    DWORD type;
};
// Each entry makes an option that Build accepts without further code; the usage text is separate
// and needs its own line.
constexpr SectionOption kSectionOptions[] = {
    {"--delete-list", kSectionDeleteList}, {"--boot", kSectionBootLoader},
    {"--kernel", kSectionKernel},          {"--etc-zip", kSectionEtcZip},
    {"--app-zip", kSectionAppZip},
};

// An empty file gives an empty vector, which is a success; only a file that cannot be opened gives
// nullopt.
std::optional<std::vector<BYTE>> ReadHostFile(const std::string& path, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "fwpack: cannot read " << path << "\n";
        return std::nullopt;
    }
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteHostFile(const std::string& path, const std::vector<BYTE>& bytes, std::ostream& err) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // One test after the flush covers a failed open, a failed write and data still buffered.
    // Opening truncates, so an existing file's old content is gone even when the write fails.
    if (!out.flush()) {
        err << "fwpack: cannot write " << path << "\n";
        return false;
    }
    return true;
}

std::optional<DWORD> ParseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        // Base 0 lets the prefix choose: "0x10" is 16, "010" is 8 and "10" is ten. Text that is no
        // number, or too large for unsigned long, throws and ends as nullopt.
        unsigned long value = std::stoul(text, &used, 0);
        // Trailing text is refused: "12x" uses 2 of 3 characters. The upper bound matters where
        // unsigned long has 64 bits, since the cast would otherwise drop the high half.
        if (used != text.size() || value > 0xFFFFFFFFul)
            return std::nullopt;
        return static_cast<DWORD>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Returns the exit code so that callers can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "fwpack: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// The product id verify checks against: the given one, else the package's model's first.
DWORD DefaultProductId(PackageSource& source) {
    FirmwarePackageHeader header{};
    // The verdict is ignored because this call is made just to fill the header, which is zeroed
    // beforehand. An unknown model then leads to product id 0.
    CheckFirmwarePackage(source, 0, &header);
    const FirmwareModel* model = FindFirmwareModel(header);
    return model ? model->productIds[0] : 0;
}

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    FirmwarePackageSpec spec;
    std::string output;
    bool haveUpdater = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Build's options all take a value, so this comes before the name is looked at; an unknown
        // option at the very end is therefore reported as missing its value.
        if (i + 1 >= args.size())
            return Usage(err, "missing value after " + option);
        const std::string& value = args[++i];
        if (option == "-o") {
            output = value;
        } else if (option == "--model") {
            spec.modelName = nemar::Utf8ToUtf16(value);
        } else if (option == "--version") {
            spec.versionText = nemar::Utf8ToUtf16(value);
        } else if (option == "--flags") {
            std::optional<DWORD> flags = ParseNumber(value);
            if (!flags)
                return Usage(err, "bad --flags " + value);
            spec.sectionWordFlags = *flags;
        } else if (option == "--updater") {
            std::optional<std::vector<BYTE>> bytes = ReadHostFile(value, err);
            if (!bytes)
                return kExitUsage;
            spec.updater = std::move(*bytes);
            // A separate flag is needed because an empty updater file also leaves spec.updater
            // empty.
            haveUpdater = true;
        } else {
            std::optional<DWORD> type;
            std::string file = value;
            for (const SectionOption& s : kSectionOptions) {
                if (option == s.name)
                    type = s.type;
            }
            if (option == "--section") {
                // The first colon splits, so the path may hold more of them: "3:C:\boot.bin" gives
                // type 3 and the path "C:\boot.bin". No colon or a bad number leaves type empty.
                std::size_t colon = value.find(':');
                type =
                    colon == std::string::npos ? std::nullopt : ParseNumber(value.substr(0, colon));
                file = colon == std::string::npos ? "" : value.substr(colon + 1);
                if (!type)
                    return Usage(err, "--section wants TYPE:FILE, got " + value);
            }
            if (!type)
                return Usage(err, "unknown option " + option);
            std::optional<std::vector<BYTE>> bytes = ReadHostFile(file, err);
            if (!bytes)
                return kExitUsage;
            // Sections are appended, so repeated options add sections in command-line order,
            // whereas a repeated -o or --model replaces the earlier value.
            spec.sections.push_back({*type, std::move(*bytes)});
        }
    }
    // Checked after the loop so that options may come in any order. The version text may be left
    // out.
    if (output.empty() || spec.modelName.empty() || !haveUpdater)
        return Usage(err, "build needs -o, --model and --updater");

    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    if (!built.error.empty()) {
        err << "fwpack: " << built.error << "\n";
        return kExitUsage;
    }
    MemoryPackageSource source(built.bytes);
    FirmwareVerification verified = VerifyFirmwarePackage(source, DefaultProductId(source));
    if (verified.verdict != FirmwareVerdict::kTrusted) {
        // The builder lays out what the check accepts; reaching this is a fault of ours.
        err << "fwpack: built package fails its check: " << FirmwareVerdictText(verified.verdict)
            << "\n";
        return kExitCheckFailed;
    }
    // Writing comes last, so a package that fails to build or to pass its check leaves an existing
    // output file as it was.
    if (!WriteHostFile(output, built.bytes, err))
        return kExitUsage;
    out << "wrote " << output << " (" << built.bytes.size() << " bytes, "
        << verified.sections.size() << " sections)\n";
    return kExitDone;
}

int PrintOrVerify(const std::vector<std::string>& args, bool verify, std::ostream& out,
                  std::ostream& err) {
    std::string path;
    std::optional<DWORD> productId;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (verify && args[i] == "--product-id" && i + 1 < args.size()) {
            // The index now stands on the value, so the message below quotes the bad value and not
            // the option's name. A --product-id with nothing after it skips this branch and is
            // reported as unexpected.
            productId = ParseNumber(args[++i]);
            if (!productId)
                return Usage(err, "bad --product-id " + args[i]);
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            // Only the first argument without a leading "--" gets here; a second path is refused
            // as unexpected.
            path = args[i];
        } else {
            return Usage(err, "unexpected " + args[i]);
        }
    }
    if (path.empty())
        return Usage(err, "which package?");
    std::optional<std::vector<BYTE>> bytes = ReadHostFile(path, err);
    if (!bytes)
        return kExitUsage;
    MemoryPackageSource source(*bytes);
    FirmwareVerification verified =
        VerifyFirmwarePackage(source, productId.value_or(DefaultProductId(source)));
    if (verify) {
        out << (verified.verdict == FirmwareVerdict::kTrusted ? "OK: " : "FAILED: ")
            << FirmwareVerdictText(verified.verdict) << "\n";
    } else {
        PrintPackageReport(verified, out);
    }
    // Print exits 0 even for a package that fails, because its verdict is part of the report.
    if (verify && verified.verdict != FirmwareVerdict::kTrusted)
        return kExitCheckFailed;
    return kExitDone;
}

}  // namespace

int RunFwpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return Usage(err, "no command");
    if (args[0] == "build")
        return Build(args, out, err);
    if (args[0] == "print")
        return PrintOrVerify(args, false, out, err);
    if (args[0] == "verify")
        return PrintOrVerify(args, true, out, err);
    if (args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for is a result and goes to out with exit code 0, unlike the same
        // text after a usage error.
        out << kUsage;
        return kExitDone;
    }
    return Usage(err, "unknown command " + args[0]);
}
