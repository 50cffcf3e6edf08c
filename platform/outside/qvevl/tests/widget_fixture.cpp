// The widget tests' frame: a plain AFK started full screen with a hook that records commands.
#include "widget_fixture.h"

#include "frame_end.h"

#include <nemar/testing/eventually.h>

namespace qvevl_test {

namespace {

// Starts an application window for each test, feeds it posted input and records what its widgets
// and hook see. Tap and Key only queue messages; they are handled when Pump or a modal loop runs.
// Pump posts this marker behind them and dispatches until Hook has seen it, by which time the
// earlier posts have gone through.
constexpr UINT kMarker = WM_APP + 11;
bool g_markerSeen = false;

LONG Hook(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == kMarker)
        g_markerSeen = true;
    if (message == WM_COMMAND) {
        Recorded().commands.push_back(wParam);
        // The check is read while the command is being handled, which shows whether the button had
        // changed by then. Without a watched button nothing is added.
        if (Recorded().watched)
            Recorded().checkAtCommand.push_back(Recorded().watched->GetCheck());
    }
    return 1;
}

}  // namespace

Seen& Recorded() {
    static Seen seen;
    return seen;
}

int RecordEvent(Evl*, EVLEVENT event, LPARAM a, LPARAM) {
    if (event == EVL_PAINT)
        return 0;
    Recorded().events.push_back({int(event), a});
    return 1;
}

void WidgetTest::SetUp() {
    DeviceTest::SetUp();
    // The record outlives the single test, and its watched pointer would otherwise still point at
    // an earlier test's button.
    Recorded() = Seen{};
    m_app = std::make_unique<AFK>(24);
    ASSERT_TRUE(m_app->InitApp(GetModuleHandleW(nullptr), u"", u"widgettest", 0, 0, 0));
    ASSERT_TRUE(m_app->InitInstance(nullptr, WS_VISIBLE, 24, 0, Hook, 0,
                                    Rect(int(0x80000000u), 0, int(0x80000000u), 0)));
}

void WidgetTest::TearDown() {
    EndFrame(*m_app);
    m_app.reset();
    DeviceTest::TearDown();
}

void WidgetTest::Tap(int x, int y) {
    PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void WidgetTest::Key(WPARAM key) {
    PostMessageW(Window(), WM_KEYDOWN, key, 0);
}

void WidgetTest::Pump() {
    // Cleared before posting, or the marker of an earlier Pump would end this one at once.
    g_markerSeen = false;
    PostMessageW(Window(), kMarker, 0, 0);
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return g_markerSeen;
    }));
}

DWORD WidgetTest::PaintedAt(int x, int y) {
    AImage* buffer = Manager()->PaintBuffer(Manager()->GetRoot()->GetRect());
    // The value for a missing buffer is larger than any 0xRRGGBB colour, so it cannot pass for a
    // painted pixel.
    return buffer ? buffer->GetPixel(x, y) : 0xDEADBEEF;
}

}  // namespace qvevl_test
