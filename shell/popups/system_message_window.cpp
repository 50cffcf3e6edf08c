// The system-message window and the boxes of the shell's system messages.
#include "popups/system_message_window.h"

#include "shell_messages.h"
#include "shell_strings.h"

#include "device/message_box.h"
#include "device/shell_link.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(hubcore);

namespace {

constexpr int kWiFiIsOn = 355;
constexpr int kWiFiIsOff = 356;
constexpr int kWiFiSwitchedOn = 357;

constexpr int kQuestionBox = 35;
constexpr int kNoticeBox = 48;
constexpr int kShortNoticeBox = 49;
constexpr int kMsgBoxYes = 1;

// WM_WIFI_CONTROL lParam values: switch off, switch on with a notice.
constexpr int kWiFiOff = 0;
constexpr int kWiFiOn = 1;

// WS_EX_NOANIMATION, WS_EX_NOACTIVATE and WS_EX_TOOLWINDOW: a window nobody sees or activates.
constexpr DWORD kMessageWindowExStyle = 0x0C000080;

}  // namespace

SystemMessageBox SystemMessageBoxFor(int stringId) {
    switch (stringId) {
    case kWiFiIsOn: return {kQuestionBox, 0, kWiFiOff};
    case kWiFiIsOff: return {kQuestionBox, 0, kWiFiOn};
    case kWiFiSwitchedOn: return {kNoticeBox, 4000, -1};
    default: return {kShortNoticeBox, 3000, -1};
    }
}

bool SystemMessageWindow::Create(HINSTANCE instance) {
    const PopupWindowSpec spec = {u"SysMsgWndCtrl", u"SysMsgWndCtrl", 0, kMessageWindowExStyle,
                                  0, {0, 0, 0, 0}};
    return PopupWindow::Create(instance, spec);
}

void SystemMessageWindow::Show(int stringId) {
    if (HWND window = Window())
        SendMessageW(window, WM_SYSMSG_SHOW, static_cast<WPARAM>(stringId), 0);
}

std::optional<LRESULT> SystemMessageWindow::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_SYSMSG_SHOW)
        return std::nullopt;
    OnShow(static_cast<int>(wParam));
    return 0;
}

void SystemMessageWindow::OnShow(int stringId) {
    DropQueuedRequests();
    const WCHAR* text = ShellString(stringId);
    if (!text || !*text) {
        // Without the language library, or for an id it has no text for, there is nothing to
        // say; an empty box would only puzzle the user.
        NEMAR_WARN("system message %d has no text\n", stringId);
        return;
    }
    const SystemMessageBox box = SystemMessageBoxFor(stringId);
    const int result = NM_ShowMsgBox(Window(), text, box.type, box.timeoutMs, 0, 0);
    if (box.wifiControlOnYes >= 0 && result == kMsgBoxYes)
        SendToShell(WM_WIFI_CONTROL, 0, box.wifiControlOnYes);
    DropQueuedRequests();
}

void SystemMessageWindow::DropQueuedRequests() {
    MSG queued;
    while (PeekMessageW(&queued, Window(), WM_SYSMSG_SHOW, WM_SYSMSG_SHOW, PM_REMOVE)) {
    }
}
