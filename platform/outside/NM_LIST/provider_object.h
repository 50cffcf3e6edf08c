// The object GetDllClass returns: the NMListProvider slots over up to four lists. It keeps the
// host window the lists report to, which list is shown and where, the touch in progress, the
// file browser's edit mode and the items copied or cut. Drawing is list_painter's; the lists'
// contents and order are ListModel's; the file work is file_operations'.
#pragma once

#include "list_look.h"
#include "list_model.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>

#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace nm_list {

// A press held this long on the file browser enters or leaves edit mode. The file browser
// passes the list only the timer ids 1100..1199 (it keeps 1150..1152 for its tree as well), so
// the id lies there.
inline constexpr UINT_PTR kLongPressTimer = 1100;
static_assert(kLongPressTimer >= 1100 && kLongPressTimer <= 1199 &&
              kLongPressTimer >= nemar::list::kFirstListTimer &&
              kLongPressTimer <= nemar::list::kLastListTimer);
inline constexpr UINT kLongPressMs = 800;
// A press that moves this far is a drag that scrolls, not a tap.
inline constexpr int kDragPixels = 12;

class ListProviderObject final : public NMListProvider {
public:
    // Asks the user whether to go on (the delete's question); true for yes.
    using Asker = std::function<bool(HWND owner, const WCHAR* question)>;

    explicit ListProviderObject(Asker ask);

    int Reserved0() override { return 0; }
    int Create(HWND host, int listCount, int owner, const NMListDesc* lists) override;
    void SetPosition(int x, int y, int width, int height, int repaint) override;
    void Show() override;
    void Hide() override;
    void Resume() override;
    void Suspend() override;
    int GetDisplayMode(int) override { return m_displayMode; }
    void SetListOption(int, int) override {}
    void SetRootLabel(int list, const WCHAR* label) override;
    void SelectList(int list, int hidden) override;
    void ClearList(int list) override;
    void RestoreOrder(int list) override;
    void Shuffle(int list) override;
    int GetActiveList() override { return m_active; }
    int GetCount(int list) override;
    int Reserved16() override { return 0; }
    int GetCurrentItem(int list, NMListItem* item) override;
    BOOL GetCurrentFolder(int list, WCHAR* buffer, int size) override;
    int Reserved19() override { return 0; }
    int Reserved20() override { return 0; }
    int GetCurrentIndex(int list) override;
    int GetItemEx(int list, int index, NMListItem* item, int whole) override;
    int GetItem(int list, int index, NMListItem* item) override;
    BOOL GetItemText(int list, int index, WCHAR* buffer, int size) override;
    int Reserved25() override { return 0; }
    DWORD GetItemFlags(int list, int index) override;
    BOOL SelectPath(int list, const WCHAR* path, int select) override;
    void Highlight(int list, int index, int on) override;
    int Reserved29() override { return 0; }
    void RemoveItem(int list, int index) override;
    int Reserved31() override { return 0; }
    int Reserved32() override { return 0; }
    int Reserved33() override { return 0; }
    int Reserved34() override { return 0; }
    int PageUp(HWND window, int command) override;
    int PageDown(HWND window, int command) override;
    int FolderButton(HWND window, int command) override;
    int OpenCurrentItem() override;
    int Delete(HWND window, int command) override;
    BOOL SetFolder(int list, const WCHAR* path) override;
    const WCHAR* GetFolder(int list) override;
    const WCHAR* GetFolderTitle(int list) override;
    int AddFolder(int list, const WCHAR* path, int subfolders, int reserved) override;
    int CopyList(int from, int to, int reserved) override;
    int AddItem(int list, const WCHAR* path, DWORD position, DWORD total, int byUser) override;
    void UpdateItem(int list, int index, DWORD position, DWORD total) override;
    int PrepareItem(const WCHAR* path, int reserved) override;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Reserved49() override { return 0; }
    int Reserved50() override { return 0; }
    int Reserved51() override { return 0; }
    int Reserved52() override { return 0; }
    void SetColor(int index, COLORREF color) override;
    int Reserved54() override { return 0; }
    void SelectPrevious() override;
    void SelectNext() override;
    int IsNotDeletable() override;
    int Reserved58() override { return 0; }
    void SetDisplayMode(int on) override { m_displayMode = on ? 1 : 0; }
    void SetFileResume(int list, int on) override;
    void SetCurrentMark(int list, WORD mark) override;
    void SetItemMark(int list, int index, WORD mark) override;
    int Reserved63() override { return 0; }
    WORD GetItemMark(int list, int index) override;
    int Reserved65() override { return 0; }
    void SetViewerActive(int) override {}
    int GetCurrentItemEx(int list, NMListItem* item, int whole) override;
    DWORD GetCurrentItemFlags(int list) override;
    int Refresh(int list) override;
    int NeedsPowerHold() override;
    int Copy(HWND window, int command) override;
    int Cut(HWND window, int command) override;
    int Paste() override;

private:
    ListModel* List(int list);
    ListModel* Active() { return List(m_active); }
    int Rows() const;
    void Invalidate();
    void Post(UINT message, WPARAM wParam = 0);
    // Moves the active list's current item by `step` rows (scrolling along); 2126 when it moved.
    int MoveCurrent(int step);
    void ShowFolderOf(ListModel* list, const std::u16string& path);
    void SetEditMode(bool on);
    bool PendingWorkIsHeavy();
    std::u16string CurrentPath();
    int StoreClipboard(bool move);

    // Touch (provider_touch.cpp).
    LRESULT OnPress(LPARAM lParam);
    LRESULT OnMove(LPARAM lParam);
    LRESULT OnRelease(LPARAM lParam);
    LRESULT OnTimer(WPARAM id);
    LRESULT OnDeviceChange(WPARAM event);
    void Tap(POINT point);
    LRESULT Paint(HDC dc);

    // Every slot holds it: the image viewer's slide thread reads items (GetItemEx, GetCount,
    // GetItemFlags) while the window's thread may change the lists. Recursive, since slots call
    // slots and the delete's question runs a message loop that paints through slot 48.
    std::recursive_mutex m_lock;
    Asker m_ask;
    HWND m_host = nullptr;
    std::vector<ListModel> m_lists;
    int m_active = 0;
    RECT m_panel{445, 0, 745, 448};
    bool m_visible = true;
    bool m_suspended = false;
    int m_displayMode = 0;
    ListLook m_look;
    nemar::UniqueFont m_font;
    std::mt19937 m_random;
    std::u16string m_titleText;  // what GetFolderTitle returned last

    struct Touch {
        bool down = false;
        bool dragging = false;
        bool longPress = false;
        POINT at{};
        int topAtPress = 0;
    } m_touch;

    bool m_editMode = false;
    std::vector<std::u16string> m_clipboard;
    bool m_clipboardMoves = false;
    // What NeedsPowerHold owes for the delete just done, while the list still shows what that
    // delete left current: the host asks again to release the hold it took.
    struct DoneWork {
        int heavy = -1;  // -1: none owed
        std::u16string currentAfter;
    } m_workDone;
};

}  // namespace nm_list
