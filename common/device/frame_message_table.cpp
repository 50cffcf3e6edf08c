// Message dispatch through a table (see frame_message_table.h).
#include "frame_message_table.h"

namespace frame {

LRESULT DispatchByTable(std::span<const MessageRoute> routes, HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam) {
    for (const MessageRoute& route : routes) {
        if (route.message != message)
            continue;
        // The test asks whether a result is present, not whether it is nonzero, so a handler's 0
        // is returned as the answer.
        if (MessageResult result = route.handler(window, wParam, lParam))
            return *result;
        // The first matching row decides; later duplicates are not tried.
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace frame
