/*
 * Turns bar positions, held buttons and A-B presses into times without touching a player. The bar
 * functions are stateless; TimerSeek carries its target from step to step until Reset, and ABMarks
 * moves through its modes with successive presses.
 */
#include "seek_math.h"

#include <algorithm>

namespace cinora {

namespace {

constexpr long long kHnsPerSecond = 10'000'000;

// On the windowed bar with a duration of 3600, x 250 gives 184 * 3600 / 368 = 1800.
int TimeAt(const BarGeometry& bar, int x, int duration) {
    // The product first, as the device does: the division then loses under one second.
    return static_cast<int>(static_cast<long long>(x - bar.left) * duration /
                            (bar.right - bar.left));
}

}  // namespace

std::optional<int> TimeAtBarX(const BarGeometry& bar, int x, int duration) {
    if (x < bar.left || x > bar.right)
        return std::nullopt;
    return TimeAt(bar, x, duration);
}

std::optional<int> TimeAtDragX(const BarGeometry& bar, int x, int duration) {
    if (x < bar.snapLeft || x > bar.snapRight)
        return std::nullopt;
    return TimeAt(bar, std::clamp(x, bar.left, bar.right), duration);
}

int TimerSeek::Step(bool forward, int speedSeconds, int position, int duration) {
    if (m_steps == 0) {
        // The position counts only on the first step. A duration of 0 keeps the last known length.
        if (duration != 0)
            m_length = duration;
        m_target = std::clamp(position, 0, std::max(m_length, 0));
    }
    // Steps 1 to 3 keep 500 ms; the fourth switches to 30 ms, and the count then stays at 4.
    if (++m_steps > 3) {
        m_periodMs = kFastPeriodMs;
        m_steps = 4;
    }
    m_target = std::clamp(m_target + (forward ? speedSeconds : -speedSeconds), 0,
                          std::max(m_length, 0));
    return m_target;
}

void TimerSeek::Reset() {
    m_periodMs = kFirstPeriodMs;
    m_steps = 0;
}

void ABMarks::CheckRange(int seconds) {
    if (seconds < 0)
        return;
    if ((mode == 1 && seconds < aSeconds) ||
        (mode == 2 && (seconds < aSeconds || seconds > bSeconds)))
        Clear();
}

bool ABMarks::Press(long long positionHns) {
    switch (mode) {
    case 0:
        mode = 1;
        aHns = positionHns;
        aSeconds = static_cast<int>(positionHns / kHnsPerSecond);
        return false;
    case 1:
        // Compared in 100-ns units, so B may fall in the same second as A.
        if (positionHns <= aHns)
            return false;
        mode = 2;
        bHns = positionHns;
        bSeconds = static_cast<int>(positionHns / kHnsPerSecond);
        return true;
    default:
        Clear();
        return false;
    }
}

}  // namespace cinora
