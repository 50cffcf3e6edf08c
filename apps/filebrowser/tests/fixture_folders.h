// A folder tree held in memory for the tests of foldernav's tree: folders with the attributes
// a test gives them (mounted volumes carry FILE_ATTRIBUTE_TEMPORARY), files, folders that
// cannot be listed, and folders that vanish. Paths are device paths, compared exactly.
#pragma once

#include "folder_source.h"

#include <map>
#include <set>
#include <string>

namespace foldernav::testing {

class FixtureFolders : public FolderSource {
public:
    static constexpr DWORD kVolume = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

    // Adds a folder, or a file with attributes without FILE_ATTRIBUTE_DIRECTORY, with its
    // missing parents as plain folders.
    void Add(const std::u16string& path, DWORD attributes = FILE_ATTRIBUTE_DIRECTORY) {
        size_t slash = path.rfind(u'\\');
        std::u16string parent = slash == 0 ? u"\\" : path.substr(0, slash);
        if (parent != u"\\" && !m_entries.count(parent))
            Add(parent);
        m_entries[path] = attributes;
        m_children[parent].insert(path.substr(slash + 1));
    }
    // Several subfolders of one folder.
    void AddAll(const std::u16string& folder, std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names)
            Add(folder + u"\\" + name);
    }
    // The folder stays, but listing it fails.
    void MakeUnreadable(const std::u16string& path) { m_unreadable.insert(path); }
    // The path and everything below it go.
    void Remove(const std::u16string& path) {
        size_t slash = path.rfind(u'\\');
        std::u16string parent = slash == 0 ? u"\\" : path.substr(0, slash);
        m_children[parent].erase(path.substr(slash + 1));
        auto below = [&path](const std::u16string& other) {
            return other == path || other.rfind(path + u"\\", 0) == 0;
        };
        std::erase_if(m_entries, [&](const auto& entry) { return below(entry.first); });
        std::erase_if(m_children, [&](const auto& entry) { return below(entry.first); });
    }

    bool List(const std::u16string& folder, const EntryVisitor& visit) override {
        auto found = m_children.find(folder);
        if (m_unreadable.count(folder) || found == m_children.end() || found->second.empty())
            return false;  // an empty folder fails as FindFirstFileW does
        for (const std::u16string& name : found->second) {
            std::u16string path = folder == u"\\" ? u"\\" + name : folder + u"\\" + name;
            visit(name.c_str(), m_entries[path]);
        }
        return true;
    }

    DWORD Attributes(const std::u16string& path) override {
        if (path == u"\\")
            return FILE_ATTRIBUTE_DIRECTORY;
        auto found = m_entries.find(path);
        return found == m_entries.end() ? INVALID_FILE_ATTRIBUTES : found->second;
    }

private:
    std::map<std::u16string, DWORD> m_entries;
    std::map<std::u16string, std::set<std::u16string>> m_children;
    std::set<std::u16string> m_unreadable;
};

}  // namespace foldernav::testing
