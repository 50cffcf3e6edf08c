// Read-only file mappings: views of a file on the device root, at the start and at a 64 KiB
// offset, living past the handles, and the calls' refusals.
#include "file_test_support.h"

#include <memoryapi.h>
#include <winerror.h>

#include <cstring>
#include <string>

namespace nemar::kernel::testing {
namespace {

class FileMappingTest : public DeviceFilesTest {
protected:
    // Opens existing files only, so a test has to make the file first. Passing GENERIC_WRITE gives
    // a handle that cannot read.
    FileHandle Open(const char16_t* path, DWORD access = GENERIC_READ) {
        return FileHandle(CreateFileW(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    }
};

// Makes bytes that give away a wrong offset. The i * 31 part alone repeats every 256 bytes, so all
// 4096-byte pages would look alike; adding i / 4096 shifts each page by one. Byte 0 is 0, for
// example, and byte 4096 is 1.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 4096);
    return bytes;
}

TEST_F(FileMappingTest, ViewsShowTheFileAndOutliveTheHandles) {
    // Must be larger than 0x20000 + 100 = 131172 bytes, so that the second view lies wholly inside
    // the file.
    const std::string bytes = Pattern(200000);
    MakeFile("NAND/data.bin", bytes);
    FileHandle file = Open(u"\\NAND\\data.bin");
    ASSERT_TRUE(file);
    HANDLE mapping = CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // A byte count of 0 maps everything from the offset to the end of the mapping. The second view
    // starts at 0x20000, two units of 64 KiB, because offsets must be multiples of that unit.
    auto* whole = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0x20000, 100));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(tail, nullptr);
    // Both handles are closed before the bytes are compared, so the views themselves have to keep
    // the file's contents reachable.
    EXPECT_TRUE(CloseHandle(mapping));
    file.reset();

    EXPECT_EQ(std::memcmp(whole, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(std::memcmp(tail, bytes.data() + 0x20000, 100), 0);
    EXPECT_TRUE(UnmapViewOfFile(whole));
    EXPECT_TRUE(UnmapViewOfFile(tail));
    // The first unmap ended this view, so its address no longer names one.
    EXPECT_FALSE(UnmapViewOfFile(whole));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST_F(FileMappingTest, Refusals) {
    MakeFile("NAND/data.bin", Pattern(70000));
    MakeFile("NAND/empty.bin");
    FileHandle file = Open(u"\\NAND\\data.bin");
    FileHandle empty = Open(u"\\NAND\\empty.bin");
    FileHandle writeOnly = Open(u"\\NAND\\data.bin", GENERIC_WRITE);
    ASSERT_TRUE(file && empty && writeOnly);

    struct MappingCase {
        const char* what;
        HANDLE file;
        DWORD protect;
        // Passed as the low half of the maximum size. 0 means the size of the file, which is why
        // the empty file is refused.
        DWORD maximumSize;
        const char16_t* name;
        DWORD error;
    };
    // The file has 70000 bytes, so 70001 is the smallest size that reaches past it; a read-only
    // mapping cannot make the file grow. Each of the other rows has one thing wrong with it.
    const MappingCase kMappings[] = {
        {"an empty file", empty.get(), PAGE_READONLY, 0, nullptr, ERROR_FILE_INVALID},
        {"past the end of the file", file.get(), PAGE_READONLY, 70001, nullptr,
         ERROR_INVALID_PARAMETER},
        {"a file not opened for reading", writeOnly.get(), PAGE_READONLY, 0, nullptr,
         ERROR_ACCESS_DENIED},
        {"not a handle", reinterpret_cast<HANDLE>(0x4444), PAGE_READONLY, 0, nullptr,
         ERROR_INVALID_HANDLE},
        {"writable", file.get(), PAGE_READWRITE, 0, nullptr, ERROR_NOT_SUPPORTED},
        {"named", file.get(), PAGE_READONLY, 0, u"shared", ERROR_NOT_SUPPORTED},
        {"the page file", INVALID_HANDLE_VALUE, PAGE_READONLY, 4096, nullptr,
         ERROR_NOT_SUPPORTED},
    };
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.what);
        SetLastError(NO_ERROR);
        EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, 0, c.maximumSize, c.name),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    HANDLE mapping = CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    struct ViewCase {
        const char* what;
        HANDLE mapping;
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    };
    // 4096 is a multiple of a page but not of 64 KiB. From 0x10000 there are 70000 - 65536 = 4464
    // bytes left, and the row asks for 4465. The offset 0x20000 is 131072, beyond all 70000 bytes,
    // so even a count of 0 has nothing to map.
    const ViewCase kViews[] = {
        {"write access", mapping, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
        {"an offset between units", mapping, FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
        {"past the end of the mapping", mapping, FILE_MAP_READ, 0x10000, 70000 - 0x10000 + 1,
         ERROR_INVALID_PARAMETER},
        {"at the end of the mapping", mapping, FILE_MAP_READ, 0x20000, 0, ERROR_INVALID_PARAMETER},
        {"a file handle", file.get(), FILE_MAP_READ, 0, 0, ERROR_INVALID_HANDLE},
    };
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.what);
        SetLastError(NO_ERROR);
        EXPECT_EQ(MapViewOfFile(c.mapping, c.access, 0, c.offset, c.bytes), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A readable address that no MapViewOfFile call returned is refused like one already unmapped.
    const char* local = "not a view";
    EXPECT_FALSE(UnmapViewOfFile(local));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    EXPECT_TRUE(CloseHandle(mapping));
}

}  // namespace
}  // namespace nemar::kernel::testing
