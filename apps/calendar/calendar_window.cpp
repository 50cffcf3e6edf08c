// datebook's window (see calendar_window.h).
#include "calendar_window.h"

#include "calendar_month.h"
#include "calendar_paint.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"
#include "device/program_messages.h"

#include <iterator>
#include <string>

namespace datebook {

namespace {

// Runs the calendar window around one process-wide record, g_calendar, which the handlers share.
// OpenCalendar stores the instance there before creating the window, because OnCreate loads the
// bitmaps through it while CreateWindowExW is still running. Input handlers change the view and
// invalidate; OnPaint alone draws, handing the view to PaintCalendar. OnDestroy releases what
// OnCreate made and posts the quit message.
constexpr WORD kIconId = 101;
constexpr UINT kWindowNameString = 1;
// The order must match the slots in BitmapSlots, not the numbers: 132 is the month numbers and 131
// the month names, so they stand in that order here.
constexpr WORD kBitmapIds[] = {129, 130, 133, 134, 132, 131, 135};

struct Calendar {
    HINSTANCE instance = nullptr;
    CalendarBitmaps bitmaps;
    HFONT font = nullptr;
    CalendarView view;
};

Calendar g_calendar;

// Gives loading and releasing one shared list of fields. The index must stay below the seven
// slots, which both callers ensure by looping over kBitmapIds.
HBITMAP* BitmapSlots(CalendarBitmaps& bitmaps, size_t index) {
    HBITMAP* slots[] = {&bitmaps.background, &bitmaps.previous,   &bitmaps.next,
                        &bitmaps.digits,     &bitmaps.monthNumbers, &bitmaps.monthNames,
                        &bitmaps.todayMark};
    return slots[index];
}

void LoadBitmaps(HINSTANCE instance, CalendarBitmaps& bitmaps) {
    for (size_t i = 0; i < std::size(kBitmapIds); ++i)
        *BitmapSlots(bitmaps, i) = LoadBitmapW(instance, MAKEINTRESOURCEW(kBitmapIds[i]));
}

void ReleaseBitmaps(CalendarBitmaps& bitmaps) {
    for (size_t i = 0; i < std::size(kBitmapIds); ++i) {
        HBITMAP* slot = BitmapSlots(bitmaps, i);
        if (*slot)
            DeleteObject(*slot);
        *slot = nullptr;
    }
}

HFONT CreateDayFont() {
    LOGFONTW font{};
    font.lfHeight = 11;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"굴림";
    // std::size counts the closing zero, so the copied name is terminated.
    std::char_traits<char16_t>::copy(font.lfFaceName, face, std::size(face));
    return CreateFontIndirectW(&font);
}

void ShowMonth(HWND window, ShownMonth shown) {
    g_calendar.view.shown = shown;
    g_calendar.view.grid = FillGrid(shown.year, shown.month);
    // No erase is asked for: OnPaint covers the whole client area, and erasing first would only
    // flicker.
    InvalidateRect(window, nullptr, FALSE);
}

void InvalidateButton(HWND window, const RECT& button) {
    // OnPaint still composes the whole picture, but the DC from BeginPaint is clipped to this
    // area, so only the button changes on the screen.
    InvalidateRect(window, &button, FALSE);
}

frame::MessageResult OnCreate(HWND window, WPARAM, LPARAM) {
    g_calendar.font = CreateDayFont();
    LoadBitmaps(g_calendar.instance, g_calendar.bitmaps);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The record outlives a window, so a second one in the same process must not start with the
    // faces of the last. ShowMonth comes after this, or the reset would wipe its month and grid.
    g_calendar.view = CalendarView{};
    ShowMonth(window, {now.wYear, now.wMonth});
    SetTimer(window, kRepaintTimer, kRepaintMs, nullptr);
    return 0;
}

// This can run more than once for a window: a grid tap posts WM_DESTROY and the exit request calls
// it directly, both without destroying the window, and a later DestroyWindow brings it here again.
// The handles are nulled after release so that the next run does not delete them twice.
frame::MessageResult OnDestroy(HWND window, WPARAM, LPARAM) {
    KillTimer(window, kRepaintTimer);
    ReleaseBitmaps(g_calendar.bitmaps);
    if (g_calendar.font)
        DeleteObject(g_calendar.font);
    g_calendar.font = nullptr;
    PostQuitMessage(0);
    return 0;
}

frame::MessageResult OnPaint(HWND window, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP buffer = CreateCompatibleBitmap(dc, client.right, client.bottom);
    // If either object is missing nothing is drawn, but the clean-up and EndPaint below still run;
    // EndPaint must match each BeginPaint.
    if (memory && buffer) {
        HGDIOBJ previous = SelectObject(memory, buffer);
        SYSTEMTIME today;
        // Read at each paint, so after midnight the mark moves on the next tick while the shown
        // month stays.
        GetLocalTime(&today);
        PaintCalendar(memory, g_calendar.bitmaps, g_calendar.font, g_calendar.view, today);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The buffer must leave the DC before DeleteObject can free it.
        SelectObject(memory, previous);
    }
    if (buffer)
        DeleteObject(buffer);
    if (memory)
        DeleteDC(memory);
    EndPaint(window, &paint);
    return 0;
}

frame::MessageResult OnTimer(HWND window, WPARAM id, LPARAM) {
    if (id == kRepaintTimer)
        InvalidateRect(window, nullptr, FALSE);
    return 0;
}

frame::MessageResult OnButtonDown(HWND window, WPARAM, LPARAM lParam) {
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    if (PointInRect(kPreviousButton, x, y)) {
        g_calendar.view.previousFaceX = kButtonFacePressed;
        InvalidateButton(window, kPreviousButton);
    } else if (PointInRect(kNextButton, x, y)) {
        g_calendar.view.nextFaceX = kButtonFacePressed;
        InvalidateButton(window, kNextButton);
    }
    return 0;
}

frame::MessageResult OnButtonUp(HWND window, WPARAM, LPARAM lParam) {
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    // The month steps on release, not on press. ShowMonth invalidates the whole window, so the
    // restored face needs no InvalidateButton.
    if (PointInRect(kPreviousButton, x, y)) {
        g_calendar.view.previousFaceX = kButtonFaceNormal;
        ShowMonth(window, PreviousMonth(g_calendar.view.shown));
    } else if (PointInRect(kNextButton, x, y)) {
        g_calendar.view.nextFaceX = kButtonFaceNormal;
        ShowMonth(window, NextMonth(g_calendar.view.shown));
    } else if (PointInRect(kGridArea, x, y)) {
        // Posted rather than sent, so OnDestroy runs from the message loop after this handler has
        // returned.
        PostMessageW(window, WM_DESTROY, 0, 0);
    }
    return 0;
}

frame::MessageResult OnRequestExit(HWND window, WPARAM wParam, LPARAM lParam) {
    return OnDestroy(window, wParam, lParam);
}

constexpr frame::MessageRoute kCalendarRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_DESTROY, OnDestroy},
    {WM_REQUEST_EXIT, OnRequestExit},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, frame::Answer<1>},
    {WM_TIMER, OnTimer},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_LBUTTONUP, OnButtonUp},
    {WM_COMMAND, frame::Answer<0>},
    {WM_MOUSEMOVE, frame::Answer<0>},
};

LRESULT CALLBACK CalendarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return frame::DispatchByTable(kCalendarRoutes, window, message, wParam, lParam);
}

}  // namespace

HWND OpenCalendar(HINSTANCE instance, int showCommand) {
    g_calendar.instance = instance;
    frame::RegisterWindowClass(instance,
                               {kCalendarWindowClass, CalendarProc, CS_HREDRAW | CS_VREDRAW,
                                static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), kIconId});
    WCHAR name[64] = {};
    // Without the string resource the fixed title is used; its 9 units are eight letters and the
    // closing zero.
    if (LoadStringW(instance, kWindowNameString, name, static_cast<int>(std::size(name))) <= 0)
        std::char_traits<char16_t>::copy(name, u"datebook", 9);
    HWND window =
        CreateWindowExW(WS_EX_NOANIMATION | WS_EX_TOPMOST, kCalendarWindowClass, name, WS_VISIBLE,
                        kCalendarLeft, kCalendarTop, kCalendarSize, kCalendarSize, nullptr, nullptr,
                        instance, nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return window;
}

}  // namespace datebook
