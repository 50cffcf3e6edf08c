// leafread's bookmarks (see bookmark_store.h).
#include "bookmark_store.h"

#include "device/file_helpers.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace leafread {

namespace {

// The compare ignores case, so a path that differs from a stored one only in its capitals counts
// as the same bookmark.
bool SamePathIgnoringCase(const WCHAR* a, const WCHAR* b) {
    return lstrcmpiW(a, b) == 0;
}

// An empty result can mean an empty file or one that did not open, so `opened` is what tells
// LoadBookmarks which it was.
std::vector<std::uint8_t> ReadWholeFile(const std::u16string& path, bool* opened) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    *opened = file != INVALID_HANDLE_VALUE;
    if (!*opened)
        return bytes;
    std::uint8_t chunk[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with a count of 0, so both tests are needed to
    // stop. The last chunk is usually short, hence only `read` bytes are appended.
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    CloseHandle(file);
    return bytes;
}

// The folders above the file, made where missing: a device whose data folder was never made
// would otherwise lose every bookmark.
void MakeParentFolders(const std::u16string& filePath) {
    // The search starts at 1 so that the leading backslash is not taken for a folder. "\A\B\f.dat"
    // makes "\A", then "\A\B", and leaves the file name alone. A folder that already exists just
    // makes the call fail, which is ignored.
    for (size_t slash = filePath.find(u'\\', 1); slash != std::u16string::npos;
         slash = filePath.find(u'\\', slash + 1))
        CreateDirectoryW(filePath.substr(0, slash).c_str(), nullptr);
}

}  // namespace

CBookmarkStore::CBookmarkStore(NMListProvider* list, std::u16string filePath)
    : m_list(list), m_filePath(std::move(filePath)) {}

// Shared by AddBookmark and LoadBookmarks, and leaves the file untouched so that loading does not
// rewrite it for every line. Callers check m_list first, as it is used here without a test.
int CBookmarkStore::AddOrUpdate(const WCHAR* path, DWORD sizeBytes, DWORD offsetBytes) {
    int count = m_list->GetCount(kBookmarkList);
    auto item = std::make_unique<NMListItem>();
    for (int index = 0; index < count; ++index) {
        *item = NMListItem{};
        if (m_list->GetItem(kBookmarkList, index, item.get()) &&
            SamePathIgnoringCase(item->path, path)) {
            // The provider takes the offset before the size, the reverse of this method's own
            // parameters.
            m_list->UpdateItem(kBookmarkList, index, offsetBytes, sizeBytes);
            return 1;
        }
    }
    // The provider copies the path and names the item itself.
    return m_list->AddItem(kBookmarkList, path, offsetBytes, sizeBytes, 0) ? 1 : 0;
}

int CBookmarkStore::AddBookmark(const WCHAR* path, const WCHAR* name, DWORD sizeBytes,
                                DWORD offsetBytes) {
    if (!path || !name || sizeBytes == 0 || !m_list)
        return 0;
    // The list has to change first, because SaveBookmarks writes out what the list holds.
    int result = AddOrUpdate(path, sizeBytes, offsetBytes);
    if (result)
        SaveBookmarks();
    return result;
}

int CBookmarkStore::LoadBookmarks() {
    bool opened = false;
    std::vector<std::uint8_t> bytes = ReadWholeFile(m_filePath, &opened);
    if (!opened)
        return 0;
    if (!m_list)
        return 1;
    for (const BookmarkLine& line : ParseBookmarkFile(bytes)) {
        // A zero size is refused here just as in AddBookmark. When two lines name the same path,
        // the later one updates the item made by the earlier one.
        if (line.sizeBytes != 0 && !line.path.empty())
            AddOrUpdate(line.path.c_str(), line.sizeBytes, line.offsetBytes);
    }
    return 1;
}

int CBookmarkStore::SaveBookmarks() {
    std::vector<BookmarkLine> lines;
    auto item = std::make_unique<NMListItem>();
    for (int index = 0; m_list && index < m_list->GetCount(kBookmarkList); ++index) {
        *item = NMListItem{};
        if (!m_list->GetItem(kBookmarkList, index, item.get()))
            continue;
        // The strings below are built up to the first zero, so one is forced into the last element
        // of each array to keep that scan inside it.
        item->path[std::size(item->path) - 1] = 0;
        item->name[std::size(item->name) - 1] = 0;
        lines.push_back({item->path, item->name, item->total, item->position});
    }
    std::vector<std::uint8_t> bytes = FormatBookmarkFile(lines);
    // The folders must exist before the file can be created in them.
    MakeParentFolders(m_filePath);
    return WriteFileReplacing(m_filePath.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()))
               ? 1
               : 0;
}

}  // namespace leafread
