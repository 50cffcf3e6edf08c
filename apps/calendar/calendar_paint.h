// datebook's picture: the background, the two month buttons, the year digits, the month images
// and the day grid with today's mark, painted into one DC (the window's off-screen bitmap).
#pragma once

#include "calendar_month.h"

#include <windows.h>

namespace datebook {

inline constexpr int kCalendarLeft = 564;
inline constexpr int kCalendarTop = 268;
inline constexpr int kCalendarSize = 178;

inline constexpr RECT kPreviousButton = {3, 3, 34, 34};
inline constexpr RECT kNextButton = {144, 3, 175, 34};
// A tap here closes the calendar.
inline constexpr RECT kGridArea = {7, 66, 178, 170};

// Source x of a button face in its bitmap.
inline constexpr int kButtonFaceNormal = 32;
inline constexpr int kButtonFacePressed = 0;

inline constexpr COLORREF kTodayMarkTransparent = 0x00FF00;

// The seven bitmaps of the module's resources (129-135); the caller owns them.
struct CalendarBitmaps {
    HBITMAP background = nullptr;    // 178x178
    HBITMAP previous = nullptr;      // 63x31, pressed face at x 0, normal at x 32
    HBITMAP next = nullptr;          // 63x31
    HBITMAP digits = nullptr;        // 0-9, 7x12 at x = 8 x digit
    HBITMAP monthNumbers = nullptr;  // 1-12, 25x20 at x = 26 x (month - 1)
    HBITMAP monthNames = nullptr;    // 34x20 at x = 35 x (month - 1)
    HBITMAP todayMark = nullptr;     // 20x16, green is transparent
};

struct CalendarView {
    ShownMonth shown{2000, 1};
    MonthGrid grid{};
    int previousFaceX = kButtonFaceNormal;
    int nextFaceX = kButtonFaceNormal;
};

struct DayRow {
    int top;
    int height;
};

// The top and height of grid row `row`: six 18-pixel rows or five 22-pixel rows.
DayRow DayRowAt(const MonthGrid& grid, int row);
// Where today's mark goes for a cell in `column` of that row.
RECT TodayMarkRect(int column, DayRow row);
bool PointInRect(const RECT& rect, int x, int y);

void PaintCalendar(HDC dc, const CalendarBitmaps& bitmaps, HFONT font, const CalendarView& view,
                   const SYSTEMTIME& today);

}  // namespace datebook
