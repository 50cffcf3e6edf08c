// FindFirstFile(Ex)W / FindNextFileW: case-insensitive patterns, no "." or "..", the errors of
// an empty folder, a missing name and a missing folder, and what each entry carries.
#include "find_pattern.h"

#include "tests/file_test_support.h"

#include <sysinfoapi.h>
#include <winerror.h>

#include <vector>

namespace nemar::kernel::testing {
namespace {

// Runs the find calls against a small folder tree laid on the host and checks the names listed,
// the error a search ends with and the data of its entries. SetUp puts seven entries under
// NAND/Pics, and the expected lists and the count in the tests depend on exactly that set. List
// drains a whole search into names and an error for the pattern table, while other tests hold the
// handle themselves to look at one entry or to change the folder midway. The last test calls the
// pattern matcher directly and needs no files.
class FindFilesTest : public DeviceFilesTest {
protected:
    // The extensions mix upper and lower case, so a pattern in either case has something to fold.
    // Every file holds five bytes, which the size check on song.mp3 relies on.
    void SetUp() override {
        for (const char* name : {"a.JPG", "b.jpg", "Cover.JPG", "song.mp3", "README", "x.swf"})
            MakeFile(std::string("NAND/Pics/") + name, "12345");
        MakeFolder("NAND/Pics/sub");
        MakeFolder("NAND/Empty");
    }

    // The names a search lists, or the search's error.
    std::vector<std::string> List(const char16_t* pattern, DWORD* error,
                                  FINDEX_SEARCH_OPS op = FindExSearchNameMatch) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW(pattern, FindExInfoStandard, &data, op, nullptr, 0);
        // A search that finds nothing ends here with no names, so the error alone tells an empty
        // folder (ERROR_NO_MORE_FILES) from a missing name or a missing folder.
        if (find == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            return names;
        }
        // The first call has already filled in an entry, so its name is taken before FindNextFileW
        // overwrites the data.
        do
            names.push_back(Utf16ToUtf8(data.cFileName));
        while (FindNextFileW(find, &data));
        *error = GetLastError();  // ERROR_NO_MORE_FILES after the last entry
        // The search's error is saved before the close, which could set the last error itself.
        EXPECT_TRUE(FindClose(find));
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(FindFilesTest, PatternsMatchWithoutRegardToCase) {
    struct Case {
        const char16_t* pattern;
        Names names;
        DWORD error;
    };
    // The lists are compared in order, and the order ignores case: plain byte order would put
    // Cover.JPG and README before a.JPG.
    const Names kAll = {"a.JPG", "b.jpg", "Cover.JPG", "README", "song.mp3", "sub", "x.swf"};
    // A pattern with a wildcard that matches nothing ends with ERROR_NO_MORE_FILES, a plain name
    // that is absent with ERROR_FILE_NOT_FOUND. A file used as a folder and a path that climbs
    // above the root count as missing folders. "*.*" also lists README and sub, which have no dot.
    const Case kCases[] = {
        {u"\\NAND\\Pics\\*", kAll, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\*.*", kAll, ERROR_NO_MORE_FILES},
        {u"\\nand\\PICS\\*.JPG", {"a.JPG", "b.jpg", "Cover.JPG"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\*.jpg", {"a.JPG", "b.jpg", "Cover.JPG"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\*.swf", {"x.swf"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\?.jpg", {"a.JPG", "b.jpg"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\readme.*", {"README"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\cover.JPG", {"Cover.JPG"}, ERROR_NO_MORE_FILES},
        {u"/NAND/Pics/SUB", {"sub"}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\*.none", {}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Empty\\*", {}, ERROR_NO_MORE_FILES},
        {u"\\NAND\\Pics\\none.jpg", {}, ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\Pics\\", {}, ERROR_FILE_NOT_FOUND},
        {u"\\NAND\\None\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\Pics\\a.JPG\\*", {}, ERROR_PATH_NOT_FOUND},
        {u"\\NAND\\..\\..\\*", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.pattern));
        DWORD error = 0;
        EXPECT_EQ(List(c.pattern, &error), c.names);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(FindFilesTest, FoldersOnlyAndTheRootsVolumes) {
    DWORD error = 0;
    // The same pattern lists seven entries without the limit; here the six files drop out and only
    // sub is left.
    EXPECT_EQ(List(u"\\NAND\\Pics\\*", &error, FindExSearchLimitToDirectories), Names{"sub"});

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Utf16ToUtf8(data.cFileName), "NAND");
    // The whole attribute value is compared, so a volume must carry these two bits and no others.
    EXPECT_EQ(data.dwFileAttributes,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY));
    FindClose(find);
}

TEST_F(FindFilesTest, EntriesCarryAttributesSizeAndTimes) {
    WIN32_FIND_DATAW data;
    // The extension is asked for in the other case than on the host, so finding the entry needs
    // the folding too.
    HANDLE find = FindFirstFileW(u"\\NAND\\Pics\\song.MP3", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // The high half of a FILETIME advances about every seven minutes counted from 1601, so a zero
    // here means the time was not filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    // A find handle closes like any other handle, once.
    EXPECT_TRUE(CloseHandle(find));
    // CloseHandle has ended the search, so both find calls must now refuse the stale handle.
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(find));
}

// A search reads each entry relative to its open folder: what it hands out is what the
// entry's path reads, stored attributes alike, and a file's times and size.
TEST_F(FindFilesTest, EntriesMatchWhatTheirPathsRead) {
    // The attributes are set before the search starts, so the comparison below covers stored
    // values and a folder, not just the defaults.
    ASSERT_TRUE(
        SetFileAttributesW(u"\\NAND\\Pics\\b.jpg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\Pics\\Cover.JPG", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(u"\\NAND\\Pics\\sub", FILE_ATTRIBUTE_HIDDEN));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\NAND\\Pics\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int entries = 0;
    do {
        const std::u16string path = std::u16string(u"\\NAND\\Pics\\") + data.cFileName;
        SCOPED_TRACE(Utf16ToUtf8(path));
        EXPECT_EQ(data.dwFileAttributes, GetFileAttributesW(path.c_str()));
        ++entries;
        // In a do-while loop, continue goes to the condition, so the search still moves on after a
        // folder. Only its attributes are compared.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // Access 0 asks for neither reading nor writing of the content; the times and the size are
        // still available through such a handle.
        UniqueHandle file(
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
        FILETIME created, written;
        ASSERT_TRUE(GetFileTime(file.get(), &created, nullptr, &written));
        EXPECT_EQ(data.nFileSizeLow, GetFileSize(file.get(), nullptr));
        EXPECT_EQ(CompareFileTime(&data.ftCreationTime, &created), 0);
        EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &written), 0);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Six files and sub. Without the count, a search that stopped early would pass, since the loop
    // checks only what it is given.
    EXPECT_EQ(entries, 7);
}

TEST_F(FindFilesTest, EntryRemovedDuringTheSearchIsPassedOver) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"\\NAND\\Pics\\*.jpg", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Utf16ToUtf8(data.cFileName), "a.JPG");
    // The file goes away on the host side while the search is open. Its name matches and is next
    // in order, so the search has to notice that it is gone and move on to Cover.JPG.
    std::filesystem::remove(Host("NAND/Pics/b.jpg"));
    ASSERT_TRUE(FindNextFileW(find, &data));
    EXPECT_EQ(Utf16ToUtf8(data.cFileName), "Cover.JPG");
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(find);
}

TEST_F(FindFilesTest, ExRefusesWhatIsNotProvided) {
    WIN32_FIND_DATAW data;
    // The two refusals have different errors: an information level out of range is an invalid
    // parameter, while the search limited to devices is reported as not supported.
    EXPECT_EQ(FindFirstFileExW(u"\\NAND\\*", FindExInfoMaxInfoLevel, &data, FindExSearchNameMatch,
                               nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(FindFirstFileExW(u"\\NAND\\*", FindExInfoStandard, &data,
                               FindExSearchLimitToDevices, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(FindPatternTest, WildcardsAgainstFoldedNames) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    // The names are already in lower case, as the matcher gets them here. A final ".*" also
    // accepts a name without a dot, so "a.*" matches "a" but not "ab", while "*.jpg" still needs
    // its dot and refuses "jpg". For "*a" against "aaaa" the star must widen: matching the first
    // "a" leaves "aaa" over, so it has to take three letters before the last one fits.
    const Case kCases[] = {
        {u"*", u"anything", true},        {u"*.*", u"readme", true},
        {u"*.*", u"a.b.c", true},         {u"*.jpg", u"a.jpg", true},
        {u"*.jpg", u"a.jpeg", false},     {u"*.jpg", u"jpg", false},
        {u"a*b*c", u"axxbyyc", true},     {u"a*b*c", u"axxbyy", false},
        {u"?", u"", false},               {u"??.mp3", u"ab.mp3", true},
        {u"??.mp3", u"abc.mp3", false},   {u"cover.jpg", u"cover.jpg", true},
        {u"*a", u"aaaa", true},           {u"a.*", u"a", true},
        {u"a.*", u"ab", false},           {u"**", u"", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.pattern) + " ~ " + Utf16ToUtf8(c.name));
        EXPECT_EQ(MatchesFindPattern(c.pattern, c.name), c.matches);
    }
}

}  // namespace
}  // namespace nemar::kernel::testing
