// GetSystemMetrics and SystemParametersInfoW: the panel's size and work area and the fixed
// metrics of the device's UI.
#include "host_windows.h"
#include "window_table.h"

#include <errhandlingapi.h>
#include <winerror.h>
#include <winuser.h>

#include <mutex>

namespace nemar::user {
namespace {

// Answers metric queries from one process-wide screen record and a set of fixed numbers, and reads
// or changes the work area. With a host in use, a work area query asks the host first and falls
// back to the local record; a change goes to the local record first and then to the host. The
// record's lock guards its fields and is not held during host calls or the change broadcast.
struct ScreenState {
    std::mutex lock;
    int width = 800;   // the panel
    int height = 480;
    RECT workArea{0, 0, 800, 480};
};

// The state is allocated once and never freed, so calls made while static objects are being
// destroyed still find it.
ScreenState& Screen() {
    static ScreenState* state = new ScreenState;
    return *state;
}

}  // namespace
}  // namespace nemar::user

using namespace nemar::user;

int GetSystemMetrics(int index) {
    ScreenState& screen = Screen();
    std::lock_guard lock(screen.lock);
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN: return screen.width;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN: return screen.height;
        // This follows the work area, not the panel: an area from 0 to 454 gives 454, while
        // SM_CYSCREEN stays 480.
        case SM_CYFULLSCREEN: return screen.workArea.bottom - screen.workArea.top;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CYCAPTION: return 26;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL: return 13;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        case SM_CYMENU: return 26;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;  // the double-click square of the pointer code
        case SM_MOUSEPRESENT: return 0;  // a touch panel, no mouse
        case SM_CMONITORS: return 1;
        case SM_DEBUG: return 0;
        default: return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT winIni) {
    ScreenState& screen = Screen();
    switch (action) {
        case SPI_GETWORKAREA: {
            if (!param)
                break;
            // The work area is the device's: one program sets it, all see it.
            if (UseHost() && HostScreen(false, nullptr, nullptr, nullptr, static_cast<RECT*>(param)))
                return TRUE;
            std::lock_guard lock(screen.lock);
            *static_cast<RECT*>(param) = screen.workArea;
            return TRUE;
        }
        case SPI_SETWORKAREA: {
            RECT area;
            {
                std::lock_guard lock(screen.lock);
                // A null param resets the work area to the whole panel.
                area = param ? *static_cast<const RECT*>(param)
                             : RECT{0, 0, screen.width, screen.height};
                // An empty or inverted area leaves the record untouched; the break leaves the
                // switch, so the call ends with ERROR_INVALID_PARAMETER.
                if (area.right <= area.left || area.bottom <= area.top)
                    break;
                screen.workArea = area;
            }
            if (UseHost())
                HostScreen(true, &area, nullptr, nullptr, nullptr);
            // SendNotifyMessageW does not wait for other threads' windows, so a busy program
            // cannot hold up the caller.
            if (winIni & SPIF_SENDCHANGE)
                SendNotifyMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
            return TRUE;
        }
        default:
            break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
