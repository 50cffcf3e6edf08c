// datebook's picture and window on a test device: today's mark lands on today's cell only, the
// window sits at its place above the others, and a tap on the day grid or the exit request ends
// its message loop while a tap on a month button does not.
#include "calendar_paint.h"
#include "calendar_window.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/dib_dc.h>

#include <windows.h>

#include <gtest/gtest.h>

namespace datebook {
namespace {

// Paints the calendar into a canvas and also opens the real window, checking the picture, the
// place and what ends the message loop. The painting tests pass their own date, grid and bitmaps,
// so the clock does not matter. The window tests go through OpenCalendar and look for WM_QUIT with
// QuitPosted; that message belongs to the thread, not to a window, so they drain the queue again
// after DestroyWindow.
constexpr COLORREF kMarkColour = RGB(200, 30, 30);
// COLORREF has red in the low byte (0x001E1EC8), the canvas pixel has it above green and blue,
// hence a second constant.
constexpr std::uint32_t kMarkPixel = 0x00C81E1E;  // the same colour as 0x00RRGGBB

// A solid bitmap of one colour, not selected anywhere.
HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Taken out of this DC so that PaintCalendar can select it into its own.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Dispatches what it finds, so a posted WM_DESTROY is handled and the quit it causes is seen in
// the same call. WM_QUIT is removed as well: a second call returns false unless another was
// posted.
bool QuitPosted() {
    MSG msg;
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            quit = true;
        else
            DispatchMessageW(&msg);
    }
    return quit;
}

class CalendarWindowTest : public nemar::testing::DeviceTest {};

TEST_F(CalendarWindowTest, TodayMarkIsDrawnOnTodaysCellOnly) {
    CalendarBitmaps bitmaps;
    // The size is that of the mark in a 22-pixel row. The other bitmaps stay null, and their
    // pieces are skipped.
    bitmaps.todayMark = SolidBitmap(24, 22, kMarkColour);
    SYSTEMTIME today{};
    today.wYear = 2026;
    today.wMonth = 12;
    today.wDay = 17;
    struct Case {
        const char* name;
        ShownMonth shown;
        int day;
        bool marked;
    };
    // December 2026 starts on a Tuesday: the 17th is in row 2, column 4; the 16th beside it.
    const Case cases[] = {
        {"today", {2026, 12}, 17, true},
        {"the day before", {2026, 12}, 16, false},
        {"the same day a year later", {2027, 12}, 17, false},
    };
    for (const Case& c : cases) {
        nemar::testing::DibDc canvas(kCalendarSize, kCalendarSize, 0);
        CalendarView view;
        view.shown = c.shown;
        view.grid = FillGrid(c.shown.year, c.shown.month);
        PaintCalendar(canvas.Dc(), bitmaps, nullptr, view, today);
        int cell = 0;
        // Ends because each case's day exists in its month.
        while (view.grid[static_cast<size_t>(cell)] != c.day)
            ++cell;
        // For the 17th the cell is 18, which is row 2, column 4; the mark starts at (104, 110) and
        // the pixel read is (105, 111).
        RECT mark = TodayMarkRect(cell % kGridColumns, DayRowAt(view.grid, cell / kGridColumns));
        EXPECT_EQ(canvas.At(mark.left + 1, mark.top + 1) == kMarkPixel, c.marked) << c.name;
    }
    DeleteObject(bitmaps.todayMark);
}

TEST_F(CalendarWindowTest, RowsFollowTheGridHeight) {
    // May 2010 needs six rows, so its last top is 65 + 5 x 18 = 155; March 2100 needs five, 64 + 4
    // x 22 = 152.
    MonthGrid sixRows = FillGrid(2010, 5);
    MonthGrid fiveRows = FillGrid(2100, 3);
    EXPECT_EQ(DayRowAt(sixRows, 0).top, 65);
    EXPECT_EQ(DayRowAt(sixRows, 5).top, 155);
    EXPECT_EQ(DayRowAt(sixRows, 5).height, 18);
    EXPECT_EQ(DayRowAt(fiveRows, 4).top, 152);
    EXPECT_EQ(DayRowAt(fiveRows, 4).height, 22);
    RECT tall = TodayMarkRect(1, DayRowAt(fiveRows, 0));
    EXPECT_EQ(tall.left, 32);
    EXPECT_EQ(tall.top, 66);
    EXPECT_EQ(tall.bottom, 88);
    RECT flat = TodayMarkRect(1, DayRowAt(sixRows, 0));
    EXPECT_EQ(flat.top, 65);
    EXPECT_EQ(flat.bottom, 83);
}

TEST_F(CalendarWindowTest, SitsAboveOthersAtItsPlace) {
    HWND window = OpenCalendar(GetModuleHandleW(nullptr), SW_SHOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowW(kCalendarWindowClass, nullptr), window);
    RECT place;
    GetWindowRect(window, &place);
    EXPECT_EQ(place.left, kCalendarLeft);
    EXPECT_EQ(place.top, kCalendarTop);
    EXPECT_EQ(place.right - place.left, kCalendarSize);
    EXPECT_EQ(place.bottom - place.top, kCalendarSize);
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    WCHAR name[32] = {};
    GetWindowTextW(window, name, 32);
    EXPECT_EQ(std::u16string(name), u"datebook");
    DestroyWindow(window);
    QuitPosted();
}

TEST_F(CalendarWindowTest, GridTapAndExitRequestEndTheLoopButtonsDoNot) {
    struct Case {
        const char* name;
        UINT message;
        int x, y;
        bool quits;
    };
    // The header point, y 40, lies below the buttons, which end at 34, and above the grid area,
    // which starts at 66.
    const Case cases[] = {
        {"next button", WM_LBUTTONUP, 150, 10, false},
        {"previous button", WM_LBUTTONUP, 10, 10, false},
        {"the header between", WM_LBUTTONUP, 90, 40, false},
        {"a day", WM_LBUTTONUP, 90, 100, true},
        {"exit request", WM_REQUEST_EXIT, 0, 0, true},
    };
    for (const Case& c : cases) {
        HWND window = OpenCalendar(GetModuleHandleW(nullptr), SW_SHOW);
        ASSERT_NE(window, nullptr) << c.name;
        // Clears what opening the window left in the queue, so the check below sees only this
        // case's messages.
        QuitPosted();
        SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(c.x, c.y));
        SendMessageW(window, c.message, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(QuitPosted(), c.quits) << c.name;
        // The window still exists even after a case that quits, since its handler ran without
        // DestroyWindow. Destroying it posts another quit, which the next line takes away before
        // the following case.
        DestroyWindow(window);
        QuitPosted();
    }
}

}  // namespace
}  // namespace datebook
