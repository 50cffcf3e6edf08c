// Local times for tests that set or compare the device clock (folder: platform/testing).
#pragma once

#include <windef.h>

namespace nemar::testing {

// A SYSTEMTIME at the minute given; seconds, milliseconds and the day of the week 0.
inline SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    return t;
}

}  // namespace nemar::testing
