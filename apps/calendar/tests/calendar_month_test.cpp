// datebook's month arithmetic: leap years, month lengths, weekdays, grids of five and six rows,
// month steps across the year and the day labels.
#include "calendar_month.h"

#include <gtest/gtest.h>

namespace datebook {
namespace {

// Checks the month arithmetic against fixed dates, with no window or clock involved. The larger
// tests walk a table of cases and stream the date into each expectation, so a failure names its
// case. The grid test takes its lengths from DaysInMonth, so a fault there can show up in both
// tests.
TEST(CalendarMonth, FebruaryLengthFollowsTheGregorianRule) {
    struct Case {
        int year;
        int days;
    };
    // 1900 and 2100 divide by 100 but not by 400 and stay at 28; 2000 and 2400 divide by 400 and
    // get 29.
    const Case cases[] = {{2000, 29}, {2012, 29}, {2100, 28}, {2009, 28}, {1900, 28}, {2400, 29}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.year, 2), c.days) << "year " << c.year;
    EXPECT_EQ(DaysInMonth(2012, 1), 31);
    EXPECT_EQ(DaysInMonth(2012, 4), 30);
}

TEST(CalendarMonth, WeekdaysOfKnownDates) {
    struct Case {
        int year, month, day, weekday;  // 1 = Monday ... 7 = Sunday
    };
    // 1 March is tried in a century year without a leap day (2100) and in one with it (2000). Year
    // 1 makes every leap term zero, which checks the Monday base itself.
    const Case cases[] = {
        {2100, 3, 1, 1},   {2000, 1, 1, 6},  {2000, 3, 1, 3},   {2012, 2, 29, 3},
        {2026, 12, 17, 4}, {1970, 1, 1, 4},  {2010, 8, 1, 7},   {1, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weekday(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(CalendarMonth, GridPlacesTheFirstInItsColumnAndUsesSixRowsOnlyWhenNeeded) {
    struct Case {
        int year, month, firstColumn;
        bool sixRows;
    };
    // From a Saturday the 1st is in cell 6 and the 30th in cell 35, the first of the sixth row, so
    // 30 days are just enough to need it.
    const Case cases[] = {
        {2100, 3, 1, false},  // starts on Monday
        {2010, 5, 6, true},   // 31 days from a Saturday
        {2026, 8, 6, true},   // 31 days from a Saturday
        {2015, 2, 0, false},  // 28 days from a Sunday: four full rows
        {2012, 9, 6, true},   // 30 days from a Saturday
    };
    for (const Case& c : cases) {
        MonthGrid grid = FillGrid(c.year, c.month);
        int length = DaysInMonth(c.year, c.month);
        EXPECT_EQ(grid[static_cast<size_t>(c.firstColumn)], 1) << c.year << "-" << c.month;
        for (int i = 0; i < c.firstColumn; ++i)
            EXPECT_EQ(grid[static_cast<size_t>(i)], 0) << c.year << "-" << c.month;
        // For May 2010 the last day is in cell 6 + 31 - 1 = 36; the cells before the 1st and after
        // this one must be empty.
        EXPECT_EQ(grid[static_cast<size_t>(c.firstColumn + length - 1)], length)
            << c.year << "-" << c.month;
        for (size_t i = static_cast<size_t>(c.firstColumn + length); i < grid.size(); ++i)
            EXPECT_EQ(grid[i], 0) << c.year << "-" << c.month;
        EXPECT_EQ(NeedsSixRows(grid), c.sixRows) << c.year << "-" << c.month;
    }
}

TEST(CalendarMonth, StepsCrossTheYear) {
    ShownMonth back = PreviousMonth({2010, 1});
    EXPECT_EQ(back.year, 2009);
    EXPECT_EQ(back.month, 12);
    ShownMonth on = NextMonth({2009, 12});
    EXPECT_EQ(on.year, 2010);
    EXPECT_EQ(on.month, 1);
    ShownMonth inside = NextMonth({2010, 6});
    EXPECT_EQ(inside.year, 2010);
    EXPECT_EQ(inside.month, 7);
}

TEST(CalendarMonth, DayLabelsHaveTwoPlaces) {
    // 9 and 10 are the two sides of the change from a leading blank to two digits.
    EXPECT_EQ(DayLabel(1), u" 1");
    EXPECT_EQ(DayLabel(9), u" 9");
    EXPECT_EQ(DayLabel(10), u"10");
    EXPECT_EQ(DayLabel(31), u"31");
}

}  // namespace
}  // namespace datebook
