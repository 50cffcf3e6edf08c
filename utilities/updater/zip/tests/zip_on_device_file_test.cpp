// The zip reader on device files: a zip opened on a handle at its position inside a larger
// file (the application zip of a firmware package), and a zip file opened by path.
#include "device/firmware_builder.h"
#include "device/firmware_sections.h"
#include "device/firmware_verify.h"
#include "device/package_source.h"
#include "zip/zip_reader.h"

#include "zip/testing/zip_maker.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using nemar::testing::TempDeviceRoot;

// Exercises the zip reader through device file calls on files that the tests place below a
// temporary device root. WriteHostFile writes with host paths, and the same file is then opened by
// its device path, so the TempDeviceRoot has to exist while the paths are used. A zip is opened
// either by path or on a handle already moved to its first byte, and ReadAll then inflates an item
// for comparison with the original data. A handle passed to the reader stays the caller's to
// close, after the reader is gone.
void WriteHostFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// UnzipItemToMemory does not say how many bytes it wrote. kZipMore means a full buffer, and kZipOk
// means the rest, which has to be worked out from the size: for 40000 bytes, two full pieces make
// 32768 and the last call brings 7232.
std::vector<BYTE> ReadAll(ZipHandle* zip, int index, int size) {
    std::vector<BYTE> buffer(16384), out;
    for (;;) {
        DWORD result = UnzipItemToMemory(zip, index, buffer.data(), 16384);
        if (result == kZipMore) {
            out.insert(out.end(), buffer.begin(), buffer.end());
        } else {
            // A result that is neither code fails the test here and returns what was read so far,
            // so the loop cannot run on after an error.
            EXPECT_EQ(result, kZipOk);
            if (result == kZipOk)
                out.insert(out.end(), buffer.begin(), buffer.begin() + (size - out.size()));
            return out;
        }
    }
}

// Gives INVALID_HANDLE_VALUE, not null, on failure. The caller closes the handle.
HANDLE OpenForReading(LPCWSTR path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ZipOnDeviceFile, ZipAt1000BytesIntoAFileOpenedOnTheHandle) {
    TempDeviceRoot root;
    const std::vector<BYTE> data = MakeMixedBytes(40000, 21);
    std::vector<BYTE> file = MakeMixedBytes(1000, 22);
    std::vector<BYTE> zip = MakeZip({{.name = "NAND/a.bin", .data = data}});
    // The 1000 bytes in front mean that offsets stored in the zip are not offsets in the file; the
    // reader has to add its starting position.
    file.insert(file.end(), zip.begin(), zip.end());
    WriteHostFile(std::filesystem::path(root.Path()) / "NAND" / "embedded.bin", file);

    HANDLE handle = OpenForReading(u"\\NAND\\embedded.bin");
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // The position of the handle at the time of opening is what tells the reader where the zip
    // begins.
    ASSERT_EQ(SetFilePointer(handle, 1000, nullptr, FILE_BEGIN), 1000u);
    DWORD result = 0xFFFFFFFF;
    ZipHandlePtr reader(OpenZipOnHandle(handle, &result));
    ASSERT_TRUE(reader) << std::hex << result;
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(reader.get(), 0, &info), kZipOk);
    EXPECT_EQ(std::u16string(info.name), u"NAND/a.bin");
    EXPECT_EQ(ReadAll(reader.get(), 0, info.uncompressedSize), data);
    // The reader is closed first, so the checks below show that closing it left the handle alone.
    reader.reset();
    // The handle is still the caller's and still open.
    EXPECT_NE(SetFilePointer(handle, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(handle));
}

TEST(ZipOnDeviceFile, ZipFileByPath) {
    TempDeviceRoot root;
    const std::vector<BYTE> data = MakeMixedBytes(3000, 23);
    WriteHostFile(std::filesystem::path(root.Path()) / "NAND" / "etc.zip",
                  MakeZip({{.name = "Windows/x.txt", .data = data}}));
    WriteHostFile(std::filesystem::path(root.Path()) / "NAND" / "notzip.bin",
                  MakeMixedBytes(3000, 24));

    DWORD result = 0;
    // The reader is declared after the root and so is destroyed before it, while the device folder
    // still exists.
    ZipHandlePtr reader(OpenZipFile(u"\\NAND\\etc.zip", &result));
    ASSERT_TRUE(reader);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(reader.get(), 0, &info), kZipOk);
    EXPECT_EQ(ReadAll(reader.get(), 0, info.uncompressedSize), data);

    for (LPCWSTR path : {u"\\NAND\\missing.zip", u"\\NAND\\notzip.bin", u"\\NoSuchFolder\\a.zip"}) {
        // Cleared each time, so that the code left by the previous path cannot satisfy the check.
        result = 0;
        EXPECT_EQ(OpenZipFile(path, &result), nullptr);
        EXPECT_EQ(result, kZipCannotOpen);
    }
    EXPECT_EQ(OpenZipFile(nullptr, &result), nullptr);
    EXPECT_EQ(result, kZipCannotOpen);
    // An invalid handle counts as a bad argument, whereas a null path above is reported as a file
    // that cannot be opened.
    EXPECT_EQ(OpenZipOnHandle(INVALID_HANDLE_VALUE, &result), nullptr);
    EXPECT_EQ(result, kZipBadArguments);
}

// A package made by the builder: the application zip, its last section, is read in place from
// the package file at the section's data.
TEST(ZipOnDeviceFile, ApplicationZipOfAPackage) {
    TempDeviceRoot root;
    const std::vector<BYTE> app = MakeMixedBytes(70000, 25);
    FirmwarePackageSpec spec;
    spec.modelName = u"NEMAR K2";
    spec.versionText = u"2.0";
    spec.updater = MakeMixedBytes(5000, 26);
    spec.sections = {
        {kSectionKernel, MakeMixedBytes(70000, 27)},
        {kSectionEtcZip, MakeZip({{.name = "Windows/etc.txt", .data = {'e'}}})},
        {kSectionAppZip, MakeZip({{.name = "Program Files/NemarApp/app.bin", .data = app}})}};
    FirmwareBuildResult built = BuildFirmwarePackage(spec);
    ASSERT_EQ(built.error, "");
    WriteHostFile(std::filesystem::path(root.Path()) / "SD Card" / "NEMAR_K2_FW.bin", built.bytes);

    MemoryPackageSource source(built.bytes);
    // The verification supplies the section offsets used below, so it must succeed before they are
    // read.
    FirmwareVerification verified = VerifyFirmwarePackage(source, 9217);
    ASSERT_EQ(verified.verdict, FirmwareVerdict::kTrusted);
    ASSERT_EQ(verified.sections.size(), 3u);

    HANDLE handle = OpenForReading(u"\\SD Card\\NEMAR_K2_FW.bin");
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // SetFilePointer takes a 64-bit position in two halves, the upper one through a pointer.
    LONG high = static_cast<LONG>(verified.sections[2].dataOffset >> 32);
    SetFilePointer(handle, static_cast<LONG>(verified.sections[2].dataOffset), &high, FILE_BEGIN);
    DWORD result = 0;
    ZipHandlePtr reader(OpenZipOnHandle(handle, &result));
    ASSERT_TRUE(reader) << std::hex << result;
    ZipEntryInfo info;
    ASSERT_EQ(GetZipItem(reader.get(), -1, &info), kZipOk);
    // Index -1 asks for the number of items. The other zip in the package holds one item as well,
    // so it is the name below that proves the right section was opened.
    ASSERT_EQ(info.index, 1);
    ASSERT_EQ(GetZipItem(reader.get(), 0, &info), kZipOk);
    EXPECT_EQ(std::u16string(info.name), u"Program Files/NemarApp/app.bin");
    // 70000 bytes take five calls: four full pieces make 65536, and the last brings 4464.
    EXPECT_EQ(ReadAll(reader.get(), 0, info.uncompressedSize), app);
    reader.reset();
    CloseHandle(handle);
}

}  // namespace
