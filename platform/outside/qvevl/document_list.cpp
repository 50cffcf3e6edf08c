// DocumentList: the list lives in memory and is written whole after each change, so the store
// always holds one consistent list.
#include "document_list.h"

#include "qvevl/afk.h"

#include <nemar/crt_wide.h>

#include <windows.h>

namespace qvevl {

namespace {

// Makes "MRU3Page" from 3 and "Page". The index is written as a single digit, so it must stay from
// 0 to 9.
std::u16string ValueName(int index, const char* suffix) {
    std::u16string name = u"MRU";
    name += char16_t(u'0' + index);
    for (const char* c = suffix; *c; ++c)
        name += char16_t(*c);
    return name;
}

}  // namespace

void DocumentList::Load() {
    m_entries.clear();
    for (int i = 0; i < kMaxDocuments; ++i) {
        WCHAR path[MAX_PATH] = {};
        if (!m_store->GetString(ValueName(i, "").c_str(), path, MAX_PATH) || !*path)
            break;
        RecentDocument doc;
        doc.path = path;
        m_store->GetDword(ValueName(i, "Page").c_str(), &doc.page);
        m_store->GetDword(ValueName(i, "Half").c_str(), &doc.half);
        m_entries.push_back(doc);
    }
}

// A null path is never found. Case is ignored, so two spellings of one file share an entry.
int DocumentList::Find(const WCHAR* path) const {
    if (!path)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (_wcsicmp(m_entries[i].path.c_str(), path) == 0)
            return int(i);
    return -1;
}

void DocumentList::Add(const WCHAR* path) {
    // An empty path must not get in: Load would take it as the end of the list.
    if (!path || !*path)
        return;
    RecentDocument doc;
    doc.path = path;
    if (int old = Find(path); old >= 0) {
        // Keeps the old page and half but takes the new spelling of the path. `path` is not read
        // after this, so it may point into the entry erased next.
        doc = m_entries[old];
        doc.path = path;
        m_entries.erase(m_entries.begin() + old);
    }
    m_entries.insert(m_entries.begin(), doc);
    if (int(m_entries.size()) > kMaxDocuments)
        m_entries.resize(kMaxDocuments);
    Save();
}

// Leaves the order alone; an index outside the list changes and writes nothing.
bool DocumentList::SetParam(int index, DWORD page, DWORD half) {
    if (index < 0 || index >= int(m_entries.size()))
        return false;
    m_entries[index].page = page;
    m_entries[index].half = half;
    Save();
    return true;
}

void DocumentList::Save() const {
    for (int i = 0; i < int(m_entries.size()); ++i) {
        m_store->SetString(ValueName(i, "").c_str(), m_entries[i].path.c_str());
        m_store->SetDword(ValueName(i, "Page").c_str(), m_entries[i].page);
        m_store->SetDword(ValueName(i, "Half").c_str(), m_entries[i].half);
    }
    // An entry left from a longer list is emptied, which ends the list where Load reads it.
    WCHAR old[MAX_PATH];
    // One emptied value is enough: with 3 entries left, an empty "MRU3" stops Load before any
    // later ones. A full list needs no such end, as Load stops at kMaxDocuments.
    if (int end = int(m_entries.size());
        end < kMaxDocuments && m_store->GetString(ValueName(end, "").c_str(), old, MAX_PATH))
        m_store->SetString(ValueName(end, "").c_str(), u"");
}

}  // namespace qvevl
