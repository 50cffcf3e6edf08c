// The recent documents of a tool (folder: platform/outside/qvevl): at most eight paths, the
// newest first, each with the page and half it was left at, kept in the tool's settings store
// so the framework can reopen the last one at the next start. Values: "MRU0".."MRU7" (the
// paths, strings), "MRU0Page".."MRU7Page" and "MRU0Half".."MRU7Half" (DWORDs).
#pragma once

#include <windef.h>

#include <string>
#include <vector>

class QvRegistry;

namespace qvevl {

struct RecentDocument {
    std::u16string path;
    DWORD page = 0;
    DWORD half = 0;
};

class DocumentList {
public:
    static constexpr int kMaxDocuments = 8;

    explicit DocumentList(QvRegistry* store) : m_store(store) {}
    // Reads the list from the store: entries up to the first missing or empty path; a page or
    // half of the wrong type reads as 0.
    void Load();
    // Puts `path` first (an entry of the same path, without regard to case, moves up with its
    // page and half); the oldest falls off past eight. Written at once.
    void Add(const WCHAR* path);
    // The entry's index, or -1.
    int Find(const WCHAR* path) const;
    bool SetParam(int index, DWORD page, DWORD half);
    const std::vector<RecentDocument>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

private:
    void Save() const;

    QvRegistry* m_store;
    std::vector<RecentDocument> m_entries;
};

}  // namespace qvevl
