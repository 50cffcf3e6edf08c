// The open check on package files of the device: results, the last error and the debug line of
// a file that does not open, and which handle stays open.
#include "device/firmware_builder.h"
#include "device/firmware_package.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using nemar::testing::TempDeviceRoot;

// Plants package files under a temporary device root and opens them by device path and product id.
// For each open it gathers the result, the last error, the debug text and the handle. The variants
// derive from one built package, so a refusal comes from the size, the product id or the path
// under test. An accepted file is then verified in full through the handle the open check
// returned.
void WriteHostFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> SmallPackage() {
    FirmwarePackageSpec spec;
    spec.modelName = u"NEMAR K1W";
    spec.versionText = u"3.1";
    spec.updater = std::vector<BYTE>(4000, 0x5A);
    spec.sections = {{2, std::vector<BYTE>(1500, 0x22)}};
    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    EXPECT_EQ(built.error, "");
    return built.bytes;
}

TEST(FirmwarePackageFile, OpenCheckOnDeviceFiles) {
    TempDeviceRoot root;
    std::filesystem::path nand = std::filesystem::path(root.Path()) / "NAND";
    const std::vector<BYTE> package = SmallPackage();
    WriteHostFile(nand / "NEMAR_K1W_FW.bin", package);
    // The first 76 bytes are the header alone, with no payload behind it.
    WriteHostFile(nand / "short.bin", std::vector<BYTE>(package.begin(), package.begin() + 76));
    std::vector<BYTE> longer = package;
    // One more byte makes the file size disagree with the payload length in the header, which is
    // refused although the package itself is whole.
    longer.push_back(0);
    WriteHostFile(nand / "longer.bin", longer);

    struct Case {
        LPCWSTR path;
        DWORD productId;
        FirmwareCheckResult expected;
        DWORD lastError;        // checked for kFirmwareCannotOpen
        const char* openTrace;  // the debug line of a file that does not open
    };
    // The second path differs from the planted name in case alone and must still open. The last
    // two separate a missing file in a folder that exists, error 2, from a missing folder, error
    // 3.
    const Case cases[] = {
        {u"\\NAND\\NEMAR_K1W_FW.bin", 8709, kFirmwareAccepted, 0, ""},
        {u"\\nand\\nemar_k1w_fw.BIN", 8709, kFirmwareAccepted, 0, ""},
        {u"\\NAND\\NEMAR_K1W_FW.bin", 8705, kFirmwareIncorrect, 0, ""},
        {u"\\NAND\\short.bin", 8709, kFirmwareTooShort, 0, ""},
        {u"\\NAND\\longer.bin", 8709, kFirmwareIncorrect, 0, ""},
        {u"\\NAND\\missing.bin", 8709, kFirmwareCannotOpen, ERROR_FILE_NOT_FOUND,
         "[    FWUP APP] Fail to open '\\NAND\\missing.bin' file. Error code is 0x2.\r\n"},
        {u"\\SD Card\\NEMAR_K1W_FW.bin", 8709, kFirmwareCannotOpen, ERROR_PATH_NOT_FOUND,
         "[    FWUP APP] Fail to open '\\SD Card\\NEMAR_K1W_FW.bin' file. Error code is 0x3.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.productId << " " << int(c.expected));
        FirmwarePackageHeader header{};
        // Starts as null, not INVALID_HANDLE_VALUE, so the check after a refusal shows that the
        // call itself set it.
        HANDLE file = nullptr;
        std::string traced;
        // The sink holds a reference to this round's string, so it is taken out again before the
        // string goes out of scope.
        nemar::SetDebugSink([&traced](std::string_view text) { traced += text; });
        FirmwareCheckResult result = OpenFirmwarePackage(c.path, c.productId, &header, &file);
        // Read directly after the call, before resetting the sink or an expectation can change the
        // thread's last error.
        DWORD lastError = GetLastError();
        nemar::SetDebugSink({});
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(traced, c.openTrace);
        if (c.expected == kFirmwareCannotOpen) {
            EXPECT_EQ(lastError, c.lastError);
        }
        if (c.expected != kFirmwareAccepted) {
            // A refused package hands no handle back, also when the file did open and failed a
            // later check.
            EXPECT_EQ(file, INVALID_HANDLE_VALUE);
            continue;
        }
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(std::u16string(header.versionText), u"3.1");
        // The open handle reads the whole package for the full check.
        FilePackageSource source(file);
        // The size is that of the whole file, header included, whatever the open check has already
        // read from the handle.
        EXPECT_EQ(source.Size(), package.size());
        EXPECT_EQ(VerifyFirmwarePackage(source, c.productId).verdict, FirmwareVerdict::kTrusted);
        // The caller owns the handle of an accepted package; that this close succeeds shows that
        // neither the source nor the full check closed it.
        EXPECT_TRUE(CloseHandle(file));
    }
}

}  // namespace
