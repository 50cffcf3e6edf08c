// The theme list of the Display page (see theme_list.h).
#include "theme_list.h"

namespace setdesk {

namespace {

// Keeps an ordered list of theme paths and walks it in a ring. Build feeds each file found to
// InsertSorted and then looks up the current theme with Find; Step moves from that position and
// asks the caller's test whether the file is still there. All ordering and matching rests on this
// comparison: CompareStringW returns 1, 2 or 3, and taking off CSTR_EQUAL (2) gives -1, 0 or 1.
int CompareIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) -
           CSTR_EQUAL;
}

}  // namespace

void ThemeList::Build(const std::u16string& currentPath) {
    m_current = currentPath;
    for (const WCHAR* folder : kThemeFolders) {
        const std::u16string pattern = std::u16string(folder) + u"\\*.swf";
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        // FindFirstFileW has already filled in the first match, so it is used before asking for
        // the next.
        do {
            InsertSorted(std::u16string(folder) + u"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Looked up after both folders are read, because each insertion can shift the positions.
    m_index = Find(m_current);
}

void ThemeList::InsertSorted(const std::u16string& path) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const int order = CompareIgnoringCase(*it, path);
        if (order == 0)
            return;
        if (order > 0) {
            // The insertion invalidates the iterator, so the loop must end here.
            m_entries.insert(it, path);
            return;
        }
    }
    m_entries.push_back(path);
}

int ThemeList::Find(const std::u16string& path) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (CompareIgnoringCase(m_entries[i], path) == 0)
            return static_cast<int>(i);
    return -1;
}

bool ThemeList::Step(bool forward, const FileTest& exists) {
    if (m_entries.empty())
        return false;
    const int count = static_cast<int>(m_entries.size());
    // An index of -1 works too: forward gives 0, back gives the last entry. With three entries,
    // forward from 2 wraps to 0.
    int index = forward ? (m_index + 1 >= count ? 0 : m_index + 1)
                        : (m_index - 1 < 0 ? count - 1 : m_index - 1);
    // Each pass removes one entry, so the loop ends. With A, B, C and B gone, forward from A tries
    // 1, erases B and finds C at 1; back from C tries 1, erases B and moves to A at 0.
    while (!exists(m_entries[index])) {
        m_entries.erase(m_entries.begin() + index);
        if (m_entries.empty()) {
            m_index = -1;
            return false;
        }
        // Forward: the entry that moved into the removed one's place; back: the one before.
        const int size = static_cast<int>(m_entries.size());
        if (forward)
            index = index >= size ? 0 : index;
        else
            index = index - 1 < 0 ? size - 1 : index - 1;
    }
    m_index = index;
    m_current = m_entries[index];
    return true;
}

}  // namespace setdesk
