// datebook's picture (see calendar_paint.h).
#include "calendar_paint.h"

#include <string>

namespace datebook {

namespace {

// Composes the calendar back to front into the DC it is given: background, button faces, year
// digits, month images, then the days, so later pieces cover earlier ones. PaintCalendar takes all
// it needs from its arguments and keeps nothing between calls. DayRowAt and TodayMarkRect hold the
// row geometry apart from the drawing, so a caller can work out where a cell lies without
// painting.
constexpr int kDigitWidth = 7;
constexpr int kDigitHeight = 12;
constexpr int kDigitTop = 13;
constexpr int kYearDigitLefts[4] = {39, 47, 55, 63};
constexpr RECT kMonthNumberRect = {78, 9, 103, 29};
constexpr RECT kMonthNameRect = {110, 9, 144, 29};
constexpr int kColumnWidth = 24;

// Sunday, Monday ... Saturday.
constexpr COLORREF kColumnColours[kGridColumns] = {0x000D86FF, 0x00C0C0C0, 0x00C0C0C0, 0x00C0C0C0,
                                                   0x00C0C0C0, 0x00C0C0C0, 0x00C8B05C};

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// Copies a piece of `bitmap` from (sourceX, sourceY) into dest, one pixel for one.
void DrawBitmapPart(HDC dc, HBITMAP bitmap, const RECT& dest, int sourceX, int sourceY) {
    // A missing bitmap leaves its place as it was, and the rest of the picture is still painted.
    if (!bitmap)
        return;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ previous = SelectObject(source, bitmap);
    BitBlt(dc, dest.left, dest.top, Width(dest), Height(dest), source, sourceX, sourceY, SRCCOPY);
    // GDI lets a bitmap be selected into one DC at a time and does not delete a selected one, so
    // it is taken out before the DC goes.
    SelectObject(source, previous);
    DeleteDC(source);
}

void DrawYear(HDC dc, HBITMAP digits, int year) {
    // Thousands, hundreds, tens, units; years outside 0-9999 show their last four places.
    unsigned places = static_cast<unsigned>(year);
    int divisor = 1000;
    for (int left : kYearDigitLefts) {
        // For 2026 the divisors 1000, 100, 10 and 1 give 2, 0, 2 and 6; % 10 drops the higher
        // places.
        int digit = static_cast<int>(places / static_cast<unsigned>(divisor) % 10);
        DrawBitmapPart(dc, digits, {left, kDigitTop, left + kDigitWidth, kDigitTop + kDigitHeight},
                       8 * digit, 0);
        divisor /= 10;
    }
}

bool IsToday(const CalendarView& view, int day, const SYSTEMTIME& today) {
    return view.shown.year == today.wYear && view.shown.month == today.wMonth &&
           day == today.wDay;
}

void DrawDay(HDC dc, const CalendarBitmaps& bitmaps, const CalendarView& view, int column,
             DayRow row, int day, const SYSTEMTIME& today) {
    // The mark goes down before the label, or it would cover the number.
    if (IsToday(view, day, today) && bitmaps.todayMark) {
        RECT mark = TodayMarkRect(column, row);
        TransparentImage(dc, mark.left, mark.top, Width(mark), Height(mark), bitmaps.todayMark, 0,
                         0, Width(mark), Height(mark), kTodayMarkTransparent);
    }
    // A COLORREF is 0x00BBGGRR, so Sunday's 0x000D86FF is red 255, green 134, blue 13: an orange.
    SetTextColor(dc, kColumnColours[column]);
    RECT box = {kColumnWidth * column + 5, row.top, kColumnWidth * column + 29,
                row.top + row.height};
    std::u16string label = DayLabel(day);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_CENTER | DT_VCENTER);
}

void DrawDays(HDC dc, const CalendarBitmaps& bitmaps, HFONT font, const CalendarView& view,
              const SYSTEMTIME& today) {
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    // Opaque text would fill its background over the mark and the picture. Mode and font are put
    // back at the end because the DC belongs to the caller.
    int previousMode = SetBkMode(dc, TRANSPARENT);
    int rows = NeedsSixRows(view.grid) ? kGridRows : kGridRows - 1;
    for (int row = 0; row < rows; ++row) {
        DayRow place = DayRowAt(view.grid, row);
        for (int column = 0; column < kGridColumns; ++column) {
            int day = view.grid[static_cast<size_t>(row * kGridColumns + column)];
            if (day != 0)
                DrawDay(dc, bitmaps, view, column, place, day, today);
        }
    }
    SetBkMode(dc, previousMode);
    if (previousFont)
        SelectObject(dc, previousFont);
}

}  // namespace

// Both layouts fill nearly the same height: six rows end at 65 + 6 x 18 = 173, five at 64 + 5 x 22
// = 174.
DayRow DayRowAt(const MonthGrid& grid, int row) {
    if (NeedsSixRows(grid))
        return {65 + 18 * row, 18};
    return {64 + 22 * row, 22};
}

RECT TodayMarkRect(int column, DayRow row) {
    int left = kColumnWidth * column + 8;
    // In a tall row the mark starts 2 pixels down and is 22 high, so row 0 gives 66 to 88; in an
    // 18-pixel row it fills the row exactly.
    if (row.height == 22)
        return {left, row.top + 2, left + 24, row.top + 24};
    return {left, row.top, left + 24, row.top + 18};
}

bool PointInRect(const RECT& rect, int x, int y) {
    // The right and bottom edges are outside, as in GDI: x 33 hits kPreviousButton, x 34 does not.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void PaintCalendar(HDC dc, const CalendarBitmaps& bitmaps, HFONT font, const CalendarView& view,
                   const SYSTEMTIME& today) {
    DrawBitmapPart(dc, bitmaps.background, {0, 0, kCalendarSize, kCalendarSize}, 0, 0);
    DrawBitmapPart(dc, bitmaps.previous, kPreviousButton, view.previousFaceX, 0);
    DrawBitmapPart(dc, bitmaps.next, kNextButton, view.nextFaceX, 0);
    DrawYear(dc, bitmaps.digits, view.shown.year);
    // The month must be 1-12, since the index selects the source column: December reads its number
    // at x 286 and its name at x 385.
    int monthIndex = view.shown.month - 1;
    DrawBitmapPart(dc, bitmaps.monthNumbers, kMonthNumberRect, 26 * monthIndex, 0);
    DrawBitmapPart(dc, bitmaps.monthNames, kMonthNameRect, 35 * monthIndex, 0);
    DrawDays(dc, bitmaps, font, view, today);
}

}  // namespace datebook
