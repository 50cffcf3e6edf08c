// Browsing and ordering: the filter table, folders up to the top level, the collation order,
// what slot 43 answers, shuffle and its undoing, taps and drags, and the slot numbers a host
// calls through.
#include "list_fixture.h"

#include "file_kinds.h"
#include "list_painter.h"

#include <nemar/list_provider.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <string>

namespace nm_list::testing {
namespace {

using namespace nemar::list;
using Notices = std::vector<std::pair<UINT, WPARAM>>;

// Each case runs a name through FileFlags and asks FilterTakes whether the filter accepts the
// result. Upper and lower case extensions count alike, as a.MP3 shows.
TEST(ListFilter, KindsAndFormats) {
    struct Case {
        DWORD filter;
        const WCHAR* name;
        bool taken;
    };
    // A filter needs both its high and its low bits to match: 0x2FFFF takes mp3 files, while its
    // two halves, 0xFFFF and 0x20000, each refuse a.mp3. Low bits also narrow a kind, so 0x4FFFF
    // takes a.jpeg but 0x40001 refuses a.png.
    const Case kCases[] = {
        {0x2FFFF, u"a.MP3", true},          {0x2FFFF, u"a.mp2", true},
        {0x2FFFF, u"a.txt", false},         {0x1FFFF, u"a.mkv", true},
        {0x1FFFF, u"a.flv", true},          {0x1FFFF, u"a.mp3", false},
        {0x4FFFF, u"a.jpeg", true},         {0x40001, u"a.png", false},
        {0x80001, u"a.txt", true},          {0x80001, u"a.text", false},
        {0x00800800, u"a.swf", true},       {0x00800800, u"a.txt", false},
        {kFilterEveryFile, u"a.xyz", true}, {kFilterEveryFile, u"noext", true},
        {0xFFFF, u"a.mp3", false},          {0x20000, u"a.mp3", false},
    };
    for (const Case& c : kCases) {
        // Copies the UTF-16 name character by character into a narrow string, which works because
        // the names in the table are plain ASCII.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) +
                     " filter " + std::to_string(c.filter));
        EXPECT_EQ(FilterTakes(c.filter, FileFlags(c.name)), c.taken);
    }
    // Exact values, since hosts see these flags through the slots; the folders in front of the
    // name do not matter.
    EXPECT_EQ(FileFlags(u"\\NAND\\x.mpo"), 0x42000u);
    EXPECT_EQ(FileFlags(u"\\NAND\\x.DNG"), 0x40100u);
}

TEST_F(ListHostTest, FolderButtonClimbsToTheTopLevel) {
    File(u"\\NAND\\Media\\Music\\Song.mp3");
    // The start path names a file, not a folder: the list opens the folder around it and makes the
    // file current.
    Create({{kStyleFolderBrowser, 0x2FFFF, u"\\NAND\\Media\\Music\\Song.mp3", u"NEMAR K1"}});
    EXPECT_EQ(Folder0(), u"\\NAND\\Media\\Music");
    EXPECT_EQ(CurrentPath(), u"\\NAND\\Media\\Music\\Song.mp3");

    // From Music the button passes Media and NAND and ends at "\", with one notice for each step.
    // Comparing the whole list of posts also catches a notice sent twice.
    const std::u16string kClimb[] = {u"\\NAND\\Media", u"\\NAND", u"\\"};
    for (const std::u16string& folder : kClimb) {
        EXPECT_EQ(List().FolderButton(nullptr, 0), 1);
        EXPECT_EQ(Folder0(), folder);
        EXPECT_EQ(Posts(), (Notices{{kListFolderChanged, 0}}));
    }
    EXPECT_EQ(CurrentPath(), u"\\NAND") << "the folder climbed out of stays current";
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"NAND"}) << "no card is in";
    EXPECT_EQ(std::u16string(List().GetFolderTitle(0)), u"\\");
    // At the top level the button answers 0 and posts nothing, so the host is not told of a change
    // that did not happen.
    EXPECT_EQ(List().FolderButton(nullptr, 0), 0);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(ListHostTest, FoldersFirstThenCollationOrder) {
    // Created out of order on purpose, so the sorted result cannot come from the order of
    // creation.
    for (const WCHAR* name : {u"banana.txt", u"\uAC00.txt", u"Cherry.txt", u"10.txt", u"apple.txt"})
        File(u"\\NAND\\Media\\Docs\\" + std::u16string(name));
    Folder(u"\\NAND\\Media\\Docs\\Zeta");
    Folder(u"\\NAND\\Media\\Docs\\alpha");
    Create({{kStyleFolderBrowser, kFilterEveryFile, u"\\NAND\\Media\\Docs", nullptr}});
    // By plain character codes Cherry would come before apple and Zeta before alpha; the expected
    // order ignores case, puts digits before letters and Hangul last. Folders come first whatever
    // their names.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"alpha", u"Zeta", u"10.txt", u"apple.txt",
                                                    u"banana.txt", u"Cherry.txt", u"\uAC00.txt"}));
    EXPECT_EQ(List().GetItemFlags(0, 0), kItemFolder);
}

TEST_F(ListHostTest, AddFolderCountsNewItems) {
    File(u"\\NAND\\Media\\Music\\a.mp3");
    File(u"\\NAND\\Media\\Music\\Deep\\b.mp3");
    File(u"\\NAND\\Media\\Texts\\c.txt");
    Create({{kStyleFlatList, 0x2FFFF, nullptr, nullptr}});
    // The answer tells three outcomes apart: a count of items added, -1 when the matching files
    // are listed already, and 0 when no file matches the filter. Here a.mp3 and, through the
    // subfolder switch, Deep's b.mp3 make 2.
    EXPECT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music", 1, 0), 2);
    EXPECT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music", 1, 0), -1) << "all listed already";
    EXPECT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Texts", 1, 0), 0) << "none of the kind";
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a.mp3", u"b.mp3"}));
    // Source and target are the same list, and the answer is still its two items.
    EXPECT_EQ(List().CopyList(0, 0, 1), 2);
    // A folder given with its trailing backslash lists the same paths.
    List().ClearList(0);
    // The list was cleared first, as a.mp3 would otherwise count as listed already and give -1.
    // Without subfolders only a.mp3 is added, and SelectPath finds it under a path with a single
    // backslash before the name.
    EXPECT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music\\", 0, 0), 1);
    EXPECT_TRUE(List().SelectPath(0, u"\\NAND\\Media\\Music\\a.mp3", 1));
}

TEST_F(ListHostTest, ShuffleKeepsTheCurrentItemAndRestoreOrderUndoesIt) {
    // Numbers from 100 to 119 have the same width, so text order and number order agree and row 7
    // is track107.mp3.
    for (int i = 0; i < 20; ++i) {
        std::string name = "track" + std::to_string(100 + i) + ".mp3";
        File(u"\\NAND\\Media\\Music\\" + std::u16string(name.begin(), name.end()));
    }
    Create({{kStyleFlatList, 0x2FFFF, nullptr, nullptr}});
    ASSERT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music", 0, 0), 20);
    std::vector<std::u16string> sorted = Names();
    List().Highlight(0, 7, 1);
    std::u16string current = CurrentPath();

    List().Shuffle(0);
    // Compares whole orders, which relies on 20 items making a shuffle back into the sorted order
    // practically impossible.
    EXPECT_NE(Names(), sorted);
    EXPECT_EQ(CurrentPath(), current);
    List().RestoreOrder(0);
    EXPECT_EQ(Names(), sorted);
    EXPECT_EQ(CurrentPath(), current);
    // The path alone would not show that the index followed the item back: after the shuffle
    // track107.mp3 may stand at another row, and restoring must make it 7 again.
    EXPECT_EQ(List().GetCurrentIndex(0), 7);
}

TEST_F(ListHostTest, TapsSelectThenOpenAndADragScrolls) {
    File(u"\\NAND\\Media\\Sub\\inner.txt");
    for (int i = 0; i < 30; ++i) {
        std::string name = "file" + std::to_string(100 + i) + ".txt";
        File(u"\\NAND\\Media\\" + std::u16string(name.begin(), name.end()));
    }
    Create({{kStyleFolderBrowser, kFilterEveryFile, u"\\NAND\\Media", nullptr}});
    List().SetPosition(445, 0, 300, 448, 0);

    Tap(kPanelX, RowY(1));  // file100.txt: row 0 is the folder Sub, current at the start
    EXPECT_EQ(Posts(), (Notices{{kListSelectionMoved, 0}}));
    // The first tap only moved the current item; this one finds its row already current, so it
    // goes to OpenCurrentItem and the file is announced.
    Tap(kPanelX, RowY(1));
    EXPECT_EQ(Posts(), (Notices{{kListItemChosen, 0}}));
    EXPECT_EQ(CurrentPath(), u"\\NAND\\Media\\file100.txt");

    // A drag up by three rows scrolls; a tap on the top row then takes the fourth item.
    HWND host = m_host->Hwnd();
    List().WndProc(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kPanelX, 300));
    // This move passes kDragPixels and starts the drag. The next one is measured from the press as
    // well, not from here: the offset is -3 * kRowHeight, so the top row becomes 0 + 3 and the
    // steps do not add up.
    List().WndProc(host, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kPanelX, 200));
    List().WndProc(host, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kPanelX, 300 - 3 * kRowHeight));
    List().WndProc(host, WM_LBUTTONUP, 0, MAKELPARAM(kPanelX, 300 - 3 * kRowHeight));
    EXPECT_TRUE(Posts().empty()) << "a drag selects nothing";
    // Panel row 0 now shows item 3, while file100.txt at index 1 is still current, so the tap
    // selects instead of opening.
    Tap(kPanelX, RowY(0));
    EXPECT_EQ(List().GetCurrentIndex(0), 3);
    // Throws away the notice of that selection, so the next check sees only what follows.
    Posts();

    // Makes Sub current and has to scroll back to the top as well: the tap below lands on panel
    // row 0 and must meet Sub there to enter it.
    List().Highlight(0, 0, 1);
    Tap(kPanelX, RowY(0));
    EXPECT_EQ(Posts(), (Notices{{kListFolderChanged, 0}}));
    EXPECT_EQ(Folder0(), u"\\NAND\\Media\\Sub");
    Tap(kPanelX, kTitleHeight / 2);  // the title bar goes up again
    EXPECT_EQ(Folder0(), u"\\NAND\\Media");
}

TEST_F(ListHostTest, ShortItemFormStopsAt1060Bytes) {
    File(u"\\NAND\\Media\\a.txt");
    Create({{kStyleFolderBrowser, kFilterEveryFile, u"\\NAND\\Media\\a.txt", nullptr}});
    NMListItem item;
    // A filler that shows which bytes the provider wrote: whatever still reads 0xAB was left
    // alone.
    std::memset(&item, 0xAB, sizeof item);
    ASSERT_NE(List().GetCurrentItem(0, &item), 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    // A caller of the short form may own only kShortItemBytes, so a write from that offset on
    // would spill into its memory. The whole form below does clear that byte.
    EXPECT_EQ(bytes[kShortItemBytes], 0xAB);
    EXPECT_EQ(bytes[sizeof item - 1], 0xAB);
    EXPECT_EQ(item.useAlternative, 0);
    ASSERT_NE(List().GetCurrentItemEx(0, &item, 1), 0);
    EXPECT_EQ(bytes[kShortItemBytes], 0);
    EXPECT_EQ(std::u16string(item.path), u"\\NAND\\Media\\a.txt");

    // Slot 18 takes its size as characters, at most 260, whatever the caller says.
    WCHAR buffer[260];
    // The size claimed is 520 but the buffer holds 260 characters, so taking it at its word could
    // overrun. The text returned is the current item's path, file name included.
    EXPECT_TRUE(List().GetCurrentFolder(0, buffer, 520));
    EXPECT_EQ(std::u16string(buffer), u"\\NAND\\Media\\a.txt");
    // Five characters cannot hold the 17 of the path, and the slot reports failure.
    EXPECT_FALSE(List().GetCurrentFolder(0, buffer, 5));
}

// The image viewer's slide thread reads items while the window's thread changes the folder:
// every item it gets is whole, of one folder or the other.
TEST_F(ListHostTest, ItemsReadFromAnotherThreadWhileTheFolderChanges) {
    // Both folders get the same file names, so only the folder part of a path tells which one an
    // item came from.
    for (int i = 0; i < 40; ++i) {
        std::string name = "p" + std::to_string(i) + ".jpg";
        File(u"\\NAND\\Media\\A\\" + std::u16string(name.begin(), name.end()));
        File(u"\\NAND\\Media\\BB\\" + std::u16string(name.begin(), name.end()));
    }
    Create({{kStyleFolderBrowser, 0x4FFFF, u"\\NAND\\Media\\A", nullptr}});
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, read{0};
    std::thread reader([&] {
        NMListItem item;
        while (!done) {
            int count = List().GetCount(0);
            for (int i = 0; i < count; ++i) {
                // GetCount and GetItemEx take the lock separately, so the folder may change
                // between them and the index may no longer fit; such a miss is skipped, not
                // counted as torn.
                if (!List().GetItemEx(0, i, &item, 1))
                    continue;
                std::u16string path = item.path;
                // A path mixed from both folders, such as one starting "\NAND\Media\AB", matches
                // neither prefix.
                if (path.rfind(u"\\NAND\\Media\\A\\", 0) != 0 &&
                    path.rfind(u"\\NAND\\Media\\BB\\", 0) != 0)
                    ++torn;
                ++read;
            }
        }
    });
    // The list starts in A and even rounds go to BB, so every call really changes the folder.
    for (int round = 0; round < 100; ++round)
        List().SetFolder(0, round % 2 ? u"\\NAND\\Media\\A" : u"\\NAND\\Media\\BB");
    // Must be set before the join, as the reader loops until it sees it.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    // Without a single item read, the zero above would prove nothing.
    EXPECT_GT(read, 0);
}

// The hosts call through the object's table by slot number.
TEST_F(ListHostTest, SlotNumbersOfTheTable) {
    File(u"\\NAND\\Media\\a.txt");
    Create({{kStyleFolderBrowser, kFilterEveryFile, u"\\NAND\\Media", nullptr}});
    NMListProvider* provider = &List();
    // The object's first word points to its table of virtual functions, and each call passes the
    // object as an explicit first argument. Adding, removing or reordering a virtual method shifts
    // the slots behind it, which is why the Reserved methods hold their places.
    void** table = *reinterpret_cast<void***>(provider);
    using Count = int (*)(NMListProvider*, int);
    using Folder = const WCHAR* (*)(NMListProvider*, int);
    using Flags = DWORD (*)(NMListProvider*, int);
    using Proc = LRESULT (*)(NMListProvider*, HWND, UINT, WPARAM, LPARAM);
    // Slots 15, 41, 21, 68 and 48 are GetCount, GetFolder, GetCurrentIndex, GetCurrentItemFlags
    // and WndProc.
    EXPECT_EQ(reinterpret_cast<Count>(table[15])(provider, 0), 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<Folder>(table[41])(provider, 0)), u"\\NAND\\Media");
    EXPECT_EQ(reinterpret_cast<Count>(table[21])(provider, 0), 0);
    EXPECT_EQ(reinterpret_cast<Flags>(table[68])(provider, 0), 0x80001u);
    EXPECT_EQ(provider->GetCurrentFlags(), 0x80001u) << "the same slot by another name";
    EXPECT_EQ(reinterpret_cast<Proc>(table[48])(provider, m_host->Hwnd(), kListToolbar, 2, 0), 1);
}

}  // namespace
}  // namespace nm_list::testing

namespace nm_list::testing {
namespace {

// The flags choose the form. A video shows its position as a time, with hours only once there are
// some: 3725 s is 3600 + 2 * 60 + 5, so 1:02:05. A text shows position over total, 250 of 1000
// being 25%; a total of 0 gives 0% instead of a division by zero, and 5000 of 1000 stops at 100%.
TEST(ListBookmarks, PositionShownAsATimeOrAPercentage) {
    struct Case {
        const char* what;
        DWORD flags, position, total;
        std::u16string shown;
    };
    const Case kCases[] = {
        {"a video at 62 s", 0x10002, 62, 300, u"1:02"},
        {"a video past an hour", 0x10002, 3725, 7200, u"1:02:05"},
        {"a text a quarter in", 0x80001, 250, 1000, u"25%"},
        {"a text of no size", 0x80001, 5, 0, u"0%"},
        {"a text past its end", 0x80001, 5000, 1000, u"100%"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ListEntry entry;
        entry.flags = c.flags;
        entry.position = c.position;
        entry.total = c.total;
        EXPECT_EQ(BookmarkText(entry), c.shown);
    }
}

}  // namespace
}  // namespace nm_list::testing
