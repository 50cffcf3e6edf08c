// toolsdemo's screen: the main view takes the pen and moves the ball; the widget page's
// controls report to the view, and their commands reach OnCommand. Opening a document shows
// its name in the title bar and puts the slider at the page kept with it.
#include "demo_tool.h"

#include <nemar/crt_wide.h>

#include <windows.h>

namespace toolsdemo {

// No program the shell keeps state for: its start and end notices change nothing there.
constexpr DWORD kDemoProgramId = 4;

const toolkit::ToolProfile kDemoProfile = {
    u"toolsdemo", 1, 24, 101, 101, kDemoProgramId, u"QvEvl demo", u"Demo (*.dmo)", 24,
    toolkit::kHookCommand};

namespace {

DemoTool* App() {
    return static_cast<DemoTool*>(AFK::GetApp());
}

int ViewEvent(Evl*, EVLEVENT event, LPARAM a, LPARAM b) {
    if (App()->Page() && App()->Page()->OnViewEvent(event, a, b))
        return 1;
    if (event != EVL_PENDOWN && event != EVL_PENMOVE)
        return 0;
    App()->MoveBall(int(a), int(b));
    return 1;
}

}  // namespace

DemoTool::DemoTool() : ToolApp(kDemoProfile) {}

DemoTool::~DemoTool() = default;

void DemoTool::CreateWidgets(const PACKED_FILE_LIST_INFO& skin) {
    Evl* view = CreateMainView(KeepPicture(PFL_GetAImage(&skin, u"bg.adb", -1)), ViewEvent);
    AImage* ball[1] = {KeepPicture(PFL_GetAImage(&skin, u"ball.adb", -1))};
    m_ball = KeepWidget(new Evl(GetManager(), u"Ball", view, Rect(368, 208, kBallSize, kBallSize),
                                ball, 1, nullptr));
    m_page = std::make_unique<WidgetPage>(this, view, skin, kCloseCommand);
}

void DemoTool::ReleaseResources() {
    m_page.reset();
}

void DemoTool::MoveBall(int x, int y) {
    if (m_ball)
        m_ball->Move(x - kBallSize / 2, y - kBallSize / 2);
}

int DemoTool::IsValidExtention(const WCHAR* extension) {
    return extension && _wcsicmp(extension, u"dmo") == 0 ? 1 : 0;
}

int DemoTool::OnOpenDocument(const WCHAR* path, DWORD page, DWORD) {
    WCHAR chosen[MAX_PATH];
    if (!path) {
        int answer = QueryFilePath(chosen, MAX_PATH, nullptr, 1, 0);
        if (answer == 1)
            return 0;
        if (answer == 2)
            return 1;
        path = chosen;
    }
    std::u16string full = path;
    size_t slash = full.find_last_of(u'\\');
    SetDocumentName(full.c_str() + (slash == std::u16string::npos ? 0 : slash + 1));
    SetMRU(full.c_str());
    m_page->SetDocumentPath(full);
    m_page->Slider()->SetSliderPos(int(page), TRUE);
    m_page->SetStatus(u"Opened " + full);
    return 1;
}

bool DemoTool::OnCommand(WORD id, WORD, LPARAM) {
    if (id == kCloseCommand) {
        DestroyWindow(GetWindow());
        return true;
    }
    return m_page && m_page->OnCommand(id);
}

}  // namespace toolsdemo
