// The arithmetic of the video player's seeking: the held previous/next buttons' accelerating
// timer seek, the progress bar's x to time mapping with the thumb's snapping to the bar's
// ends, and the A-B marks. No window and no player: the view feeds in positions and carries
// out what comes back.
#pragma once

#include <optional>

namespace cinora {

// The bar on the windowed pages runs from x 66 to 434, on page 7 from 140 to 660.
struct BarGeometry {
    int left;
    int right;
    int snapLeft;   // a drag from here to left - 1 is taken as left
    int snapRight;  // a drag from right + 1 to here is taken as right
};
inline constexpr BarGeometry kWindowedBar{66, 434, 57, 443};
inline constexpr BarGeometry kOverlayBar{140, 660, 81, 719};

// The time at x of a tap on the bar; none off the bar.
std::optional<int> TimeAtBarX(const BarGeometry& bar, int x, int duration);
// The time at x of a drag or its release, x snapped to the bar's ends; none beyond the snap
// zones.
std::optional<int> TimeAtDragX(const BarGeometry& bar, int x, int duration);

// The held-button seek: the first four steps 500 ms apart, then every 30 ms.
class TimerSeek {
public:
    static constexpr unsigned kFirstPeriodMs = 500;
    static constexpr unsigned kFastPeriodMs = 30;

    // One step of speedSeconds backwards or forwards from the position (first step) or the
    // last target, clamped to 0..length. Returns the new target.
    int Step(bool forward, int speedSeconds, int position, int duration);
    void Reset();

    unsigned PeriodMs() const { return m_periodMs; }
    int Target() const { return m_target; }
    void SetTarget(int target) { m_target = target; }
    int Steps() const { return m_steps; }

private:
    unsigned m_periodMs = kFirstPeriodMs;
    int m_steps = 0;
    int m_target = 0;
    int m_length = 0;
};

// The A-B loop marks: mode 0 none, 1 A set, 2 A and B set; times in 100-ns units and seconds.
struct ABMarks {
    int mode = 0;
    long long aHns = 0, bHns = 0;
    int aSeconds = 0, bSeconds = 0;

    void Clear() { *this = ABMarks{}; }
    // A seek to a time before A (mode 1) or outside A..B (mode 2) clears the marks.
    void CheckRange(int seconds);
    // The A-B button at the position: sets A, then B (only after A; true when B was set and the
    // loop starts), then clears both.
    bool Press(long long positionHns);
    // True when the position has passed B with the loop on.
    bool PastB(long long positionHns) const { return mode == 2 && positionHns > bHns; }
};

}  // namespace cinora
