/*
 * Checks how ListCtrlProxy keeps bookmarks and folder items, using an in-memory list in place of
 * the list library. The proxy's calls change the vectors in ItemList, and the tests read those
 * vectors back or fill them directly to set up a state. Saving and loading go through a real file
 * under a temporary device root.
 */
#include "bookmark_file.h"
#include "list_ctrl_proxy.h"

#include <nemar/testing/recording_list.h>
#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace cinora;

// The recording list with items of their own in each list: paths with their two numbers.
class ItemList final : public nemar::testing::RecordingList {
public:
    struct Item {
        std::u16string path;
        DWORD position, total;
    };
    // Indexed by the list constants, such as kFolderList and kBookmarkList.
    std::array<std::vector<Item>, 4> items;

    int GetCount(int list) override { return static_cast<int>(items[list].size()); }
    void ClearList(int list) override { items[list].clear(); }
    BOOL GetItemText(int list, int index, WCHAR* buffer, int) override {
        if (index < 0 || index >= GetCount(list))
            return FALSE;
        // The buffer length passed in is ignored, so test paths must fit the caller's buffer; the
        // + 1 copies the terminator.
        std::char_traits<WCHAR>::copy(buffer, items[list][index].path.c_str(),
                                      items[list][index].path.size() + 1);
        return TRUE;
    }
    int GetItem(int list, int index, NMListItem* item) override {
        if (index < 0 || index >= GetCount(list))
            return 0;
        const Item& it = items[list][index];
        std::char_traits<WCHAR>::copy(item->path, it.path.c_str(), it.path.size() + 1);
        item->position = it.position;
        item->total = it.total;
        return 1;
    }
    // Appends without looking for duplicates, so merging equal paths is left to the proxy. The
    // recorded call keeps byUser, which the item itself does not store.
    int AddItem(int list, const WCHAR* path, DWORD position, DWORD total, int byUser) override {
        items[list].push_back({path, position, total});
        calls.push_back({"AddItem", {list, byUser}, path});
        return 1;
    }
    // No range check here, unlike the getters: the index must belong to an existing item.
    void UpdateItem(int list, int index, DWORD position, DWORD total) override {
        items[list][index].position = position;
        items[list][index].total = total;
    }
};

class ListProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_proxy.Attach(&m_list, nullptr, u"\\NAND\\Media\\Video", u"\\NAND\\Media\\Video",
                       u"Folder", u"Bookmarks");
    }
    void TearDown() override { m_proxy.Unload(); }

    nemar::testing::TempDeviceRoot m_root{"cinora-lists"};
    ItemList m_list;
    // Declared after the list it is attached to, so it is destroyed first.
    ListCtrlProxy m_proxy;
};

TEST_F(ListProxyTest, ABookmarkOfAListedPathTakesTheNewValues) {
    EXPECT_TRUE(m_proxy.AddBookmark(u"\\NAND\\a.avi", 10, 300, 0));
    EXPECT_TRUE(m_proxy.AddBookmark(u"\\NAND\\a.avi", 62, 300, 0));
    EXPECT_FALSE(m_proxy.AddBookmark(u"\\NAND\\b.avi", 5, 0, 0));  // no length
    EXPECT_FALSE(m_proxy.AddBookmark(u"", 5, 60, 0));
    // One item shows that the second call found the path and updated it, since AddItem would have
    // appended another.
    ASSERT_EQ(m_list.items[kBookmarkList].size(), 1u);
    EXPECT_EQ(m_list.items[kBookmarkList][0].position, 62u);
}

TEST_F(ListProxyTest, BookmarksSurviveASaveAndALoad) {
    m_proxy.AddBookmark(u"\\NAND\\a.avi", 62, 300, 0);
    m_proxy.AddBookmark(u"\\SD Card\\b.mp4", 1200, 5400, 0);
    // Put in directly because AddBookmark refuses a zero length; this way the save itself has to
    // skip it.
    m_list.items[kBookmarkList].push_back({u"\\NAND\\zero.avi", 3, 0});  // never written
    ASSERT_TRUE(m_proxy.SaveBookmarks(kBookmarkFile));

    // Emptied first, so what is found afterwards can only have come from the file.
    m_list.items[kBookmarkList].clear();
    ASSERT_TRUE(m_proxy.LoadBookmarks(kBookmarkFile));
    ASSERT_EQ(m_list.items[kBookmarkList].size(), 2u);
    EXPECT_EQ(m_list.items[kBookmarkList][1].path, u"\\SD Card\\b.mp4");
    EXPECT_EQ(m_list.items[kBookmarkList][1].position, 1200u);
    EXPECT_EQ(m_list.items[kBookmarkList][1].total, 5400u);
    // Loading adds the items as the program's, not the user's.
    EXPECT_EQ(m_list.calls.back().numbers, (std::vector<long long>{kBookmarkList, 0}));
}

TEST_F(ListProxyTest, FolderItemValuesFollowAResumePoint) {
    // The match is the second item, so an update that always took the first would fail.
    m_list.items[kFolderList] = {{u"\\NAND\\a.avi", 0, 0}, {u"\\NAND\\b.avi", 0, 0}};
    EXPECT_TRUE(m_proxy.UpdateFolderItemValues(u"\\NAND\\b.avi", 62, 300));
    EXPECT_EQ(m_list.items[kFolderList][1].position, 62u);
    EXPECT_FALSE(m_proxy.UpdateFolderItemValues(u"\\NAND\\B.AVI", 1, 2));  // exact match only
    EXPECT_FALSE(m_proxy.UpdateFolderItemValues(u"", 1, 2));
}

// Without Attach there is no list to ask, so each call must return its empty value; the current
// index is -1 because 0 would name a first item.
TEST(ListProxyWithoutLibrary, EveryOperationAnswersEmpty) {
    ListCtrlProxy proxy;
    EXPECT_EQ(proxy.GetCount(kFolderList), 0);
    EXPECT_EQ(proxy.GetCurrentIndex(kFolderList), -1);
    EXPECT_EQ(proxy.GetCurrentPath(kFileList), u"");
    EXPECT_FALSE(proxy.AddBookmark(u"\\NAND\\a.avi", 1, 2, 0));
    EXPECT_EQ(proxy.DeleteCurrentItem(kFileList), 0);
    EXPECT_EQ(proxy.WndProc(nullptr, WM_PAINT, 0, 0), 0);
}

}  // namespace
