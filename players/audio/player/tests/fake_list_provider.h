// An in-memory list provider for the audio player's tests, in place of NM_LIST.dll: four lists
// of paths with a current index and item marks. AddFolder adds a path as one item (a test adds
// files one by one); CopyList copies; Shuffle reverses, so a test can see that it ran.
#pragma once

#include <nemar/list_provider.h>
#include <nemar/crt_wide.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tunora::testing {

class FakeListProvider final : public NMListProvider {
public:
    struct Item {
        std::u16string path;
        WORD mark = 0;
        bool unreadable = false;  // GetItem fails on it
    };
    struct List {
        std::vector<Item> items;
        int current = -1;
    };
    std::array<List, 4> lists;
    int addResult = 1;  // AddFolder's answer when it adds (-1: refused as a duplicate)
    int shuffles = 0;

    void Fill(int list, std::initializer_list<const char16_t*> paths) {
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

    int Reserved0() override { return 0; }
    int Create(HWND, int, int, const NMListDesc*) override { return 1; }
    void SetPosition(int, int, int, int, int) override {}
    void Show() override {}
    void Hide() override {}
    void Resume() override {}
    void Suspend() override {}
    int GetDisplayMode(int) override { return 0; }
    void SetListOption(int, int) override {}
    void SetRootLabel(int, const WCHAR*) override {}
    void SelectList(int, int) override {}
    void ClearList(int list) override { lists[list] = {}; }
    void RestoreOrder(int) override {}
    void Shuffle(int list) override {
        ++shuffles;
        std::reverse(lists[list].items.begin(), lists[list].items.end());
    }
    int GetActiveList() override { return 0; }
    int GetCount(int list) override { return static_cast<int>(lists[list].items.size()); }
    int Reserved16() override { return 0; }
    int GetCurrentItem(int list, NMListItem* item) override {
        return GetItem(list, lists[list].current, item);
    }
    BOOL GetCurrentFolder(int, WCHAR*, int) override { return FALSE; }
    int Reserved19() override { return 0; }
    int Reserved20() override { return 0; }
    int GetCurrentIndex(int list) override { return lists[list].current; }
    int GetItemEx(int list, int index, NMListItem* item, int) override {
        return GetItem(list, index, item);
    }
    int GetItem(int list, int index, NMListItem* item) override {
        auto& items = lists[list].items;
        if (index < 0 || index >= static_cast<int>(items.size()) || items[index].unreadable)
            return 0;
        *item = {};
        item->index = index;
        const std::u16string& path = items[index].path;
        const size_t slash = path.rfind(u'\\');
        const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
        name.copy(item->name, 259);
        path.copy(item->path, 259);
        return 1;
    }
    BOOL GetItemText(int list, int index, WCHAR* buffer, int size) override {
        NMListItem item{};
        if (!GetItem(list, index, &item))
            return FALSE;
        wcsncpy(buffer, item.path, size);
        return TRUE;
    }
    int Reserved25() override { return 0; }
    DWORD GetItemFlags(int, int) override { return 0; }
    BOOL SelectPath(int list, const WCHAR* path, int) override {
        auto& items = lists[list].items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].path == path) {
                lists[list].current = static_cast<int>(i);
                return TRUE;
            }
        return FALSE;
    }
    void Highlight(int list, int index, int) override { lists[list].current = index; }
    int Reserved29() override { return 0; }
    void RemoveItem(int list, int index) override {
        auto& items = lists[list].items;
        if (index >= 0 && index < static_cast<int>(items.size()))
            items.erase(items.begin() + index);
    }
    int Reserved31() override { return 0; }
    int Reserved32() override { return 0; }
    int Reserved33() override { return 0; }
    int Reserved34() override { return 0; }
    int PageUp(HWND, int) override { return 0; }
    int PageDown(HWND, int) override { return 0; }
    int FolderButton(HWND, int) override { return 0; }
    int OpenCurrentItem() override { return 0; }
    int Delete(HWND, int) override { return 0; }
    BOOL SetFolder(int, const WCHAR*) override { return FALSE; }
    const WCHAR* GetFolder(int) override { return u""; }
    const WCHAR* GetFolderTitle(int) override { return u""; }
    int AddFolder(int list, const WCHAR* path, int, int) override {
        if (addResult > 0)
            lists[list].items.push_back({path});
        return addResult;
    }
    int CopyList(int from, int to, int) override {
        lists[to].items = lists[from].items;
        lists[to].current = lists[to].items.empty() ? -1 : 0;
        return GetCount(to);
    }
    int AddItem(int, const WCHAR*, DWORD, DWORD, int) override { return 0; }
    void UpdateItem(int, int, DWORD, DWORD) override {}
    int PrepareItem(const WCHAR*, int) override { return 0; }
    LRESULT WndProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    int Reserved49() override { return 0; }
    int Reserved50() override { return 0; }
    int Reserved51() override { return 0; }
    int Reserved52() override { return 0; }
    void SetColor(int, COLORREF) override {}
    int Reserved54() override { return 0; }
    void SelectPrevious() override {}
    void SelectNext() override {}
    int IsNotDeletable() override { return 0; }
    int Reserved58() override { return 0; }
    void SetDisplayMode(int) override {}
    void SetFileResume(int, int) override {}
    void SetCurrentMark(int list, WORD mark) override {
        SetItemMark(list, lists[list].current, mark);
    }
    void SetItemMark(int list, int index, WORD mark) override {
        if (index >= 0 && index < GetCount(list))
            lists[list].items[index].mark = mark;
    }
    int Reserved63() override { return 0; }
    WORD GetItemMark(int list, int index) override {
        return index >= 0 && index < GetCount(list) ? lists[list].items[index].mark : 0;
    }
    int Reserved65() override { return 0; }
    void SetViewerActive(int) override {}
    int GetCurrentItemEx(int list, NMListItem* item, int) override {
        return GetCurrentItem(list, item);
    }
    DWORD GetCurrentItemFlags(int) override { return 0; }
    int Refresh(int) override { return 0; }
    int NeedsPowerHold() override { return 0; }
    int Copy(HWND, int) override { return 0; }
    int Cut(HWND, int) override { return 0; }
    int Paste() override { return 0; }
};

}  // namespace tunora::testing
