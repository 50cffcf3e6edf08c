// Pointer walks over a screen table as a user would touch it: presses, moves, releases and
// double taps, with the messages the controls post to the window and the click sounds they
// ask for, as tables of touch sequences.
#include "uikit/ui_toolkit.h"

#include "uikit_test_support.h"

#include "device/shell_link.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>

#include <string>
#include <vector>

using uikit::testing::Point;
using uikit::testing::PostedLog;
using uikit::testing::Pump;

namespace {

// Drives the toolkit's pointer handlers over small control tables and checks the commands posted
// to a screen window, the clicks posted to a sound window and the state left in the controls. Run
// feeds the steps to the handlers and then pumps; Commands and Clicks sort one shared log by
// receiving window, and Messages brings expected rows into the same form. Run does not clear that
// log, so a loop over cases clears it first. One toolkit serves a whole test, so its own state
// carries over from case to case.
enum class Touch { Down, Move, Up, DoubleTap };

struct Step {
    Touch touch;
    int x, y;
};

struct Expected {
    UINT message;
    WPARAM wParam;
};

// Builds a record with id 0. The position counts from the enclosing table's origin: the window for
// a top-level table, the group's corner for a table inside a group.
UICTRL Rec(UINT type, UIData data, int x, int y, int w, int h, BYTE visible = 1) {
    return UICTRL{0, visible, x, y, w, h, type, data};
}
// Closes each table. The handlers get a bare pointer without a length, so this record is their one
// sign of where a table stops.
const UICTRL kEnd{0, 1, 0, 0, 0, 0, kUiEnd, 0};

// A screen with one of each pressable control, rebuilt for every case so that states start
// fresh. Button B overlaps the right part of button A and lies above it (later in the table).
struct Screen {
    // The first message of a pair is posted by the press, the second by a release on the same
    // button. The wParam differs per control, so a command from the wrong control shows up in the
    // comparison.
    UICMD cmdA{{0x8001, 1, 0}, {0x8002, 1, 0}};
    UICMD cmdB{{0x8003, 2, 0}, {0x8004, 2, 0}};
    UICMD cmdC{{0x8005, 3, 0}, {0x8006, 3, 0}};
    UICMD cmdD{{0x8007, 4, 0}, {0x8008, 4, 0}};
    UICMD cmdE{{0x8040, 5, 0}, {0x8041, 5, 0}};
    UIBUTTON a{kUiNormal, &cmdA, nullptr, nullptr, nullptr, 0, nullptr};
    UIBUTTON b{kUiNormal, &cmdB, nullptr, nullptr, nullptr, 0, nullptr};
    UIBUTTON disabled{kUiDisabled, &cmdC, nullptr, nullptr, nullptr, 0, nullptr};
    UIBUTTON hidden{kUiNormal, &cmdD, nullptr, nullptr, nullptr, 0, nullptr};
    UIBUTTON grouped{kUiNormal, &cmdE, nullptr, nullptr, nullptr, 0, nullptr};
    // In order: the messages for press, release and double tap.
    UIHOTSPOT hotspot{{0x8010, 6, 0}, {0x8011, 6, 0}, {0x8012, 6, 0}};
    UIMSG toggleOn{0x8020, 7, 0}, toggleOff{0x8021, 7, 0}, radioMsg{0x8030, 8, 0};
    UITOGGLE toggle{0, &toggleOn, &toggleOff, nullptr, nullptr};
    // The message sits in the second pointer and the first stays null: the press that turns the
    // radio on is expected to post 0x8030 from there.
    UITOGGLE radio{0, nullptr, &radioMsg, nullptr, nullptr};
    // Relative to the group record at (0, 80), so the button covers the window area from (10, 80)
    // to (30, 100) and a tap at (15, 85) hits it.
    UICTRL group[2] = {Rec(kUiButton, &grouped, 10, 0, 20, 20), kEnd};
    // The records point at the members above, so a copied Screen would still drive the controls of
    // its source. A spans x 10 to 50 and B 30 to 70: x 15 touches A alone, x 35 touches both.
    UICTRL table[10] = {
        Rec(kUiButton, &a, 10, 10, 40, 20),
        Rec(kUiButton, &b, 30, 10, 40, 20),
        Rec(kUiButton, &disabled, 100, 10, 20, 20),
        Rec(kUiButton, &hidden, 100, 40, 20, 20, 0),
        Rec(kUiHotspot, &hotspot, 10, 50, 30, 20),
        Rec(kUiToggle, &toggle, 50, 50, 20, 20),
        Rec(kUiRadio, &radio, 80, 50, 20, 20),
        Rec(kUiGroup, group, 0, 80, 200, 40),
        kEnd,
    };
};

// Holds two recording windows, so that commands and click requests can be told apart by receiver,
// and a toolkit with the click sound switched on.
class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PostedLog().clear();
        m_window = uikit::testing::MakeRecordingWindow(u"screen", 200, 120);
        // No test hands this window to the toolkit. Its name is the one link through which the
        // click requests can arrive here, so it has to be exactly this constant.
        m_sound = uikit::testing::MakeRecordingWindow(kButtonSoundWindowName, 1, 1);
        ASSERT_NE(m_window, nullptr);
        ASSERT_NE(m_sound, nullptr);
        m_toolkit.SetButtonSound(1);
    }
    void TearDown() override {
        // Both handles are destroyed here, so a test that destroys a window itself sets the member
        // to null to keep a stale handle from being destroyed again.
        DestroyWindow(m_window);
        DestroyWindow(m_sound);
    }

    // Calls the handlers directly instead of sending mouse messages. The wParam is 1 (MK_LBUTTON)
    // while the finger is down and 0 on release, as Windows would report it. Toolkit state and log
    // survive the call, so a sequence can be split over several calls to inspect the controls in
    // between.
    void Run(UICTRL* table, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            LPARAM at = Point(step.x, step.y);
            switch (step.touch) {
                case Touch::Down:
                    m_toolkit.OnLButtonDown(m_window, 1, at, table);
                    break;
                case Touch::Move:
                    m_toolkit.OnMouseMove(m_window, 1, at, table);
                    break;
                case Touch::Up:
                    m_toolkit.OnLButtonUp(m_window, 0, at, table);
                    break;
                case Touch::DoubleTap:
                    m_toolkit.OnLButtonDblClk(m_window, 1, at, table);
                    break;
            }
        }
        // Posted messages wait in the queue, so the log is read only after this. Tests that call
        // the handlers directly skip the pump and look at state alone.
        Pump();
    }
    // What reached the screen window, and how many click sounds were asked for.
    std::vector<std::pair<UINT, WPARAM>> Commands() const {
        // Keeps the log's order but drops lParam; PostedLParamIsAThirtyTwoBitWord reads that
        // straight from the log.
        std::vector<std::pair<UINT, WPARAM>> out;
        for (const auto& p : PostedLog())
            if (p.hwnd == m_window)
                out.push_back({p.message, p.wParam});
        return out;
    }
    int Clicks() const {
        int clicks = 0;
        for (const auto& p : PostedLog())
            clicks += p.hwnd == m_sound && p.message == WM_BUTTON_SOUND_PLAY;
        return clicks;
    }

    // Declared before the toolkit so that it is set up first and, as members are destroyed in
    // reverse order, outlives it.
    nemar::testing::TempDeviceRoot m_root;
    HWND m_window = nullptr;
    HWND m_sound = nullptr;
    CUIToolkit m_toolkit;
};

// Whole sequences are compared, so a missing, repeated, extra or misplaced message fails the test,
// not just a wrong one.
std::vector<std::pair<UINT, WPARAM>> Messages(const std::vector<Expected>& expected) {
    std::vector<std::pair<UINT, WPARAM>> out;
    for (const Expected& e : expected)
        out.push_back({e.message, e.wParam});
    return out;
}

TEST_F(UiPointerTest, TouchSequencesOnTheScreen) {
    using enum Touch;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expected> posted;
        int clicks;
    };
    // The point (190, 110) serves as empty ground. It lies inside the group's rectangle, 0 to 200
    // by 80 to 120, but on none of its controls, so a group by itself neither takes a press nor
    // clicks. Clicks count accepted presses: a button's double tap adds one, while a hotspot's
    // double tap posts 0x8012 and leaves the count at 1.
    const Case kCases[] = {
        {"tap on a button", {{Down, 15, 15}, {Up, 15, 15}}, {{0x8001, 1}, {0x8002, 1}}, 1},
        {"tap where two buttons overlap reaches the top one only",
         {{Down, 35, 15}, {Up, 35, 15}},
         {{0x8003, 2}, {0x8004, 2}},
         1},
        {"moving within the button, then lifting on it",
         {{Down, 15, 15}, {Move, 20, 18}, {Up, 20, 18}},
         {{0x8001, 1}, {0x8002, 1}},
         1},
        // The release lands on the hotspot, which was not pressed: it stays silent too.
        {"sliding off a button releases it without its command",
         {{Down, 15, 15}, {Move, 15, 60}, {Up, 15, 60}},
         {{0x8001, 1}},
         1},
        {"sliding off and back does not press it again",
         {{Down, 15, 15}, {Move, 190, 110}, {Move, 15, 15}, {Up, 15, 15}},
         {{0x8001, 1}},
         1},
        {"lifting off the button without a move",
         {{Down, 15, 15}, {Up, 190, 110}},
         {{0x8001, 1}},
         1},
        {"disabled button", {{Down, 105, 15}, {Move, 106, 16}, {Up, 105, 15}}, {}, 0},
        {"hidden button", {{Down, 105, 45}, {Up, 105, 45}}, {}, 0},
        {"double tap on a button presses it twice",
         {{Down, 15, 15}, {Up, 15, 15}, {DoubleTap, 15, 15}, {Up, 15, 15}},
         {{0x8001, 1}, {0x8002, 1}, {0x8001, 1}, {0x8002, 1}},
         2},
        {"hotspot", {{Down, 15, 55}, {Up, 15, 55}}, {{0x8010, 6}, {0x8011, 6}}, 1},
        {"hotspot released outside", {{Down, 15, 55}, {Up, 190, 110}}, {{0x8010, 6}}, 1},
        {"hotspot double tap sends its double-click without a click sound",
         {{Down, 15, 55}, {Up, 15, 55}, {DoubleTap, 15, 55}, {Up, 15, 55}},
         {{0x8010, 6}, {0x8011, 6}, {0x8012, 6}, {0x8011, 6}},
         1},
        {"toggle alternates on every press",
         {{Down, 55, 55}, {Up, 55, 55}, {Down, 55, 55}, {Up, 55, 55}},
         {{0x8020, 7}, {0x8021, 7}},
         2},
        {"a radio that is on ignores a second press",
         {{Down, 85, 55}, {Up, 85, 55}, {Down, 85, 55}, {Up, 85, 55}},
         {{0x8030, 8}},
         1},
        {"button inside a group", {{Down, 15, 85}, {Up, 15, 85}}, {{0x8040, 5}, {0x8041, 5}}, 1},
        {"press on nothing", {{Down, 190, 110}, {Up, 190, 110}}, {}, 0},
        {"moves and releases without a press", {{Move, 15, 15}, {Up, 15, 15}}, {}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PostedLog().clear();
        // A fresh screen keeps one case's toggle or radio state out of the next; the toggle case,
        // for example, relies on starting at 0 to get 0x8020 before 0x8021.
        Screen screen;
        Run(screen.table, c.steps);
        EXPECT_EQ(Commands(), Messages(c.posted));
        EXPECT_EQ(Clicks(), c.clicks);
        // Each sequence ends with a release, so no button may stay pressed and tracking must be
        // back at 0, wherever the finger was lifted. The disabled button must keep its state
        // rather than be reset to normal.
        EXPECT_EQ(screen.a.state, kUiNormal);
        EXPECT_EQ(screen.b.state, kUiNormal);
        EXPECT_EQ(screen.disabled.state, kUiDisabled);
        EXPECT_EQ(m_toolkit.tracking, 0);
    }
}

// Calls the handlers one at a time, because the states of interest exist only between a press and
// its release.
TEST_F(UiPointerTest, PressAndSlideOffChangeTheButtonState) {
    Screen screen;
    m_toolkit.OnLButtonDown(m_window, 1, Point(15, 15), screen.table);
    EXPECT_EQ(screen.a.state, kUiPressed);
    EXPECT_EQ(screen.b.state, kUiNormal);
    EXPECT_EQ(m_toolkit.tracking, 1);
    EXPECT_EQ(m_toolkit.lastDownTable, screen.table);
    // (15, 60) is below A, which ends at y 30. The button goes back to normal on the move itself,
    // before any release.
    m_toolkit.OnMouseMove(m_window, 1, Point(15, 60), screen.table);
    EXPECT_EQ(screen.a.state, kUiNormal);

    // A held button stays held when the pointer moves away, and is let go by the release.
    screen.b.state = kUiHeld;
    // This press lands on A, since x 15 is left of B's edge at 30. B is therefore held without
    // being the pressed control, and a release outside both still resets it.
    m_toolkit.OnLButtonDown(m_window, 1, Point(15, 15), screen.table);
    m_toolkit.OnMouseMove(m_window, 1, Point(190, 110), screen.table);
    EXPECT_EQ(screen.b.state, kUiHeld);
    m_toolkit.OnLButtonUp(m_window, 0, Point(190, 110), screen.table);
    EXPECT_EQ(screen.b.state, kUiNormal);

    // A double tap does not change the table remembered as last pressed.
    UICTRL other[] = {kEnd};
    // The table passed here has a different address from the one last pressed, so the check below
    // would notice if the double tap stored it.
    m_toolkit.OnLButtonDblClk(m_window, 1, Point(15, 15), other);
    EXPECT_EQ(m_toolkit.lastDownTable, screen.table);
}

// A face button draws nested tables of controls, but the nested buttons must not react. The point
// (15, 15) lies on the hotspot, on the face button and on the nested button at once, and only
// 0x8060 and 0x8061 may come out.
TEST_F(UiPointerTest, FaceButtonTakesThePressAlone) {
    UICMD faceCmd{{0x8060, 0, 0}, {0x8061, 0, 0}};
    UICMD innerCmd{{0x8062, 0, 0}, {0x8063, 0, 0}};
    UIBUTTON onNormal{kUiNormal, &innerCmd, nullptr, nullptr, nullptr, 0, nullptr};
    UIBUTTON onPressed{kUiNormal, &innerCmd, nullptr, nullptr, nullptr, 0, nullptr};
    UICTRL normalFace[] = {Rec(kUiButton, &onNormal, 0, 0, 20, 20), kEnd};
    UICTRL pressedFace[] = {Rec(kUiButton, &onPressed, 0, 0, 20, 20), kEnd};
    // Both nested buttons share innerCmd, so a press leaking into either face would show as 0x8062
    // or 0x8063.
    UIFACEBUTTON face{kUiNormal, &faceCmd, normalFace, pressedFace, normalFace};
    UIHOTSPOT under{{0x8064, 0, 0}, {0x8065, 0, 0}, {0x8066, 0, 0}};
    // The hotspot comes first and so lies underneath; with the order reversed it would cover the
    // face button and take the press.
    UICTRL table[] = {Rec(kUiHotspot, &under, 0, 0, 100, 100),
                      Rec(kUiFaceButton, &face, 10, 10, 40, 40), kEnd};
    // The press and the release run separately so that the pressed state can be seen. The log
    // keeps both, which is why the commands are compared once, after the release.
    Run(table, {{Touch::Down, 15, 15}});
    EXPECT_EQ(face.state, kUiPressed);
    EXPECT_EQ(onPressed.state, kUiNormal);
    Run(table, {{Touch::Up, 15, 15}});
    EXPECT_EQ(face.state, kUiNormal);
    EXPECT_EQ(onNormal.state, kUiNormal);
    EXPECT_EQ(Commands(), Messages({{0x8060, 0}, {0x8061, 0}}));
    EXPECT_EQ(Clicks(), 1);

    // Beside the face button the hotspot under it is the top control.
    PostedLog().clear();
    // (80, 80) is inside the 100 by 100 hotspot but past the face button, which ends at 50.
    Run(table, {{Touch::Down, 80, 80}, {Touch::Up, 80, 80}});
    EXPECT_EQ(Commands(), Messages({{0x8064, 0}, {0x8065, 0}}));
}

// A drag starts only on the thumb. The press posts 0x8050, each move 0x8051 and the release
// 0x8052.
TEST_F(UiPointerTest, SliderDrags) {
    using enum Touch;
    struct Case {
        const char* name;
        UINT orientation;
        UINT state;
        std::vector<Step> steps;
        int pos;
        std::vector<Expected> posted;
    };
    // Horizontal track (10, 10) 100 x 10, or vertical track (10, 10) 10 x 100; thumb 10 long at
    // the track's start. Positions run from 10 to 100.
    const Case kCases[] = {
        {"drag the thumb",
         kUiHorizontal,
         0,
         {{Down, 12, 15}, {Move, 50, 15}, {Up, 50, 15}},
         50,
         {{0x8050, 9}, {0x8051, 9}, {0x8052, 9}}},
        {"past the right end",
         kUiHorizontal,
         0,
         {{Down, 12, 15}, {Move, 300, 15}, {Up, 300, 15}},
         100,
         {{0x8050, 9}, {0x8051, 9}, {0x8052, 9}}},
        {"at the limit",
         kUiHorizontal,
         0,
         {{Down, 12, 15}, {Move, 100, 15}},
         100,
         {{0x8050, 9}, {0x8051, 9}}},
        {"left of the track",
         kUiHorizontal,
         0,
         {{Down, 12, 15}, {Move, 60, 15}, {Move, 2, 15}},
         10,
         {{0x8050, 9}, {0x8051, 9}, {0x8051, 9}}},
        {"press on the track beside the thumb",
         kUiHorizontal,
         0,
         {{Down, 60, 15}, {Move, 80, 15}, {Up, 80, 15}},
         10,
         {}},
        {"disabled",
         kUiHorizontal,
         kUiDisabled,
         {{Down, 12, 15}, {Move, 50, 15}, {Up, 50, 15}},
         10,
         {}},
        {"vertical slider follows y",
         0,
         0,
         {{Down, 15, 12}, {Move, 90, 40}, {Up, 90, 40}},
         40,
         {{0x8050, 9}, {0x8051, 9}, {0x8052, 9}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PostedLog().clear();
        // Built per case because a drag changes pos. Cases that must be ignored expect the
        // starting value of 10.
        UISLIDER slider{c.orientation,  c.state,        10,      10,      {0x8050, 9, 0},
                        {0x8051, 9, 0}, {0x8052, 9, 0}, nullptr, nullptr, nullptr};
        bool horizontal = c.orientation == kUiHorizontal;
        UICTRL table[] = {
            Rec(kUiSlider, &slider, 10, 10, horizontal ? 100 : 10, horizontal ? 10 : 100), kEnd};
        Run(table, c.steps);
        EXPECT_EQ(slider.pos, c.pos);
        EXPECT_EQ(Commands(), Messages(c.posted));
        // Sliders are silent, although SetUp switched the click sound on.
        EXPECT_EQ(Clicks(), 0);
    }
}

// Records the events an object control receives.
struct TouchRecorder : IUIObject {
    std::vector<std::string> events;
    XYWH abs{};
    // Copies the rectangle instead of keeping the pointer, so it can be checked after the handler
    // has returned. Each event overwrites it: abs belongs to the latest one.
    void Note(const char* what, const XYWH* rect) {
        events.push_back(what);
        abs = *rect;
    }
    // Note returns nothing; the comma expression runs it and then yields 0 as the handler's
    // result.
    int OnLButtonDown(HWND, WPARAM, LPARAM, const XYWH* r) override { return Note("down", r), 0; }
    int OnLButtonDblClk(HWND, WPARAM, LPARAM, const XYWH* r) override {
        return Note("double", r), 0;
    }
    int OnLButtonUp(HWND, WPARAM, LPARAM, const XYWH* r) override { return Note("up", r), 0; }
    int OnMouseMove(HWND, WPARAM, LPARAM, const XYWH* r) override { return Note("move", r), 0; }
};

TEST_F(UiPointerTest, ObjectsGetTheirEventsAndLoseThePressToControlsAboveThem) {
    TouchRecorder object;
    UICMD cmd{{0x8070, 0, 0}, {0x8071, 0, 0}};
    UIBUTTON above{kUiNormal, &cmd, nullptr, nullptr, nullptr, 0, nullptr};
    // Group offset 10 plus record offset 5 puts the object at (15, 15) in the window, which is the
    // rectangle it must be handed. The button shares that corner but comes later, so it lies
    // above.
    UICTRL group[] = {Rec(kUiObject, &object, 5, 5, 100, 50), Rec(kUiButton, &above, 5, 5, 20, 20),
                      kEnd};
    UICTRL table[] = {Rec(kUiGroup, group, 10, 10, 120, 60), kEnd};

    // The release at (200, 200) is outside the object and must reach it all the same.
    Run(table, {{Touch::Down, 60, 40},
                {Touch::Move, 70, 40},
                {Touch::Up, 200, 200},
                {Touch::DoubleTap, 60, 40},
                {Touch::Up, 60, 40}});
    EXPECT_EQ(object.events, (std::vector<std::string>{"down", "move", "up", "double", "up"}));
    EXPECT_EQ(object.abs.x, 15);
    EXPECT_EQ(object.abs.y, 15);
    EXPECT_EQ(object.abs.width, 100);

    object.events.clear();
    Run(table, {{Touch::Down, 20, 20}, {Touch::Up, 20, 20}});
    EXPECT_EQ(object.events, (std::vector<std::string>{"up"}));  // the button took the press
    // The log was not cleared after the first sequence, so this also shows that touching the
    // object posted no command of its own.
    EXPECT_EQ(Commands(), Messages({{0x8070, 0}, {0x8071, 0}}));
}

// Both words are written as 0xFFFFFFFF but widen differently: wParam stays 4294967295, while
// lParam is sign-extended to -1. With a 64-bit LPARAM, widening it as unsigned would fail here.
TEST_F(UiPointerTest, PostedLParamIsAThirtyTwoBitWord) {
    UICMD cmd{{0x8080, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 0}};
    UIBUTTON button{kUiNormal, &cmd, nullptr, nullptr, nullptr, 0, nullptr};
    UICTRL table[] = {Rec(kUiButton, &button, 0, 0, 20, 20), kEnd};
    Run(table, {{Touch::Down, 5, 5}, {Touch::Up, 5, 5}});
    ASSERT_EQ(PostedLog().size(), 2u);  // the command (the up message 0 posts nothing) and a click
    EXPECT_EQ(PostedLog()[0].wParam, 0xFFFFFFFFu);
    EXPECT_EQ(PostedLog()[0].lParam, -1);
}

TEST_F(UiPointerTest, ClickFeedbackFollowsItsSwitches) {
    nemar::devices::ScopedDriverFake keys(u"BTN1:");
    // The release and double-tap messages are empty, so a tap yields a single command and what
    // varies between cases is the feedback.
    UIHOTSPOT hotspot{{0x8090, 0, 0}, {}, {}};
    UICTRL table[] = {Rec(kUiHotspot, &hotspot, 0, 0, 20, 20), kEnd};
    struct Case {
        DWORD sound;
        BYTE vibrate;
        bool stored;  // "Motor On Time" is stored, with this value
        DWORD motorOnTime;
        int clicks;
        std::vector<std::vector<BYTE>> pulses;
    };
    // A pulse is the on time as four bytes, lowest first: 300 is 0x012C and becomes 2C 01 00 00. A
    // missing value and 65535 both give 60. A stored 0 still sends a pulse request, with 0 in it;
    // only the vibrate switch suppresses the request.
    const Case kCases[] = {
        {0, 0, false, 0, 0, {}},
        {1, 0, false, 0, 1, {}},
        {0, 1, false, 0, 0, {{60, 0, 0, 0}}},
        {1, 1, true, 65535, 1, {{60, 0, 0, 0}}},
        {0, 1, true, 0, 0, {{0, 0, 0, 0}}},
        {0, 1, true, 300, 0, {{0x2C, 0x01, 0, 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " vibrate " << int(c.vibrate)
                                        << " on time " << (c.stored ? int(c.motorOnTime) : -1));
        PostedLog().clear();
        keys->Clear();
        // Cases that store nothing need the value to be absent, not left over from the case
        // before.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Sound");
        if (c.stored) {
            HKEY key;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Sound", 0, nullptr, 0,
                                      KEY_WRITE, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            DWORD value = c.motorOnTime;
            RegSetValueExW(key, u"Motor On Time", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                           sizeof value);
            RegCloseKey(key);
        }
        m_toolkit.SetButtonSound(c.sound);
        // The same toolkit sees 60, then 0, then 300, so an on time remembered from an earlier
        // case would fail the test.
        m_toolkit.vibrate = c.vibrate;
        Run(table, {{Touch::Down, 5, 5}, {Touch::Up, 5, 5}});
        EXPECT_EQ(Commands(), Messages({{0x8090, 0}}));
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(keys->InputsOf(IOCTL_BTN_VIBRATE), c.pulses);
        // The device is opened once per pulse, and not at all while vibration is off.
        EXPECT_EQ(keys->OpenCount(), static_cast<int>(c.pulses.size()));
    }
}

// Click and vibration are extras: when neither can be delivered, the button must still post its
// press and release commands.
TEST_F(UiPointerTest, MissingSoundWindowAndVibrationDeviceLeaveThePressWorking) {
    DestroyWindow(m_sound);
    m_sound = nullptr;
    nemar::devices::ScopedDriverFake keys(u"BTN1:");
    keys->SetOpenFails(true);
    m_toolkit.vibrate = 1;
    Screen screen;
    Run(screen.table, {{Touch::Down, 15, 15}, {Touch::Up, 15, 15}});
    EXPECT_EQ(Commands(), Messages({{0x8001, 1}, {0x8002, 1}}));
    // Once the open has failed, nothing more may be asked of the device.
    EXPECT_TRUE(keys->Calls().empty());
}

}  // namespace
