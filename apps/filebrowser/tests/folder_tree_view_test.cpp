// The folder tree pane driven by pen messages handed straight to it, with a clock the test
// sets and flick steps fired by hand: taps, the dead zone, flicks and where they come to rest,
// pages, the card going out and in, and the rows it paints.
#include "folder_tree_view.h"

#include "fixture_folders.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/dib_dc.h>
#include <nemar/testing/recording_window.h>
#include <nemar/utf.h>

#include <dbt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace foldernav {
namespace {

using testing::FixtureFolders;

DWORD g_now = 0;
DWORD TestClock() {
    return g_now;
}

constexpr int kRowsTop = 28;
constexpr int kX = 150;  // inside the pane in every layout

// \NAND with F00..F29; F08 has three subfolders.
class FolderTreeViewTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_disk.Add(u"\\NAND", FixtureFolders::kVolume);
        for (int i = 0; i < 30; ++i) {
            std::string name = (i < 10 ? "\\NAND\\F0" : "\\NAND\\F") + std::to_string(i);
            m_disk.Add(std::u16string(name.begin(), name.end()));
        }
        m_disk.AddAll(u"\\NAND\\F08", {u"A", u"B", u"C"});
        m_view = std::make_unique<CFolderTreeView>(m_toolkit, m_disk, TestClock);
        g_now = 1000;
    }
    void TearDown() override {
        m_view.reset();
        DeviceTest::TearDown();
    }

    // Starts at \NAND\F00: the root and NAND expanded, 32 rows (10 to a page).
    void Start(const WCHAR* folder = u"\\NAND\\F00") {
        ASSERT_TRUE(m_view->Init(m_host.Hwnd(), folder));
        ASSERT_EQ(m_view->Layout(55, 0, 271, 448, false), 1);
    }

    LRESULT Pen(UINT message, int y, int x = kX) {
        return m_view->WndProc(m_host.Hwnd(), message, 0, MAKELPARAM(x, y));
    }
    void Press(int y) { Pen(WM_LBUTTONDOWN, y); }
    void Move(int y, DWORD at) {
        g_now = at;
        Pen(WM_MOUSEMOVE, y);
    }
    void Release(int y) { Pen(WM_LBUTTONUP, y); }
    void Tap(int y) {
        Press(y);
        Release(y);
    }
    // The y of the middle of a row as the pane shows it now.
    int RowY(int row) const {
        return kRowsTop + row * kTreeRowHeight - static_cast<int>(m_view->ScrollPos()) + 21;
    }
    // Fires the flick's steps until it stops (the timer runs at least once, as the release
    // set it); false when it never stops.
    bool RunFlick() {
        int step = 0;
        do {
            m_view->WndProc(m_host.Hwnd(), WM_TIMER, kFlickTimer, 0);
        } while (++step < 40 && m_view->Flicking());
        return !m_view->Flicking();
    }
    // An upward flick of 1 px/ms from the press at y 400.
    void Flick() {
        DWORD start = g_now;
        Press(400);
        for (int i = 1; i <= 4; ++i)
            Move(400 - 25 * i, start + 25 * i);
        Release(300);
    }
    // Each tap that selected another folder posts one WM_FOLDERTREE_SELCHANGE.
    int TakeSelectionNotices() {
        int count = 0;
        MSG msg;
        while (PeekMessageW(&msg, m_host.Hwnd(), WM_FOLDERTREE_SELCHANGE, WM_FOLDERTREE_SELCHANGE,
                            PM_REMOVE))
            ++count;
        return count;
    }
    std::u16string Selected() const { return m_view->SelectedPath(); }

    FixtureFolders m_disk;
    CUIToolkit m_toolkit;
    nemar::testing::RecordingWindow m_host{u"FolderTreeHost"};
    std::unique_ptr<CFolderTreeView> m_view;
};

TEST_F(FolderTreeViewTest, FlicksComeToRestOnARow) {
    struct Point {
        int y;
        DWORD at;
    };
    struct Case {
        const char* name;
        int pressY;
        std::vector<Point> moves;
        double restsAt;
    };
    const Case kCases[] = {
        // 1 px/ms up from 100 px: 433 px more, which ends between rows 11 and 12: row 12.
        {"even", 400, {{375, 1025}, {350, 1050}, {325, 1075}, {300, 1100}}, 12 * 42},
        // A slow start then 1 px/ms: only the newest four samples before the release count.
        {"newest four",
         400,
         {{378, 1100}, {368, 1110}, {358, 1120}, {348, 1130}, {338, 1140}},
         11 * 42},
        // 6 px/ms and more (clamped): past the end, so the last page.
        {"fast up", 400, {{340, 1010}, {280, 1020}, {220, 1030}, {160, 1040}}, 22 * 42},
        // Down from the top: never above 0.
        {"down at top", 100, {{130, 1010}, {160, 1020}, {190, 1030}, {220, 1040}}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_view = std::make_unique<CFolderTreeView>(m_toolkit, m_disk, TestClock);
        Start();
        ASSERT_EQ(m_view->Model().RowCount(), 32);
        g_now = 1000;
        Press(c.pressY);
        for (const Point& move : c.moves)
            Move(move.y, move.at);
        Release(c.moves.back().y);
        ASSERT_TRUE(RunFlick());
        EXPECT_EQ(m_view->ScrollPos(), c.restsAt);
        EXPECT_EQ(Selected(), u"\\NAND\\F00");  // a flick selects nothing
        EXPECT_TRUE(m_view->IndicatorOn());     // shown 2 s after the flick
        m_view->WndProc(m_host.Hwnd(), WM_TIMER, kIndicatorTimer, 0);
        EXPECT_FALSE(m_view->IndicatorOn());
    }
}

TEST_F(FolderTreeViewTest, AnyFlickEndsOnARowBoundaryOrAnEnd) {
    Start();
    for (int speed = -9; speed <= 9; ++speed) {
        SCOPED_TRACE("speed " + std::to_string(speed) + " px per 10 ms");
        double before = m_view->ScrollPos();
        Press(250);
        for (int i = 1; i <= 5; ++i)
            Move(250 + (i == 1 ? 21 * (speed < 0 ? -1 : 1) : 0) + speed * i, g_now + 10);
        Release(250 + speed * 5);
        ASSERT_TRUE(RunFlick());
        double rest = m_view->ScrollPos();
        EXPECT_EQ(static_cast<int>(rest) % kTreeRowHeight, 0) << "from " << before;
        EXPECT_GE(rest, 0);
        EXPECT_LE(rest, 22 * 42);
    }
}

TEST_F(FolderTreeViewTest, TenRowsOrFewerNeverScroll) {
    FixtureFolders small;
    small.Add(u"\\NAND", FixtureFolders::kVolume);
    small.AddAll(u"\\NAND", {u"A", u"B", u"C", u"D"});
    m_view = std::make_unique<CFolderTreeView>(m_toolkit, small, TestClock);
    Start(u"\\NAND\\A");
    ASSERT_EQ(m_view->Model().RowCount(), 6);
    Press(400);
    Move(300, 1010);
    Move(200, 1020);
    Move(100, 1030);
    Release(100);
    EXPECT_EQ(m_view->ScrollPos(), 0);
    EXPECT_FALSE(m_view->Flicking());
    m_view->PageDown();
    EXPECT_EQ(m_view->ScrollPos(), 0);
    Tap(RowY(3));  // taps still select
    EXPECT_EQ(Selected(), u"\\NAND\\B");
}

TEST_F(FolderTreeViewTest, TheDeadZoneKeepsATap) {
    Start();
    TakeSelectionNotices();
    Press(RowY(4));
    Move(RowY(4) + 20, 1010);  // 20 px: still a tap
    EXPECT_EQ(m_view->ScrollPos(), 0);
    Release(RowY(4) + 20);
    EXPECT_EQ(Selected(), u"\\NAND\\F02");  // the row under the release
    EXPECT_EQ(TakeSelectionNotices(), 1);
    EXPECT_EQ(std::u16string(m_view->Title()), u"F02");

    Press(300);
    Move(279, 1020);  // 21 px: the rows follow from the press point
    EXPECT_EQ(m_view->ScrollPos(), 21);
    Move(269, 1030);
    EXPECT_EQ(m_view->ScrollPos(), 31);
    Move(440, 1040);  // far down: never above the first row
    EXPECT_EQ(m_view->ScrollPos(), 0);
}

TEST_F(FolderTreeViewTest, ATapOnTheSelectedRowTogglesAndRepositions) {
    Start();
    struct Step {
        const char* name;
        int row;           // tapped row, counted from the first row
        double scrollPos;  // where the rows are afterwards
        int rowCount;
    };
    const Step kSteps[] = {
        {"select NAND", 1, 0, 32},
        {"collapse NAND: 2 rows", 1, 0, 2},
        {"expand NAND (30 children): NAND at the top", 1, 42, 32},
        {"select F08", 10, 42, 32},
        {"expand F08 (3 children, the last below the page): shown", 10, 3 * 42, 35},
        {"collapse F08: the top row stays", 10, 3 * 42, 32},
        {"expand F08 again", 10, 3 * 42, 35},
        {"select A, F08's first child", 11, 3 * 42, 35},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        Tap(RowY(step.row));
        EXPECT_EQ(m_view->ScrollPos(), step.scrollPos);
        EXPECT_EQ(m_view->Model().RowCount(), step.rowCount);
    }
    EXPECT_EQ(TakeSelectionNotices(), 3);  // the selections, not the toggles

    // An unreadable (here: empty) folder's row ignores the second tap.
    ASSERT_EQ(Selected(), u"\\NAND\\F08\\A");
    m_view->Model().ScanChildren(m_view->Selected());
    ASSERT_EQ(m_view->Selected()->state, kFolderUnreadable);
    double before = m_view->ScrollPos();
    Tap(RowY(11));
    EXPECT_EQ(m_view->Selected()->state, kFolderUnreadable);
    EXPECT_EQ(m_view->ScrollPos(), before);
}

TEST_F(FolderTreeViewTest, APressDuringAFlickNeitherSelectsNorToggles) {
    struct Case {
        const char* name;
        int row;
    };
    const Case kCases[] = {{"the selected row (F05)", 7}, {"another row (F03)", 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_view = std::make_unique<CFolderTreeView>(m_toolkit, m_disk, TestClock);
        Start();
        m_view->SelectPath(u"\\NAND\\F05", true);
        TakeSelectionNotices();
        Flick();
        ASSERT_TRUE(m_view->Flicking());
        Tap(RowY(c.row));
        EXPECT_FALSE(m_view->Flicking());
        EXPECT_EQ(Selected(), u"\\NAND\\F05");
        EXPECT_EQ(m_view->Selected()->state, kFolderCollapsed);
        EXPECT_EQ(TakeSelectionNotices(), 0);
    }
}

TEST_F(FolderTreeViewTest, PagesMoveTenRowsWithinTheEnds) {
    Start();
    struct Case {
        bool down;
        double scrollPos;
    };
    const Case kCases[] = {{true, 420},  {true, 840}, {true, 924}, {true, 924},
                           {false, 504}, {false, 84}, {false, 0},  {false, 0}};
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        kCases[i].down ? m_view->PageDown() : m_view->PageUp();
        EXPECT_EQ(m_view->ScrollPos(), kCases[i].scrollPos);
        EXPECT_TRUE(m_view->IndicatorOn());
    }
}

// A device-change record as the broadcast carries it: the header, then the port's name.
std::vector<BYTE> PortRecord(const char16_t* name, DWORD type = DBT_DEVTYP_PORT) {
    size_t nameBytes = (std::char_traits<char16_t>::length(name) + 1) * sizeof(WCHAR);
    std::vector<BYTE> record(sizeof(DEV_BROADCAST_HDR) + nameBytes);
    DEV_BROADCAST_HDR header{static_cast<DWORD>(record.size()), type, 0};
    std::memcpy(record.data(), &header, sizeof header);
    std::memcpy(record.data() + sizeof header, name, nameBytes);
    return record;
}

TEST_F(FolderTreeViewTest, TheCardGoesOutAndComesBack) {
    m_disk.Add(u"\\SD Card", FixtureFolders::kVolume);
    m_disk.Add(u"\\SD Card\\Photos\\Trip");
    Start();
    ASSERT_EQ(m_view->Model().RowCount(), 33);  // the card, found at the start
    auto change = [&](WPARAM event, const char16_t* port, DWORD type = DBT_DEVTYP_PORT) {
        std::vector<BYTE> record = PortRecord(port, type);
        m_view->WndProc(m_host.Hwnd(), WM_DEVICECHANGE, event,
                        reinterpret_cast<LPARAM>(record.data()));
    };
    m_view->SelectPath(u"\\SD Card\\Photos\\Trip", true);
    ASSERT_EQ(Selected(), u"\\SD Card\\Photos\\Trip");
    ASSERT_GT(m_view->ScrollPos(), 0);

    change(DBT_DEVICEREMOVECOMPLETE, u"DSK1:");     // another drive: nothing
    change(DBT_DEVICEREMOVECOMPLETE, u"DSK2:", 5);  // not a port record: nothing
    EXPECT_EQ(Selected(), u"\\SD Card\\Photos\\Trip");

    m_disk.Remove(u"\\SD Card");
    change(DBT_DEVICEREMOVECOMPLETE, u"DSK2:");
    EXPECT_EQ(Selected(), u"\\");
    EXPECT_EQ(m_view->ScrollPos(), 0);
    EXPECT_EQ(std::u16string(m_view->Title()), u"");  // the root's label: none on the K1
    EXPECT_EQ(m_view->Model().FindOrAddPath(u"\\SD Card", false), nullptr);
    EXPECT_EQ(m_view->Model().RowCount(), 32);

    m_disk.Add(u"\\SD Card", FixtureFolders::kVolume);
    change(DBT_DEVICEARRIVAL, u"DSK2:");
    EXPECT_EQ(m_view->Model().RowCount(), 33);
    EXPECT_EQ(m_view->Model().RowAt(32)->name, u"SD Card");
    change(DBT_DEVICEREMOVECOMPLETE, u"DSK2:");  // a selection elsewhere stays
    EXPECT_EQ(m_view->Model().RowCount(), 32);
    EXPECT_EQ(Selected(), u"\\");
}

TEST_F(FolderTreeViewTest, SelectPathScrollsToTheFolderAndLeavesTheTitle) {
    Start(u"\\NAND");
    EXPECT_EQ(std::u16string(m_view->Title()), u"NAND");
    struct Case {
        const char16_t* path;
        double scrollPos;
    };
    const Case kCases[] = {
        {u"\\NAND\\F25", 22 * 42},  // near the end: the last page
        {u"\\NAND\\F20", 22 * 42},  // on the last page already: where the last page starts
        {u"\\NAND\\F12", 9 * 42},   // off the page: five rows above it
        {u"\\NAND\\F14", 9 * 42},   // on the page: no move
        {u"\\NAND\\F01", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.path));
        m_view->SelectPath(c.path, true);
        EXPECT_EQ(Selected(), c.path);
        EXPECT_EQ(m_view->ScrollPos(), c.scrollPos);
        EXPECT_EQ(std::u16string(m_view->Title()), u"NAND");
    }
    m_view->SelectPath(u"\\NAND\\F03", false);
    EXPECT_EQ(Selected(), u"\\NAND\\F01");
}

TEST_F(FolderTreeViewTest, RowsPaintWithMarkersSelectionAndIndicator) {
    Start();  // rows: root (expanded), NAND (expanded), F00 (selected), F01, ...
    nemar::testing::DibDc dc(271, 420, 0);
    m_view->PaintRows(dc.Dc(), dc.Dc(), {0, 0, 271, 420});
    struct Probe {
        const char* what;
        int x, y;
        std::uint32_t colour;
    };
    // Markers are 7 x 7 at depth x 20 + 5, centred in their 42-pixel row: a bar across the
    // middle, and for a collapsed folder a bar down the middle too.
    const Probe kProbes[] = {
        {"rows background", 240, 10, 0xC1C1C1},
        {"selected row (F00)", 240, 2 * 42 + 5, 0xD9D9D9},
        {"root: expanded marker's bar", 5, 17 + 3, 0xF4F4F4},
        {"root: no bar down", 5 + 3, 17, 0xC1C1C1},
        {"NAND (depth 1): expanded marker", 25 + 1, 42 + 17 + 3, 0xF4F4F4},
        {"F00, selected: its marker's face", 45 + 1, 2 * 42 + 17 + 3, 0x777777},
        {"F01, collapsed: bar down", 45 + 3, 3 * 42 + 17, 0xF4F4F4},
        {"no indicator at rest", 271 - 13, 200, 0xC1C1C1},
    };
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(dc.At(p.x, p.y), p.colour);
    }
    // A page down shows the indicator: the thumb covers 10 of 32 rows from row 10.
    m_view->PageDown();
    m_view->PaintRows(dc.Dc(), dc.Dc(), {0, 0, 271, 420});
    int thumbTop = 72 + 10 * 270 / 32;
    EXPECT_EQ(dc.At(271 - 13, thumbTop + 2), 0x797979u);
    EXPECT_EQ(dc.At(271 - 13, thumbTop + 2700 / 32 - 1), 0x797979u);
    EXPECT_NE(dc.At(271 - 13, thumbTop + 2700 / 32 + 2), 0x797979u);
    EXPECT_EQ(dc.At(240, 10), 0xC1C1C1u);  // row 10 (F08) now at the top, not selected
}

}  // namespace
}  // namespace foldernav
