// The folder tree model on fixture trees: which top-level folders show, the rows in pre-order,
// paths found and added, refreshes against a changed disk, and the root labels.
#include "folder_tree.h"

#include "fixture_folders.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foldernav {
namespace {

using testing::FixtureFolders;

// Builds CFolderTree models on in-memory disks and compares names, states and node pointers with
// expected values. Init comes first, as it reads the top level and follows the start path; after
// that a test changes the fixture disk and calls the model to see whether it catches up. Visible
// rows are read from the top with RowAt, where row 0 is the root, while the child lists are read
// from the nodes themselves. Pointers kept across calls show whether the model reuses its nodes.
std::vector<std::u16string> RowNames(const CFolderTree& tree) {
    std::vector<std::u16string> names;
    for (int row = 0; row < tree.RowCount(); ++row)
        names.push_back(tree.RowAt(row)->name);
    return names;
}

// Reads the node's own list, so it also returns the children of a collapsed node, which have no
// rows.
std::vector<std::u16string> ChildNames(const FolderNode* node) {
    std::vector<std::u16string> names;
    for (const auto& child : node->children)
        names.push_back(child->name);
    return names;
}

// \NAND (a volume) with Music (Jazz with Live, Rock), Photos and Video, and a plain folder.
class FolderTreeTest : public ::testing::Test {
protected:
    FolderTreeTest() {
        m_disk.Add(u"\\NAND", FixtureFolders::kVolume);
        m_disk.Add(u"\\Windows");
        // The order given here does not matter: the fixture keeps names in a set and lists them by
        // character code.
        m_disk.AddAll(u"\\NAND", {u"Video", u"Music", u"Photos"});
        m_disk.AddAll(u"\\NAND\\Music", {u"Rock", u"Jazz"});
        m_disk.Add(u"\\NAND\\Music\\Jazz\\Live");
        // Makes Rock a folder that lists successfully but has no subfolders. Live, with nothing in
        // it, fails to list in the fixture, as an empty folder does with FindFirstFileW.
        m_disk.Add(u"\\NAND\\Music\\Rock\\song.mp3", FILE_ATTRIBUTE_NORMAL);
    }

    // Declared before m_tree, which is built on it and must be destroyed first. Product id 0 gives
    // the root an empty name and no extra top-level folder.
    FixtureFolders m_disk;
    CFolderTree m_tree{0, m_disk};
};

TEST(FolderTreeRootTest, OnlyMountedVolumesShowAtTheTop) {
    struct Case {
        const char16_t* name;
        DWORD attributes;
        DWORD productId;
        bool shown;
    };
    // Without a special product id three things must hold together: the directory flag, the volume
    // flag and an accepted name. "SD Card2" passes as an extension of "SD Card", while "SD Car" is
    // too short. The product exception needs the complete name, so "NAND2" fails there.
    const Case kCases[] = {
        {u"NAND", FixtureFolders::kVolume, 0, true},
        {u"NAND", FILE_ATTRIBUTE_DIRECTORY, 0, false},  // a plain folder of that name
        {u"SD Card", FixtureFolders::kVolume, 0, true},
        {u"SD Card2", FixtureFolders::kVolume, 0, true},
        {u"SD Card", FILE_ATTRIBUTE_DIRECTORY, 0, false},
        {u"SD Car", FixtureFolders::kVolume, 0, false},
        {u"Windows", FixtureFolders::kVolume, 0, false},
        {u"NAND", FILE_ATTRIBUTE_TEMPORARY, 0, false},  // a file
        // Two models also show the object store's folder ("\NAND"), in any case, unflagged.
        {u"nand", FILE_ATTRIBUTE_DIRECTORY, 8709, true},
        {u"NAND", FILE_ATTRIBUTE_DIRECTORY, 8711, true},
        {u"NAND2", FILE_ATTRIBUTE_DIRECTORY, 8711, false},
        {u"nand", FILE_ATTRIBUTE_DIRECTORY, 8707, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name) + " product " + std::to_string(c.productId));
        FixtureFolders disk;
        disk.Add(std::u16string(u"\\") + c.name, c.attributes);
        disk.Add(u"\\Other", FILE_ATTRIBUTE_DIRECTORY);  // the top level is never empty
        CFolderTree tree(c.productId, disk);
        FolderNode* start = tree.Init(nullptr);
        ASSERT_EQ(start, tree.Root());
        // The top level has been read although the root is collapsed: its children appear in the
        // child list below but not as rows.
        EXPECT_EQ(tree.RowCount(), 1);  // the root alone, collapsed
        std::vector<std::u16string> expected;
        if (c.shown)
            expected.push_back(c.name);
        EXPECT_EQ(ChildNames(tree.Root()), expected);
    }
}

TEST(FolderTreeRootTest, LabelsByProductId) {
    struct Case {
        DWORD productId;
        const char16_t* label;
    };
    // An id without a label gives an empty name, which is why the row lists of the other tests
    // begin with an empty string.
    const Case kCases[] = {{8961, u"NEMAR K3"},   {9217, u"NEMAR K2"}, {9473, u"NEMAR K4"},
                           {9475, u"Learnix K6"}, {8707, u""},         {0, u""}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.productId);
        FixtureFolders disk;
        disk.Add(u"\\NAND", FixtureFolders::kVolume);
        CFolderTree tree(c.productId, disk);
        ASSERT_NE(tree.Init(nullptr), nullptr);
        EXPECT_EQ(tree.Root()->name, c.label);
        EXPECT_EQ(tree.GetPath(tree.Root()), u"\\");  // the label is never part of a path
    }
}

TEST(FolderTreeRootTest, AnUnlistableTopLevelFailsTheStart) {
    FixtureFolders disk;  // nothing at all: the top level does not list
    CFolderTree tree(0, disk);
    // The fixture still reports the root as a directory here, so the null result comes from the
    // failed listing and not from a missing path.
    EXPECT_EQ(tree.Init(u"\\NAND"), nullptr);
}

TEST_F(FolderTreeTest, StartPathExpandsItsAncestorsAndRowsArePreOrder) {
    // Following the path reads and expands the root, NAND and Music. Rock is only found, not
    // opened, so it stays collapsed.
    FolderNode* start = m_tree.Init(u"\\NAND\\Music\\Rock");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(m_tree.GetPath(start), u"\\NAND\\Music\\Rock");
    EXPECT_EQ(RowNames(m_tree), (std::vector<std::u16string>{u"", u"NAND", u"Music", u"Jazz",
                                                             u"Rock", u"Photos", u"Video"}));
    EXPECT_EQ(m_tree.Root()->state, kFolderExpanded);
    EXPECT_EQ(start->parent->state, kFolderExpanded);
    EXPECT_EQ(start->state, kFolderCollapsed);  // not read yet
    // Rows count from 0 at the root: NAND 1, Music 2, Jazz 3, Rock 4. Depth counts levels in the
    // same way, so Rock is at 3.
    EXPECT_EQ(m_tree.RowOf(start), 4);
    EXPECT_EQ(start->depth, 3);

    // Expanding Jazz puts its child right below it.
    FolderNode* jazz = m_tree.RowAt(3);
    // The test scans nothing itself, so Live must be in the model once SetState returns. Rock
    // moves from row 4 to 5, which shows that a row number holds only until the next change.
    ASSERT_EQ(m_tree.SetState(jazz, kFolderExpanded), 1);
    EXPECT_EQ(RowNames(m_tree),
              (std::vector<std::u16string>{u"", u"NAND", u"Music", u"Jazz", u"Live", u"Rock",
                                           u"Photos", u"Video"}));
}

TEST_F(FolderTreeTest, AStartFolderThatVanishedFallsBackToTheRoot) {
    FolderNode* start = m_tree.Init(u"\\NAND\\Gone\\Deeper");
    // The fallback goes to the root itself, not to NAND, the deepest folder of the path that still
    // exists. NAND was read on the way, so its children are known, but nothing was expanded and
    // only one row shows.
    EXPECT_EQ(start, m_tree.Root());
    EXPECT_EQ(ChildNames(m_tree.RowAt(0)), std::vector<std::u16string>{u"NAND"});
    EXPECT_EQ(ChildNames(m_tree.Root()->children[0].get()),
              (std::vector<std::u16string>{u"Music", u"Photos", u"Video"}));  // no phantom
    EXPECT_EQ(m_tree.RowCount(), 1);  // the root row still shows
}

TEST_F(FolderTreeTest, FindOrAddPathAddsAFolderMadeAfterTheScan) {
    ASSERT_NE(m_tree.Init(u"\\NAND\\Music"), nullptr);  // NAND is read
    m_disk.Add(u"\\NAND\\Books\\Novels");
    // NAND was read before Books existed, so both new levels have to be added from the disk. Books
    // must land in its sorted place before Music, and passing true leaves it expanded.
    FolderNode* novels = m_tree.FindOrAddPath(u"\\NAND\\Books\\Novels", true);
    ASSERT_NE(novels, nullptr);
    EXPECT_EQ(m_tree.GetPath(novels), u"\\NAND\\Books\\Novels");
    EXPECT_EQ(ChildNames(m_tree.Root()->children[0].get()),
              (std::vector<std::u16string>{u"Books", u"Music", u"Photos", u"Video"}));
    EXPECT_EQ(novels->parent->state, kFolderExpanded);

    struct Case {
        const char16_t* path;
        bool found;
    };
    // A path must begin with a backslash, so the relative and the empty one are refused, and a
    // lone backslash is the root. A trailing or doubled backslash makes no empty name: the last
    // path still leads to Video.
    const Case kCases[] = {
        {u"\\NAND\\Missing", false}, {u"NAND\\Music", false},    {u"", false}, {u"\\", true},
        {u"\\NAND\\Music\\", true},  {u"\\NAND\\\\Video", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.path));
        EXPECT_EQ(m_tree.FindOrAddPath(c.path, false) != nullptr, c.found);
    }
    EXPECT_EQ(m_tree.FindOrAddPath(nullptr, false), nullptr);
}

TEST_F(FolderTreeTest, RefreshFollowsTheDiskAndCollapsingCollapsesChildren) {
    ASSERT_NE(m_tree.Init(u"\\NAND\\Music\\Jazz\\Live"), nullptr);
    // Index 0 works because Music sorts first in NAND and Jazz first in Music. Once Books is added
    // it takes index 0, so the test goes on with the pointers.
    FolderNode* nand = m_tree.Root()->children[0].get();
    FolderNode* music = nand->children[0].get();
    FolderNode* jazz = music->children[0].get();
    ASSERT_EQ(jazz->state, kFolderExpanded);

    // Collapsing Music collapses its expanded child Jazz too.
    ASSERT_EQ(m_tree.SetState(music, kFolderCollapsed), 1);
    EXPECT_EQ(jazz->state, kFolderCollapsed);
    EXPECT_EQ(RowNames(m_tree),
              (std::vector<std::u16string>{u"", u"NAND", u"Music", u"Photos", u"Video"}));

    // Video vanished, Books came: a refresh of NAND follows, expanded.
    m_disk.Remove(u"\\NAND\\Video");
    m_disk.Add(u"\\NAND\\Books");
    // One refresh both drops Video and inserts Books, and passing true keeps NAND expanded, so the
    // change shows in the rows at once.
    ASSERT_EQ(m_tree.Refresh(nand, true), 1);
    EXPECT_EQ(RowNames(m_tree),
              (std::vector<std::u16string>{u"", u"NAND", u"Books", u"Music", u"Photos"}));
    EXPECT_EQ(m_tree.RowAt(3), music);  // kept nodes stay the same nodes

    // Emptied: the children go; vanished: nothing changes and 0.
    m_disk.Remove(u"\\NAND\\Music\\Jazz");
    m_disk.Remove(u"\\NAND\\Music\\Rock");
    m_disk.Add(u"\\NAND\\Music");
    // The fixture cannot list an empty folder, yet it still reports the folder's attributes.
    // Refresh must tell this case, where the children go and the result is 1, from a folder that
    // is gone, where the result is 0.
    ASSERT_EQ(m_tree.Refresh(music, false), 1);
    EXPECT_TRUE(music->children.empty());
    m_disk.Remove(u"\\NAND\\Photos");
    // Photos is gone from the disk but still has its node at row 4, because NAND has not been
    // refreshed since.
    FolderNode* photos = m_tree.RowAt(4);
    EXPECT_EQ(m_tree.Refresh(photos, true), 0);
    EXPECT_EQ(m_tree.Refresh(m_tree.Root(), true), 1);  // the root is never refreshed
    EXPECT_EQ(m_tree.Refresh(nullptr, true), 0);
}

TEST_F(FolderTreeTest, NamesDifferingInCaseAreTwoNodesInLocaleOrder) {
    // The fixture lists these by character code, capitals first: Music, Photos, Video, Zebra,
    // apple, music. Finding apple first and Zebra last therefore shows the model's own sorting.
    // How Music and music stand to each other is left open, so they are only counted.
    m_disk.AddAll(u"\\NAND", {u"music", u"apple", u"Zebra"});
    ASSERT_NE(m_tree.Init(u"\\NAND\\Music\\Rock"), nullptr);
    std::vector<std::u16string> names = ChildNames(m_tree.Root()->children[0].get());
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], u"apple");
    EXPECT_EQ(names[5], u"Zebra");
    EXPECT_EQ(std::count(names.begin(), names.end(), u"Music"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"music"), 1);
    // Lookup compares case exactly. The start path went through Music, so that node has Rock and
    // Jazz, while the lower-case folder has nothing in it.
    FolderNode* lower = m_tree.FindOrAddPath(u"\\NAND\\music", false);
    FolderNode* upper = m_tree.FindOrAddPath(u"\\NAND\\Music", false);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_TRUE(lower->children.empty());
    EXPECT_EQ(upper->children.size(), 2u);
}

TEST_F(FolderTreeTest, AnUnreadableFolderStaysInStateZero) {
    m_disk.MakeUnreadable(u"\\NAND\\Photos");
    ASSERT_NE(m_tree.Init(u"\\NAND"), nullptr);
    // The folder itself can be found, since its parent lists it and its attributes are readable;
    // only reading its own content fails.
    FolderNode* photos = m_tree.FindOrAddPath(u"\\NAND\\Photos", true);
    ASSERT_NE(photos, nullptr);
    EXPECT_FALSE(m_tree.ScanChildren(photos));
    EXPECT_EQ(photos->state, kFolderUnreadable);
    // Going below Photos needs its content, so the lookup fails and no node is added.
    EXPECT_EQ(m_tree.FindOrAddPath(u"\\NAND\\Photos\\Inside", false), nullptr);
    EXPECT_EQ(photos->state, kFolderUnreadable);  // a later scan leaves the 0
    EXPECT_EQ(m_tree.SetState(nullptr, kFolderExpanded), 0);
}

TEST_F(FolderTreeTest, RemoveNodeAndAddPath) {
    // The start path expands the root, so a card added later gets a row immediately.
    ASSERT_NE(m_tree.Init(u"\\NAND"), nullptr);
    EXPECT_EQ(m_tree.AddPath(u"\\SD Card"), 0);  // no card yet
    m_disk.Add(u"\\SD Card", FixtureFolders::kVolume);
    // The same call failed while the folder was not on the disk: AddPath adds only what exists.
    // The card sorts after NAND and becomes row 2.
    ASSERT_EQ(m_tree.AddPath(u"\\SD Card"), 1);
    EXPECT_EQ(RowNames(m_tree), (std::vector<std::u16string>{u"", u"NAND", u"SD Card"}));
    FolderNode* card = m_tree.RowAt(2);
    EXPECT_EQ(m_tree.RemoveNode(m_tree.Root()), 0);
    EXPECT_EQ(m_tree.RemoveNode(nullptr), 0);
    // The parent's child list owns the node, so card must not be used after this call. The folder
    // is still on the fixture disk: removal changes the model alone.
    ASSERT_EQ(m_tree.RemoveNode(card), 1);
    EXPECT_EQ(RowNames(m_tree), (std::vector<std::u16string>{u"", u"NAND"}));
}

}  // namespace
}  // namespace foldernav
