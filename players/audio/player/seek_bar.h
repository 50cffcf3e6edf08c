// The seek bar's arithmetic and state, without a window: where a tap or drag lands in seconds,
// the rewind and fast-forward runs (500 ms steps, 30 ms from the fourth) and the A-B repeat
// region. The view feeds it taps and timer ticks and draws and seeks from the answers.
#pragma once

#include "strip_drawing.h"

#include <windows.h>

#include <optional>

namespace tunora {

inline constexpr UINT_PTR kRewindTimerId = 6029;
inline constexpr UINT_PTR kForwardTimerId = 6030;
inline constexpr int kSeekRestMs = 500;
inline constexpr int kSeekFastMs = 30;

// Seek bar (66, 283)-(434, 308), art area (55, 28)-(259, 232) or (119, 28)-(382, 291) with
// the album display; every y moves down 59 with the album display.
bool InSeekBar(POINT point, bool albumDisplay);
bool InArtArea(POINT point, bool albumDisplay);

// A tap at x: (x - 66) x duration / 368 for 66 <= x < 435, else nothing.
std::optional<int> TapSeekSeconds(int x, int durationSec);
// A drag at x, clamped to the bar: what the preview shows.
int PreviewSeconds(int x, int durationSec);

// A-B repeat. Toggle with the position: none -> A -> A and B (B after A only) -> none.
class AbRepeat {
public:
    // The state after a press at position; *seekToA set when B was just set.
    void Toggle(int positionSec, bool* seekToA);
    // A user seek to position: leaving the region (or going before A) clears it. True when
    // cleared.
    bool Check(int positionSec);
    // Clears; true when there was a region.
    bool Reset();
    // In state 2, a position past B: jump back to A.
    bool PastB(int positionSec) const { return m_points.state == 2 && positionSec > m_points.b; }
    const AbPoints& Points() const { return m_points; }
    // Control 370's (normal, pressed) image offsets for the state.
    static std::pair<int, int> Images(int state);

private:
    AbPoints m_points;
};

// A rewind (6029) or fast-forward (6030) run of seek steps.
class SeekRun {
public:
    // A seek button went down while playing: the run waits for its first tick.
    void Begin() { m_pending = true; }
    // One tick: the new seek position, clamped to 0..duration. The media's position and
    // duration are read on the first tick only.
    int Step(UINT_PTR timerId, int mediaPositionSec, int durationSec, int stepSeconds);
    // The run's end: the position to seek to (at most nowDuration), or nothing when no step
    // was made. Resets the run.
    std::optional<int> End(int nowDurationSec);
    // A released button before the first tick: the run is dropped, the button acts.
    bool DropPending();
    // Completion of the file during a run.
    void ResetSpeed() {
        m_intervalMs = kSeekRestMs;
        m_ticks = 0;
    }

    bool Seeking() const { return m_seeking; }
    bool Pending() const { return m_pending; }
    int IntervalMs() const { return m_intervalMs; }
    int DurationSec() const { return m_durationSec; }

private:
    bool m_pending = false;
    bool m_seeking = false;
    int m_intervalMs = kSeekRestMs;
    int m_ticks = 0;
    int m_positionSec = 0;
    int m_durationSec = 0;
};

}  // namespace tunora
