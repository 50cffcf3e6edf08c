// The slide interval's steps and its message.
#include "slide_interval.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace pictora {
namespace {

// Steps an interval through a table by binary search and formats its message; the table must stay
// ascending, because both searches depend on it.
constexpr UINT kIntervals[] = {1000, 2000, 3000, 4000, 5000, 10000, 15000, 20000, 30000, 60000};

}  // namespace

UINT StepSlideInterval(UINT intervalMs, bool up) {
    if (up) {
        // Strictly greater: 5000 and 7000 both give 10000, while 60000 finds nothing and wraps to
        // 1000.
        const UINT* next = std::upper_bound(std::begin(kIntervals), std::end(kIntervals), intervalMs);
        return next == std::end(kIntervals) ? kIntervals[0] : *next;
    }
    // 7000 finds 10000 and steps back to 5000.
    const UINT* first = std::lower_bound(std::begin(kIntervals), std::end(kIntervals), intervalMs);
    return first == std::begin(kIntervals) ? kIntervals[std::size(kIntervals) - 1] : *(first - 1);
}

void FormatIntervalMessage(const WCHAR* format, UINT seconds, WCHAR* out, size_t chars) {
    if (!out || chars == 0)
        return;
    out[0] = 0;
    if (format)
        swprintf(out, chars, format, seconds);
    out[chars - 1] = 0;
}

}  // namespace pictora
