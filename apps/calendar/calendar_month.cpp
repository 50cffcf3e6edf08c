// datebook's month arithmetic (see calendar_month.h).
#include "calendar_month.h"

#include <cstdio>

namespace datebook {

namespace {

// Turns a year and month into a 42-cell day grid by integer arithmetic alone. FillGrid asks
// Weekday for the column of the 1st and DaysInMonth for the length; both reduce the month through
// MonthIndex and add the leap day in code, because these tables hold common-year values. Nothing
// is kept between calls, so they may come in any order.
constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The remainder in 0..divisor-1, also for the negative years a long walk back reaches.
int PositiveModulo(int value, int divisor) {
    int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

int FloorDivide(int value, int divisor) {
    // Taking off the non-negative remainder first makes the division exact, so it rounds down: -1
    // by 4 gives (-1 - 3) / 4 = -1, where plain division gives 0.
    return (value - PositiveModulo(value, divisor)) / divisor;
}

int MonthIndex(int month) {
    return PositiveModulo(month - 1, 12);
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    int index = MonthIndex(month);
    return kDaysPerMonth[index] + (index == 1 && IsLeapYear(year) ? 1 : 0);
}

int Weekday(int year, int month, int day) {
    int before = year - 1;
    // 0 = Monday: 365 days are one weekday on, each leap day one more.
    int january1 = PositiveModulo(before + FloorDivide(before, 4) - FloorDivide(before, 100) +
                                      FloorDivide(before, 400),
                                  7);
    int index = MonthIndex(month);
    // The leap day counts only from March on. For 2000-03-01 this is 59 + 1 + 1 = 61; january1 is
    // 5, so the result is (61 + 5 - 1) % 7 + 1 = 3, a Wednesday.
    int dayOfYear = kDaysBeforeMonth[index] + day + (index > 1 && IsLeapYear(year) ? 1 : 0);
    return PositiveModulo(dayOfYear + january1 - 1, 7) + 1;
}

MonthGrid FillGrid(int year, int month) {
    MonthGrid grid{};
    // Sunday's 7 becomes column 0; Monday to Saturday keep 1 to 6.
    int first = Weekday(year, month, 1) % 7;
    int length = DaysInMonth(year, month);
    for (int day = 1; day <= length && first + day - 1 < static_cast<int>(grid.size()); ++day)
        grid[static_cast<size_t>(first + day - 1)] = day;
    return grid;
}

bool NeedsSixRows(const MonthGrid& grid) {
    // Days fill the grid without gaps, so cell 35, the first of the sixth row, decides for the
    // whole row.
    return grid[5 * kGridColumns] != 0;
}

ShownMonth PreviousMonth(ShownMonth shown) {
    if (shown.month <= 1)
        return {shown.year - 1, 12};
    return {shown.year, shown.month - 1};
}

ShownMonth NextMonth(ShownMonth shown) {
    if (shown.month >= 12)
        return {shown.year + 1, 1};
    return {shown.year, shown.month + 1};
}

std::u16string DayLabel(int day) {
    char text[16];
    std::snprintf(text, sizeof text, day < 10 ? "%2d" : "%02d", day);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace datebook
