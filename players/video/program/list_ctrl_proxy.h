// ListCtrlProxy: the only code of the video player that touches the outside list library
// NM_LIST.dll. It loads the library, creates the player's four lists (0 the file browser,
// 1 the folder of the playing file, 2 the documents, 3 the bookmarks), forwards each operation
// with a check that the library is there, and keeps the bookmarks in VIDEO_BOOKMARK.dat.
// Every operation does nothing, or answers its empty value, without a provider.
#pragma once

#include <nemar/list_provider.h>
#include <windows.h>

#include <string>

namespace cinora {

enum VideoList : int { kFileList = 0, kFolderList = 1, kDocumentList = 2, kBookmarkList = 3 };

class ListCtrlProxy {
public:
    ListCtrlProxy() = default;
    virtual ~ListCtrlProxy();
    ListCtrlProxy(const ListCtrlProxy&) = delete;
    ListCtrlProxy& operator=(const ListCtrlProxy&) = delete;

    // Loads "\Program Files\NemarApp\NM_LIST.dll" and creates the four lists on the parent;
    // false (and nothing kept) without the library, its export or its object.
    bool Load(HWND parent, const WCHAR* fileFolder, const WCHAR* documentFolder,
              const WCHAR* folderLabel, const WCHAR* bookmarkLabel);
    // Creates the lists on a provider the caller keeps alive (the tests' fake).
    void Attach(NMListProvider* provider, HWND parent, const WCHAR* fileFolder,
                const WCHAR* documentFolder, const WCHAR* folderLabel,
                const WCHAR* bookmarkLabel);
    void Unload();
    NMListProvider* Provider() const { return m_provider; }

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowList(int list);
    void Hide();
    void PageUp();
    void PageDown();
    void FolderUp();
    void EnterFolder();

    std::u16string GetFolder(int list);
    int GetCount(int list);
    int GetCurrentIndex(int list);
    bool GetCurrentItem(int list, NMListItem* item);
    bool GetCurrentValues(int list, DWORD* position, DWORD* total);
    std::u16string GetItemText(int list, int index);
    std::u16string GetCurrentPath(int list);  // the current item's path, "" when none
    std::u16string GetCurrentFolder(int list);
    bool IsFolderItem(int list, int index, bool useCurrent);
    void SetRootLabel(int list, const WCHAR* label);
    void HighlightFolderItem(int index);
    void SetFileResume(bool on);
    void SelectFolderItem(int index);
    // The shown list's selection one item forwards or back.
    void MoveSelection(bool forward);

    int DeleteCurrentItem(int list);
    bool ShowFolder(const WCHAR* folder);
    bool ShowFolderOf(const WCHAR* folder, const WCHAR* file);
    bool UpdateFolderItemValues(const WCHAR* path, DWORD position, DWORD total);

    // Bookmarks (list 3). Mode 0 the user's: an existing path takes the new values.
    bool AddBookmark(const WCHAR* path, DWORD position, DWORD total, int mode);
    void ClearBookmarks();
    void SelectBookmarkPath(const WCHAR* path);
    bool SaveBookmarks(LPCWSTR filePath);
    bool LoadBookmarks(LPCWSTR filePath);

private:
    void CreateLists(NMListProvider* provider, HWND parent, const WCHAR* fileFolder,
                     const WCHAR* documentFolder,
                     const WCHAR* folderLabel, const WCHAR* bookmarkLabel);
    int FindPath(int list, const WCHAR* path);

    HMODULE m_library = nullptr;
    NMListProvider* m_provider = nullptr;
    int m_lastSelected = -1;
};

}  // namespace cinora
