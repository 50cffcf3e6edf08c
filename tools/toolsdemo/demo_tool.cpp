// toolsdemo's screen: the main view takes the pen and moves the ball; the close button shows
// its pressed picture while the pen is on it and sends kCloseCommand when the pen leaves it
// there.
#include "demo_tool.h"

#include "button_images.h"

#include <windows.h>

namespace toolsdemo {

// No program the shell keeps state for: its start and end notices change nothing there.
constexpr DWORD kDemoProgramId = 4;

const toolkit::ToolProfile kDemoProfile = {
    u"toolsdemo", 1, 24, 101, 101, kDemoProgramId, u"QvEvl demo", nullptr, 24,
    toolkit::kHookCommand};

namespace {

DemoTool* App() {
    return static_cast<DemoTool*>(AFK::GetApp());
}

int ViewEvent(Evl*, EVLEVENT event, LPARAM a, LPARAM b) {
    if (event != EVL_PENDOWN && event != EVL_PENMOVE)
        return 0;
    App()->MoveBall(int(a), int(b));
    return 1;
}

int CloseEvent(Evl* button, EVLEVENT event, LPARAM a, LPARAM b) {
    switch (event) {
    case EVL_PENDOWN:
        button->GetManager()->SetCapture(button);
        button->SetImage(0, button->GetImage(1 + 4));  // the pressed picture on top
        return 1;
    case EVL_PENUP:
        button->GetManager()->ReleaseCapture();
        button->SetImage(0, button->GetImage(0 + 4));
        if (button->GetRect().Contains(int(a), int(b)))
            PostMessageW(button->GetManager()->GetWindow(), WM_COMMAND, kCloseCommand, 0);
        return 1;
    case EVL_PENMOVE:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

DemoTool::DemoTool() : ToolApp(kDemoProfile) {}

void DemoTool::CreateWidgets(const PACKED_FILE_LIST_INFO& skin) {
    Evl* view = CreateMainView(KeepPicture(PFL_GetAImage(&skin, u"bg.adb", -1)), ViewEvent);
    AImage* ball[1] = {KeepPicture(PFL_GetAImage(&skin, u"ball.adb", -1))};
    m_ball = KeepWidget(new Evl(GetManager(), u"Ball", view,
                                Rect(368, 208, kBallSize, kBallSize), ball, 1, nullptr));
    // Picture 0 is the one shown; 4 to 7 keep the four states to switch between.
    AImage* states[4] = {};
    toolkit::LoadButtonImages(&skin, states, u"bt_close", 100);
    AImage* pictures[8] = {states[0]};
    for (int i = 0; i < 4; ++i)
        pictures[4 + i] = KeepPicture(states[i]);
    m_close = KeepWidget(new Evl(GetManager(), u"Close", view,
                                 Rect(GetClientWidth() - 52, 4, 48, 48), pictures, 8,
                                 CloseEvent));
}

void DemoTool::MoveBall(int x, int y) {
    if (m_ball)
        m_ball->Move(x - kBallSize / 2, y - kBallSize / 2);
}

bool DemoTool::OnCommand(WORD id, WORD, LPARAM) {
    if (id != kCloseCommand)
        return false;
    DestroyWindow(GetWindow());
    return true;
}

}  // namespace toolsdemo
