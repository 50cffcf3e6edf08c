/*
 * Maps pixels to seconds on one linear scale and keeps two small states, the A-B region and a seek
 * run for a held button. A run is Begin, then Step per timer tick, then End, or DropPending when
 * no tick came. Step takes the media's position once and then counts on from its own, and
 * IntervalMs gives the tick interval that fits the run so far.
 */
#include "seek_bar.h"

#include <algorithm>

namespace tunora {
namespace {

constexpr int kBarLeftX = 66;
constexpr int kBarRightX = 434;

bool Inside(POINT p, int left, int top, int right, int bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

int Shift(bool albumDisplay) {
    return albumDisplay ? kAlbumDisplayShift : 0;
}

}  // namespace

bool InSeekBar(POINT point, bool albumDisplay) {
    const int shift = Shift(albumDisplay);
    return Inside(point, kBarLeftX, 283 + shift, kBarRightX, 308 + shift);
}

bool InArtArea(POINT point, bool albumDisplay) {
    return albumDisplay ? Inside(point, 119, 28, 382, 291) : Inside(point, 55, 28, 259, 232);
}

std::optional<int> TapSeekSeconds(int x, int durationSec) {
    // One pixel wider than InSeekBar, so that x = 434 still counts and gives the full duration:
    // 368 x 200 / 368 = 200.
    if (x < kBarLeftX || x >= kBarRightX + 1)
        return std::nullopt;
    return static_cast<int>(static_cast<long long>(x - kBarLeftX) * durationSec / kBarPixels);
}

int PreviewSeconds(int x, int durationSec) {
    x = std::clamp(x, kBarLeftX, kBarRightX);
    return static_cast<int>(static_cast<long long>(x - kBarLeftX) * durationSec / kBarPixels);
}

void AbRepeat::Toggle(int positionSec, bool* seekToA) {
    *seekToA = false;
    switch (m_points.state) {
    case 0:
        m_points = {1, positionSec, 0};
        break;
    case 1:
        // B at or before A keeps the state (and the image).
        if (m_points.a < positionSec) {
            m_points.state = 2;
            m_points.b = positionSec;
            *seekToA = true;
        }
        break;
    default:
        m_points = {};
        break;
    }
}

bool AbRepeat::Check(int positionSec) {
    // A negative position is no position and leaves the region as it is.
    if (positionSec < 0)
        return false;
    // Both ends belong to the region: with A = 10 and B = 20, 10 and 20 keep it, 9 and 21 clear
    // it.
    const bool leaves =
        (m_points.state == 1 && positionSec < m_points.a) ||
        (m_points.state == 2 && (positionSec < m_points.a || positionSec > m_points.b));
    if (leaves)
        m_points = {};
    return leaves;
}

bool AbRepeat::Reset() {
    if (m_points.state == 0)
        return false;
    m_points = {};
    return true;
}

std::pair<int, int> AbRepeat::Images(int state) {
    static constexpr std::pair<int, int> kImages[] = {{1578, 1676}, {1774, 1872}, {1970, 2068}};
    return kImages[std::clamp(state, 0, 2)];
}

int SeekRun::Step(UINT_PTR timerId, int mediaPositionSec, int durationSec, int stepSeconds) {
    m_seeking = true;
    if (m_ticks == 0) {
        // A duration of 0 keeps the one from an earlier run, which End does not reset.
        if (durationSec != 0)
            m_durationSec = durationSec;
        // The inner max keeps the upper bound at 0 or more, since std::clamp needs low <= high.
        m_positionSec = std::clamp(mediaPositionSec, 0, std::max(m_durationSec, 0));
    }
    // Three steps at rest, then fast from the fourth on.
    if (++m_ticks >= 4) {
        m_ticks = 4;
        m_intervalMs = kSeekFastMs;
    }
    m_positionSec += timerId == kRewindTimerId ? -stepSeconds : stepSeconds;
    m_positionSec = std::clamp(m_positionSec, 0, std::max(m_durationSec, 0));
    return m_positionSec;
}

std::optional<int> SeekRun::End(int nowDurationSec) {
    if (!m_seeking)
        return std::nullopt;
    m_pending = false;
    m_intervalMs = kSeekRestMs;
    m_ticks = 0;
    m_seeking = false;
    // The duration may have shrunk since the first tick, so the target is capped again.
    m_positionSec = std::min(m_positionSec, nowDurationSec);
    if (m_positionSec < 0)
        return std::nullopt;
    return m_positionSec;
}

bool SeekRun::DropPending() {
    const bool was = m_pending;
    m_pending = false;
    return was;
}

}  // namespace tunora
