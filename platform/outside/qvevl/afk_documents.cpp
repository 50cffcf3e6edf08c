// AFK's documents: the names shown in the title bar, the document list with its start-up
// reopening, and the file chooser. The list itself is a DocumentList over the tool's store.
#include "qvevl/afk.h"
#include "document_list.h"
#include "document_list_view.h"
#include "file_chooser.h"
#include "folder_listing.h"

#include <nemar/crt_wide.h>

#include <windows.h>

namespace {

bool FileExists(const WCHAR* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const WCHAR* FileNameOf(const std::u16string& path) {
    size_t slash = path.find_last_of(u'\\');
    return path.c_str() + (slash == std::u16string::npos ? 0 : slash + 1);
}

}  // namespace

void AFK::SetDocumentName(const WCHAR* name) {
    m_documentName = name ? name : u"";
    // A name that is not the open file's (scribble's "새 메모") means that file is closed.
    if (!m_openPath.empty() && _wcsicmp(m_documentName.c_str(), m_openPath.c_str()) != 0 &&
        _wcsicmp(m_documentName.c_str(), FileNameOf(m_openPath)) != 0)
        m_openPath.clear();
    if (m_titleBar)
        m_titleBar->Update();
}

void AFK::SetSubTitle(const WCHAR* subTitle) {
    m_subTitle = subTitle ? subTitle : u"";
    if (m_titleBar)
        m_titleBar->Update();
}

void AFK::SetMRU(const WCHAR* path) {
    if (!path || !*path)
        return;
    m_documents->Add(path);
    m_openPath = path;
    if (m_playList)
        m_playList->Update();
}

void AFK::SetLastPath(const WCHAR* path) {
    m_lastPath = path ? path : u"";
    m_registry.SetString(u"LastPath", m_lastPath.c_str());
}

int AFK::FindPlayListItem(const WCHAR* path) {
    return m_documents->Find(path);
}

BOOL AFK::SetPlayListItemParam(int index, DWORD page, DWORD half) {
    return m_documents->SetParam(index, page, half);
}

int AFK::IsEmptyDocumentList() {
    return m_documents->IsEmpty() ? 1 : 0;
}

bool AFK::IsOpenDocument(const WCHAR* path) const {
    return !m_openPath.empty() && _wcsicmp(m_openPath.c_str(), path) == 0;
}

Evl* AFK::CreatePlayList(Evl* parent, const WCHAR* name, const Rect& rect) {
    if (!parent)
        parent = m_manager.GetRoot();
    m_playList =
        std::make_unique<qvevl::DocumentListView>(this, m_documents.get(), parent, name, rect);
    return m_playList.get();
}

int AFK::OpenRecentDocument(int index) {
    const auto& entries = m_documents->Entries();
    if (index < 0 || index >= int(entries.size()))
        return 0;
    qvevl::RecentDocument doc = entries[index];  // the tool's SetMRU reorders the list
    return OnOpenDocument(doc.path.c_str(), doc.page, doc.half);
}

void AFK::ReopenLastDocument() {
    if (!m_initialLoading || m_documents->IsEmpty() || !m_window)
        return;
    // A file deleted or on a card taken out since is left alone: the tool would only show
    // its failure box for a document the user did not ask for.
    if (FileExists(m_documents->Entries()[0].path.c_str()))
        OpenRecentDocument(0);
}

int AFK::QueryFilePath(WCHAR* buffer, int capacity, const WCHAR* title, int, int) {
    constexpr int kCancelled = 1, kNothingToDo = 2, kChosen = 0;
    if (!buffer || capacity <= 0 || !m_window)
        return kCancelled;
    std::u16string start = m_lastPath;
    if (start.empty() || !FolderExists(start))
        start = GetDefaultPath() ? GetDefaultPath() : u"\\";
    qvevl::FileChooser chooser(
        &m_manager, title ? title : UMMLS_Text(20), start,
        [this](const WCHAR* extension) { return IsValidExtention(extension) != 0; });
    std::u16string path;
    bool chosen = chooser.Run(&path);
    if (!chosen || int(path.size()) >= capacity)
        return kCancelled;
    SetLastPath(qvevl::FolderOf(path).c_str());
    if (IsOpenDocument(path.c_str()))
        return kNothingToDo;
    std::char_traits<char16_t>::copy(buffer, path.c_str(), path.size() + 1);
    return kChosen;
}
