// list_provider.h: what the programs and the outside list library NM_LIST.dll agree on (folder:
// platform/outside/NM_LIST). A host loads the library, calls its export GetDllClass (no
// arguments) once and keeps the NMListProvider it returns for the life of the library: the
// object is never released, only the library is freed. The operations are the object's
// virtual slots, numbered from 0 in declaration order; every slot keeps its number, so slots
// no program calls are declared too (ReservedNN) and answer 0.
//
// One provider holds up to kMaxLists lists, each described by an NMListDesc at Create. The
// provider draws the list shown (the active one) into the host's memory DC when the host passes
// WM_PAINT through WndProc, and tells the host what happened by posting to the window given to
// Create: kListItemChosen, kListSelectionMoved, kListFolderChanged and kListToolbar. Its timers
// on that window have the ids kFirstListTimer..kLastListTimer.
//
// Everything runs on the thread of the host window. Paths are device paths of at most MAX_PATH
// characters; longer ones are refused.
#pragma once

#include <windef.h>

#include <cstddef>

namespace nemar::list {

inline constexpr int kMaxLists = 4;

// Messages the provider posts to its host window.
inline constexpr UINT kListToolbar = 2025;         // wParam 2 normal buttons, 3 edit buttons
inline constexpr UINT kListItemChosen = 2125;      // the current item was opened (a file)
inline constexpr UINT kListSelectionMoved = 2126;  // another item became current
inline constexpr UINT kListFolderChanged = 2127;   // another folder is shown
inline constexpr UINT_PTR kFirstListTimer = 1000;
inline constexpr UINT_PTR kLastListTimer = 1999;

// NMListDesc.style bits.
inline constexpr DWORD kStyleFolderBrowser = 0x1;  // a folder and its subfolders, down from a top
inline constexpr DWORD kStyleFlatList = 0x2;       // items the host adds (AddFolder, SetFolder)
inline constexpr DWORD kStyleBookmarks = 0x4;      // host-added items with a position and total
inline constexpr DWORD kStyleFileBrowser = 0x40;  // the file manager's list: edit mode, copy, paste

// Kind bits: the high word of a filter and of an item's flags.
inline constexpr DWORD kKindVideo = 0x1;
inline constexpr DWORD kKindAudio = 0x2;
inline constexpr DWORD kKindPicture = 0x4;
inline constexpr DWORD kKindText = 0x8;
inline constexpr DWORD kKindFolder = 0x40;
inline constexpr DWORD kKindContent = 0x80;
inline constexpr DWORD kItemFolder = kKindFolder << 16;  // 0x400000
inline constexpr DWORD kAllFormats = 0xFFFF;             // a filter's low word: every format
inline constexpr DWORD kFilterEveryFile = 0xFFFFFFFF;    // every file, whatever its kind

// Marks a host puts on items (SetCurrentMark, SetItemMark); the high byte 0xFF says "marked".
inline constexpr WORD kMarkNoPath = 0xFF01;
inline constexpr WORD kMarkOpenFailed = 0xFF02;
inline constexpr WORD kMarkPlayFailed = 0xFF03;
inline constexpr WORD kMarkControlFailed = 0xFF04;

}  // namespace nemar::list

// One list's description, an array of them passed to Create (16 bytes on the device; native
// here: both sides are ours).
struct NMListDesc {
    DWORD style;               // nemar::list::kStyle* bits
    DWORD filter;              // high word kinds, low word formats; kFilterEveryFile: all files
    const WCHAR* startFolder;  // a folder, or a file shown selected in its folder; may be null
    const WCHAR* rootLabel;    // the name of the top level above "\NAND" and the cards; may be null
};

// One item as the provider fills it. The record is 1580 bytes; GetCurrentItem and GetItem
// write only the first kShortItemBytes (the players' form), the Ex forms with flag 1 the whole
// record.
struct NMListItem {
    DWORD flags;                 //    0: kind bits << 16 | format bits; kItemFolder for a folder
    DWORD index;                 //    4: the item's index in its list
    WCHAR name[260];             //    8: shown name
    WCHAR path[260];             //  528: full device path
    DWORD position;              // 1048: bookmarks and resume: position (seconds or bytes)
    DWORD total;                 // 1052: bookmarks and resume: total (seconds or bytes)
    BYTE useAlternative;         // 1056: 1 = open alternativePath instead; this library keeps it 0
    BYTE reserved;               // 1057
    WCHAR alternativePath[260];  // 1058: written only by the Ex forms
    WCHAR pad;                   // 1578
};
static_assert(offsetof(NMListItem, name) == 8);
static_assert(offsetof(NMListItem, path) == 528);
static_assert(offsetof(NMListItem, position) == 1048);
static_assert(offsetof(NMListItem, useAlternative) == 1056);
static_assert(offsetof(NMListItem, alternativePath) == 1058);
static_assert(sizeof(NMListItem) == 1580);

namespace nemar::list {
// Bytes the short forms write: the players allocate a 1060-byte record.
inline constexpr std::size_t kShortItemBytes = 1060;
}  // namespace nemar::list

// The list object. "list" arguments are 0..count-1 of Create; a list out of range fails (0,
// false, null). Slot numbers in the comments.
class NMListProvider {
public:
    virtual int Reserved0() = 0;  // 0
    // 1: the lists and the host window that hears the provider; owner 0 audio, 1 video (kept
    // for the host's sake, no difference here). Nonzero when made.
    virtual int Create(HWND host, int listCount, int owner, const NMListDesc* lists) = 0;
    virtual void SetPosition(int x, int y, int width, int height, int repaint) = 0;  // 2
    virtual void Show() = 0;                                                         // 3
    virtual void Hide() = 0;                                                         // 4
    virtual void Resume() = 0;                     // 5: drawing and timers again after Suspend
    virtual void Suspend() = 0;                    // 6: no drawing, no timers (USB mass storage)
    virtual int GetDisplayMode(int reserved) = 0;  // 7
    virtual void SetListOption(int option, int value) = 0;        // 8: kept, no effect
    virtual void SetRootLabel(int list, const WCHAR* label) = 0;  // 9
    virtual void SelectList(int list, int hidden = 0) = 0;        // 10: the active list
    virtual void ClearList(int list) = 0;                         // 11
    virtual void RestoreOrder(
        int list) = 0;                   // 12: back to the sorted order; the current item stays
    virtual void Shuffle(int list) = 0;  // 13: a new random order; the current item stays
    virtual int GetActiveList() = 0;     // 14
    virtual int GetCount(int list) = 0;  // 15
    virtual int Reserved16() = 0;
    // 17: the current item's first kShortItemBytes; nonzero when there is one.
    virtual int GetCurrentItem(int list, NMListItem* item) = 0;
    // 18: the current item's full path, or the shown folder when none is current. size counts
    // characters and is taken as at most MAX_PATH (callers pass 260 characters or 520 bytes).
    virtual BOOL GetCurrentFolder(int list, WCHAR* buffer, int size) = 0;
    virtual int Reserved19() = 0;
    virtual int Reserved20() = 0;
    virtual int GetCurrentIndex(int list) = 0;  // 21: -1 when none
    // 22 (GetItemAt): flag 1 fills the whole record, 0 the short form.
    virtual int GetItemEx(int list, int index, NMListItem* item, int whole) = 0;
    virtual int GetItem(int list, int index, NMListItem* item) = 0;  // 23: GetItemEx(.., 0)
    // 24: the item's full path; size as in 18.
    virtual BOOL GetItemText(int list, int index, WCHAR* buffer, int size) = 0;
    virtual int Reserved25() = 0;
    virtual DWORD GetItemFlags(int list, int index) = 0;  // 26: 0 out of range
    // 27: makes the item with this full path current (compared without case); false when absent.
    virtual BOOL SelectPath(int list, const WCHAR* path, int select) = 0;
    virtual void Highlight(int list, int index, int on) = 0;  // 28: makes the index current
    virtual int Reserved29() = 0;
    virtual void RemoveItem(int list, int index) = 0;  // 30
    virtual int Reserved31() = 0;
    virtual int Reserved32() = 0;
    virtual int Reserved33() = 0;
    virtual int Reserved34() = 0;
    virtual int PageUp(HWND window = nullptr, int command = 0) = 0;    // 35
    virtual int PageDown(HWND window = nullptr, int command = 0) = 0;  // 36
    // 37 (OnFolderButton): the active list one folder up; nonzero when it moved.
    virtual int FolderButton(HWND window = nullptr, int command = 0) = 0;
    // 38 (OpenFolder, EnterFolderItem): opens the current item of the active list: a folder is
    // entered (1), a file is announced with kListItemChosen (0).
    virtual int OpenCurrentItem() = 0;
    // 39 (DeleteCurrent): deletes the active list's current item: a browser's file or folder
    // (after a question), a flat or bookmark item at once. 1 when deleted.
    virtual int Delete(HWND window = nullptr, int command = 0) = 0;
    // 40: a browser shows the folder (or a file's folder, with the file current); a flat list
    // is filled with the folder's files. Nonzero when done.
    virtual BOOL SetFolder(int list, const WCHAR* path) = 0;
    // 41: the shown folder ("\" at the top level); null when none. Valid until the next call.
    virtual const WCHAR* GetFolder(int list) = 0;
    virtual const WCHAR* GetFolderTitle(int list) = 0;  // 42: the shown folder's last name, or "\"
    // 43: adds the file, or a folder's files (with subfolders when asked), of the list's kind.
    // The number added; -1 when every one of them was listed already; 0 when none was found.
    virtual int AddFolder(int list, const WCHAR* path, int subfolders, int reserved) = 0;
    virtual int CopyList(int from, int to, int reserved) = 0;  // 44: the number copied
    // 45: appends a path (copied) with two numbers; nonzero when added.
    virtual int AddItem(int list, const WCHAR* path, DWORD position, DWORD total, int byUser) = 0;
    virtual void UpdateItem(int list, int index, DWORD position, DWORD total) = 0;  // 46
    virtual int PrepareItem(const WCHAR* path, int reserved) = 0;  // 47: 1 for an existing file
    // 48: the host's messages: WM_PAINT (wParam the memory DC, lParam the update RECT*), mouse,
    // WM_TIMER, WM_DEVICECHANGE, kListToolbar, WM_DESTROY. Nonzero when the provider took it.
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual int Reserved49() = 0;
    virtual int Reserved50() = 0;
    virtual int Reserved51() = 0;
    virtual int Reserved52() = 0;
    // 53: colours: 0 text, 1 background, 2 selected text, 5 lines, 7 title text, 8 selected
    // background; other indexes are kept and unused.
    virtual void SetColor(int index, COLORREF color) = 0;
    virtual int Reserved54() = 0;
    virtual void SelectPrevious() = 0;  // 55
    virtual void SelectNext() = 0;      // 56
    virtual int IsNotDeletable() = 0;   // 57: 1 when the current item cannot be deleted
    virtual int Reserved58() = 0;
    virtual void SetDisplayMode(int on) = 0;           // 59
    virtual void SetFileResume(int list, int on) = 0;  // 60: items carry their ".resume" numbers
    virtual void SetCurrentMark(int list, WORD mark) = 0;          // 61
    virtual void SetItemMark(int list, int index, WORD mark) = 0;  // 62
    virtual int Reserved63() = 0;
    virtual WORD GetItemMark(int list, int index) = 0;  // 64
    virtual int Reserved65() = 0;
    virtual void SetViewerActive(int on) = 0;  // 66: accepted; no effect
    // 67: GetCurrentItem with the whole record when `whole` is 1.
    virtual int GetCurrentItemEx(int list, NMListItem* item, int whole) = 0;
    virtual DWORD GetCurrentItemFlags(int list) = 0;  // 68 (GetCurrentFlags)
    virtual int Refresh(int list) = 0;                // 69: reads the shown folder again
    // 70: 1 when the pending work (the delete of the current item, or the paste) touches a
    // folder or several items, so the host holds power auto-off around it.
    virtual int NeedsPowerHold() = 0;
    virtual int Copy(HWND window = nullptr,
                     int command = 0) = 0;                        // 71: ticked items or the current
    virtual int Cut(HWND window = nullptr, int command = 0) = 0;  // 72
    virtual int Paste() = 0;  // 73: into the shown folder; the number copied or moved

    // Other names the programs give the same slots (no slots of their own).
    int OnFolderButton(HWND window = nullptr, int command = 0) {
        return FolderButton(window, command);
    }
    int OpenFolder() { return OpenCurrentItem(); }
    int EnterFolderItem() { return OpenCurrentItem(); }
    int DeleteCurrent(HWND window = nullptr, int command = 0) { return Delete(window, command); }
    int GetItemAt(int list, int index, NMListItem* item, int whole) {
        return GetItemEx(list, index, item, whole);
    }
    DWORD GetCurrentFlags(int list = 0) { return GetCurrentItemFlags(list); }

protected:
    // Never deleted through this interface: the library owns the object.
    ~NMListProvider() = default;
};

// The library's export.
using GetDllClassFn = NMListProvider* (*)();
