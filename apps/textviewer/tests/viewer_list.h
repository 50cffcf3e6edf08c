// The recording list of leafread's window tests: two lists (files and bookmarks) of items the
// test puts in, a current item per list, the active list, and the bookmark operations, each
// call recorded.
#pragma once

#include <nemar/testing/recording_list.h>

#include <vector>

namespace leafread::testing {

// List 0 holds files and list 1 bookmarks. Tests fill items and current directly, and the window's
// calls change the same arrays, so a test can check both the recorded calls and the resulting
// contents. The getters reject other list numbers; the calls that change a list expect 0 or 1.
class ViewerList final : public nemar::testing::RecordingList {
public:
    std::vector<NMListItem> items[2];
    int current[2] = {0, 0};
    int active = 0;
    std::vector<NMListDesc> descriptors;  // as given to Create

    static NMListItem Item(const std::u16string& path, DWORD flags = 0x80001,
                           const std::u16string& alternative = {}) {
        // The item starts zeroed because copy() writes no terminator. At most 259 characters are
        // copied, and the zeros behind them end the text.
        NMListItem item{};
        item.flags = flags;
        path.copy(item.path, 259);
        // Without a backslash rfind gives npos, which plus 1 wraps to 0, so the whole path becomes
        // the name.
        std::u16string name = path.substr(path.rfind(u'\\') + 1);
        name.copy(item.name, 259);
        if (!alternative.empty()) {
            item.useAlternative = 1;
            alternative.copy(item.alternativePath, 259);
        }
        return item;
    }

    int Create(HWND host, int count, int owner, const NMListDesc* lists) override {
        // The descriptors are copied, so a test can read them after the caller's array is gone.
        descriptors.assign(lists, lists + count);
        return RecordingList::Create(host, count, owner, lists);
    }
    void Show() override { Record("Show"); }
    void Hide() override { Record("Hide"); }
    void SelectList(int list, int flag) override {
        // Delete works on this list, so a test that deletes must have selected the right one
        // before.
        active = list;
        calls.push_back({"SelectList", {list, flag}, {}});
    }
    int GetActiveList() override { return active; }
    int GetCount(int list) override { return Valid(list) ? Count(list) : 0; }
    int GetItem(int list, int index, NMListItem* item) override {
        // A bad list or index returns 0 and leaves the caller's item untouched.
        if (!Valid(list) || index < 0 || index >= Count(list))
            return 0;
        *item = items[list][index];
        return 1;
    }
    int GetCurrentItemEx(int list, NMListItem* item, int) override {
        calls.push_back({"GetCurrentItemEx", {list}, {}});
        // The 0 for a bad list just avoids reading past current; GetItem then rejects the list.
        return GetItem(list, Valid(list) ? current[list] : 0, item);
    }
    int AddItem(int list, const WCHAR* path, DWORD position, DWORD total, int) override {
        NMListItem item = Item(path);
        item.position = position;
        item.total = total;
        items[list].push_back(item);
        calls.push_back({"AddItem", {list, position, total}, path});
        return 1;
    }
    void UpdateItem(int list, int index, DWORD position, DWORD total) override {
        items[list][index].position = position;
        items[list][index].total = total;
        calls.push_back({"UpdateItem", {list, index, position, total}, {}});
    }
    void ClearList(int list) override {
        items[list].clear();
        calls.push_back({"ClearList", {list}, {}});
    }
    int Delete(HWND, int command) override {
        calls.push_back({"Delete", {command}, {}});
        // The item removed is the active list's current one. The current index stays, so it then
        // means the following item or lies past the end. With nothing at that index no item is
        // removed, but the call still reports 1.
        std::vector<NMListItem>& list = items[active];
        if (current[active] < Count(active))
            list.erase(list.begin() + current[active]);
        return 1;
    }

private:
    static bool Valid(int list) { return list == 0 || list == 1; }
    int Count(int list) const { return static_cast<int>(items[list].size()); }
};

}  // namespace leafread::testing
