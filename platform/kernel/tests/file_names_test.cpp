// Calls by name: attributes (with the volume folders), delete, move, copy, folders, disk space
// and the object store's record.
#include "tests/file_test_support.h"

#include "kernel/files_in_use.h"

#include <windbase.h>
#include <winerror.h>

#include <cstring>

namespace nemar::kernel::testing {
namespace {

using FileNamesTest = DeviceFilesTest;

// The folders are near misses of each other. "SD Card" and "SD Card2" directly under the root
// count as volumes and carry the temporary bit; "SD Cards" does not, nor does an "SD Card" inside
// NAND. Matching by prefix or by the last part of the path alone would fail here.
TEST_F(FileNamesTest, AttributesOfFilesFoldersAndVolumes) {
    MakeFile("NAND/Media/a.mp3", "x");
    MakeFolder("SD Card");
    MakeFolder("SD Card2");
    MakeFolder("SD Cards");
    MakeFolder("NAND/SD Card");
    MakeFolder("Windows");
    struct Case {
        const char16_t* path;
        DWORD attributes;
        DWORD error;  // when attributes is INVALID_FILE_ATTRIBUTES
    };
    // A missing last part gives ERROR_FILE_NOT_FOUND and a missing folder before it
    // ERROR_PATH_NOT_FOUND. The root is a plain directory without the volumes' temporary bit.
    const Case kCases[] = {
        {u"\\NAND\\Media\\A.MP3", FILE_ATTRIBUTE_ARCHIVE, 0},
        {u"\\NAND\\Media", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\Windows", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\NAND", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
        {u"\\nand\\", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
        {u"\\SD Card", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
        {u"\\SD Card2", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
        {u"\\SD Cards", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\NAND\\SD Card", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {u"\\SD Card3", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\None\\a.mp3", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        EXPECT_EQ(GetFileAttributesW(c.path), c.attributes);
        // The last error is checked only on failure, since a successful call is not held to any
        // value.
        if (c.attributes == INVALID_FILE_ATTRIBUTES) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

TEST_F(FileNamesTest, SetAttributesKeepsTheStoredBits) {
    MakeFile("NAND/a.txt");
    struct Case {
        DWORD set;
        DWORD read;
    };
    // Hidden, system, read-only and archive are stored. Directory and temporary are dropped
    // without an error, and a file left with no bits reads back as FILE_ATTRIBUTE_NORMAL.
    const Case kCases[] = {
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, FILE_ATTRIBUTE_NORMAL},
    };
    // The rows run on one file, so each also shows that setting replaces the old bits and does not
    // add to them: the hidden bit from the first row is gone in the second.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\A.TXT", c.set));
        EXPECT_EQ(GetFileAttributesW(u"\\NAND\\a.txt"), c.read);
    }
    EXPECT_FALSE(SetFileAttributesW(u"\\NAND\\none.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileNamesTest, DeleteFile) {
    MakeFile("NAND/a.txt");
    MakeFolder("NAND/sub");
    EXPECT_TRUE(DeleteFileW(u"\\nand\\A.txt"));
    EXPECT_FALSE(HostExists("NAND/a.txt"));
    struct Case {
        const char16_t* path;
        DWORD error;
    };
    // The first row relies on the delete above having removed the file. A folder is refused with
    // ERROR_ACCESS_DENIED, and its survival is checked after the loop.
    const Case kCases[] = {
        {u"\\NAND\\a.txt", ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\none\\a.txt", ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\sub", ERROR_ACCESS_DENIED},
        {u"\\..\\a.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        EXPECT_FALSE(DeleteFileW(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(HostExists("NAND/sub"));
}

TEST_F(FileNamesTest, AFileInUseByAMediaSourceCannotBeDeleted) {
    MakeFile("NAND/clip.avi", "x");
    MakeFile("NAND/other.avi", "y");
    // The mark is made with a host path while the delete uses a device path in another case, so
    // both have to come down to the same file. Only the marked file is protected, and only until
    // the matching release.
    MarkFileInUse(Host("NAND/clip.avi"));
    EXPECT_FALSE(DeleteFileW(u"\\NAND\\CLIP.avi"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(HostExists("NAND/clip.avi"));
    EXPECT_TRUE(DeleteFileW(u"\\NAND\\other.avi"));
    ReleaseFileInUse(Host("NAND/clip.avi"));
    EXPECT_TRUE(DeleteFileW(u"\\NAND\\clip.avi"));
}

TEST_F(FileNamesTest, DeleteAndRenameFileReplacesInOneStep) {
    MakeFile("NAND/old.dat", "old");
    MakeFile("NAND/new.dat", "new");
    MakeFolder("NAND/dir");
    // The destination comes first and the source second. The source's bytes end up under the
    // destination's stored name, "old.dat", although the call spells it in capitals.
    ASSERT_TRUE(DeleteAndRenameFile(u"\\NAND\\OLD.DAT", u"\\NAND\\new.dat"));
    EXPECT_EQ(HostBytes("NAND/old.dat"), "new");
    EXPECT_FALSE(HostExists("NAND/new.dat"));

    MakeFile("NAND/other.dat", "other");
    struct Case {
        const char16_t* dest;
        const char16_t* source;
        DWORD error;
    };
    // The second row matters most: the destination exists but the source does not, so the
    // destination must not be deleted before the source has been found. The byte checks after the
    // loop would show the loss.
    const Case kCases[] = {
        {u"\\NAND\\missing.dat", u"\\NAND\\other.dat", ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\old.dat", u"\\NAND\\missing.dat", ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\dir", u"\\NAND\\other.dat", ERROR_ACCESS_DENIED},
        {u"\\NAND\\old.dat", u"\\NAND\\dir", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.dest) + " <- " + Utf16ToUtf8(c.source));
        EXPECT_FALSE(DeleteAndRenameFile(c.dest, c.source));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(HostBytes("NAND/old.dat"), "new");
    EXPECT_EQ(HostBytes("NAND/other.dat"), "other");
}

TEST_F(FileNamesTest, MoveFile) {
    MakeFile("NAND/a.txt", "a");
    MakeFile("NAND/b.txt", "b");
    MakeFile("NAND/dir/inner.txt", "i");

    // The existing target is found although it is spelled in another case, and a move never
    // replaces it.
    EXPECT_FALSE(MoveFileW(u"\\NAND\\a.txt", u"\\NAND\\B.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(HostBytes("NAND/a.txt"), "a");
    EXPECT_EQ(HostBytes("NAND/b.txt"), "b");

    // Another case of the same name renames the entry.
    ASSERT_TRUE(MoveFileW(u"\\NAND\\a.txt", u"\\nand\\A.Txt"));
    // Source and target are the same file here, so the rule against existing targets must not
    // apply. Checking both spellings shows that the stored name really changed.
    EXPECT_TRUE(HostExists("NAND/A.Txt"));
    EXPECT_FALSE(HostExists("NAND/a.txt"));

    // A folder moves with everything in it. The file move after it uses both the new folder name
    // and the A.Txt spelling, so these steps depend on their order.
    ASSERT_TRUE(MoveFileW(u"\\NAND\\dir", u"\\NAND\\Moved"));
    EXPECT_EQ(HostBytes("NAND/Moved/inner.txt"), "i");
    ASSERT_TRUE(MoveFileW(u"\\NAND\\A.Txt", u"\\NAND\\Moved\\c.txt"));
    EXPECT_EQ(HostBytes("NAND/Moved/c.txt"), "a");

    struct Case {
        const char16_t* from;
        const char16_t* to;
        DWORD error;
    };
    // The last row shows that a volume folder cannot be renamed, even though the new name is free.
    const Case kCases[] = {
        {u"\\NAND\\none.txt", u"\\NAND\\x.txt", ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\b.txt", u"\\NAND\\none\\x.txt", ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\b.txt", u"\\..\\x.txt", ERROR_PATH_NOT_FOUND},
        {u"\\NAND", u"\\Flash", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.from) + " -> " + Utf16ToUtf8(c.to));
        EXPECT_FALSE(MoveFileW(c.from, c.to));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(HostBytes("NAND/b.txt"), "b");
}

TEST_F(FileNamesTest, CopyFile) {
    MakeFile("NAND/src.txt", "new bytes");
    MakeFile("NAND/dst.txt", "old");
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\src.txt", FILE_ATTRIBUTE_HIDDEN));

    // TRUE as the last argument forbids replacing an existing file, and the target is found in
    // spite of its capitals.
    EXPECT_FALSE(CopyFileW(u"\\NAND\\src.txt", u"\\NAND\\DST.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(HostBytes("NAND/dst.txt"), "old");

    ASSERT_TRUE(CopyFileW(u"\\NAND\\src.txt", u"\\NAND\\DST.txt", FALSE));
    EXPECT_EQ(HostBytes("NAND/dst.txt"), "new bytes");  // replaced under its stored name
    EXPECT_EQ(GetFileAttributesW(u"\\NAND\\dst.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    // The copy takes over the source's write time as well as its hidden attribute.
    EXPECT_EQ(std::filesystem::last_write_time(Host("NAND/dst.txt")),
              std::filesystem::last_write_time(Host("NAND/src.txt")));

    ASSERT_TRUE(CopyFileW(u"\\NAND\\src.txt", u"\\NAND\\fresh.txt", TRUE));
    EXPECT_EQ(HostBytes("NAND/fresh.txt"), "new bytes");

    // A read-only target is refused even when replacing is allowed.
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\dst.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(CopyFileW(u"\\NAND\\fresh.txt", u"\\NAND\\dst.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFileW(u"\\NAND\\none.txt", u"\\NAND\\x.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFileW(u"\\NAND", u"\\x", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // Nothing but the named files is left in the folder.
    std::size_t entries = 0;
    // The three entries are src.txt, dst.txt and fresh.txt. A fourth would mean a second DST.txt,
    // an x.txt from the failed copy or a leftover working file.
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(Host("NAND")))
        ++entries;
    EXPECT_EQ(entries, 3u);
}

TEST_F(FileNamesTest, CreateAndRemoveFolders) {
    MakeFolder("NAND");
    ASSERT_TRUE(CreateDirectoryW(u"\\NAND\\New Folder", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(Host("NAND/New Folder")));
    MakeFile("NAND/New Folder/f.txt");
    MakeFile("NAND/file.txt");

    struct Case {
        const char* name;
        // A plain function pointer lets create and remove calls share one table.
        BOOL (*call)(const char16_t*);
        const char16_t* path;
        DWORD error;
    };
    // CreateDirectoryW takes two arguments, so this fixes the second to null. The unary plus in
    // the table turns the captureless lambda into a function pointer of the type that the field
    // needs.
    auto create = [](const char16_t* path) { return CreateDirectoryW(path, nullptr); };
    // The folder and file made above serve as the existing, non-empty and wrong-kind targets.
    // Removing a missing folder gives ERROR_FILE_NOT_FOUND, while a missing parent on create gives
    // ERROR_PATH_NOT_FOUND.
    const Case kCases[] = {
        {"exists", +create, u"\\nand\\NEW FOLDER", ERROR_ALREADY_EXISTS},
        {"parent missing", +create, u"\\NAND\\a\\b", ERROR_PATH_NOT_FOUND},
        {"escape", +create, u"\\NAND\\..\\..\\x", ERROR_PATH_NOT_FOUND},
        {"not empty", &RemoveDirectoryW, u"\\NAND\\New Folder", ERROR_DIR_NOT_EMPTY},
        {"a file", &RemoveDirectoryW, u"\\NAND\\file.txt", ERROR_DIRECTORY},
        {"missing", &RemoveDirectoryW, u"\\NAND\\none", ERROR_FILE_NOT_FOUND},
        {"the root", &RemoveDirectoryW, u"\\", ERROR_ACCESS_DENIED},
        {"a volume", &RemoveDirectoryW, u"\\NAND", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Only an empty folder can be removed, so its file has to go first.
    ASSERT_TRUE(DeleteFileW(u"\\NAND\\New Folder\\f.txt"));
    EXPECT_TRUE(RemoveDirectoryW(u"\\NAND\\NEW FOLDER"));
    EXPECT_FALSE(HostExists("NAND/New Folder"));
}

TEST_F(FileNamesTest, DiskFreeSpace) {
    MakeFolder("NAND");
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"\\NAND\\", &available, &total, &free));
    // The real figures depend on the host's disk, so only their order is checked: available is at
    // most free, and free at most total.
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    EXPECT_LE(available.QuadPart, free.QuadPart);
    // Each of the three results may be left out by passing null, and the path works without its
    // trailing backslash.
    EXPECT_TRUE(GetDiskFreeSpaceExW(u"\\NAND", nullptr, nullptr, nullptr));
    // No "SD Card" folder was made, so that volume is absent.
    EXPECT_FALSE(GetDiskFreeSpaceExW(u"\\SD Card\\", &available, &total, &free));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileNamesTest, ObjectStoreRecordNamesAFolderAtByte14) {
    CEOIDINFO info;
    ASSERT_TRUE(CeOidGetInfo(0xE0000001, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DIRECTORY);
    // The name is read through raw bytes at offset 14 and not through a field, which pins the
    // record's binary layout. The string constructor stops at the first zero, so the name has to
    // be terminated inside the record.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
    std::u16string name(reinterpret_cast<const char16_t*>(bytes + 14));
    EXPECT_EQ(name, u"NAND");
    // An id that names no object is refused as a bad parameter.
    EXPECT_FALSE(CeOidGetInfo(0x12345, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace nemar::kernel::testing
