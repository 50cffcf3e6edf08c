// foldernav's model of the device's folders: a tree of FolderNode records (folders only, never
// files), filled lazily from the file system, brought in step with it on demand, and flattened
// into the visible rows the tree pane draws and hit-tests. Knows nothing of windows.
//
// Invariants:
//   1. A node's children are sorted by FolderNameLess after every change.
//   2. rows lists the root and, in pre-order, the children of every expanded node whose
//      ancestors are all expanded; it is rebuilt after every change that frees a node, so it
//      never points at a freed one.
//   3. state: 0 the folder cannot be listed (an empty folder too), 1 collapsed, 2 expanded. A
//      scan never changes a 0; SetState and an expanding Refresh set a new state.
#pragma once

#include "folder_source.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace foldernav {

inline constexpr int kFolderUnreadable = 0;
inline constexpr int kFolderCollapsed = 1;
inline constexpr int kFolderExpanded = 2;

struct FolderNode {
    FolderNode* parent = nullptr;  // null only for the root
    int depth = 0;
    int state = kFolderCollapsed;
    std::u16string name;  // without backslashes; the root's is the model label
    std::vector<std::unique_ptr<FolderNode>> children;
};

// The locale order of folder names (CompareStringW, system locale, string sort).
bool FolderNameLess(const std::unique_ptr<FolderNode>& a, const std::unique_ptr<FolderNode>& b);

class CFolderTree {
public:
    // productId: the model's USB product id ("idProduct" of HKLM
    // "Drivers\USB\FunctionDrivers\Mass_Storage_Class"); it chooses the root label and, for
    // two models, which top-level folder counts as the flash.
    explicit CFolderTree(DWORD productId, FolderSource& source = DeviceFolders());
    virtual ~CFolderTree();
    CFolderTree(const CFolderTree&) = delete;
    CFolderTree& operator=(const CFolderTree&) = delete;

    // Reads the top level; the node to select: the start path's (its ancestors expanded), or the
    // root when there is none or it cannot be found. Null when the top level cannot be listed.
    FolderNode* Init(const WCHAR* startPath);
    // The node of an absolute path, scanning what it passes; with expand, its ancestors are
    // expanded and the rows rebuilt. A component that is not among the scanned children is
    // added when that folder exists. Null for a relative path or a folder that is not there.
    FolderNode* FindOrAddPath(const WCHAR* path, bool expand);
    // 1 when FindOrAddPath(path, expand) found or added it, else 0.
    int AddPath(const WCHAR* path);
    // Expands (2) or collapses (1) a node, reading its folder again. 0 for null, else 1.
    int SetState(FolderNode* node, int state);
    // Brings the node's children in step with its folder; with expand the node and its
    // ancestors are expanded. 0 when the folder vanished, else 1. The root is never refreshed.
    int Refresh(FolderNode* node, bool expand);
    // Frees the node and its subtree. 0 for null or the root.
    int RemoveNode(FolderNode* node);
    // Adds the subfolders of a node without children. False (state 0) when it cannot be listed.
    bool ScanChildren(FolderNode* node);
    void RebuildRows();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    FolderNode* RowAt(int index) const;       // null past the end
    int RowOf(const FolderNode* node) const;  // -1 when not shown
    // "\" for the root, else "\" + the names from the root's child down ("\NAND\Music").
    std::u16string GetPath(const FolderNode* node) const;
    FolderNode* Root() { return &m_root; }

    // The root label of a product id; empty for the models without one.
    static const WCHAR* RootLabel(DWORD productId);

private:
    bool TakesAtTopLevel(const WCHAR* name, DWORD attributes) const;
    FolderNode* AddChild(FolderNode* parent, std::u16string name);
    FolderNode* FindChild(FolderNode* parent, std::u16string_view name) const;
    void ExpandAncestors(FolderNode* node);

    FolderSource& m_source;
    DWORD m_productId;
    std::u16string m_storeFolder;  // object 0xE0000001's folder name without its first character
    FolderNode m_root;
    std::vector<FolderNode*> m_rows;
};

}  // namespace foldernav
