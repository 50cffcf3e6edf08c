// Buttons, sliders and scroll bars with the pen and keys posted to the window: where a
// command goes, the toggle's order, the scroll codes and their positions, clamping, and the
// pictures each state shows.
#include "widget_fixture.h"
#include "scroll_model.h"

namespace {

using qvevl_test::Event;
using qvevl_test::Recorded;

class ButtonScrollTest : public qvevl_test::WidgetTest {};

TEST_F(ButtonScrollTest, AToggleChecksBeforeItsCommandAndAnOwnerGetsTheEventInstead) {
    EvlButton toggle(Manager(), u"toggle", nullptr, {10, 10, 50, 50}, nullptr, 0, 4001,
                     EVLBS_TOGGLE);
    Evl page(Manager(), u"page", nullptr, {100, 0, 200, 200}, nullptr, 0, qvevl_test::RecordEvent);
    EvlButton key(Manager(), u"key", &page, {110, 10, 50, 50}, nullptr, 0, 7, EVLBS_PUSH, &page);
    Recorded().watched = &toggle;

    // Each posted command is run before the next tap (Pump twice: the command is posted
    // behind the pump's own marker).
    for (auto [x, y] : {std::pair{20, 20}, {30, 30}, {120, 20}}) {
        Tap(x, y);
        Pump();
        Pump();
    }
    // Pressed on the button and lifted off it: nothing.
    PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PostMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 80));
    PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
    Pump();
    Pump();
    EXPECT_EQ(Recorded().commands, (std::vector<WPARAM>{4001, 4001}));
    EXPECT_EQ(Recorded().checkAtCommand, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(Recorded().events, (std::vector<Event>{{EVL_NOTIFY, 7}}))
        << "the owner's key reaches the page, not the window";
}

TEST_F(ButtonScrollTest, ScrollCodesFromThePenAndKeys) {
    Evl view(Manager(), u"view", nullptr, {0, 0, 800, 480}, nullptr, 0, qvevl_test::RecordEvent);
    // Arrows 40 high (as wide as the bar), a 400-pixel track, range 0..99 with a page of 10.
    EvlScrollBar bar(Manager(), u"bar", nullptr, {700, 0, 40, 480}, nullptr, 0, &view);
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 10, 50, 0};
    bar.SetScrollInfo(&info, FALSE);
    EvlSlider slider(Manager(), u"slider", nullptr, {0, 400, 600, 40}, nullptr, 0, 178, &view);
    slider.SetSliderSize(0, 20, 5);
    slider.SetSliderPos(0, FALSE);

    struct Case {
        const char* name;
        std::function<void()> act;
        Event expected;
    };
    auto drag = [&](int x0, int y0, int x1, int y1) {
        PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
        PostMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y1));
        PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
    };
    const Case kCases[] = {
        {"up arrow", [&] { Tap(720, 10); }, {EVL_SCROLLBAR, MAKELONG(0, 50)}},
        {"down arrow", [&] { Tap(720, 470); }, {EVL_SCROLLBAR, MAKELONG(1, 50)}},
        {"track above the thumb", [&] { Tap(720, 50); }, {EVL_SCROLLBAR, MAKELONG(2, 50)}},
        {"track below the thumb", [&] { Tap(720, 430); }, {EVL_SCROLLBAR, MAKELONG(3, 50)}},
        {"slider track right of the thumb", [&] { Tap(500, 420); }, {EVL_SLIDER, MAKELONG(3, 0)}},
        // The slider's thumb is 40 wide on 600 pixels: 28 pixels a step; dragged to the far
        // end it reports the end of the range, never past it.
        {"slider thumb dragged past the end",
         [&] { drag(20, 420, 900, 420); },
         {EVL_SLIDER, MAKELONG(4, 20)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Recorded().events.clear();
        c.act();
        Pump();
        ASSERT_FALSE(Recorded().events.empty());
        EXPECT_EQ(Recorded().events.back(), c.expected);
    }
    // A drag reports each new place with 5 before the lift's 4.
    Recorded().events.clear();
    drag(20, 420, 76, 420);
    Pump();
    EXPECT_EQ(Recorded().events,
              (std::vector<Event>{{EVL_SLIDER, MAKELONG(5, 2)}, {EVL_SLIDER, MAKELONG(4, 2)}}));
    EXPECT_EQ(slider.GetSliderPos(), 0) << "the receiver sets the position, not the slider";

    Manager()->SetFocus(&bar);
    Recorded().events.clear();
    for (WPARAM key : {VK_HOME, VK_END, VK_NEXT, VK_LEFT})
        Key(key);
    Pump();
    EXPECT_EQ(Recorded().events, (std::vector<Event>{{EVL_SCROLLBAR, MAKELONG(6, 50)},
                                                     {EVL_SCROLLBAR, MAKELONG(7, 50)},
                                                     {EVL_SCROLLBAR, MAKELONG(3, 50)}}))
        << "left is not a vertical bar's key";
}

TEST_F(ButtonScrollTest, PositionsAreHeldInsideTheRange) {
    EvlScrollBar bar(Manager(), u"bar", nullptr, {700, 0, 40, 480}, nullptr, 0);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    bar.SetScrollInfo(&info, FALSE);
    EvlSlider slider(Manager(), u"slider", nullptr, {0, 400, 600, 40}, nullptr, 0, 1);
    slider.SetSliderSize(0, 99, 10);
    struct Case {
        int asked, bar, slider;
    };
    // The bar's last position leaves its page showing (90); the slider reaches the end.
    const Case kCases[] = {{-5, 0, 0}, {0, 0, 0}, {90, 90, 90}, {91, 90, 91}, {500, 90, 99}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.asked);
        bar.SetScrollPos(c.asked, FALSE);
        slider.SetSliderPos(c.asked, FALSE);
        EXPECT_EQ(bar.GetScrollPos(), c.bar);
        EXPECT_EQ(slider.GetSliderPos(), c.slider);
    }
    // A range that shrinks takes the position with it.
    info = {sizeof(info), SIF_RANGE, 0, 9, 0, 0, 0};
    bar.SetScrollInfo(&info, FALSE);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    // Thumb places at both ends of a track of 400 with a thumb of 40.
    qvevl::ScrollModel model{0, 99, 10, 0, true};
    EXPECT_EQ(model.ThumbOffset(400, 40, 0), 0);
    EXPECT_EQ(model.ThumbOffset(400, 40, 90), 360);
    EXPECT_EQ(model.PositionAt(360, 400, 40), 90);
    EXPECT_EQ(model.PositionAt(-30, 400, 40), 0);
}

// Four solid pictures: the state a widget shows is the colour at its corners.
struct StatePictures {
    StatePictures(int width, int height) {
        for (int i = 0; i < 4; ++i) {
            pictures[i] = std::make_unique<AImage>(width, height, 24);
            pictures[i]->Clear(kColours[i]);
            raw[i] = pictures[i].get();
        }
    }
    static constexpr DWORD kColours[4] = {0x102030, 0xFF0000, 0x00FF00, 0x808080};
    std::unique_ptr<AImage> pictures[4];
    AImage* raw[4];
};

TEST_F(ButtonScrollTest, EachStateShowsItsPictureCornerToCorner) {
    StatePictures states(48, 48);
    EvlButton button(Manager(), u"b", nullptr, {100, 100, 48, 48}, states.raw, 4, 1, EVLBS_TOGGLE);
    struct Case {
        const char* name;
        std::function<void()> set;
        DWORD colour;
    };
    const Case kCases[] = {
        {"normal", [] {}, StatePictures::kColours[0]},
        {"pressed (checked)", [&] { button.SetCheck(TRUE); }, StatePictures::kColours[1]},
        {"focused",
         [&] {
             button.SetCheck(FALSE);
             Manager()->SetFocus(&button);
         },
         StatePictures::kColours[2]},
        {"disabled", [&] { button.Enable(FALSE); }, StatePictures::kColours[3]},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.set();
        for (auto [x, y] : {std::pair{100, 100}, {147, 100}, {100, 147}, {147, 147}})
            EXPECT_EQ(PaintedAt(x, y), c.colour) << x << "," << y;
    }

    // The scroll bar's up arrow: normal, pressed while the pen holds it, disabled.
    StatePictures up(40, 40), down(40, 40);
    AImage* pictures[19] = {up.raw[0],   up.raw[1],   up.raw[2],   up.raw[3],
                            down.raw[0], down.raw[1], down.raw[2], down.raw[3]};
    EvlScrollBar bar(Manager(), u"bar", nullptr, {700, 0, 40, 480}, pictures, 19);
    EXPECT_EQ(PaintedAt(700, 0), StatePictures::kColours[0]);
    EXPECT_EQ(PaintedAt(739, 39), StatePictures::kColours[0]);
    PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(720, 20));
    Pump();
    EXPECT_EQ(PaintedAt(700, 0), StatePictures::kColours[1]);
    EXPECT_EQ(PaintedAt(739, 479), StatePictures::kColours[0]) << "the other arrow stays";
    PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(720, 20));
    Pump();
    bar.Enable(FALSE);
    EXPECT_EQ(PaintedAt(739, 39), StatePictures::kColours[3]);
    EXPECT_EQ(PaintedAt(700, 440), StatePictures::kColours[3]);
}

}  // namespace
