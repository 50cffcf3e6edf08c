// datebook on a booted device: the calendar command posted to the shell (no program of the set
// sends it; a key or a program of another set would) shows the calendar over the menu with
// today's cell marked, the next-month button changes the month shown, and the same command
// again closes it. What the screen shows is read from screenshots.
#include "calendar_month.h"
#include "calendar_paint.h"

#include "device/program_messages.h"

#include <nemar/testing/eventually.h>
#include <nemar/testing/menu_booted_test.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_settle.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace datebook {
namespace {

using nemar::testing::Eventually;
using nemar::testing::Picture;
using nemar::testing::TakeScreenshot;

// A fingerprint of the calendar's area: another month gives another number.
std::uint64_t CalendarPicture(const Picture& picture) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = kCalendarTop; y < kCalendarTop + kCalendarSize; ++y)
        for (int x = kCalendarLeft; x < kCalendarLeft + kCalendarSize; ++x)
            hash = (hash ^ picture.At(x, y)) * 1099511628211ull;
    return hash;
}

constexpr std::uint32_t kMarkColour = 0xB03030;  // the mark's face in its artwork
constexpr RECT kCalendarArea = {kCalendarLeft, kCalendarTop, kCalendarLeft + kCalendarSize,
                                kCalendarTop + kCalendarSize};

int MarkPixels(const Picture& picture, const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += picture.At(x, y) == kMarkColour;
    return count;
}

class DatebookOnDevice : public nemar::testing::MenuBootedTest {
protected:
    DatebookOnDevice() : MenuBootedTest(kMenuWindowName) {}

    static void PostCalendarCommand() {
        HWND shell = FindWindowW(kShellWindowClass, nullptr);
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(PostMessageW(shell, WM_MAIN_COMMAND, MAIN_CMD_RUN_CALENDAR, 0));
    }
    std::optional<Picture> SettledScreen() const {
        std::optional<Picture> last;
        std::optional<Picture> now;
        Eventually([&] {
            last = std::move(now);
            now = TakeScreenshot(Root());
            return now && last && now->pixels == last->pixels;
        });
        return now;
    }
};

TEST_F(DatebookOnDevice, TheShellsCommandShowsTodayStepsTheMonthAndCloses) {
    ASSERT_NO_FATAL_FAILURE(PostCalendarCommand());
    HWND calendar = nullptr;
    ASSERT_TRUE(Eventually([&] {
        calendar = FindWindowW(kCalendarWindowClass, nullptr);
        return calendar && IsWindowVisible(calendar);
    })) << Ctl({"log"});
    RECT placed{};
    GetWindowRect(calendar, &placed);
    EXPECT_EQ(placed.left, kCalendarLeft);
    EXPECT_EQ(placed.top, kCalendarTop);

    // Today's mark sits on today's cell of the month shown, and on no other.
    SYSTEMTIME today{};
    GetLocalTime(&today);
    const MonthGrid grid = FillGrid(today.wYear, today.wMonth);
    int cell = 0;
    while (cell < int(grid.size()) && grid[cell] != today.wDay)
        ++cell;
    ASSERT_LT(cell, int(grid.size()));
    RECT mark = TodayMarkRect(cell % kGridColumns, DayRowAt(grid, cell / kGridColumns));
    OffsetRect(&mark, kCalendarLeft, kCalendarTop);
    std::optional<Picture> first = SettledScreen();
    ASSERT_TRUE(first);
    EXPECT_GT(MarkPixels(*first, mark), 100);
    EXPECT_EQ(MarkPixels(*first, kCalendarArea), MarkPixels(*first, mark));

    // Next month: the calendar's picture changes.
    Tap(kCalendarLeft + (kNextButton.left + kNextButton.right) / 2,
        kCalendarTop + (kNextButton.top + kNextButton.bottom) / 2);
    ASSERT_TRUE(nemar::testing::WaitForWindowToSettle(calendar));
    std::optional<Picture> next = SettledScreen();
    ASSERT_TRUE(next);
    EXPECT_NE(CalendarPicture(*next), CalendarPicture(*first));
    EXPECT_EQ(MarkPixels(*next, kCalendarArea), 0) << "today is not in the next month";

    // The same command again closes it.
    ASSERT_NO_FATAL_FAILURE(PostCalendarCommand());
    EXPECT_TRUE(Eventually([] { return FindWindowW(kCalendarWindowClass, nullptr) == nullptr; }));
}

}  // namespace
}  // namespace datebook
