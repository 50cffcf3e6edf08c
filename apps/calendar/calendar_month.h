// datebook's month arithmetic: leap years, weekdays, the 6 x 7 day grid of a month, month steps
// and the text of a day number. No window here, so tests call it directly.
#pragma once

#include <array>
#include <string>

namespace datebook {

// Sunday in column 0 ... Saturday in column 6; 0 marks an empty cell.
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 6;
using MonthGrid = std::array<int, kGridColumns * kGridRows>;

struct ShownMonth {
    int year;
    int month;  // 1-12
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 = Monday ... 7 = Sunday (Gregorian).
int Weekday(int year, int month, int day);
MonthGrid FillGrid(int year, int month);
// True when the sixth row holds a day: the paint then uses six 18-pixel rows.
bool NeedsSixRows(const MonthGrid& grid);
ShownMonth PreviousMonth(ShownMonth shown);
ShownMonth NextMonth(ShownMonth shown);
// " 7" below 10 (a leading blank), "12" otherwise.
std::u16string DayLabel(int day);

}  // namespace datebook
