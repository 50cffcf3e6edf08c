/*
 * Turns the player's list requests into calls on one provider object, which comes from the library
 * or from the caller. Load and Attach both end in CreateLists, which stores that object; Unload
 * drops it again. Lookups by path go through the item texts one by one, and both updates of stored
 * positions build on them. Bookmarks travel as a vector of records between the provider's list and
 * the bookmark file functions.
 */
#include "list_ctrl_proxy.h"

#include "bookmark_file.h"

#include "device/proc_address.h"

#include <vector>

namespace cinora {

namespace {

constexpr WCHAR kListLibrary[] = u"\\Program Files\\NemarApp\\NM_LIST.dll";
// The kind is shifted above the low 16 bits, which stay free for the formats.
constexpr DWORD kVideoFilter = (nemar::list::kKindVideo << 16) | nemar::list::kAllFormats;
constexpr DWORD kTextFilter = (nemar::list::kKindText << 16) | nemar::list::kAllFormats;
constexpr int kPathBytes = 520;  // the buffers of the device: 260 characters

// The list panel's place on the window: beside the video area, under the task bar.
constexpr int kListX = 445, kListY = 0, kListWidth = 300, kListHeight = 448;

}  // namespace

ListCtrlProxy::~ListCtrlProxy() { Unload(); }

bool ListCtrlProxy::Load(HWND parent, const WCHAR* fileFolder, const WCHAR* documentFolder,
                         const WCHAR* folderLabel, const WCHAR* bookmarkLabel) {
    m_library = LoadLibraryW(kListLibrary);
    if (!m_library)
        return false;
    auto getClass = ProcAddressAs<GetDllClassFn>(m_library, "GetDllClass");
    NMListProvider* provider = getClass ? getClass() : nullptr;
    if (!provider) {
        // A library that yields no provider is of no use, so its handle is released at once and
        // not held until the destructor runs.
        Unload();
        return false;
    }
    CreateLists(provider, parent, fileFolder, documentFolder, folderLabel, bookmarkLabel);
    return true;
}

// m_library is not touched here, so after an Attach alone Unload only forgets the pointer and the
// caller still owns the provider.
void ListCtrlProxy::Attach(NMListProvider* provider, HWND parent, const WCHAR* fileFolder,
                           const WCHAR* documentFolder, const WCHAR* folderLabel,
                           const WCHAR* bookmarkLabel) {
    CreateLists(provider, parent, fileFolder, documentFolder, folderLabel, bookmarkLabel);
}

void ListCtrlProxy::CreateLists(NMListProvider* provider, HWND parent, const WCHAR* fileFolder,
                                const WCHAR* documentFolder, const WCHAR* folderLabel,
                                const WCHAR* bookmarkLabel) {
    m_provider = provider;
    // A row's place is the list number that later calls pass, so the order must match VideoList:
    // files, folder of the playing file, documents, bookmarks.
    const NMListDesc lists[4] = {
        {nemar::list::kStyleFolderBrowser, kVideoFilter, fileFolder, nullptr},
        {0x82, kVideoFilter, nullptr, folderLabel},
        {nemar::list::kStyleFolderBrowser, kTextFilter, documentFolder, nullptr},
        {nemar::list::kStyleBookmarks, kVideoFilter, nullptr, bookmarkLabel},
    };
    m_provider->Create(parent, 4, 1, lists);  // its result is not looked at, as on the device
    m_provider->SetPosition(kListX, kListY, kListWidth, kListHeight, 0);
}

// The provider came out of the library, so its pointer must not outlive the handle. Clearing both
// lets the destructor run after an explicit Unload without freeing the library twice.
void ListCtrlProxy::Unload() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_provider = nullptr;
}

LRESULT ListCtrlProxy::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return m_provider ? m_provider->WndProc(window, message, wParam, lParam) : 0;
}

void ListCtrlProxy::ShowList(int list) {
    if (!m_provider)
        return;
    m_provider->SelectList(list);
    m_provider->Show();
}

void ListCtrlProxy::Hide() {
    if (m_provider)
        m_provider->Hide();
}
void ListCtrlProxy::PageUp() {
    if (m_provider)
        m_provider->PageUp();
}
void ListCtrlProxy::PageDown() {
    if (m_provider)
        m_provider->PageDown();
}
void ListCtrlProxy::FolderUp() {
    if (m_provider)
        m_provider->FolderButton();
}
void ListCtrlProxy::EnterFolder() {
    if (m_provider)
        m_provider->OpenCurrentItem();
}

std::u16string ListCtrlProxy::GetFolder(int list) {
    // A string cannot be built from a null pointer, so a null answer becomes the empty text.
    const WCHAR* folder = m_provider ? m_provider->GetFolder(list) : nullptr;
    return folder ? folder : u"";
}

int ListCtrlProxy::GetCount(int list) { return m_provider ? m_provider->GetCount(list) : 0; }

// An empty list answers -1 without asking the provider for an index.
int ListCtrlProxy::GetCurrentIndex(int list) {
    if (!m_provider || m_provider->GetCount(list) == 0)
        return -1;
    return m_provider->GetCurrentIndex(list);
}

// The item is zeroed before the provider is checked, so the caller's structure has defined
// contents even when the answer is false.
bool ListCtrlProxy::GetCurrentItem(int list, NMListItem* item) {
    *item = NMListItem{};
    return m_provider && m_provider->GetCurrentItem(list, item) != 0;
}

// On false neither output is written; callers must not read them then.
bool ListCtrlProxy::GetCurrentValues(int list, DWORD* position, DWORD* total) {
    NMListItem item;
    if (!GetCurrentItem(list, &item))
        return false;
    *position = item.position;
    *total = item.total;
    return true;
}

std::u16string ListCtrlProxy::GetItemText(int list, int index) {
    // The array is counted in characters and the call below takes bytes: 520 bytes are 260 WCHARs.
    WCHAR buffer[kPathBytes / sizeof(WCHAR)] = {};
    if (!m_provider || !m_provider->GetItemText(list, index, buffer, kPathBytes))
        return u"";
    return buffer;
}

std::u16string ListCtrlProxy::GetCurrentPath(int list) {
    NMListItem item;
    if (!GetCurrentItem(list, &item))
        return u"";
    // Ends the text inside the array even if the provider filled it to the last character.
    item.path[MAX_PATH - 1] = 0;
    return item.path;
}

std::u16string ListCtrlProxy::GetCurrentFolder(int list) {
    WCHAR buffer[kPathBytes / sizeof(WCHAR)] = {};
    if (!m_provider || !m_provider->GetCurrentFolder(list, buffer, kPathBytes))
        return u"";
    return buffer;
}

bool ListCtrlProxy::IsFolderItem(int list, int index, bool useCurrent) {
    if (!m_provider)
        return false;
    // The caller's index is ignored in this case.
    if (useCurrent)
        index = GetCurrentIndex(list);
    return (m_provider->GetItemFlags(list, index) & nemar::list::kItemFolder) != 0;
}

void ListCtrlProxy::SetRootLabel(int list, const WCHAR* label) {
    // These are the two lists that CreateLists gives a label; other numbers are ignored.
    if (m_provider && (list == kFolderList || list == kBookmarkList))
        m_provider->SetRootLabel(list, label);
}

void ListCtrlProxy::HighlightFolderItem(int index) {
    if (m_provider)
        m_provider->Highlight(kFolderList, index, 1);
}

void ListCtrlProxy::SelectFolderItem(int index) { HighlightFolderItem(index); }

void ListCtrlProxy::MoveSelection(bool forward) {
    if (!m_provider)
        return;
    if (forward)
        m_provider->SelectNext();
    else
        m_provider->SelectPrevious();
}

void ListCtrlProxy::SetFileResume(bool on) {
    if (m_provider)
        m_provider->SetFileResume(kFolderList, on ? 1 : 0);
}

// The list number serves only the check for an empty list; Delete itself is called without it.
int ListCtrlProxy::DeleteCurrentItem(int list) {
    if (!m_provider || m_provider->GetCount(list) == 0)
        return 0;
    return m_provider->Delete();
}

bool ListCtrlProxy::ShowFolder(const WCHAR* folder) {
    if (!m_provider)
        return false;
    // The old items go first, so when SetFolder fails the list has already been emptied.
    m_provider->ClearList(kFolderList);
    return m_provider->SetFolder(kFolderList, folder) != 0;
}

// Fills the folder list before selecting, since the file must be in the list to be found. The
// result tells only that a provider was there, not that the folder or the file was found.
bool ListCtrlProxy::ShowFolderOf(const WCHAR* folder, const WCHAR* file) {
    if (!m_provider)
        return false;
    m_lastSelected = -1;
    ShowFolder(folder);
    m_provider->RestoreOrder(kFolderList);
    std::u16string path(folder);
    // The separator is added only where it is lacking: "\Videos" and "\Videos\" both give
    // "\Videos\a.avi" for the file "a.avi".
    if (!path.empty() && path.back() != u'\\')
        path += u'\\';
    path += file;
    m_provider->SelectPath(kFolderList, path.c_str(), 1);
    return true;
}

// The comparison is exact, upper and lower case included, and the first of several equal paths
// wins. Callers turn away empty paths beforehand, because an item whose text cannot be read also
// gives "" and would match.
int ListCtrlProxy::FindPath(int list, const WCHAR* path) {
    const int count = GetCount(list);
    for (int i = 0; i < count; ++i) {
        if (GetItemText(list, i) == path)
            return i;
    }
    return -1;
}

bool ListCtrlProxy::UpdateFolderItemValues(const WCHAR* path, DWORD position, DWORD total) {
    if (!m_provider || !path || !*path)
        return false;
    const int index = FindPath(kFolderList, path);
    if (index < 0)
        return false;
    m_provider->UpdateItem(kFolderList, index, position, total);
    return true;
}

// A total of 0 is refused in every mode. Only mode 0 looks for an existing entry; any other mode
// adds at once, so the same path can be added more than once.
bool ListCtrlProxy::AddBookmark(const WCHAR* path, DWORD position, DWORD total, int mode) {
    if (!m_provider || !path || !*path || total == 0)
        return false;
    if (mode == 0) {
        const int index = FindPath(kBookmarkList, path);
        if (index >= 0) {
            m_provider->UpdateItem(kBookmarkList, index, position, total);
            return true;
        }
    }
    return m_provider->AddItem(kBookmarkList, path, position, total, mode == 1 ? 0 : 1) != 0;
}

void ListCtrlProxy::ClearBookmarks() {
    if (m_provider)
        m_provider->ClearList(kBookmarkList);
}

void ListCtrlProxy::SelectBookmarkPath(const WCHAR* path) {
    if (m_provider)
        m_provider->SelectPath(kBookmarkList, path, 1);
}

bool ListCtrlProxy::SaveBookmarks(LPCWSTR filePath) {
    if (!m_provider)
        return false;
    std::vector<Bookmark> bookmarks;
    const int count = GetCount(kBookmarkList);
    for (int i = 0; i < count; ++i) {
        NMListItem item{};
        // Entries without a total are left out, as AddBookmark would refuse them on loading
        // anyway.
        if (!m_provider->GetItem(kBookmarkList, i, &item) || item.total == 0)
            continue;
        item.path[MAX_PATH - 1] = 0;
        bookmarks.push_back({item.path, item.position, item.total});
    }
    return SaveBookmarkFile(filePath, bookmarks) != FALSE;
}

bool ListCtrlProxy::LoadBookmarks(LPCWSTR filePath) {
    if (!m_provider)
        return false;
    // The list is emptied before the file is read, so a failed load leaves no bookmarks rather
    // than the old ones.
    ClearBookmarks();
    std::vector<Bookmark> bookmarks;
    if (!LoadBookmarkFile(filePath, bookmarks))
        return false;
    // Mode 1 skips the path lookup, so several records for one file stay separate entries.
    for (const Bookmark& bookmark : bookmarks)
        AddBookmark(bookmark.path.c_str(), bookmark.position, bookmark.total, 1);
    return true;
}

}  // namespace cinora
