// Popup menus and drop-down lists driven by the pen and keys: the popup's columns and
// separators, greyed entries, dismissal; the list's choice, item data, report and scrolling.
#include "widget_fixture.h"
#include "popup_layout.h"

namespace {

using qvevl_test::Event;
using qvevl_test::Recorded;

class MenusTest : public qvevl_test::WidgetTest {};

TEST(PopupColumns, AColumnBreakStartsANewColumnAndSeparatorsAreThin) {
    qvevl::PopupMetrics metrics{35, 10, 12, 16};
    std::vector<qvevl::PopupEntrySize> entries = {{false, false, 22, 22, 60},
                                                  {true, false, 0, 0, 0},
                                                  {false, false, 0, 0, 80},
                                                  {false, true, 22, 22, 40},
                                                  {false, false, 0, 0, 10}};
    qvevl::PopupLayout layout = qvevl::LayOutPopup(entries, metrics);
    // Column: 12 + 16 check + 12, 22 picture + 12, 80 text + 12 = 166.
    ASSERT_EQ(layout.entries.size(), 5u);
    EXPECT_EQ(layout.entries[0], Rect(1, 1, 166, 35));
    EXPECT_EQ(layout.entries[1], Rect(1, 36, 166, 10));
    EXPECT_EQ(layout.entries[2], Rect(1, 46, 166, 35));
    EXPECT_EQ(layout.entries[3], Rect(167, 1, 166, 35));
    EXPECT_EQ(layout.entries[4], Rect(167, 36, 166, 35));
    EXPECT_EQ(layout.width, 1 + 2 * 166 + 1);
    EXPECT_EQ(layout.height, 1 + 35 + 10 + 35 + 1);
    EXPECT_EQ(layout.pictureX, 40);
    EXPECT_EQ(layout.textX, 74);
    // deskpal's and scribble's flags open the popup above the point, scribble's centred on x;
    // the screen's edge holds it in.
    EXPECT_EQ(qvevl::PlacePopup(36, 400, 400, 200, 100, 800, 480).x, 300);
    EXPECT_EQ(qvevl::PlacePopup(36, 400, 400, 200, 100, 800, 480).y, 300);
    EXPECT_EQ(qvevl::PlacePopup(32, 700, 400, 200, 100, 800, 480).x, 600);
    EXPECT_EQ(qvevl::PlacePopup(0, 10, 450, 200, 100, 800, 480).y, 380);
}

TEST_F(MenusTest, TrackAnswersTheEntryTappedAndZeroWhenDismissed) {
    Manager()->SetAppearance(EvlManager::kEntryHeightWord, 40);
    Manager()->SetAppearance(EvlManager::kSeparatorHeightWord, 10);
    EvlPopupMenu popup(Manager(), u"popup", nullptr);
    popup.AppendMenuW(0, 11, nullptr, nullptr, u"one");
    popup.AppendMenuW(EVLMF_GRAYED, 12, nullptr, nullptr, u"grey");
    popup.AppendMenuW(EVLMF_SEPARATOR, 0, nullptr, nullptr, nullptr);
    popup.AppendMenuW(EVLMF_CHECKED, 13, nullptr, nullptr, u"three");
    popup.AppendMenuW(EVLMF_COLUMNBREAK, 14, nullptr, nullptr, u"four");
    // Placed at its top left corner (flags 0) at 100, 100: rows 40 high below a 1-pixel
    // frame, the separator 10; "four" heads the second column.
    const int grey = 100 + 1 + 40 + 20, separator = 100 + 1 + 80 + 5, three = 100 + 1 + 90 + 20;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps;
        std::vector<WPARAM> keys;
        UINT expected;
    };
    const Case kCases[] = {
        {"the first entry", {{110, 121}}, {}, 11},
        {"greyed and separator taps choose nothing; then a checked entry",
         {{110, grey}, {110, separator}, {110, three}},
         {},
         13},
        {"a tap outside dismisses", {{700, 20}}, {}, 0},
        {"Escape dismisses", {}, {VK_ESCAPE}, 0},
        {"down passes the greyed entry: Enter chooses the third",
         {},
         {VK_DOWN, VK_DOWN, VK_RETURN},
         13},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (auto [x, y] : c.taps)
            Tap(x, y);
        for (WPARAM key : c.keys)
            Key(key);
        EXPECT_EQ(popup.Track(0, 100, 100), c.expected);
        EXPECT_FALSE(popup.IsVisible());
    }
    // The second column lies right of the first, level with it.
    Tap(popup.GetRect().GetRight() - 10, 121);
    EXPECT_EQ(popup.Track(0, 100, 100), 14u);
}

TEST_F(MenusTest, TheDropDownChoosesReportsAndScrollsALongList) {
    Evl page(Manager(), u"page", nullptr, {0, 0, 800, 480}, nullptr, 0, qvevl_test::RecordEvent);
    EvlComboBox combo(Manager(), u"CB", &page, {100, 50, 180, 36},
                      5 * Manager()->GetItemHeight() + 2);
    for (int i = 0; i < 20; ++i) {
        WCHAR text[8];
        wsprintfW(text, u"%d", i);
        combo.SetItemData(combo.AddString(text), DWORD(i * 100));
    }
    EXPECT_EQ(combo.SetCurSel(20), -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetItemData(25), 0u);
    combo.SetCurSel(15);
    EXPECT_TRUE(Recorded().events.empty()) << "SetCurSel reports nothing";

    // Open: 5 rows below the box (from y 87), the 15th entry shown at the bottom; the scroll
    // bar's down arrow moves the list a row, and the first row then holds entry 12.
    const int rowTop = 50 + 36 + 1, item = Manager()->GetItemHeight();
    Tap(150, 60);
    Tap(270, rowTop + 5 * item - 10);
    Tap(150, rowTop + item / 2);
    Pump();
    EXPECT_EQ(combo.GetCurSel(), 12);
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), 1200u);
    EXPECT_EQ(Recorded().events, (std::vector<Event>{{EVL_NOTIFY, MAKELONG(combo.GetId(), 1)}}));
    EXPECT_FALSE(combo.IsDroppedDown());

    // A tap outside closes it unchanged; choosing the same entry reports nothing.
    Recorded().events.clear();
    Tap(150, 60);
    Tap(700, 400);
    Tap(150, 60);
    Tap(150, rowTop + 4 * item + item / 2);  // the list opens with entry 12 at its bottom
    Pump();
    EXPECT_EQ(combo.GetCurSel(), 12);
    for (const Event& e : Recorded().events)
        EXPECT_NE(e.event, EVL_NOTIFY);

    // Keys: Enter opens, down twice and Enter chooses.
    Manager()->SetFocus(&combo);
    for (WPARAM key : {VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN})
        Key(key);
    Pump();
    EXPECT_EQ(combo.GetCurSel(), 14);
}

}  // namespace
