// The list's drawing into the host's memory DC: its place, the colours SetColor gives, marked
// items greyed, and nothing drawn while hidden or suspended.
#include "list_fixture.h"

#include <nemar/list_provider.h>
#include <nemar/testing/dib_dc.h>

#include <algorithm>

namespace nm_list::testing {
namespace {

using namespace nemar::list;

// Each test fills an 800 by 480 canvas with a sentinel colour, has the list paint over it through
// its window procedure, then reads back pixels. A pixel that still holds the sentinel was not
// painted, which is how the tests tell a skipped area from a dark one. The fixture's set-up
// creates the list before it adds the folder, places it and colours it, so every test starts with
// three rows and known colours.
constexpr std::uint32_t kUntouched = 0x123456;

// 0x00BBGGRR as the DIB's 0x00RRGGBB.
std::uint32_t Pixel(COLORREF color) {
    // Red and blue change places and green stays: 0x000040, a dark red as a COLORREF, becomes
    // 0x400000, while 0x00C000 is unchanged.
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

class ListPaintTest : public ListHostTest {
protected:
    void SetUp() override {
        ListHostTest::SetUp();
        for (const WCHAR* name : {u"a.mp3", u"b.mp3", u"c.mp3"})
            File(u"\\NAND\\Media\\Music\\" + std::u16string(name));
        Create({{kStyleFlatList, 0x2FFFF, nullptr, u"Playing"}});
        ASSERT_EQ(List().AddFolder(0, u"\\NAND\\Media\\Music", 0, 0), 3);
        List().SetPosition(445, 0, 300, 448, 0);
        List().SetColor(1, 0x000040);  // background
        List().SetColor(8, 0x00C000);  // selection bar
    }
    // The DC travels in wParam and the area to paint in lParam; a nonzero result means that the
    // list painted.
    bool Paint(nemar::testing::DibDc& canvas) {
        RECT all{0, 0, 800, 480};
        return List().WndProc(m_host->Hwnd(), WM_PAINT, reinterpret_cast<WPARAM>(canvas.Dc()),
                              reinterpret_cast<LPARAM>(&all)) != 0;
    }
};

TEST_F(ListPaintTest, RowsInTheirColoursInsideThePanelOnly) {
    nemar::testing::DibDc canvas(800, 480, kUntouched);
    ASSERT_TRUE(Paint(canvas));
    // Pixels are indexed as y * 800 + x. The panel spans x 445 to 745, so 740 is just inside its
    // right edge and 440 just outside its left.
    EXPECT_EQ(canvas.Pixels32()[RowY(0) * 800 + 740], Pixel(0x00C000)) << "the current row";
    EXPECT_EQ(canvas.Pixels32()[RowY(1) * 800 + 740], Pixel(0x000040)) << "another row";
    EXPECT_EQ(canvas.Pixels32()[RowY(1) * 800 + 440], kUntouched) << "left of the panel";
    EXPECT_EQ(canvas.Pixels32()[460 * 800 + 500], kUntouched) << "below the panel";
}

TEST_F(ListPaintTest, NothingWhileHiddenOrSuspended) {
    struct Case {
        const char* what;
        void (*before)(NMListProvider&);
        void (*after)(NMListProvider&);
    };
    const Case kCases[] = {
        {"hidden", [](NMListProvider& l) { l.Hide(); }, [](NMListProvider& l) { l.Show(); }},
        {"suspended", [](NMListProvider& l) { l.Suspend(); },
         [](NMListProvider& l) { l.Resume(); }},
    };
    // Both cases use the same list, so `after` must undo `before`, or the second case would start
    // with a hidden list.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        nemar::testing::DibDc canvas(800, 480, kUntouched);
        c.before(List());
        EXPECT_FALSE(Paint(canvas));
        EXPECT_EQ(canvas.Pixels32()[RowY(0) * 800 + 740], kUntouched);
        c.after(List());
        // Painting again on the same canvas shows that the refusal came from the state just undone
        // and not from the set-up.
        EXPECT_TRUE(Paint(canvas));
        EXPECT_EQ(canvas.Pixels32()[RowY(0) * 800 + 740], Pixel(0x00C000));
    }
}

TEST_F(ListPaintTest, MarkedItemsKeepTheirMarkAndAreGreyed) {
    List().SetItemMark(0, 1, kMarkOpenFailed);
    // SetCurrentMark acts on the current item, so item 2 is made current first. This also keeps
    // the selection bar off rows 0 and 1, where its green of 0xC0 would outshine the grey text's
    // 0x80.
    List().Highlight(0, 2, 1);
    List().SetCurrentMark(0, kMarkNoPath);
    EXPECT_EQ(List().GetItemMark(0, 1), kMarkOpenFailed);
    EXPECT_EQ(List().GetItemMark(0, 2), kMarkNoPath);
    EXPECT_EQ(List().GetItemMark(0, 0), 0);

    // Row 1's text is drawn grey (0x808080), row 0's (unmarked, not current) white: the
    // brightest green of each row's text, whatever the smoothing of the glyphs' edges.
    List().SetColor(0, 0xFFFFFF);
    nemar::testing::DibDc canvas(800, 480, kUntouched);
    ASSERT_TRUE(Paint(canvas));
    // The background 0x000040 has no green, so whatever green is found in this box comes from the
    // text.
    auto brightest = [&](int row) {
        std::uint32_t most = 0;
        for (int y = RowY(row) - 15; y < RowY(row) + 15; ++y)
            for (int x = 450; x < 600; ++x)
                most = std::max(most, canvas.Pixels32()[y * 800 + x] >> 8 & 0xFF);
        return most;
    };
    EXPECT_EQ(brightest(1), 0x80u);
    EXPECT_EQ(brightest(0), 0xFFu);
}

}  // namespace
}  // namespace nm_list::testing
