// The application frame and widget tree with pen and keys posted to the main window, as the
// panel delivers them: which widget gets which event, capture, focus, hidden and disabled
// widgets, a handled event stopping, the hook's answers, painting through the back buffer,
// and the start and end of the window.
#include "frame_end.h"
#include "qvevl/afk.h"
#include "qvevl/aimage.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/dib_dc.h>
#include <nemar/testing/eventually.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pen and key messages are posted to a real frame window, and two logs show where they went: Hook
// notes each message it is given in g_hooked, and Record notes the widget events in g_seen. Post
// runs the queue until its marker appears in g_hooked, so the logs are complete when a test
// compares them. The logs and the hook's settings are globals that SetUp resets for each test.
// Start is left to the tests, so that one can change the application's answers before the window
// is made.
struct Seen {
    std::u16string widget;
    int event;
    LPARAM a;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> g_seen;
std::vector<UINT> g_hooked;
LONG g_hookAnswer = 1;
// None of the tests posts a message numbered 0, so 0 means that nothing is singled out.
UINT g_hookSwallows = 0;
constexpr UINT kMarker = WM_APP + 7;

// Records every event but paint; widgets whose name starts with "pass" leave their events.
int Record(Evl* widget, EVLEVENT event, LPARAM a, LPARAM) {
    if (event == EVL_PAINT)
        return 0;
    g_seen.push_back({widget->GetName(), int(event), a});
    // Returning 0 sends the event on to the parent, 1 stops it. Only the first letter is tested,
    // so a new widget whose name starts with a small p would pass its events on too.
    return widget->GetName()[0] == u'p' ? 0 : 1;
}

// Paint always goes on to the tree: a window whose paint nobody handles stays invalid and
// the queue never runs dry (widgets paint themselves in when they are made).
LONG Hook(HWND, UINT message, WPARAM, LPARAM) {
    // Logged before the answer is chosen, so swallowed messages are counted too, and Post still
    // finds its marker when g_hookAnswer is 0.
    g_hooked.push_back(message);
    if (message == WM_PAINT)
        return 1;
    return message == g_hookSwallows ? 0 : g_hookAnswer;
}

class FrameApp : public AFK {
public:
    FrameApp() : AFK(24) {}
    // Counts the call even when the answer is 0, which makes the start fail.
    int OnCreate(HWND window) override {
        AFK::OnCreate(window);
        ++created;
        return createAnswer;
    }
    void OnDestroy() override {
        AFK::OnDestroy();
        ++destroyed;
    }
    int createAnswer = 1;
    int created = 0;
    int destroyed = 0;
};

class FrameTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        g_seen.clear();
        g_hooked.clear();
        g_hookAnswer = 1;
        g_hookSwallows = 0;
        m_app = std::make_unique<FrameApp>();
    }
    // The widgets go first because they were built on the frame's manager. The frame is then ended
    // while the application object still exists to receive OnDestroy.
    void TearDown() override {
        m_widgets.clear();
        qvevl_test::EndFrame(*m_app);
        m_app.reset();
        DeviceTest::TearDown();
    }
    bool Start() {
        return m_app->InitApp(GetModuleHandleW(nullptr), u"", u"frametest", 0, 0, 0) &&
               m_app->InitInstance(nullptr, WS_VISIBLE, 24, 0, Hook, 0,
                                   Rect(int(0x80000000u), 0, int(0x80000000u), 0));
    }
    // The fixture owns the widget. The returned pointer stays good as more are added, since the
    // vector moves only the unique_ptrs, and lasts until TearDown.
    Evl* Add(const WCHAR* name, Evl* parent, Rect rect) {
        m_widgets.push_back(std::make_unique<Evl>(m_app->GetManager(), name, parent, rect,
                                                  nullptr, 0, Record));
        return m_widgets.back().get();
    }
    // Posts the messages and runs the queue until the marker behind them has gone through.
    void Post(std::initializer_list<std::tuple<UINT, WPARAM, LPARAM>> messages) {
        // A marker left from an earlier call would end the wait too soon. g_seen is not cleared
        // here; a test that posts more than once does that itself.
        g_hooked.clear();
        for (const auto& [message, wParam, lParam] : messages)
            PostMessageW(m_app->GetWindow(), message, wParam, lParam);
        PostMessageW(m_app->GetWindow(), kMarker, 0, 0);
        ASSERT_TRUE(nemar::testing::Eventually([&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return std::find(g_hooked.begin(), g_hooked.end(), kMarker) != g_hooked.end();
        }));
    }
    static std::tuple<UINT, WPARAM, LPARAM> Down(int x, int y) {
        return {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)};
    }
    static std::tuple<UINT, WPARAM, LPARAM> MoveTo(int x, int y) {
        return {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)};
    }
    static std::tuple<UINT, WPARAM, LPARAM> Up(int x, int y) {
        return {WM_LBUTTONUP, 0, MAKELPARAM(x, y)};
    }

    std::unique_ptr<FrameApp> m_app;
    std::vector<std::unique_ptr<Evl>> m_widgets;
};

TEST_F(FrameTest, TheWindowCoversTheScreenUnderTheApplicationName) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(FindWindowW(nullptr, u"frametest"), m_app->GetWindow());
    EXPECT_EQ(m_app->GetClientWidth(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(m_app->GetClientHeight(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(m_app->WantsTopmost());
    EXPECT_EQ(m_app->created, 1);
}

TEST_F(FrameTest, PenEventsReachTheWidgetUnderThePenAndGoUpUntilHandled) {
    ASSERT_TRUE(Start());
    Evl* root = m_app->GetManager()->GetRoot();
    // The root is not made through Add, so it has to be given the recorder separately.
    root->SetCallback(Record);
    Evl* a = Add(u"A", nullptr, {0, 0, 100, 100});
    Add(u"pass-A1", a, {10, 10, 20, 20});
    Add(u"B", nullptr, {50, 50, 100, 100});
    Add(u"hidden", nullptr, {200, 0, 50, 50})->Show(FALSE);
    Add(u"disabled", nullptr, {300, 0, 50, 50})->Enable(FALSE);
    Evl* shut = Add(u"shut", nullptr, {400, 0, 50, 50});
    Add(u"under-shut", shut, {400, 0, 10, 10});
    // Disabled only after its child was added; the child itself stays enabled, so its silence
    // comes from the parent.
    shut->Enable(FALSE);

    struct Case {
        const char* name;
        int x, y;
        std::vector<Seen> expected;
    };
    // In each expected entry 5 is the pen-down event and the last number is the pen's x. The point
    // 60, 60 lies in both A and B, and B was added later, so B alone gets it.
    const Case kCases[] = {
        {"a leaving child passes to its parent, which stops it", 15, 15,
         {{u"pass-A1", 5, 15}, {u"A", 5, 15}}},
        {"the later of two widgets lies on top", 60, 60, {{u"B", 5, 60}}},
        {"a hidden widget lets the pen through to what is under it", 210, 10,
         {{u"Root", 5, 210}}},
        {"a disabled widget gets nothing and passes nothing on", 310, 10, {}},
        {"a child of a disabled widget gets nothing", 402, 2, {}},
        {"the bare root", 700, 400, {{u"Root", 5, 700}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_seen.clear();
        Post({Down(c.x, c.y)});
        EXPECT_EQ(g_seen, c.expected);
        // Lifts the pen after the comparison, so the next case starts fresh; what this records is
        // dropped by the clear at the top of the loop.
        Post({Up(c.x, c.y)});
    }
}

TEST_F(FrameTest, TheCaptureHolderAloneGetsThePenWhereverItIs) {
    ASSERT_TRUE(Start());
    Evl* a = Add(u"A", nullptr, {0, 0, 100, 100});
    Add(u"B", nullptr, {200, 200, 100, 100});
    m_app->GetManager()->SetCapture(a);
    // None of the three points lies in A, and two lie in B, so only the capture can bring them to
    // A. The events are 5 for down, 7 for move and 8 for up.
    Post({Down(250, 250), MoveTo(500, 400), Up(260, 260)});
    EXPECT_EQ(g_seen, (std::vector<Seen>{{u"A", 5, 250}, {u"A", 7, 500}, {u"A", 8, 260}}));
    m_app->GetManager()->ReleaseCapture();
    g_seen.clear();
    // The same point as the first pen-down above now reaches B, which shows that the release took
    // effect.
    Post({Down(250, 250)});
    EXPECT_EQ(g_seen, (std::vector<Seen>{{u"B", 5, 250}}));
    // A captured widget that is hidden meanwhile gets nothing.
    m_app->GetManager()->SetCapture(a);
    a->Show(FALSE);
    g_seen.clear();
    Post({MoveTo(10, 10), Up(10, 10)});
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(FrameTest, KeysGoToTheFocusedWidgetEvenWhenTheHookTakesThem) {
    ASSERT_TRUE(Start());
    Evl* a = Add(u"A", nullptr, {0, 0, 100, 100});
    Evl* b = Add(u"pass-B", a, {0, 0, 10, 10});
    m_app->GetManager()->SetFocus(b);
    // The hook answers 0 for key-down only. Both keys must still arrive, unlike pen messages,
    // which a 0 from the hook keeps from the widgets.
    g_hookSwallows = WM_KEYDOWN;  // as the calculator's hook does
    Post({{WM_KEYDOWN, VK_LEFT, 0}, {WM_KEYUP, VK_F4, 0}});
    // Each key goes to the focused child, which leaves it, and then to its parent A. Event 9 is
    // key-down and 10 is key-up, with the virtual key as the value.
    EXPECT_EQ(g_seen, (std::vector<Seen>{{u"pass-B", 9, VK_LEFT},
                                         {u"A", 9, VK_LEFT},
                                         {u"pass-B", 10, VK_F4},
                                         {u"A", 10, VK_F4}}));
    a->Enable(FALSE);
    g_seen.clear();
    Post({{WM_KEYDOWN, VK_LEFT, 0}});
    EXPECT_TRUE(g_seen.empty()) << "the focus under a disabled parent";
}

TEST_F(FrameTest, AHookThatHandlesAMessageKeepsItFromTheTree) {
    ASSERT_TRUE(Start());
    Add(u"A", nullptr, {0, 0, 100, 100});
    g_hookAnswer = 0;
    Post({Down(10, 10), Up(10, 10)});
    EXPECT_TRUE(g_seen.empty());
    // The empty g_seen would also fit a message that was never delivered; the count shows that the
    // hook did get it, exactly once.
    EXPECT_EQ(std::count(g_hooked.begin(), g_hooked.end(), UINT(WM_LBUTTONDOWN)), 1);
}

TEST_F(FrameTest, PaintingFillsOnlyTheAskedAreaInTreeOrder) {
    ASSERT_TRUE(Start());
    AImage red(40, 40, 24), halfBlue(20, 20, 24);
    red.Clear(0xFF0000);
    halfBlue.Clear(0x0000FF);
    halfBlue.SetAlpha(128);
    AImage* redPictures[] = {&red};
    AImage* bluePictures[] = {&halfBlue};
    EvlManager* manager = m_app->GetManager();
    // These widgets have pictures and no callback, and they live on the stack, so they are gone
    // before TearDown ends the frame.
    Evl back(manager, u"back", nullptr, {0, 0, 40, 40}, redPictures, 1, nullptr);
    Evl front(manager, u"front", nullptr, {10, 10, 20, 20}, bluePictures, 1, nullptr);
    Evl gone(manager, u"gone", nullptr, {0, 0, 40, 40}, bluePictures, 1, nullptr);
    // Made last and covering the whole of back, this one would tint the pixel at 6, 6 if hidden
    // widgets were painted.
    gone.Show(FALSE);

    nemar::testing::DibDc screen(60, 60, 0x00FF00);
    // The area runs from 5 to 34 both ways. The pixel at 36, 36 lies inside the 40-pixel red
    // picture but outside the area, so it keeps the screen's green.
    manager->Paint(screen.Dc(), Rect(5, 5, 30, 30));
    EXPECT_EQ(screen.At(2, 2), 0x00FF00u) << "outside the area: untouched";
    EXPECT_EQ(screen.At(6, 6), 0xFF0000u);
    // With alpha 128 of 255, blue gives 128 (0x80) and red keeps 127 (0x7F).
    EXPECT_EQ(screen.At(15, 15), 0x7F0080u) << "half blue over red";
    EXPECT_EQ(screen.At(36, 36), 0x00FF00u);
}

TEST_F(FrameTest, AFailedOnCreateFailsTheStartWithoutAnEnd) {
    // Has to be set before Start, because OnCreate runs during it.
    m_app->createAnswer = 0;
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_app->created, 1);
    EXPECT_EQ(m_app->destroyed, 0);
    EXPECT_EQ(FindWindowW(nullptr, u"frametest"), nullptr);
}

TEST_F(FrameTest, CloseEndsTheLoopAfterOnDestroy) {
    ASSERT_TRUE(Start());
    // Only posted here; Run takes it from the queue, destroys the window and returns at the quit.
    // GetWindow is null afterwards, so EndFrame in TearDown has no window left to destroy.
    PostMessageW(m_app->GetWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(m_app->destroyed, 1);
    EXPECT_EQ(m_app->GetWindow(), nullptr);
}

TEST_F(FrameTest, TheSecondStartOfASingleInstanceToolStops) {
    ASSERT_TRUE(Start());
    FrameApp second;
    // The 1 asks for a single instance. The first frame passed 0 there and still counts as
    // running; a different name is let through.
    EXPECT_EQ(second.InitApp(GetModuleHandleW(nullptr), u"", u"frametest", 0, 1, 0), 0);
    FrameApp other;
    EXPECT_EQ(other.InitApp(GetModuleHandleW(nullptr), u"", u"othertool", 0, 1, 0), 1);
}

}  // namespace
