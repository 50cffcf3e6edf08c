// The theme row's list: the menu movie files found in the two theme folders, sorted by full
// path ignoring case and without duplicates, with the position of the current theme. Files
// that vanish are dropped when a step reaches them; files added later are not seen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace setdesk {

inline constexpr const WCHAR* kThemeFolders[] = {
    u"\\Program Files\\NemarApp\\MainFlash",
    u"\\NAND\\Program Files\\NemarApp\\MainFlash",
};

class ThemeList {
public:
    using FileTest = std::function<bool(const std::u16string& path)>;

    // Scans the folders for "*.swf" and finds the current theme (-1 when it is not there).
    void Build(const std::u16string& currentPath);
    // Inserts before the first greater entry; an equal one drops the path.
    void InsertSorted(const std::u16string& path);
    // The index of the first entry equal to path ignoring case, else -1.
    int Find(const std::u16string& path) const;
    // One step (forward: next) from the current index, skipping and dropping entries whose
    // file no longer exists. False when the list is (or became) empty: the current theme
    // stays as it was.
    bool Step(bool forward, const FileTest& exists);

    int Index() const { return m_index; }
    const std::u16string& Current() const { return m_current; }
    const std::vector<std::u16string>& Entries() const { return m_entries; }

private:
    std::vector<std::u16string> m_entries;
    int m_index = -1;
    std::u16string m_current;
};

}  // namespace setdesk
