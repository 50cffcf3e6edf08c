// pictora's frame: the window, the dispatch of every message it handles, the paint, the
// timers, the busy pop-up and "home", a file handed over by the shell, and the exit.
#include "viewer.h"

#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/frame_message_table.h"
#include "device/frame_offscreen_paint.h"
#include "device/frame_window_class.h"

#include <nemar/gdi_owners.h>
#include <nemar/status_broadcasts.h>
#include <nemar/trace.h>
#include <nm_taskbar.h>

#include <dbt.h>

NEMAR_TRACE_CHANNEL(pictora);

namespace pictora {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr WORD kClassIcon = 140;
constexpr COLORREF kDarkPanel = 0x100010;
constexpr UINT kListToolbarNotice = 2025;
constexpr UINT kListSelectionNotice = 2126;
constexpr UINT kListFolderNotice = 2127;

// The shell's broadcasts the task bar follows.
constexpr UINT kTaskBarBroadcasts[] = {3124, 6085, 6100, 6101, 6363, 6364, 6811};

// Set by Create, not by the constructor, and cleared by the destructor. The window procedure and
// the two draw callbacks have no other way to the object.
CViewer* g_viewer = nullptr;

// `last` is one past the end, as with std::end.
bool IsOneOf(UINT message, const UINT* first, const UINT* last) {
    for (; first != last; ++first)
        if (*first == message)
            return true;
    return false;
}

// Each row reaches the viewer whose window the procedure checked.
frame::MessageResult Done() {
    return 1;
}
constexpr frame::MessageRoute kRoutes[] = {
    {WM_CHANGE_LANGUAGE,
     [](HWND window, WPARAM wParam, LPARAM lParam) -> frame::MessageResult {
         // When the strings can't be loaded the message ends here with -1, and neither the list
         // nor the panels are told of the new language.
         if (!g_viewer->LoadStrings())
             return -1;
         // The list may be absent: ReleaseAll clears it while messages can still arrive, so the
         // routes ask for it each time.
         if (NMListProvider* list = g_viewer->List())
             list->WndProc(window, WM_CHANGE_LANGUAGE, wParam, lParam);
         g_viewer->PanelsChangeLanguage();
         g_viewer->BuildExifLines();  // the labels are the new language's
         return std::nullopt;         // DefWindowProcW's answer
     }},
    {kListToolbarNotice,
     [](HWND window, WPARAM wParam, LPARAM lParam) {
         if (NMListProvider* list = g_viewer->List())
             list->WndProc(window, kListToolbarNotice, wParam, lParam);
         return Done();
     }},
    {WM_CREATE,
     [](HWND window, WPARAM, LPARAM) -> frame::MessageResult {
         return g_viewer->OnCreateWindow(window);
     }},
    {WM_DESTROY, [](HWND, WPARAM, LPARAM) { return g_viewer->OnDestroy(), Done(); }},
    {WM_REQUEST_EXIT, [](HWND, WPARAM, LPARAM) { return g_viewer->OnDestroy(), Done(); }},
    {WM_ACTIVATE,
     [](HWND window, WPARAM wParam, LPARAM lParam) {
         return TaskBarWndProc(window, WM_ACTIVATE, wParam, lParam), Done();
     }},
    {WM_PAINT, [](HWND, WPARAM, LPARAM) { return g_viewer->OnPaint(), Done(); }},
    {WM_ERASEBKGND, frame::Answer<1>},  // the paint covers every pixel
    {WM_COPYDATA,
     [](HWND, WPARAM, LPARAM lParam) {
         return g_viewer->OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)), Done();
     }},
    {WM_TIMER, [](HWND, WPARAM id, LPARAM) { return g_viewer->OnTimer(id), Done(); }},
    {WM_LBUTTONDOWN, [](HWND, WPARAM wParam,
                        LPARAM lParam) { return g_viewer->OnPointerDown(wParam, lParam), Done(); }},
    {WM_MOUSEMOVE, [](HWND, WPARAM wParam,
                      LPARAM lParam) { return g_viewer->OnPointerMove(wParam, lParam), Done(); }},
    {WM_LBUTTONUP, [](HWND, WPARAM wParam,
                      LPARAM lParam) { return g_viewer->OnPointerUp(wParam, lParam), Done(); }},
    {WM_DEVICECHANGE,
     [](HWND, WPARAM wParam, LPARAM lParam) {
         return g_viewer->OnDeviceChange(wParam, lParam), Done();
     }},
    {WM_USER, [](HWND, WPARAM code, LPARAM) { return g_viewer->OnCommand(code), Done(); }},
    // A tap on the chosen picture opens it, as Enter does.
    {kListItemChosenNotice,
     [](HWND, WPARAM, LPARAM) { return g_viewer->OnCommand(VCMD_OPEN_PICTURE), Done(); }},
    {kListSelectionNotice, [](HWND, WPARAM, LPARAM) { return g_viewer->OnListChanged(), Done(); }},
    {kListFolderNotice, [](HWND, WPARAM, LPARAM) { return g_viewer->OnListChanged(), Done(); }},
    {kSettingNotice, [](HWND, WPARAM code,
                        LPARAM value) { return g_viewer->OnSettingChanged(code, value), Done(); }},
    {kSettingsArrowMessage,
     [](HWND, WPARAM which, LPARAM) { return g_viewer->OnSettingsArrow(which), Done(); }},
    {2128, frame::Answer<1>},  // list notices the viewer does not act on
    {2224, frame::Answer<1>},
    {WM_PLAYER_CONTROL,
     [](HWND, WPARAM command, LPARAM) { return g_viewer->OnPlayerControl(command), Done(); }},
    {WM_TVOUT_ONOFF,
     [](HWND, WPARAM on, LPARAM step) { return g_viewer->OnTvOutOnOff(on, step), Done(); }},
};

// noexcept means an exception escaping a handler ends the program instead of unwinding into the
// system code that called this procedure.
LRESULT CALLBACK ViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The window is still unknown for the messages CreateWindowExW sends ahead of WM_CREATE, so a
    // viewer without a window accepts them; after that only its own window's messages pass. The
    // routes use g_viewer unchecked on the strength of this test.
    bool own = g_viewer && (!g_viewer->Window() || g_viewer->Window() == window);
    if (!own)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_TVOUT_ONOFF)
        NKDbgPrintfW(u"WM_TVOUT_ONOFF w = %u l = %u\n", static_cast<unsigned>(wParam),
                     static_cast<unsigned>(lParam));
    LRESULT result = g_viewer->Dispatch(window, message, wParam, lParam);
    if (message == WM_TVOUT_ONOFF)
        NKDbgPrintfW(u"WM_TVOUT_ONOFF Return\n");
    return result;
}

}  // namespace

// Null before Create and after the viewer's destructor.
CViewer* RunningViewer() {
    return g_viewer;
}

CViewer::CViewer(const WCHAR* listLibrary)
    : m_listLibraryName(listLibrary),
      m_current(std::make_unique<NMListItem>()),
      m_controls(
          [](HDC, HDC target, const RECT*, UICTRL*, const XYWH* abs) {
              // The callbacks capture nothing, so they go through g_viewer, which is null until
              // Create has run.
              if (g_viewer)
                  g_viewer->DrawPictureArea(target, *abs);
              return 0;
          },
          [](HDC, HDC target, const RECT*, UICTRL*, const XYWH* abs) {
              if (g_viewer)
                  g_viewer->DrawInfoPanel(target, *abs);
              return 0;
          },
          &m_font) {
    // The shell may not be running yet, in which case this is null; ShellWindow looks again when
    // it is needed.
    m_shellWnd = FindWindowW(kShellWindowClass, nullptr);
    // The system gives the same number to each program that registers the same name, so a
    // broadcast from another process matches. A failed registration gives 0, which Dispatch skips.
    m_changeSysVol = RegisterWindowMessageW(kChangeSysVolMessage);
    m_changeButtonEffect = RegisterWindowMessageW(kChangeButtonEffectMessage);
    m_changeBrightness = RegisterWindowMessageW(kChangeBrightnessMessage);
}

CViewer::~CViewer() {
    StopSlideWorker();  // the worker reads the list, which ReleaseAll unloads
    ReleaseHdmiObjects();
    ReleaseAll();
    m_controls.DeleteBitmaps();
    // Another viewer may have taken the pointer through its own Create; that one must stay
    // reachable.
    if (g_viewer == this)
        g_viewer = nullptr;
}

HWND CViewer::Create(HINSTANCE instance) {
    // This must come before the window is made: WM_CREATE is sent from inside CreateWindowExW, and
    // without g_viewer the procedure would pass it to DefWindowProcW and OnCreate would never run.
    g_viewer = this;
    m_instance = instance;
    ShowBusy(1);
    frame::WindowClassSpec spec{kImageViewerWindowClass, ViewerWndProc, CS_HREDRAW | CS_VREDRAW,
                                static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), kClassIcon};
    if (!frame::RegisterWindowClass(instance, spec))
        return nullptr;
    // A WM_CREATE answer of -1 makes this call return null, so a failure in OnCreate ends in the
    // same null result as a failed creation.
    HWND window =
        CreateWindowExW(WS_EX_NOANIMATION, kImageViewerWindowClass, kViewerWindowName, WS_VISIBLE,
                        0, 0, kScreenWidth, kScreenHeight, nullptr, nullptr, instance, nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    SetForegroundWindow(window);
    HideBusy();
    return window;
}

LRESULT CViewer::OnCreateWindow(HWND window) {
    // Stored first, because CreateWindowExW hasn't returned yet and OnCreate may already need the
    // handle.
    m_hwnd = window;
    return OnCreate();
}

// Tries three groups in turn: ids known only at run time, the task bar's broadcasts, then the
// constant table. The first group can't be part of kRoutes, whose entries are fixed when the
// program is built.
LRESULT CViewer::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The broadcasts registered at run time come first.
    const struct {
        UINT message;
        LRESULT (CViewer::*handler)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    } registered[] = {
        {m_changeSysVol, &CViewer::OnVolumeChanged},
        {m_changeBrightness, &CViewer::OnBrightnessChanged},
        {m_changeButtonEffect, &CViewer::OnButtonSoundChanged},
    };
    for (const auto& route : registered)
        if (route.message && route.message == message)
            return (this->*route.handler)(window, message, wParam, lParam);
    if (IsOneOf(message, std::begin(kTaskBarBroadcasts), std::end(kTaskBarBroadcasts))) {
        TaskBarWndProc(window, message, wParam, lParam);
        return 1;
    }
    return frame::DispatchByTable(kRoutes, window, message, wParam, lParam);
}

LRESULT CViewer::OnVolumeChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TaskBarWndProc(window, message, wParam, lParam);
    ShowVolume(wParam, lParam);
    return 1;
}

// lParam 0 the panel's level, 1 the 3D level.
LRESULT CViewer::OnBrightnessChanged(HWND, UINT, WPARAM level, LPARAM which) {
    // There is no panel object before it is created or after ReleaseAll; the change is then
    // dropped but still answered with 1.
    if (m_panel)
        m_panel->SetBrightness(static_cast<DWORD>(level), which == 0);
    return 1;
}

// The list plays its own click, the toolkit and the task bar theirs.
LRESULT CViewer::OnButtonSoundChanged(HWND window, UINT message, WPARAM on, LPARAM lParam) {
    if (m_list)
        m_list->WndProc(window, message, on, lParam);
    m_toolkit.SetButtonSound(on != 0);
    TaskBarSetButtonSound();
    return 0;
}

// While the HDMI output is on the panel stays dark and the slide goes to the television.
void CViewer::OnPaint() {
    if (m_hdmiOn) {
        PAINTSTRUCT paint{};
        // BeginPaint is needed even for a plain dark fill: it validates the update region, and
        // without it the system would keep sending WM_PAINT.
        HDC screen = BeginPaint(m_hwnd, &paint);
        nemar::UniqueBrush dark(CreateSolidBrush(kDarkPanel));
        FillRect(screen, &paint.rcPaint, dark.get());
        EndPaint(m_hwnd, &paint);
        // In the other modes nothing new is sent to the television from here.
        if (m_mode == kModeSlideShow)
            ShowSlideOnHdmi();
        return;
    }
    frame::PaintOffscreen(
        m_hwnd, kScreenWidth, kScreenHeight, [this](HDC screen, HDC memory, const RECT& update) {
            // The layers share one memory bitmap, so the order is the stacking order: list,
            // panels, controls, then the task bar on top. The list gets the memory DC and the
            // update rectangle in place of the usual WM_PAINT parameters.
            if (m_list)
                m_list->WndProc(m_hwnd, WM_PAINT, reinterpret_cast<WPARAM>(memory),
                                reinterpret_cast<LPARAM>(&update));
            PaintPanels(memory, update);
            m_toolkit.Paint(screen, memory, &update, m_controls.Table());
            TaskBarPaint(screen, memory, &update);
        });
}

// Timer ids by owner: the task bar's, the list library's and the viewer's own.
void CViewer::OnTimer(UINT_PTR id) {
    struct TimerRoute {
        UINT_PTR first, last;
        void (CViewer::*expired)(UINT_PTR id);
    };
    // Both ends of a range are inclusive and the first match wins: 1150 goes to the list, 1350 to
    // the browser. The row from TIMER_HINT to TIMER_OPEN takes in whatever ids lie between them.
    // An id outside all rows is ignored.
    static constexpr TimerRoute kTimerRoutes[] = {
        {2100, 2199, &CViewer::OnTaskBarTimer},
        {1100, 1199, &CViewer::OnListTimer},
        {1300, 1399, &CViewer::OnBrowserTimer},
        {TIMER_SLIDE, TIMER_SLIDE, &CViewer::OnSlideTimerExpired},
        {TIMER_HINT, TIMER_OPEN, &CViewer::OnOwnTimer},
        {TIMER_VOLUME, TIMER_VOLUME, &CViewer::OnOwnTimer},
    };
    for (const TimerRoute& route : kTimerRoutes)
        if (id >= route.first && id <= route.last)
            return (this->*route.expired)(id);
}

void CViewer::OnTaskBarTimer(UINT_PTR id) {
    TaskBarWndProc(m_hwnd, WM_TIMER, id, 0);
}

void CViewer::OnListTimer(UINT_PTR id) {
    if (m_list)
        m_list->WndProc(m_hwnd, WM_TIMER, id, 0);
}

void CViewer::OnSlideTimerExpired(UINT_PTR) {
    OnSlideTimer();
}

// The timers that run once: the volume indicator's, the received file's opening and the hint's.
void CViewer::OnOwnTimer(UINT_PTR id) {
    // A window timer repeats until it is killed, so this is what makes these run once.
    KillTimer(m_hwnd, id);
    if (id == TIMER_VOLUME) {
        m_volume.Clear();
        // Only these two modes need the indicator's rectangle redrawn; elsewhere clearing the
        // state is enough. FALSE skips the erase, as the paint covers the area anyway.
        if (m_mode == kModeSlideShow || m_mode == kModeCartoon)
            InvalidateRect(m_hwnd, &kVolumeIndicatorRect, FALSE);
    } else if (id == TIMER_OPEN) {
        OpenReceivedFile();
    } else if (id == TIMER_HINT && m_hintPending == 1) {
        // A hint timer that fires when the hint is no longer pending is killed above and changes
        // nothing else.
        m_hintPending = 0;
        m_controls.Show(kRecordHint, false);
        InvalidatePictureArea();
    }
}

void CViewer::OnCopyData(const COPYDATASTRUCT* data) {
    // Other programs may send WM_COPYDATA for their own purposes; only the open-file code is acted
    // on.
    if (!data || data->dwData != COPYDATA_OPEN_FILE)
        return;
    // The data is valid only during this message and the sender is blocked until it returns, so
    // the path is copied and the opening left to a timer. A second file within the delay replaces
    // the path and restarts the same timer.
    if (CopyDataPath(data, m_openPath))
        SetTimer(m_hwnd, TIMER_OPEN, kOpenDelayMs, nullptr);
}

// The shell handed over a file: the list moves to it, the file view shows and the picture
// is decoded as the current one.
void CViewer::OpenReceivedFile() {
    if (!m_list)
        return;
    auto item = std::make_unique<NMListItem>();
    // The current item is asked for only once the folder change has returned 1. If either step
    // fails the file view still opens, just without a new picture.
    bool listed =
        m_list->SetFolder(0, m_openPath) == 1 && m_list->GetCurrentItemEx(0, item.get(), 1);
    ShowPanels(true, false, true, false);
    TaskBarShow();
    ApplyLayout(kModeFiles);
    if (listed) {
        m_current->path[0] = 0;  // decoded again even when it is the picture shown
        ShowItem(item.get(), 1);
    }
    // 2 is kModeFiles; the registry value and m_browseMode are set to the same mode.
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Mode", 2);
    m_browseMode = 2;
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
}

// The list hears of the change first, so the browser and the current item are refreshed from what
// it holds afterwards.
void CViewer::OnDeviceChange(WPARAM event, LPARAM data) {
    if (m_list)
        m_list->WndProc(m_hwnd, WM_DEVICECHANGE, event, data);
    if (m_mode == kModeThumbnail)
        RefreshBrowser();
    LoadCurrentItem(0);
    // Here the mode on screen is stored, unlike OpenReceivedFile, which writes the file mode.
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Mode", static_cast<DWORD>(m_mode));
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

HWND CViewer::ShellWindow() {
    // A handle once found is kept and not looked up again.
    if (!m_shellWnd)
        m_shellWnd = FindWindowW(kShellWindowClass, nullptr);
    return m_shellWnd;
}

void CViewer::PostToShell(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posting doesn't wait for the shell, and with no shell window the message is dropped
    // silently.
    if (HWND shell = ShellWindow())
        PostMessageW(shell, message, wParam, lParam);
}

void CViewer::ShowBusy(LPARAM timeoutMs) {
    // Uses the handle found so far and doesn't search for the shell. wParam 1 shows the wait
    // window, and HideBusy sends 0.
    if (m_shellWnd)
        PostMessageW(m_shellWnd, WM_SHOW_WAIT_WINDOW, 1, timeoutMs);
}

void CViewer::HideBusy() {
    if (m_shellWnd)
        PostMessageW(m_shellWnd, WM_SHOW_WAIT_WINDOW, 0, 0);
}

// The viewer is minimized, not closed, so the list, the picture and the mode are still there when
// it comes back. Focus passes to the shell before the window goes away.
void CViewer::GoHome() {
    if (m_shellWnd) {
        SetFocus(m_shellWnd);
        SetForegroundWindow(m_shellWnd);
    }
    ShowWindow(m_hwnd, SW_MINIMIZE);
}

// WM_DESTROY follows the exit command's and WM_REQUEST_EXIT's quit: the device ran the whole
// exit again then, posting a second end announcement and freeing the sub-objects twice.
void CViewer::OnDestroy() {
    if (m_destroyed)
        return;
    // Set before any of the work below, so a message that leads back here during the exit returns
    // at once.
    m_destroyed = true;
    m_closing = 1;
    // The timer goes before the worker it belongs with, and both before ReleaseAll unloads the
    // list the worker reads.
    KillTimer(m_hwnd, TIMER_SLIDE);
    StopSlideWorker();
    ReleaseHdmiObjects();
    // Only a 3D model that is in one of the three stereo-capable modes with bit 0 of the flags set
    // has to be switched back to 2D; the backlight then returns to the normal brightness row.
    if (m_model.has3D &&
        (m_mode == kModeSlide || m_mode == kModeSlideShow || m_mode == kModeCartoon) &&
        (m_flags3D & 1)) {
        Switch3DPanel(false);
        SetBacklight(SettingRow::kBrightness);
    }
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"HalfImageOp",
                        static_cast<DWORD>(m_halfState));
    SaveSelectFolder();
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"IsFullscreen", 0);
    // The shell is told of the end before the sub-objects are freed; the messages are posted, so
    // this doesn't wait for it to react.
    PostToShell(WM_POWER_AUTOOFF_STATE, kProgramImage, 0);
    PostToShell(WM_LCD_AUTOOFF_STATE, kProgramImage, 0);
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramImage);
    ReleaseAll();
    FreeMsgBoxLibrary();
    // Only ends the message loop. Messages may still be delivered before it stops, which is why
    // the handlers above test m_list and m_panel.
    PostQuitMessage(0);
}

// Everything freed is cleared, so the destructor at program end finds nothing left.
void CViewer::ReleaseAll() {
    m_browser.reset();  // its thread ends before the list goes
    m_popup.reset();
    m_panel.reset();
    m_scaled.reset();
    m_stereo.reset();
    m_image.reset();
    // Unloading comes after the objects above are gone. m_list came with this library, so it is
    // cleared together with the module handle and must not be used from here on.
    if (m_listModule)
        FreeLibrary(m_listModule);
    m_listModule = nullptr;
    m_list = nullptr;
}

}  // namespace pictora
