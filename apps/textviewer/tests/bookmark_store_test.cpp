// The bookmark store over the list library's bookmark list on a test device: a bookmark added
// is in the file at once, the same path in another case updates it, an empty file is refused,
// and a file written by the store loads back into an empty list.
#include "bookmark_store.h"

#include <nemar/list_provider.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/recording_window.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace leafread {
namespace {

using nemar::list::kStyleBookmarks;
using nemar::list::kStyleFlatList;

// Runs the bookmark store against the real list library, loaded into a test device, and checks
// both sides of each change: the entries in the list and the bytes in the file. SetUp installs and
// loads the library, then creates its lists under a recording window; each test makes its own
// store over that shared list pointer. Item reads back one list entry and FileBytes the file at
// this path, which the tests that give the store no path expect it to use.
constexpr WCHAR kFile[] = u"\\NAND\\Program Files\\NemarApp\\Data\\TEXT_BOOKMARK.dat";

class BookmarkStoreTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_LIST.dll"));
        // CreateDirectoryW makes one level at a time, so the parents come first. The results are
        // ignored, as a folder that already exists also makes the call fail.
        CreateDirectoryW(u"\\NAND", nullptr);
        CreateDirectoryW(u"\\NAND\\Program Files", nullptr);
        CreateDirectoryW(u"\\NAND\\Program Files\\NemarApp", nullptr);
        CreateDirectoryW(u"\\NAND\\Program Files\\NemarApp\\Data", nullptr);
        m_host = std::make_unique<nemar::testing::RecordingWindow>(u"BookmarkStoreTestHost");
        m_library = LoadLibraryW(u"\\Program Files\\NemarApp\\NM_LIST.dll");
        ASSERT_NE(m_library, nullptr);
        auto getDllClass = reinterpret_cast<GetDllClassFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_library, "GetDllClass")));
        ASSERT_NE(getDllClass, nullptr);
        m_list = getDllClass();
        ASSERT_NE(m_list, nullptr);
        const NMListDesc lists[] = {{kStyleFlatList, 0x80001, nullptr, nullptr},
                                    {kStyleBookmarks, 0x80001, nullptr, u"Bookmarks"}};
        // The 2 has to match the length of lists.
        ASSERT_NE(m_list->Create(m_host->Hwnd(), 2, 0, lists), 0);
    }
    // GoogleTest calls this even when an assertion in SetUp failed, so m_library may still be
    // null. The store is a local of the test body and is already destroyed when the library behind
    // m_list is released.
    void TearDown() override {
        if (m_library)
            FreeLibrary(m_library);
        m_host.reset();
        DeviceTest::TearDown();
    }
    NMListItem Item(int index) {
        auto item = std::make_unique<NMListItem>();
        m_list->GetItem(kBookmarkList, index, item.get());
        return *item;
    }
    std::vector<std::uint8_t> FileBytes() {
        // One read of at most 4096 bytes is enough for the few short lines written here. A missing
        // file gives an empty vector, which a test can tell from the two mark bytes of an empty
        // list.
        std::vector<std::uint8_t> bytes(4096);
        HANDLE file =
            CreateFileW(kFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return {};
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        bytes.resize(read);
        return bytes;
    }

    std::unique_ptr<nemar::testing::RecordingWindow> m_host;
    HMODULE m_library = nullptr;
    NMListProvider* m_list = nullptr;
};

TEST_F(BookmarkStoreTest, AddUpdatesTheSamePathAndWritesAtOnce) {
    CBookmarkStore store(m_list);
    // A size of 0 and a null path are both refused with 0, and the count below shows that neither
    // left an entry behind.
    EXPECT_EQ(store.AddBookmark(u"\\NAND\\Docs\\Book.txt", u"Book.txt", 0, 10), 0) << "size 0";
    EXPECT_EQ(store.AddBookmark(nullptr, u"Book.txt", 5, 1), 0);
    EXPECT_EQ(m_list->GetCount(kBookmarkList), 0);

    EXPECT_EQ(store.AddBookmark(u"\\NAND\\Docs\\Book.txt", u"Book.txt", 5000, 100), 1);
    // Differs from the first path only in case, so the count stays 1 while position goes from 100
    // to 2500 and total from 5000 to 6000.
    EXPECT_EQ(store.AddBookmark(u"\\nand\\docs\\BOOK.TXT", u"BOOK.TXT", 6000, 2500), 1);
    ASSERT_EQ(m_list->GetCount(kBookmarkList), 1);
    EXPECT_EQ(Item(0).position, 2500u);
    EXPECT_EQ(Item(0).total, 6000u);

    std::vector<BookmarkLine> written = ParseBookmarkFile(FileBytes());
    ASSERT_EQ(written.size(), 1u) << "written after the change, not only at exit";
    // The update keeps the spelling of the path that was added first.
    EXPECT_EQ(written[0].path, u"\\NAND\\Docs\\Book.txt");
    EXPECT_EQ(written[0].offsetBytes, 2500u);
}

TEST_F(BookmarkStoreTest, SavedFileLoadsBackAndEmptyListWritesTheMarkOnly) {
    CBookmarkStore store(m_list);
    ASSERT_EQ(store.SaveBookmarks(), 1);
    EXPECT_EQ(FileBytes(), (std::vector<std::uint8_t>{0xFF, 0xFE}));

    ASSERT_EQ(store.AddBookmark(u"\\NAND\\A, B\\one.txt", u"one.txt", 3000000000u, 7), 1);
    ASSERT_EQ(store.AddBookmark(u"\\NAND\\two.txt", u"two.txt", 20, 19), 1);
    // Clears the list directly and not through the store, so the file still holds both lines for
    // the load below to restore.
    m_list->ClearList(kBookmarkList);
    ASSERT_EQ(m_list->GetCount(kBookmarkList), 0);

    EXPECT_EQ(store.LoadBookmarks(), 1);
    ASSERT_EQ(m_list->GetCount(kBookmarkList), 2);
    EXPECT_EQ(std::u16string(Item(0).path), u"\\NAND\\A, B\\one.txt");
    EXPECT_EQ(Item(0).total, 3000000000u);
    EXPECT_EQ(Item(1).position, 19u);
}

TEST_F(BookmarkStoreTest, MissingFileLeavesTheListEmpty) {
    // SetUp makes no such folder, so there is no file to open; the load must report 0 and add
    // nothing.
    CBookmarkStore store(m_list, u"\\NAND\\nowhere\\TEXT_BOOKMARK.dat");
    EXPECT_EQ(store.LoadBookmarks(), 0);
    EXPECT_EQ(m_list->GetCount(kBookmarkList), 0);
}

TEST_F(BookmarkStoreTest, AMissingDataFolderIsMadeForTheFile) {
    // Neither Fresh nor Data exists yet, so two folder levels have to be made before the file can
    // be written.
    CBookmarkStore store(m_list, u"\\NAND\\Fresh\\Data\\TEXT_BOOKMARK.dat");
    ASSERT_EQ(store.AddBookmark(u"\\NAND\\two.txt", u"two.txt", 20, 19), 1);
    EXPECT_NE(GetFileAttributesW(u"\\NAND\\Fresh\\Data\\TEXT_BOOKMARK.dat"),
              INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace leafread
