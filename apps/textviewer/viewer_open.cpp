// leafread's opens: the last file at start, the current item of the file list, a bookmark,
// each remembered in "Current File Path" and "Current Dir Path".
#include "viewer_window.h"

#include "option_items.h"
#include "shell_posts.h"
#include "viewer_settings.h"

#include "device/registry_helpers.h"

#include <memory>

namespace leafread {
namespace {

// Opens text files from the list and records them for the next start. CurrentItem fetches a
// record, PathToOpen picks its path, OpenFile loads it into the pane, and the paths are written
// here only after a successful load. RestoreTextPane follows the same route at start without
// writing, then applies the stored view options. m_currentPath receives the item's own path, even
// when the alternative one is opened.
void WritePaths(const std::u16string& file, const std::u16string& folder) {
    RegCreateWriteString(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentFileValue, file.c_str());
    RegCreateWriteString(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentDirValue, folder.c_str());
}

// The path an item opens: its alternative path when the list says so.
std::u16string PathToOpen(const NMListItem& item) {
    return item.useAlternative ? item.alternativePath : item.path;
}

// A whole item record (the provider writes 1580 bytes), terminated whatever it wrote.
std::unique_ptr<NMListItem> CurrentItem(NMListProvider* list, int which) {
    // Value-initialized before the provider fills it.
    auto item = std::make_unique<NMListItem>();
    list->GetCurrentItemEx(which, item.get(), 1);
    item->path[std::size(item->path) - 1] = 0;
    item->name[std::size(item->name) - 1] = 0;
    item->alternativePath[std::size(item->alternativePath) - 1] = 0;
    return item;
}

}  // namespace

bool CTextViewerWnd::OpenFile(const std::u16string& path) {
    // The wait indicator spans the load and is cleared on failure too, because the result is kept
    // until after the second call.
    ShowShellWait(true);
    bool opened = Pane().SetTextFile(path.c_str());
    ShowShellWait(false);
    return opened;
}

void CTextViewerWnd::RestoreTextPane(const ViewerCommandLine& commandLine) {
    const ViewerLayout& narrow = LayoutOf(kModeFiles);
    // Files, Bookmark and Settings share this narrow placement, so asking for the Files layout
    // covers all three.
    Pane().SetViewPosition(narrow.pane.x, narrow.pane.y, narrow.pane.w, narrow.pane.h, false);
    std::u16string last =
        RegReadString(HKEY_LOCAL_MACHINE, kViewerSettingsKey, kCurrentFileValue, u"");
    if (!last.empty() && GetFileAttributesW(last.c_str()) != FILE_ATTRIBUTE_DIRECTORY) {
        if (!commandLine.autoplay)
            m_currentPath = last;
        // The stored path only decides whether to restore; the file opened comes from the current
        // item of list 0, which also says whether its alternative path applies. The list must
        // exist by now.
        std::unique_ptr<NMListItem> item = CurrentItem(m_list, 0);
        // The stored offset belongs to a loaded text, so it is applied only after the open
        // succeeds.
        if (OpenFile(PathToOpen(*item)))
            Pane().SetFileCurrentOffset(ReadViewerSetting(kOffsetValue, 0));
    }
    Pane().SetUnderLine(ReadViewerSetting(kUnderlineValue, 1) != 0);
    Pane().SetAutoscrollMsec(static_cast<int>(ReadViewerSetting(kScrollSecondsValue, 5) * 1000));
    Pane().SetAutoscrollType(static_cast<int>(ReadViewerSetting(kScrollTypeValue, 1)));
    Pane().Show();
}

void CTextViewerWnd::SelectStoredTab() {
    DWORD tab = ReadViewerSetting(kCurrentTabValue, 1);
    // A stored number outside the tabs is ignored and no switch takes place. Being unsigned, the
    // value needs only this upper check.
    if (tab < static_cast<DWORD>(kTabCount))
        SwitchTab(static_cast<Tab>(tab));
}

void CTextViewerWnd::OpenActiveItem() {
    std::unique_ptr<NMListItem> item = CurrentItem(m_list, m_list->GetActiveList());
    // A folder is opened inside the list, and the early return leaves m_currentPath and the stored
    // paths as they were.
    if (item->flags & nemar::list::kItemFolder) {
        m_list->OpenCurrentItem();
        return;
    }
    m_currentPath = item->path;
    std::u16string path = PathToOpen(*item);
    if (OpenFile(path)) {
        // When the alternative path was opened, the item's own path is what gets stored.
        const std::u16string& kept = item->useAlternative ? m_currentPath : path;
        WritePaths(kept, kept);
    } else {
        m_parts.message(m_window, MessageKind::kOpenFailed);
    }
    InvalidateRect(m_window, nullptr, FALSE);
}

void CTextViewerWnd::OpenBookmark() {
    // Nothing to open without bookmarks (an empty file list does not matter here).
    if (m_list->GetCount(kBookmarkList) == 0)
        return;
    std::unique_ptr<NMListItem> item = CurrentItem(m_list, kBookmarkList);
    m_currentPath = item->path;
    std::u16string path = PathToOpen(*item);
    if (OpenFile(path)) {
        // The position saved in the bookmark is set after the load, since it refers to the text
        // just opened.
        Pane().SetFileCurrentOffset(item->position);
        // Without an alternative path, the folder is the file path up to and including its last
        // backslash: \Books\a.txt gives \Books\. With no backslash, npos + 1 wraps to 0 and the
        // folder is empty.
        if (item->useAlternative)
            WritePaths(m_currentPath, m_currentPath);
        else
            WritePaths(path, path.substr(0, path.rfind(u'\\') + 1));
    } else {
        m_parts.message(m_window, MessageKind::kOpenFailed);
        // After the message, a failed open also triggers a deletion in the list, and the bookmarks
        // are notified once that is done.
        m_list->Delete();
        if (m_bookmarks)
            m_bookmarks->OnListChanged();
    }
    InvalidateRect(m_window, nullptr, FALSE);
}

}  // namespace leafread
