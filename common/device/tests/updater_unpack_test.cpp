// Unpacking the updater from packages built by the package builder, and the USB function
// client helpers against a recording fake of UFN1:.
#include "device/firmware_builder.h"
#include "device/updater_unpack.h"
#include "device/usb_function.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The factor 7 is odd, so the bytes repeat only after 256 positions, and a copy that is shifted or
// cut short differs from the original. Byte 40, for example, is 280 - 256 = 24.
std::vector<BYTE> Updater() {
    std::vector<BYTE> program(5000);
    for (size_t i = 0; i < program.size(); ++i) program[i] = BYTE(i * 7);
    return program;
}

// Builds a valid package in memory. The 300-byte section gives it content besides the updater,
// which must not turn up in the unpacked file.
std::vector<BYTE> Package() {
    FirmwarePackageSpec spec;
    spec.modelName = u"NEMAR K1";
    spec.versionText = u"1.02";
    spec.updater = Updater();
    spec.sections.push_back({1, std::vector<BYTE>(300, 0x5A)});
    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    // EXPECT is needed here: ASSERT returns without a value, which does not compile in a function
    // that returns one.
    EXPECT_TRUE(built.error.empty()) << built.error;
    return built.bytes;
}

class UpdaterUnpackTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the unpacker opens it. An earlier package is overwritten.
    void Write(const std::vector<BYTE>& bytes) {
        std::ofstream(m_root.Path() + "/fw.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A missing file also reads as an empty vector, so OutputExists is needed to tell the two
    // apart.
    std::vector<BYTE> Output() {
        std::ifstream in(m_root.Path() + "/updater.exe", std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    bool OutputExists() { return std::filesystem::exists(m_root.Path() + "/updater.exe"); }

    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(UpdaterUnpackTest, GoodPackageYieldsTheUpdaterByteForByte) {
    Write(Package());
    EXPECT_EQ(UnpackExcutableModule(u"\\fw.bin", u"\\updater.exe", u"NEMAR K1"), 1);
    EXPECT_EQ(Output(), Updater());
}

// Each row breaks one thing in a good package and expects the code of the check that notices it.
// The order of the checks in ReadUpdater matters, because the first one that fails decides the
// code.
TEST_F(UpdaterUnpackTest, RefusedPackagesWriteNothing) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*spoil)(std::vector<BYTE>&);
        const char16_t* model;
        int expected;
    };
    // The model row leaves the package intact and asks for another name. Byte 200 lies behind the
    // 76-byte header, so only the checksum notices its change, while 40 bytes cannot hold a header
    // at all.
    const Case cases[] = {
        {"model differs in case", [](std::vector<BYTE>&) {}, u"NEMAR k1", -3},
        {"length one short",
         [](std::vector<BYTE>& p) {
             FirmwarePackageHeader h = ParseFirmwareHeader(std::span<const BYTE, 76>(p.data(), 76));
             // The length is compared before the payload is summed, so the answer is -1, not -9.
             h.payloadLength -= 1;
             RewriteFirmwareHeader(p, h, false);
         },
         u"NEMAR K1", -1},
        {"payload byte changed", [](std::vector<BYTE>& p) { p[200] ^= 0xFF; }, u"NEMAR K1", -9},
        {"updater past the payload",
         [](std::vector<BYTE>& p) {
             FirmwarePackageHeader h = ParseFirmwareHeader(std::span<const BYTE, 76>(p.data(), 76));
             // This passes the length and model checks and is stopped by the updater length, one
             // more than the payload holds.
             h.updaterLength = h.payloadLength + 1;
             RewriteFirmwareHeader(p, h, true);
         },
         u"NEMAR K1", -1},
        {"shorter than a header", [](std::vector<BYTE>& p) { p.resize(40); }, u"NEMAR K1", -1},
    };
    for (const Case& c : cases) {
        // Built anew for each row, since spoil changes the bytes in place.
        std::vector<BYTE> package = Package();
        c.spoil(package);
        Write(package);
        EXPECT_EQ(UnpackExcutableModule(u"\\fw.bin", u"\\updater.exe", c.model), c.expected)
            << c.what;
        EXPECT_FALSE(OutputExists()) << c.what;
    }
    EXPECT_EQ(UnpackExcutableModule(u"\\none.bin", u"\\updater.exe", u"NEMAR K1"), 0);
    EXPECT_EQ(UnpackExcutableModule(nullptr, u"\\updater.exe", u"NEMAR K1"), -8);
    Write(Package());
    // The good package was written again because the last row left a 40-byte one. All package
    // checks pass, and only creating the file in a missing folder fails.
    EXPECT_EQ(UnpackExcutableModule(u"\\fw.bin", u"\\no folder\\updater.exe", u"NEMAR K1"), -6);
}

// Makes the bytes of a client record as the driver would return them. The zeroed struct supplies
// the terminators, so both texts must be shorter than their fields.
std::vector<BYTE> Client(const char16_t* name, const char16_t* description = u"") {
    UFN_CLIENT_INFO info = {};
    std::memcpy(info.szName, name, std::char_traits<char16_t>::length(name) * 2);
    std::memcpy(info.szDescription, description,
                std::char_traits<char16_t>::length(description) * 2);
    std::vector<BYTE> bytes(sizeof info);
    std::memcpy(bytes.data(), &info, sizeof info);
    return bytes;
}

TEST(UsbFunctionTest, ModesByClientName) {
    nemar::devices::ScopedDriverFake ufn(u"UFN1:");
    const std::pair<const char16_t*, int> table[] = {
        {u"Mass_Storage_Class", 0}, {u"MtpClient", 1}, {u"Serial_Class", 2}, {u"Other", 0}};
    for (auto [name, mode] : table) {
        ufn->SetOutput(IOCTL_UFN_GET_CURRENT_CLIENT, Client(name));
        EXPECT_EQ(NM_GetUSBMode(), mode);
    }
    // With no readable name the mode is 0, the same number as for mass storage.
    ufn->SetCallFails(IOCTL_UFN_GET_CURRENT_CLIENT, true);
    EXPECT_EQ(NM_GetUSBClientName(), u"");
    EXPECT_EQ(NM_GetUSBMode(), 0);

    // 7 is no known mode and must select mass storage; 1 then selects MTP.
    NM_SetUSBMode(7);
    NM_SetUSBMode(1);
    auto changes = ufn->InputsOf(IOCTL_UFN_CHANGE_CURRENT_CLIENT);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].size(), 256u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(changes[0].data())),
              u"Mass_Storage_Class");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(changes[1].data())), u"MtpClient");
}

// Three records are queued, and the listing must end after them with the names in the driver's
// order.
TEST(UsbFunctionTest, ListsEveryClientTheDriverEnumerates) {
    nemar::devices::ScopedDriverFake ufn(u"UFN1:");
    ufn->SetOutputSequence(IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS,
                           {Client(u"Mass_Storage_Class", u"storage"), Client(u"MtpClient"),
                            Client(u"Serial_Class", u"serial")});
    std::vector<std::u16string> names{u"stale"};
    EXPECT_EQ(NM_ListUSBClients(names), 3);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Mass_Storage_Class", u"MtpClient",
                                                  u"Serial_Class"}));

    // When the size query fails, nothing is enumerated, and the three names from the call before
    // must be gone.
    ufn->SetCallFails(IOCTL_UFN_GET_CLIENT_DATA_BUFFER_SIZE, true);
    EXPECT_EQ(NM_ListUSBClients(names), 0);
    EXPECT_TRUE(names.empty());
}

}  // namespace
