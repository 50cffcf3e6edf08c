// A started frame for the widget tests: the application's window over the test device, with
// pen and keys posted to it as the panel delivers them, and a record of the events the
// widgets' callbacks and the window hook saw.
#pragma once

#include "qvevl.h"

#include <nemar/testing/device_test.h>

#include <windows.h>

#include <memory>
#include <vector>

namespace qvevl_test {

struct Event {
    int event;
    LPARAM a;
    bool operator==(const Event&) const = default;
};

// What the callbacks and the hook saw, in order.
struct Seen {
    std::vector<Event> events;         // RecordEvent's widgets, paint left out
    std::vector<WPARAM> commands;      // WM_COMMAND wParams the hook got
    std::vector<BOOL> checkAtCommand;  // the watched button's check when each arrived
    EvlButton* watched = nullptr;
};
Seen& Recorded();
int RecordEvent(Evl* widget, EVLEVENT event, LPARAM a, LPARAM b);

class WidgetTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    AFK& App() { return *m_app; }
    EvlManager* Manager() { return m_app->GetManager(); }
    HWND Window() { return m_app->GetWindow(); }
    // Posts the pen or keys; Pump runs the queue until what was posted has gone through (a
    // modal loop started on the way runs them too).
    void Tap(int x, int y);
    void Key(WPARAM key);
    void Pump();
    // Pixel x, y of the window as the tree paints it now.
    DWORD PaintedAt(int x, int y);

private:
    std::unique_ptr<AFK> m_app;
};

}  // namespace qvevl_test
