// The settings window (see settings_main.h).
#include "settings_main.h"

#include "alarm_page.h"
#include "display_page.h"
#include "info_page.h"
#include "page_titles.h"
#include "power_page.h"
#include "registered_messages.h"
#include "settings_ids.h"
#include "system_page.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/shell_link.h"
#include "skin/skin_view.h"

#include <dbt.h>
#include <nm_taskbar.h>

namespace setdesk {

namespace {

// Creates the settings window and passes its messages to one main object held in a global pointer.
// CreateSettingsWindow makes the window first and the object after it, so messages sent during
// creation find the pointer null and the handlers have to cope with that. SettingsWndProc shows a
// message other than WM_PAINT to the taskbar code, then looks it up in the route table: mouse,
// timer and paint messages go on to the skin dispatcher, notifications to the page they concern.
// WM_DESTROY ends it all by committing edits, freeing the object and posting the quit message.
CSettingsMain* g_main = nullptr;
constexpr UINT kTitleStringId = 1;
constexpr int kTitleMaxChars = 100;
constexpr DWORD kUsbDetachPauseMs = 800;
// Tells the settings window that SYSTEM "Sleep" changed (the shell resets it to 0 when its sleep
// timer has powered the device off); no parameters.
constexpr UINT kSleepChangedMessage = 6806;

// Messages that only reach the window while the main object exists: a message of a window
// whose object is gone is answered 0.
template <void (*Handler)(CSettingsMain&, WPARAM, LPARAM)>
frame::MessageResult WithMain(HWND, WPARAM wParam, LPARAM lParam) {
    if (g_main)
        Handler(*g_main, wParam, lParam);
    return 0;
}

// The message number is a template argument because a WithMain handler receives only wParam and
// lParam. The window comes from the kit, where BuildPages stored it.
template <UINT Message>
void ToDispatcher(CSettingsMain& main, WPARAM wParam, LPARAM lParam) {
    main.Dispatch(main.Kit().Window(), Message, wParam, lParam);
}

// The end sequence; a second WM_DESTROY finds no main object and frees nothing again.
frame::MessageResult OnDestroy(HWND, WPARAM, LPARAM) {
    if (!g_main)
        return 0;
    // Has to come before the delete: the destructor would free the pages without committing their
    // pending edits.
    g_main->DestroyPages();
    delete g_main;
    g_main = nullptr;
    FreeMsgBoxDll();
    PostQuitMessage(0);
    return 0;
}

// Without the main object (after the end sequence) DefWindowProc validates the window, so no
// paint request stays pending.
frame::MessageResult OnPaint(HWND window, WPARAM wParam, LPARAM lParam) {
    if (!g_main)
        return std::nullopt;
    g_main->Dispatch(window, WM_PAINT, wParam, lParam);
    return 0;
}

frame::MessageResult OnCreate(HWND, WPARAM, LPARAM) {
    LoadMsgBoxDll();
    return 0;
}

// SendMessageW returns only after OnDestroy has run, so when the sender gets its answer the edits
// are committed and the main object is gone.
frame::MessageResult OnRequestExit(HWND window, WPARAM, LPARAM) {
    CloseOpenMsgBox();
    SendMessageW(window, WM_DESTROY, 0, 0);
    return 0;
}

frame::MessageResult OnUsbNotify(HWND, WPARAM wParam, LPARAM) {
    if (wParam == WM_UMS_DETACH)
        Sleep(kUsbDetachPauseMs);
    return 0;
}

// Answered by DefWindowProc also after the record was read again.
frame::MessageResult OnSleepChanged(HWND, WPARAM, LPARAM) {
    if (g_main)
        g_main->OnSleepChanged();
    return std::nullopt;
}

frame::MessageResult OnActivateInstance(HWND window, WPARAM, LPARAM) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return 0;
}

constexpr frame::MessageRoute kRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_DESTROY, OnDestroy},
    {WM_ACTIVATE, frame::Answer<0>},
    {WM_ERASEBKGND, frame::Answer<0>},
    {WM_PAINT, OnPaint},
    {WM_TIMER, WithMain<ToDispatcher<WM_TIMER>>},
    {WM_LBUTTONDOWN, WithMain<ToDispatcher<WM_LBUTTONDOWN>>},
    {WM_LBUTTONUP, WithMain<ToDispatcher<WM_LBUTTONUP>>},
    {kSettingControlEvent, WithMain<ToDispatcher<kSettingControlEvent>>},
    {WM_DEVICECHANGE,
     WithMain<[](CSettingsMain& m, WPARAM w, LPARAM) { m.OnDeviceChange(w); }>},
    {kSleepChangedMessage, OnSleepChanged},
    {WM_REQUEST_EXIT, OnRequestExit},
    {WM_USB_NOTIFY, OnUsbNotify},
    {WM_WIFI_STATE, WithMain<[](CSettingsMain& m, WPARAM w, LPARAM) { m.OnWifiState(w); }>},
    {WM_ALARM_CHANGED,
     WithMain<[](CSettingsMain& m, WPARAM w, LPARAM l) { m.OnAlarmChanged(w, l); }>},
    {skin::WM_SKIN_REDRAW, WithMain<[](CSettingsMain& m, WPARAM, LPARAM) { m.OnSkinReloaded(); }>},
    {WM_ACTIVATE_INSTANCE, OnActivateInstance},
};

}  // namespace

CSettingsMain* SettingsMain() { return g_main; }

// m_ctx keeps a reference to m_kit, which is declared ahead of it and so outlives it. The record
// is held by reference too, so the caller must keep it alive as long as this object.
CSettingsMain::CSettingsMain(SettingsRecord& record, StringDll& strings)
    : m_ctx{record, m_kit, strings} {
    m_kit.Store().SetLanguage(&strings);
}

CSettingsMain::~CSettingsMain() = default;

void CSettingsMain::BuildPages(HWND window, HINSTANCE instance) {
    m_kit.SetWindow(window);
    // The pages are built once; a further call only sets the window and loads the script again.
    if (!m_pages) {
        m_pages = std::make_unique<CSettingsPages>(m_ctx);
        m_pages->BuildPages(m_dispatcher);
    }
    // CSettingsPages::BuildPages tests the same condition, so the script and the page set agree on
    // whether the TV page exists.
    const int script = PageExists(m_ctx.Model(), kPageTvOut) ? kScriptId : kScriptIdNoTv;
    m_kit.LoadSkin(script, instance, 2);
}

void CSettingsMain::ShowStoredPage() {
    m_kit.SetCurrentPage(static_cast<int>(m_ctx.record.mode));
    m_ctx.focusedRow = static_cast<int>(m_ctx.record.subMode);
    m_dispatcher.ActivatePage();
    m_pages->ShowPage();
    m_pages->UpdateSideButtons(true);
    // Runs CSettingsPages::OnControlEvent through the route table before the next line. It needs
    // g_main to be set already, since WithMain drops the message otherwise.
    SendMessageW(m_kit.Window(), kSettingControlEvent, 0, 0);
    SetTitle(m_ctx);
    TaskBarLoadSkinImageFromRegistry();
    InvalidateRect(m_kit.Window(), nullptr, FALSE);
    // Counterpart of PostWaitWindow(1, 0) in CreateSettingsWindow, whose failure path makes this
    // same call.
    PostWaitWindow(0, 0);
}

void CSettingsMain::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!skin::CSkinStore::Current() || m_kit.CurrentPage() == 0)
        return;
    m_dispatcher.Dispatch(window, message, wParam, lParam, false, true);
}

void CSettingsMain::OnBrightnessChanged(WPARAM level, LPARAM kind) {
    if (m_pages && m_pages->Display())
        m_pages->Display()->OnBrightnessChanged(static_cast<DWORD>(level),
                                                static_cast<DWORD>(kind));
}

void CSettingsMain::OnSleepChanged() {
    if (m_pages && m_pages->Power())
        m_pages->Power()->OnSleepChanged();
}

void CSettingsMain::OnWifiState(WPARAM on) {
    if (m_ctx.Has(kCapWifi) && m_pages && m_pages->System())
        m_pages->System()->OnWifiState(static_cast<DWORD>(on));
}

void CSettingsMain::OnAlarmChanged(WPARAM what, LPARAM which) {
    if (what == kAlarmChangedWhat && which == kAlarmChangedCycle && m_pages && m_pages->Alarm())
        m_pages->Alarm()->OnCycleChanged();
}

// Redraws only while the info page is showing. At other times nothing is lost, because ShowPage
// and RefreshPage redraw a page when it comes up.
void CSettingsMain::OnDeviceChange(WPARAM event) {
    if ((event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) && m_pages &&
        m_kit.CurrentPage() == kPageInfo)
        m_pages->Page(kPageInfo)->Redraw();
}

void CSettingsMain::OnSkinReloaded() {
    PostWaitWindow(0, 0);
    m_kit.Store().SetReloadPending(false);
    m_dispatcher.SetTouchLock(false);
}

void CSettingsMain::DestroyPages() {
    if (!m_pages)
        return;
    m_pages->CommitAll();
    // The handlers carry the page set's raw pointer as user data, so they are cleared before
    // m_pages is freed. A second call finds m_pages null and does nothing.
    m_dispatcher.ClearHandlers();
    m_kit.ClearControls();
    m_pages.reset();
}

LRESULT CALLBACK SettingsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // This message number comes from a function call, so it is tested here and not listed among
    // the constants of kRoutes. Afterwards the message still goes on to the taskbar and the table.
    if (message == ChangeBrightnessMessage() && g_main)
        g_main->OnBrightnessChanged(wParam, lParam);
    // The taskbar is painted from the pages' after-paint handler, through TaskBarPaint, and is
    // therefore not given WM_PAINT here.
    if (message != WM_PAINT)
        TaskBarWndProc(window, message, wParam, lParam);
    return frame::DispatchByTable(kRoutes, window, message, wParam, lParam);
}

BOOL CreateSettingsWindow(HINSTANCE instance, SettingsRecord& record, StringDll& strings) {
    frame::RegisterWindowClass(instance, {kSettingsWindowClass, SettingsWndProc,
                                          CS_HREDRAW | CS_VREDRAW,
                                          static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), 101});
    WCHAR title[kTitleMaxChars + 1] = {};
    LoadStringW(instance, kTitleStringId, title, kTitleMaxChars);
    PostWaitWindow(1, 0);
    HWND window = CreateWindowExW(WS_EX_NOANIMATION, kSettingsWindowClass, title, WS_VISIBLE, 0, 0,
                                  800, 480, nullptr, nullptr, instance, nullptr);
    if (!window) {
        PostWaitWindow(0, 0);
        return FALSE;
    }
    // An object left from an earlier call is kept, together with the record and strings it was
    // built with. The pointer must be set before ShowStoredPage, which sends a message that is
    // routed through it.
    if (!g_main)
        g_main = new CSettingsMain(record, strings);
    g_main->BuildPages(window, instance);
    g_main->ShowStoredPage();
    SetForegroundWindow(window);
    return TRUE;
}

}  // namespace setdesk
