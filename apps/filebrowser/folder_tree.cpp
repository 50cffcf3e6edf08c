// The folder tree model: scanning, finding and adding paths, refreshing from the disk, and the
// rows the pane shows.
#include "folder_tree.h"

#include <windbase.h>

#include <algorithm>
#include <cwchar>
#include <unordered_map>
#include <unordered_set>

namespace foldernav {
namespace {

// The object-store folder the models 8709 and 8711 show at the top level.
constexpr CEOID kFlashFolderObject = 0xE0000001;

struct RootLabelEntry {
    DWORD productId;
    const WCHAR* label;
};
constexpr RootLabelEntry kRootLabels[] = {
    {8961, u"NEMAR K3"},
    {9217, u"NEMAR K2"},
    {9473, u"NEMAR K4"},
    {9475, u"Learnix K6"},
};

bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SortChildren(FolderNode* node) {
    std::sort(node->children.begin(), node->children.end(), FolderNameLess);
}

// The names of the subfolders of a folder, in the order the file system gives them; false when
// the folder cannot be listed.
bool ListSubfolders(FolderSource& source, const std::u16string& path,
                    std::vector<std::u16string>* names) {
    return source.List(path, [names](const WCHAR* name, DWORD attributes) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            names->emplace_back(name);
    });
}

}  // namespace

bool FolderNameLess(const std::unique_ptr<FolderNode>& a, const std::unique_ptr<FolderNode>& b) {
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, SORT_STRINGSORT, a->name.c_str(), -1,
                          b->name.c_str(), -1) == CSTR_LESS_THAN;
}

CFolderTree::CFolderTree(DWORD productId, FolderSource& source)
    : m_source(source), m_productId(productId) {
    CEOIDINFO info{};
    if (CeOidGetInfo(kFlashFolderObject, &info) && info.infDirectory.szDirName[0])
        m_storeFolder = info.infDirectory.szDirName + 1;
    m_root.name = RootLabel(productId);
}

CFolderTree::~CFolderTree() = default;

const WCHAR* CFolderTree::RootLabel(DWORD productId) {
    for (const RootLabelEntry& entry : kRootLabels)
        if (entry.productId == productId)
            return entry.label;
    return u"";
}

FolderNode* CFolderTree::Init(const WCHAR* startPath) {
    if (!ScanChildren(&m_root))
        return nullptr;
    if (startPath && std::u16string_view(startPath) != u"\\") {
        if (FolderNode* node = FindOrAddPath(startPath, true))
            return node;
    }
    // The root alone, collapsed. The device left the rows empty when a start path was not
    // found, so the pane showed nothing at all; the root row is shown then too.
    RebuildRows();
    return &m_root;
}

bool CFolderTree::TakesAtTopLevel(const WCHAR* name, DWORD attributes) const {
    // Only mounted volumes carry the temporary attribute: the flash and the cards.
    bool volumeName = std::u16string_view(name) == u"NAND" ||
                      std::u16string_view(name).substr(0, 7) == u"SD Card";
    if (volumeName && (attributes & FILE_ATTRIBUTE_TEMPORARY))
        return true;
    return (m_productId == 8709 || m_productId == 8711) && !m_storeFolder.empty() &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, -1, m_storeFolder.c_str(),
                          -1) == CSTR_EQUAL;
}

bool CFolderTree::ScanChildren(FolderNode* node) {
    bool listed = m_source.List(GetPath(node), [&](const WCHAR* name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
        if (node->depth == 0 && !TakesAtTopLevel(name, attributes))
            return;
        AddChild(node, name);
    });
    if (!listed) {
        node->state = kFolderUnreadable;
        return false;
    }
    SortChildren(node);
    return true;
}

FolderNode* CFolderTree::AddChild(FolderNode* parent, std::u16string name) {
    auto child = std::make_unique<FolderNode>();
    child->parent = parent;
    child->depth = parent->depth + 1;
    child->name = std::move(name);
    parent->children.push_back(std::move(child));
    return parent->children.back().get();
}

FolderNode* CFolderTree::FindChild(FolderNode* parent, std::u16string_view name) const {
    for (const auto& child : parent->children)
        if (child->name == name)
            return child.get();
    return nullptr;
}

FolderNode* CFolderTree::FindOrAddPath(const WCHAR* path, bool expand) {
    if (!path || path[0] != u'\\')
        return nullptr;
    FolderNode* node = &m_root;
    std::u16string_view rest(path + 1);
    while (!rest.empty()) {
        size_t end = rest.find(u'\\');
        std::u16string_view component = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (component.empty())
            continue;  // "\\" or a trailing "\" names no folder of its own
        if (node->children.empty() && !ScanChildren(node))
            return nullptr;
        FolderNode* child = FindChild(node, component);
        if (!child) {
            // The device added any missing name, so a start folder that had vanished showed
            // as a folder that is not there; only a folder that exists is added.
            std::u16string childPath = GetPath(node);
            if (node != &m_root)
                childPath += u'\\';
            childPath += component;
            if (!IsFolder(m_source.Attributes(childPath)))
                return nullptr;
            child = AddChild(node, std::u16string(component));
            SortChildren(node);
            ScanChildren(child);
        }
        node = child;
    }
    if (expand) {
        ExpandAncestors(node);
        RebuildRows();
    }
    return node;
}

int CFolderTree::AddPath(const WCHAR* path) {
    if (!FindOrAddPath(path, false))
        return 0;
    RebuildRows();
    return 1;
}

int CFolderTree::SetState(FolderNode* node, int state) {
    if (!node)
        return 0;
    node->state = state;
    if (!node->children.empty())
        Refresh(node, state == kFolderExpanded);
    else
        ScanChildren(node);
    RebuildRows();
    return 1;
}

int CFolderTree::Refresh(FolderNode* node, bool expand) {
    if (!node)
        return 0;
    if (node == &m_root)
        return 1;
    std::u16string path = GetPath(node);
    std::vector<std::u16string> names;
    bool listed = ListSubfolders(m_source, path, &names);
    if (expand)
        node->state = kFolderExpanded;
    if (!listed) {
        DWORD attributes = m_source.Attributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return 0;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            node->children.clear();  // still there, and empty now
    } else {
        // By name, so that a folder of thousands is matched in one pass.
        std::unordered_map<std::u16string_view, FolderNode*> byName;
        for (const auto& child : node->children)
            byName.emplace(child->name, child.get());
        std::unordered_set<const FolderNode*> kept;
        for (std::u16string& name : names) {
            auto found = byName.find(name);
            FolderNode* child = found == byName.end() ? nullptr : found->second;
            if (child) {
                // Collapsing a node collapses its expanded children too.
                if (node->state == kFolderCollapsed && child->state == kFolderExpanded)
                    child->state = kFolderCollapsed;
            } else {
                child = AddChild(node, std::move(name));
                ScanChildren(child);
            }
            kept.insert(child);
        }
        std::erase_if(node->children,
                      [&kept](const auto& child) { return !kept.count(child.get()); });
        SortChildren(node);
    }
    if (expand)
        ExpandAncestors(node);
    // Children may have been freed: the rows never keep a freed node.
    RebuildRows();
    return 1;
}

int CFolderTree::RemoveNode(FolderNode* node) {
    if (!node || node == &m_root || !node->parent)
        return 0;
    std::erase_if(node->parent->children,
                  [node](const auto& child) { return child.get() == node; });
    RebuildRows();
    return 1;
}

void CFolderTree::ExpandAncestors(FolderNode* node) {
    for (FolderNode* ancestor = node->parent; ancestor; ancestor = ancestor->parent)
        ancestor->state = kFolderExpanded;
}

void CFolderTree::RebuildRows() {
    m_rows.clear();
    std::vector<FolderNode*> work{&m_root};
    while (!work.empty()) {
        FolderNode* node = work.back();
        work.pop_back();
        m_rows.push_back(node);
        if (node->state == kFolderExpanded)
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
                work.push_back(child->get());
    }
}

FolderNode* CFolderTree::RowAt(int index) const {
    return index >= 0 && index < RowCount() ? m_rows[index] : nullptr;
}

int CFolderTree::RowOf(const FolderNode* node) const {
    auto found = std::find(m_rows.begin(), m_rows.end(), node);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

std::u16string CFolderTree::GetPath(const FolderNode* node) const {
    if (!node || !node->parent)
        return u"\\";
    std::u16string path;
    for (; node->parent; node = node->parent)
        path = u'\\' + node->name + path;
    return path;
}

}  // namespace foldernav
