// A list object that does nothing (folder: platform/testing): every call answers 0, false,
// -1 for the current index, or an empty folder. Test fakes of NM_LIST.dll derive from it and
// override only the calls their tests look at, instead of each spelling out all 74 slots.
#pragma once

#include <nemar/list_provider.h>

namespace nemar::testing {

// Every override returns a constant and keeps no state, so no call affects a later one: after
// AddItem or SetFolder, GetCount still answers 0 and GetFolder still gives empty text. The answers
// agree with each other on a list without items, and Create alone answers 1. Calls with an output
// parameter return without writing to it. A derived fake can therefore override a single call, but
// one that needs a setter and its getter to agree has to override both.
class NullListProvider : public NMListProvider {
public:
    // The number in a ReservedN name is its zero-based place in this list: Reserved0 comes first,
    // and Reserved16 follows sixteen others. Keeping the declarations in this order lets a missing
    // slot show up, though the order callers depend on is the one NMListProvider declares.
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
    void ClearList(int) override {}
    void RestoreOrder(int) override {}
    void Shuffle(int) override {}
    int GetActiveList() override { return 0; }
    int GetCount(int) override { return 0; }
    int Reserved16() override { return 0; }
    int GetCurrentItem(int, NMListItem*) override { return 0; }
    // FALSE leaves the buffer as it was, without even a terminator, so a caller may read it only
    // after TRUE.
    BOOL GetCurrentFolder(int, WCHAR*, int) override { return FALSE; }
    int Reserved19() override { return 0; }
    int Reserved20() override { return 0; }
    // -1 rather than 0, because 0 would be a valid index in a list that counts from zero, and
    // GetCount says there are no items.
    int GetCurrentIndex(int) override { return -1; }
    int GetItemEx(int, int, NMListItem*, int) override { return 0; }
    int GetItem(int, int, NMListItem*) override { return 0; }
    BOOL GetItemText(int, int, WCHAR*, int) override { return FALSE; }
    int Reserved25() override { return 0; }
    DWORD GetItemFlags(int, int) override { return 0; }
    BOOL SelectPath(int, const WCHAR*, int) override { return FALSE; }
    void Highlight(int, int, int) override {}
    int Reserved29() override { return 0; }
    void RemoveItem(int, int) override {}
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
    // The text is a literal: never null, valid for the whole run, and not to be freed by the
    // caller.
    const WCHAR* GetFolder(int) override { return u""; }
    const WCHAR* GetFolderTitle(int) override { return u""; }
    int AddFolder(int, const WCHAR*, int, int) override { return 0; }
    int CopyList(int, int, int) override { return 0; }
    int AddItem(int, const WCHAR*, DWORD, DWORD, int) override { return 0; }
    void UpdateItem(int, int, DWORD, DWORD) override {}
    int PrepareItem(const WCHAR*, int) override { return 0; }
    // Answers 0 for every message and hands none on to DefWindowProc, so a test that needs a
    // particular result has to override this.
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
    void SetCurrentMark(int, WORD) override {}
    void SetItemMark(int, int, WORD) override {}
    int Reserved63() override { return 0; }
    WORD GetItemMark(int, int) override { return 0; }
    int Reserved65() override { return 0; }
    void SetViewerActive(int) override {}
    int GetCurrentItemEx(int, NMListItem*, int) override { return 0; }
    DWORD GetCurrentItemFlags(int) override { return 0; }
    int Refresh(int) override { return 0; }
    int NeedsPowerHold() override { return 0; }
    int Copy(HWND, int) override { return 0; }
    int Cut(HWND, int) override { return 0; }
    int Paste() override { return 0; }
};

}  // namespace nemar::testing
