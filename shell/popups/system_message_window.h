// The hidden system-message window: WM_SYSMSG_SHOW (string id) shows a language string in a
// box of the message-box library owned by this window, and for the two WiFi questions tells
// the shell what a "yes" asks for. Further requests queued meanwhile are dropped, so a burst
// of the same notice shows one box.
#pragma once

#include "popups/popup_window.h"

#include <windows.h>

// How a system message is shown: the box type and time-out, and the WM_WIFI_CONTROL lParam a
// "yes" sends to the shell (-1: no question).
struct SystemMessageBox {
    int type;
    int timeoutMs;
    int wifiControlOnYes;
};
SystemMessageBox SystemMessageBoxFor(int stringId);

class SystemMessageWindow : public PopupWindow {
public:
    using PopupWindow::PopupWindow;

    bool Create(HINSTANCE instance);
    // Sends WM_SYSMSG_SHOW to the window; returns when the box has closed.
    void Show(int stringId);

private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnShow(int stringId);
    void DropQueuedRequests();
};
