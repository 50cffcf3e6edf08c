// An in-memory list provider for the audio player's tests, in place of NM_LIST.dll: four lists
// of paths with a current index and item marks. AddFolder adds a path as one item (a test adds
// files one by one); CopyList copies; Shuffle reverses, so a test can see that it ran.
#pragma once

#include <nemar/list_provider.h>
#include <nemar/testing/null_list_provider.h>
#include <nemar/crt_wide.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tunora::testing {

// The state is public, so tests set it up and read it directly. The item getters all end in
// GetItem, which keeps the range check and the unreadable flag in one place.
class FakeListProvider final : public nemar::testing::NullListProvider {
public:
    struct Item {
        std::u16string path;
        WORD mark = 0;
        bool unreadable = false;  // GetItem fails on it
    };
    struct List {
        std::vector<Item> items;
        // -1 means no current item, and GetItem then fails with 0.
        int current = -1;
    };
    // The list number is used as the index without a check, so callers must pass 0 to 3.
    std::array<List, 4> lists;
    int addResult = 1;  // AddFolder's answer when it adds (-1: refused as a duplicate)
    int shuffles = 0;

    void Fill(int list, std::initializer_list<const char16_t*> paths) {
        // New items start unmarked and readable, whatever the list held before.
        lists[list].items.clear();
        for (const char16_t* path : paths)
            lists[list].items.push_back({path});
        lists[list].current = paths.size() ? 0 : -1;
    }
    std::vector<std::u16string> Paths(int list) const {
        std::vector<std::u16string> paths;
        for (const Item& item : lists[list].items)
            paths.push_back(item.path);
        return paths;
    }

    // Also sets the current index back to -1; addResult and the shuffle count stay.
    void ClearList(int list) override { lists[list] = {}; }
    void Shuffle(int list) override {
        ++shuffles;
        // The current index keeps its number, so it names another path afterwards: with a, b, c
        // and index 0 it goes from a to c. A second shuffle restores the order.
        std::reverse(lists[list].items.begin(), lists[list].items.end());
    }
    int GetCount(int list) override { return static_cast<int>(lists[list].items.size()); }
    int GetCurrentItem(int list, NMListItem* item) override {
        return GetItem(list, lists[list].current, item);
    }
    int GetCurrentIndex(int list) override { return lists[list].current; }
    int GetItemEx(int list, int index, NMListItem* item, int) override {
        return GetItem(list, index, item);
    }
    int GetItem(int list, int index, NMListItem* item) override {
        auto& items = lists[list].items;
        // The range is tested before the item is touched, which makes -1 from an empty list a
        // plain failure.
        if (index < 0 || index >= static_cast<int>(items.size()) || items[index].unreadable)
            return 0;
        *item = {};
        item->index = index;
        const std::u16string& path = items[index].path;
        const size_t slash = path.rfind(u'\\');
        // A path without a backslash is its own name; "\\NAND\\a.mp3" gives "a.mp3".
        const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        // copy adds no terminator. The item was cleared above, so the zeros after the text end it.
        name.copy(item->name, 259);
        path.copy(item->path, 259);
        return 1;
    }
    BOOL GetItemText(int list, int index, WCHAR* buffer, int size) override {
        NMListItem item{};
        // An unreadable or missing item leaves the buffer untouched.
        if (!GetItem(list, index, &item))
            return FALSE;
        wcsncpy(buffer, item.path, size);
        return TRUE;
    }
    BOOL SelectPath(int list, const WCHAR* path, int) override {
        // The comparison is exact, including case, and the first of several equal paths wins.
        // Without a match the current index stays.
        auto& items = lists[list].items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].path == path) {
                lists[list].current = static_cast<int>(i);
                return TRUE;
            }
        return FALSE;
    }
    // Takes any index unchecked; one out of range makes the current item unreadable until the next
    // change.
    void Highlight(int list, int index, int) override { lists[list].current = index; }
    void RemoveItem(int list, int index) override {
        auto& items = lists[list].items;
        if (index >= 0 && index < static_cast<int>(items.size()))
            items.erase(items.begin() + index);
    }
    int AddFolder(int list, const WCHAR* path, int, int) override {
        // The current index does not move, so a list filled only this way still has none.
        if (addResult > 0)
            lists[list].items.push_back({path});
        return addResult;
    }
    int CopyList(int from, int to, int) override {
        // Marks and unreadable flags are copied too, but the copy starts at its first item instead
        // of the source's current one.
        lists[to].items = lists[from].items;
        lists[to].current = lists[to].items.empty() ? -1 : 0;
        return GetCount(to);
    }
    void SetCurrentMark(int list, WORD mark) override {
        // Without a current item the index is -1, and SetItemMark ignores it.
        SetItemMark(list, lists[list].current, mark);
    }
    void SetItemMark(int list, int index, WORD mark) override {
        if (index >= 0 && index < GetCount(list))
            lists[list].items[index].mark = mark;
    }
    WORD GetItemMark(int list, int index) override {
        // 0 stands for an unmarked item as well as for an index out of range.
        return index >= 0 && index < GetCount(list) ? lists[list].items[index].mark : 0;
    }
    int GetCurrentItemEx(int list, NMListItem* item, int) override {
        return GetCurrentItem(list, item);
    }
};

}  // namespace tunora::testing
