// The list's work on files: deletes with and without the question, edit mode, copy and paste
// (a clash, a folder into itself), the ".resume" numbers of hostile files, and a card taken out
// under a browser.
#include "list_fixture.h"

#include <nemar/list_provider.h>

#include <dbt.h>

#include <string>

namespace nm_list::testing {
namespace {

using namespace nemar::list;
using Notices = std::vector<std::pair<UINT, WPARAM>>;

// Walks one file browser through a refused delete, an accepted one and the delete of a folder,
// checking the disk as well as the list each time.
TEST_F(ListHostTest, BrowserDeletesAfterTheQuestion) {
    File(u"\\NAND\\Media\\Docs\\keep.txt");
    File(u"\\NAND\\Media\\Docs\\old.txt");
    File(u"\\NAND\\Media\\Docs\\Folder\\inner.txt");
    Create({{kStyleFolderBrowser | kStyleFileBrowser, kFilterEveryFile,
             u"\\NAND\\Media\\Docs\\old.txt", nullptr}});

    // The answer the fixture gives to the delete's question. A no must leave the file in place and
    // make Delete answer 0.
    m_answer = false;
    EXPECT_EQ(List().NeedsPowerHold(), 0);
    EXPECT_EQ(List().Delete(nullptr, 0), 0);
    EXPECT_TRUE(Exists(u"\\NAND\\Media\\Docs\\old.txt"));
    ASSERT_EQ(m_questions.size(), 1u);
    // The question has to name the item, so the user can see what is about to go.
    EXPECT_NE(m_questions[0].find(u"old.txt"), std::u16string::npos);

    m_answer = true;
    EXPECT_EQ(List().Delete(nullptr, 0), 1);
    EXPECT_FALSE(Exists(u"\\NAND\\Media\\Docs\\old.txt"));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Folder", u"keep.txt"}));

    // A folder goes whole; the host holds power around it and is told so before and after.
    ASSERT_TRUE(List().SelectPath(0, u"\\NAND\\Media\\Docs\\Folder", 1));
    EXPECT_EQ(List().NeedsPowerHold(), 1);
    EXPECT_EQ(List().Delete(nullptr, 0), 1);
    EXPECT_EQ(List().NeedsPowerHold(), 1) << "the answer for the delete just done";
    EXPECT_FALSE(Exists(u"\\NAND\\Media\\Docs\\Folder"));
    // The answer owed for the delete is given once. This call looks at the list afresh, where only
    // keep.txt is left, a single file that needs no hold.
    EXPECT_EQ(List().NeedsPowerHold(), 0);
}

// Items of a flat list or of bookmarks are only entries: Delete drops the entry, never asks, and
// leaves the file on disk.
TEST_F(ListHostTest, FlatAndBookmarkItemsGoWithoutQuestionAndKeepTheirFiles) {
    File(u"\\NAND\\Media\\Music\\a.mp3");
    Create({{kStyleFlatList, 0x2FFFF, nullptr, nullptr},
            {kStyleBookmarks, 0x80001, nullptr, u"Bookmarks"}});
    ASSERT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music", 0, 0), 1);
    // The test creates no book.txt, and the bookmark is taken all the same.
    ASSERT_EQ(List().AddItem(1, u"\\NAND\\Media\\Docs\\book.txt", 300, 1200, 0), 1);
    for (int list : {0, 1}) {
        SCOPED_TRACE(list);
        // Delete takes no list number and works on the active list, so each list has to be
        // selected first.
        List().SelectList(list, 0);
        EXPECT_EQ(List().Delete(nullptr, 0), 1);
        EXPECT_EQ(List().GetCount(list), 0);
    }
    EXPECT_TRUE(m_questions.empty());
    EXPECT_TRUE(Exists(u"\\NAND\\Media\\Music\\a.mp3"));
}

TEST_F(ListHostTest, PasteTakesAFreeNameAndRefusesAFolderIntoItself) {
    File(u"\\NAND\\Media\\Docs\\a.txt", "first");
    File(u"\\NAND\\Media\\Docs\\Box\\b.txt");
    Create({{kStyleFolderBrowser | kStyleFileBrowser, kFilterEveryFile,
             u"\\NAND\\Media\\Docs\\a.txt", nullptr}});

    EXPECT_EQ(List().Copy(nullptr, 8), 1);
    // Pasting beside the original must not overwrite it, so the copy becomes "a (1).txt". The
    // copied path stays for another paste, which finds that name taken too and moves on to "a
    // (2).txt".
    EXPECT_EQ(List().Paste(), 1);
    EXPECT_EQ(List().Paste(), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Box", u"a (1).txt", u"a (2).txt", u"a.txt"}));
    EXPECT_EQ(DeviceFileText("\\NAND\\Media\\Docs\\a (1).txt"), "first");

    ASSERT_TRUE(List().SelectPath(0, u"\\NAND\\Media\\Docs\\Box", 1));
    EXPECT_EQ(List().Cut(nullptr, 9), 1);
    // Box is current, so opening it enters it and makes Box itself the target of the paste.
    ASSERT_EQ(List().OpenCurrentItem(), 1);
    // Moving Box into Box could never finish properly, so Paste answers 0 and b.txt must still be
    // where it was.
    EXPECT_EQ(List().Paste(), 0) << "a folder into itself";
    EXPECT_TRUE(Exists(u"\\NAND\\Media\\Docs\\Box\\b.txt"));
    EXPECT_FALSE(Exists(u"\\NAND\\Media\\Docs\\Box\\Box"));
}

TEST_F(ListHostTest, LongPressTicksItemsForCopy) {
    File(u"\\NAND\\Media\\Docs\\a.txt");
    File(u"\\NAND\\Media\\Docs\\b.txt");
    File(u"\\NAND\\Media\\Docs\\c.txt");
    Create({{kStyleFolderBrowser | kStyleFileBrowser, kFilterEveryFile, u"\\NAND\\Media\\Docs",
             nullptr}});
    List().SetPosition(445, 0, 300, 448, 0);
    HWND host = m_host->Hwnd();
    List().WndProc(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kPanelX, RowY(0)));
    // Hands the timer message over directly instead of waiting kLongPressMs. It counts only while
    // the press is down, hence its place between the press and the release.
    EXPECT_EQ(List().WndProc(host, WM_TIMER, kLongPressTimer, 0), 1);
    List().WndProc(host, WM_LBUTTONUP, 0, MAKELPARAM(kPanelX, RowY(0)));
    // Only the toolbar notice: the release after a long press is not a tap, so row 0 is neither
    // selected nor ticked by it.
    EXPECT_EQ(Posts(), (Notices{{kListToolbar, 3}}));

    // Ticks rows 0 and 2, a.txt and c.txt, leaving b.txt out to show that Copy takes the ticked
    // rows and not a range.
    Tap(kPanelX, RowY(0));
    Tap(kPanelX, RowY(2));
    EXPECT_TRUE(Posts().empty()) << "taps in edit mode tick";
    // Ticks alone are no pending work; the answer turns to 1 once two items are waiting to be
    // pasted.
    EXPECT_EQ(List().NeedsPowerHold(), 0);
    EXPECT_EQ(List().Copy(nullptr, 8), 2);
    EXPECT_EQ(Posts(), (Notices{{kListToolbar, 2}}));
    EXPECT_EQ(List().NeedsPowerHold(), 1) << "several items to paste";
    // Pasting into an empty folder keeps the names as they are, since nothing clashes.
    Folder(u"\\NAND\\Media\\Other");
    ASSERT_TRUE(List().SetFolder(0, u"\\NAND\\Media\\Other"));
    EXPECT_EQ(List().Paste(), 2);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a.txt", u"c.txt"}));
}

TEST_F(ListHostTest, ResumeNumbersOfHostileFilesAreZero) {
    struct Case {
        const char* what;
        std::string bytes;  // of "<video>.resume"; empty: no file
        DWORD position, total;
    };
    // Builds the bytes of a well-formed file: the mark, then each character followed by a zero
    // byte, which is UTF-16LE for ASCII text.
    auto utf16 = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (char c : text)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    // Each bad row is meant to fail one check of the reader. The row without a mark gives its
    // length, 10, because the literal contains zero bytes that would otherwise end it. 4294967296
    // is one more than 32 bits hold, in a file of only 28 bytes, so the number is refused and not
    // the size; the huge row is refused for its size.
    const Case kCases[] = {
        {"the player's own file", utf16("62|300\n"), 62, 300},
        {"no file", "", 0, 0},
        {"only the mark", "\xFF\xFE", 0, 0},
        {"no mark", std::string("6\0002\0|\0003\0\n\0", 10), 0, 0},
        {"odd length", utf16("62|300\n") + "x", 0, 0},
        {"one number", utf16("62|\n"), 0, 0},
        {"letters", utf16("6x|300\n"), 0, 0},
        {"past 32 bits", utf16("4294967296|1\n"), 0, 0},
        {"trailing text", utf16("62|300\nmore"), 0, 0},
        {"huge", utf16(std::string(5000, '1') + "|1\n"), 0, 0},
    };
    int n = 0;
    for (const Case& c : kCases) {
        std::string name = "video" + std::to_string(n++) + ".mp4";
        std::u16string path = u"\\NAND\\Media\\Video\\" + std::u16string(name.begin(), name.end());
        File(path);
        if (!c.bytes.empty())
            File(path + u".resume", c.bytes);
    }
    Create(
        {{kStyleFolderBrowser, 0x1FFFF, nullptr, nullptr}, {0x82, 0x1FFFF, nullptr, u"Playing"}});
    // Switched on before the folder is set, so list 1 takes in its items with the resume numbers
    // wanted.
    List().SetFileResume(1, 1);
    ASSERT_TRUE(List().SetFolder(1, u"\\NAND\\Media\\Video"));
    for (int i = 0; i < n; ++i) {
        std::string name = "video" + std::to_string(i) + ".mp4";
        SCOPED_TRACE(kCases[i].what);
        // Found by path, so the check does not depend on the order the videos are listed in.
        ASSERT_TRUE(List().SelectPath(
            1, (u"\\NAND\\Media\\Video\\" + std::u16string(name.begin(), name.end())).c_str(), 1));
        NMListItem item{};
        ASSERT_NE(List().GetCurrentItem(1, &item), 0);
        EXPECT_EQ(item.position, kCases[i].position);
        EXPECT_EQ(item.total, kCases[i].total);
    }
}

TEST_F(ListHostTest, ACardTakenOutSendsItsBrowsersToTheTopLevel) {
    File(u"\\SD Card\\Movies\\film.mp4");
    File(u"\\NAND\\Media\\Music\\a.mp3");
    Create({{kStyleFolderBrowser, 0x1FFFF, u"\\SD Card\\Movies", u"NEMAR K1"},
            {kStyleFolderBrowser, 0x2FFFF, u"\\NAND\\Media\\Music", u"NEMAR K1"}});
    ASSERT_EQ(Folder0(), u"\\SD Card\\Movies");

    // The answer is 1 because a browser had to leave the card. List 0 is the active one, so its
    // move is also posted; list 1 shows a flash folder below the top level and is not touched.
    EXPECT_EQ(List().WndProc(m_host->Hwnd(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0), 1);
    EXPECT_EQ(Folder0(), u"\\");
    EXPECT_EQ(std::u16string(List().GetFolder(1)), u"\\NAND\\Media\\Music");
    EXPECT_EQ(Posts(), (Notices{{kListFolderChanged, 0}}));
    // List 0 now stands at "\", which is not on the card: it is only read again, and the answer is
    // 0.
    EXPECT_EQ(List().WndProc(m_host->Hwnd(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0), 0)
        << "nothing of the card is shown any more";
}

}  // namespace
}  // namespace nm_list::testing
