// CreateFileW's dispositions and access, and the calls on an open file: read, write, position
// (with the high-part and last-error rules), size, end of file and times.
#include "kernel/device_clock.h"
#include "kernel/time_conversion.h"
#include "tests/file_test_support.h"

#include <nemar/driver_fake.h>
#include <winerror.h>

#include <cstring>

namespace nemar::kernel::testing {
namespace {

// Shares the file for reading only and returns a raw handle. The caller has to wrap it in a
// FileHandle or close it.
HANDLE Open(const char16_t* path, DWORD access, DWORD disposition, DWORD attributes = 0) {
    return CreateFileW(path, access, FILE_SHARE_READ, nullptr, disposition, attributes, nullptr);
}

using FileApiTest = DeviceFilesTest;

TEST_F(FileApiTest, DispositionsOnMissingAndExistingFiles) {
    struct Case {
        const char* name;
        DWORD disposition;
        bool existsBefore;
        DWORD lastError;     // after the call, success or not
        bool opens;
        const char* after;   // the file's bytes afterwards; nullptr: the file does not exist
    };
    // Each disposition runs against both a missing and an existing file. CREATE_ALWAYS and
    // OPEN_ALWAYS succeed on an existing file and still report ERROR_ALREADY_EXISTS, so the last
    // error alone does not mean failure. The values 0 and 6 lie just outside the valid range of 1
    // to 5 and must leave the disk as it was.
    const Case kCases[] = {
        {"create new, absent", CREATE_NEW, false, ERROR_SUCCESS, true, ""},
        {"create new, present", CREATE_NEW, true, ERROR_FILE_EXISTS, false, "old"},
        {"create always, absent", CREATE_ALWAYS, false, ERROR_SUCCESS, true, ""},
        {"create always, present", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true, ""},
        {"open existing, absent", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
        {"open existing, present", OPEN_EXISTING, true, ERROR_SUCCESS, true, "old"},
        {"open always, absent", OPEN_ALWAYS, false, ERROR_SUCCESS, true, ""},
        {"open always, present", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true, "old"},
        {"truncate, absent", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
        {"truncate, present", TRUNCATE_EXISTING, true, ERROR_SUCCESS, true, ""},
        {"disposition 0", 0, true, ERROR_INVALID_PARAMETER, false, "old"},
        {"disposition 6", 6, false, ERROR_INVALID_PARAMETER, false, nullptr},
    };
    MakeFolder("NAND");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so whatever the previous one left is removed first. Removing a
        // file that is not there is no error.
        std::filesystem::remove(Host("NAND/f.bin"));
        if (c.existsBefore)
            MakeFile("NAND/f.bin", "old");
        // An arbitrary value that no case expects. Where ERROR_SUCCESS is expected, it shows that
        // a successful open sets the last error instead of leaving it alone.
        SetLastError(12345);
        FileHandle file(Open(u"\\NAND\\f.bin", GENERIC_READ | GENERIC_WRITE, c.disposition));
        // Read straight after the open, before the host file checks can make calls that change it.
        EXPECT_EQ(GetLastError(), c.lastError);
        EXPECT_EQ(static_cast<bool>(file), c.opens);
        if (c.after) {
            ASSERT_TRUE(HostExists("NAND/f.bin"));
            EXPECT_EQ(HostBytes("NAND/f.bin"), c.after);
        } else {
            EXPECT_FALSE(HostExists("NAND/f.bin"));
        }
    }
}

TEST_F(FileApiTest, PathsMapWithoutRegardToCaseAndStayInsideTheRoot) {
    MakeFile("NAND/Media/Song.MP3", "tune");
    // Both the folder and the file are spelled in another case than on the host, so each part of
    // the path has to be matched without regard to case.
    FileHandle same(Open(u"\\nand\\MEDIA\\song.mp3", GENERIC_READ, OPEN_EXISTING));
    EXPECT_TRUE(static_cast<bool>(same));

    // A new file keeps the case it was given; a second spelling reaches the same file.
    FileHandle created(Open(u"\\NAND\\Media\\New.Mp3", GENERIC_WRITE, CREATE_NEW));
    ASSERT_TRUE(static_cast<bool>(created));
    EXPECT_TRUE(HostExists("NAND/Media/New.Mp3"));
    // CREATE_NEW fails only if the name is taken, so ERROR_FILE_EXISTS proves that the upper-case
    // spelling found New.Mp3 and did not make a second file.
    FileHandle again(Open(u"\\NAND\\MEDIA\\NEW.MP3", GENERIC_WRITE, CREATE_NEW));
    EXPECT_FALSE(static_cast<bool>(again));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

    struct Case {
        const char16_t* path;
        DWORD error;
    };
    const Case kFailures[] = {
        {u"\\NAND\\Missing\\a.mp3", ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\..\\..\\escape.txt", ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\Media", ERROR_ACCESS_DENIED},  // a folder
        {u"\\NAND\\a|b.txt", ERROR_INVALID_NAME},
    };
    for (const Case& c : kFailures) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        // OPEN_ALWAYS would create a missing file, so each refusal comes from the path itself and
        // not from the file being absent.
        FileHandle file(Open(c.path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
        EXPECT_FALSE(static_cast<bool>(file));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // From NAND the first ".." reaches the root and the second its parent, so this is where the
    // file would appear if the path were followed literally.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_root.Path()).parent_path() /
                                         "escape.txt"));
}

TEST_F(FileApiTest, ReadWriteAndPosition) {
    MakeFolder("NAND");
    FileHandle file(Open(u"\\NAND\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    ASSERT_TRUE(static_cast<bool>(file));
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file.get(), "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);

    // The write left the position at 11, so it has to go back to the start before anything can be
    // read.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN), 0u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file.get(), buffer, 5, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello");
    // The read of 5 bytes left the position at 5, and one more skips the space: 5 + 1 = 6.
    EXPECT_EQ(SetFilePointer(file.get(), 1, nullptr, FILE_CURRENT), 6u);
    // Asks for 16 bytes when only 5 are left. A short read is a success, and the count tells how
    // much of the buffer is valid.
    ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    // At the end a read succeeds with nothing.
    ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // Before the start: refused, and the position stays.
    EXPECT_EQ(SetFilePointer(file.get(), -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    // The end is at 11, and 11 - 20 = -9 lies before the start of the file.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // Moving by 0 from the current position is the way to query it. It is still 11, where the last
    // read ended.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), 11u);
    // The move methods are 0 to 2, so 3 is the first invalid one.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, 3), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // End of file at the position, shorter and longer.
    EXPECT_EQ(SetFilePointer(file.get(), -6, nullptr, FILE_END), 5u);
    // The position is 11 - 6 = 5, so the file is cut down to "hello".
    ASSERT_TRUE(SetEndOfFile(file.get()));
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 5u);
    // Moving past the end is allowed. It is the SetEndOfFile after it that makes the file longer.
    EXPECT_EQ(SetFilePointer(file.get(), 8, nullptr, FILE_BEGIN), 8u);
    ASSERT_TRUE(SetEndOfFile(file.get()));
    // Growing from 5 to 8 adds three zero bytes. The explicit length is needed because the string
    // would otherwise end at the first zero.
    EXPECT_EQ(HostBytes("NAND/data.bin"), std::string("hello\0\0\0", 8));
    EXPECT_TRUE(FlushFileBuffers(file.get()));
}

TEST_F(FileApiTest, HighPartsAndTheLastErrorRule) {
    MakeFolder("NAND");
    FileHandle file(Open(u"\\NAND\\big.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    ASSERT_TRUE(static_cast<bool>(file));

    // A size of exactly 0xFFFFFFFF reads as INVALID_FILE_SIZE with no error: a success.
    LONG high = 0;
    // With a high part given, the low part counts as unsigned: -1 with a high part of 0 is
    // position 0xFFFFFFFF. The returned low half then equals INVALID_SET_FILE_POINTER, and only
    // the last error tells this success from a failure.
    ASSERT_EQ(SetFilePointer(file.get(), -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(high, 0);
    ASSERT_TRUE(SetEndOfFile(file.get()));
    // The size's high part starts at 99 and the last error at a failure code, so the checks below
    // prove that GetFileSize writes both, even when it succeeds.
    DWORD sizeHigh = 99;
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(GetFileSize(file.get(), &sizeHigh), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(sizeHigh, 0u);

    // Past 4 GiB (a sparse file): the high parts carry the rest.
    high = 1;
    // The position is 1 * 2^32 + 0x10, or 4294967312. The return value carries only the low 0x10.
    EXPECT_EQ(SetFilePointer(file.get(), 0x10, &high, FILE_BEGIN), 0x10u);
    EXPECT_EQ(high, 1);
    ASSERT_TRUE(SetEndOfFile(file.get()));
    EXPECT_EQ(GetFileSize(file.get(), &sizeHigh), 0x10u);
    EXPECT_EQ(sizeHigh, 1u);
    // Without a high part the new position must fit in 32 bits; the old one stays.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN), 0u);
    // The end is at 0x100000010, which cannot be returned without a high part. The move is refused
    // instead of cut down to 0x10, and the query below still finds position 0.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), 0u);
    // The high part is input as well as output. Left at 1, it would add another 4 GiB to the
    // distance from the end.
    high = 0;
    EXPECT_EQ(SetFilePointer(file.get(), 0, &high, FILE_END), 0x10u);
    EXPECT_EQ(high, 1);
}

TEST_F(FileApiTest, AccessOfTheHandleDecidesWhatItMayDo) {
    MakeFile("NAND/a.txt", "abc");
    char buffer[4];
    // Starts at a value other than 0, so the later check shows that a refused write resets the
    // count.
    DWORD done = 7;
    {
        FileHandle readOnly(Open(u"\\NAND\\a.txt", GENERIC_READ, OPEN_EXISTING));
        ASSERT_TRUE(static_cast<bool>(readOnly));
        EXPECT_FALSE(WriteFile(readOnly.get(), "x", 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(done, 0u);
        EXPECT_FALSE(SetEndOfFile(readOnly.get()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    {
        // Each handle lives in its own block and is closed before the next is opened.
        // GENERIC_WRITE does not include reading, so the read is refused although the file has
        // data.
        FileHandle writeOnly(Open(u"\\NAND\\a.txt", GENERIC_WRITE, OPEN_EXISTING));
        ASSERT_TRUE(static_cast<bool>(writeOnly));
        EXPECT_FALSE(ReadFile(writeOnly.get(), buffer, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    {
        // No access: size and times only.
        FileHandle query(Open(u"\\NAND\\a.txt", 0, OPEN_EXISTING));
        ASSERT_TRUE(static_cast<bool>(query));
        EXPECT_EQ(GetFileSize(query.get(), nullptr), 3u);
        EXPECT_FALSE(ReadFile(query.get(), buffer, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // Neither the refused write nor the refused SetEndOfFile may have touched the file.
    EXPECT_EQ(HostBytes("NAND/a.txt"), "abc");
}

TEST_F(FileApiTest, ReadOnlyFileRefusesWritesAndDeletion) {
    MakeFile("NAND/ro.txt", "keep");
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\ro.txt", FILE_ATTRIBUTE_READONLY));
    // CREATE_ALWAYS and TRUNCATE_EXISTING would empty the file, so the refusal has to come before
    // any truncation. The check for "keep" below depends on that.
    for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
        SCOPED_TRACE(disposition);
        FileHandle file(Open(u"\\NAND\\ro.txt", GENERIC_WRITE, disposition));
        EXPECT_FALSE(static_cast<bool>(file));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    EXPECT_FALSE(DeleteFileW(u"\\NAND\\ro.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    FileHandle reader(Open(u"\\NAND\\ro.txt", GENERIC_READ, OPEN_EXISTING));
    EXPECT_TRUE(static_cast<bool>(reader));
    EXPECT_EQ(HostBytes("NAND/ro.txt"), "keep");

    // Once the attribute is gone the same delete succeeds, so the attribute was what blocked it.
    // The reader opened above is still open at this point and does not prevent the deletion.
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(u"\\NAND\\ro.txt"));
}

TEST_F(FileApiTest, NewFileTakesTheGivenAttributes) {
    MakeFolder("NAND");
    {
        // The read-only attribute applies to later opens, not to the handle that creates the file.
        // The block closes that handle before the attributes are read by name.
        FileHandle file(Open(u"\\NAND\\h.dat", GENERIC_WRITE, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(static_cast<bool>(file));
        // The handle that created it may still write.
        DWORD done = 0;
        EXPECT_TRUE(WriteFile(file.get(), "x", 1, &done, nullptr));
    }
    // The archive bit was not asked for. A new file gets it in addition to the attributes it was
    // given.
    EXPECT_EQ(GetFileAttributesW(u"\\NAND\\h.dat"),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY |
                                 FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(FileApiTest, HandlesOfOtherKindsOrClosedAreRefused) {
    MakeFile("NAND/a.txt", "abc");
    // Held raw because the test closes it by hand and then uses the stale value as one of the bad
    // handles.
    HANDLE file = Open(u"\\NAND\\a.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // FindClose takes only search handles. It must also leave the file handle open, which the
    // successful CloseHandle below confirms.
    EXPECT_FALSE(FindClose(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(CloseHandle(file));

    char buffer[4];
    DWORD done = 0;
    for (HANDLE bad : {file, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        EXPECT_FALSE(ReadFile(bad, buffer, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    // Closing a handle a second time fails and does not pass silently.
    EXPECT_FALSE(CloseHandle(file));
}

TEST_F(FileApiTest, FileTimesFollowTheDeviceClock) {
    MakeFolder("NAND");
    // The fields run year, month, day of week, day, so this is 1 January 2017 at midnight. The 0
    // in third place is the weekday, Sunday.
    SYSTEMTIME newYear{2017, 1, 0, 1, 0, 0, 0, 0};
    const std::int64_t newYearTicks = *TicksFromSystemTime(newYear);
    // The clock has to be set before the file is created, since the new file's time is compared
    // with it.
    ASSERT_EQ(SetDeviceClockUtcTicks(newYearTicks), 0u);

    FileHandle file(Open(u"\\NAND\\t.txt", GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
    ASSERT_TRUE(static_cast<bool>(file));
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, nullptr, &written));
    // The comparison allows a minute, because time may pass between setting the clock and creating
    // the file.
    const std::int64_t minute = 60 * kTicksPerSecond;
    EXPECT_LT(std::abs(TicksOf(written) - newYearTicks), minute);

    // What is set reads back, to the 100 ns.
    const FILETIME stamp = FileTimeOf(newYearTicks - 12345678901);
    // The arguments are creation, access and write time. The null means that no creation time is
    // set.
    ASSERT_TRUE(SetFileTime(file.get(), nullptr, &stamp, &stamp));
    FILETIME access{}, write{};
    ASSERT_TRUE(GetFileTime(file.get(), nullptr, &access, &write));
    // The stamp lies 12345678901 ticks, about 1234.57 seconds, before the new year. Its odd last
    // digit would be lost if times were kept in anything coarser than 100 ns.
    EXPECT_EQ(TicksOf(write), TicksOf(stamp));
    EXPECT_EQ(TicksOf(access), TicksOf(stamp));
}

TEST_F(FileApiTest, StreamDeviceNamesGoToTheDrivers) {
    // With no driver under this name the open fails just as for a missing file.
    FileHandle none(Open(u"BTN1:", 0, OPEN_EXISTING));
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // From here on the name has a driver behind it. The open below spells it in lower case and
    // must still reach it.
    nemar::devices::ScopedDriverFake button(u"BTN1:");
    FileHandle device(Open(u"btn1:", 0, OPEN_EXISTING));
    EXPECT_TRUE(static_cast<bool>(device));
    // Exactly one open arrived at the fake; the failed attempt above came before it existed.
    EXPECT_EQ(button->OpenCount(), 1);
}

}  // namespace
}  // namespace nemar::kernel::testing
