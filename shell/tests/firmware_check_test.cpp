// The firmware check: a package of this model in "\NAND\" has its updater unpacked and started,
// but only when the whole package is sound.
#include "in_process_shell.h"

#include "device/firmware_builder.h"
#include "device/registry_helpers.h"

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace shelltest {
namespace {

class FirmwareCheck : public InProcessShell {
protected:
    // A package whose updater program is the stand-in, so that starting it leaves a log.
    std::vector<BYTE> Package(const std::u16string& model) {
        std::ifstream in(std::string(NEMAR_BUILD_TEST_IMAGE_DIR) + "/Windows/shell_standin.exe",
                         std::ios::binary);
        FirmwarePackageSpec spec;
        spec.modelName = model;
        spec.versionText = u"1.02";
        spec.updater.assign(std::istreambuf_iterator<char>(in), {});
        spec.sections.push_back({1, std::vector<BYTE>(300, 0x5A)});
        FirmwareBuildResult built = BuildFirmwarePackage(spec);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(built.error.empty()) << built.error;
        return built.bytes;
    }
    void Place(const std::string& fileName, const std::vector<BYTE>& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the check reads it. An existing file is truncated, which lets one package replace
        // another under the same name.
        std::ofstream(HostPath("\\NAND\\" + fileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool UpdaterWritten() {
        return std::filesystem::exists(HostPath("\\Program Files\\NemarApp\\updater.exe"));
    }
};

TEST_F(FirmwareCheck, SoundPackageOfThisModelStartsItsUpdater) {
    std::filesystem::create_directories(HostPath("\\NAND"));
    Place("NEMAR_K1_FW.bin", Package(u"NEMAR K1"));
    EXPECT_TRUE(m_controller->CheckFirmwareUpdate());
    EXPECT_TRUE(WaitForLog("updater.exe", "start \\NAND\\NEMAR_K1_FW.bin\n"));
}

TEST_F(FirmwareCheck, DamagedOrForeignPackagesRunNothing) {
    std::filesystem::create_directories(HostPath("\\NAND"));
    std::string traced;
    // The sink writes into a local string, so it has to be taken out before that string goes away.
    nemar::SetDebugSink([&traced](std::string_view text) { traced += text; });

    std::vector<BYTE> damaged = Package(u"NEMAR K1");
    // Flipping all eight bits changes the byte whatever it held; 0x5A, for example, would become
    // 0xA5.
    damaged.back() ^= 0xFF;  // the checksum no longer fits the payload
    Place("NEMAR_K1_FW.bin", damaged);
    EXPECT_FALSE(m_controller->CheckFirmwareUpdate());
    EXPECT_FALSE(UpdaterWritten());

    // The file name fits this model here, so the refusal has to come from the model name inside
    // the package.
    Place("NEMAR_K1_FW.bin", Package(u"NEMAR K2"));
    EXPECT_FALSE(m_controller->CheckFirmwareUpdate());
    EXPECT_FALSE(UpdaterWritten());
    nemar::SetDebugSink({});
    EXPECT_NE(traced.find("[CheckFirmwareUpdate] - Error!!! Failed to UnpackExcutableModule => "
                          "nRet = -9\r\n"),
              std::string::npos)
        << traced;
    EXPECT_NE(traced.find("nRet = -3\r\n"), std::string::npos) << traced;

    // With the K1 file left in place, a false result could come from that package again and would
    // say nothing about the K2 name.
    std::filesystem::remove(HostPath("\\NAND\\NEMAR_K1_FW.bin"));
    Place("NEMAR_K2_FW.bin", Package(u"NEMAR K2"));  // another model's file name
    EXPECT_FALSE(m_controller->CheckFirmwareUpdate());
    EXPECT_FALSE(UpdaterWritten());
}

TEST_F(FirmwareCheck, DeviceInformationFileIsWrittenFromTheRegistry) {
    RegWriteString(HKEY_LOCAL_MACHINE, u"NEMAR\\OEMSTRINGS", u"OEMBuildDate", u"20170308");
    RegWriteString(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\INFO", u"ProgramVersion", u"1.23");
    m_controller->WriteDeviceInfo();
    std::ifstream in(HostPath("\\NAND\\SYSTEM\\nmsys.inf"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The boot version itself is left open.
    EXPECT_EQ(text.rfind("[K1]\r\nBOOT_VERSION = ", 0), 0u) << text;
    EXPECT_NE(text.find("FW_DATE = 2017.03.08\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("APP_VERSION = 1.23\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LANGUAGE = ENG\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace shelltest
