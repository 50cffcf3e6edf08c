// A window's message table, the fourth part of a program's frame: one row per message, naming
// the function that handles it, so a window procedure reads as a list rather than a ladder.
// A handler returns the message's result, or nothing to leave the message to DefWindowProcW.
//
//     constexpr frame::MessageRoute kRoutes[] = {
//         {WM_CREATE, OnCreate},
//         {WM_ERASEBKGND, frame::Answer<1>},  // the paint covers the whole window
//         {WM_TIMER, OnTimer},
//     };
//     frame::RegisterWindowClass(instance, {kClassName, frame::TableProc<kRoutes>});
#pragma once

#include <windows.h>

#include <optional>
#include <span>

namespace frame {

using MessageResult = std::optional<LRESULT>;
using MessageHandler = MessageResult (*)(HWND window, WPARAM wParam, LPARAM lParam);

struct MessageRoute {
    UINT message;
    MessageHandler handler;
};

// The result of the first row for the message; DefWindowProcW's when no row has the message or
// its handler returns nothing. Rows may hold numbers known only at run time (registered
// messages); a row whose registration failed holds 0 and would take WM_NULL.
LRESULT DispatchByTable(std::span<const MessageRoute> routes, HWND window, UINT message,
                        WPARAM wParam, LPARAM lParam);

// The window procedure of a fixed table (one whose rows are all known when it is compiled).
template <const auto& Routes>
LRESULT CALLBACK TableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return DispatchByTable(Routes, window, message, wParam, lParam);
}

// A handler that answers its message with a fixed result and does nothing else.
template <LRESULT Result>
MessageResult Answer(HWND, WPARAM, LPARAM) {
    return Result;
}

}  // namespace frame
