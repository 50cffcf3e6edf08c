// Look-up of one caption track by playback time. The cursor only walks the cues passed since
// the last tick (or a seek), so a 100 ms timer costs a step or two. Every cue shows 100 ms
// before its start, and a positive sync offset shows captions earlier.
#include "caption_track.h"

namespace {

// Every cue is asked for this much before its start, so it is on screen in time.
constexpr int kLeadMs = 100;

}  // namespace

void CaptionTrack::Finalise(std::uint32_t type, float syncSeconds) {
    m_type = type;
    m_syncSeconds = syncSeconds;
    // list::sort is stable: cues with the same start keep their order in the file.
    m_cues.sort([](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    m_cursor = m_cues.begin();
}

int CaptionTrack::OffsetMs(int leadMs) const {
    return int(m_syncSeconds * 1000.0f + float(leadMs));
}

bool CaptionTrack::GetTextAt(int timeMs, std::u16string& text) {
    const long long lookupMs = (long long)timeMs + OffsetMs(kLeadMs);
    if (m_cursor == m_cues.end() || lookupMs < 0)
        return false;
    std::u16string found;
    std::uint32_t id = kNoCueId;
    if (m_type == kCaptionTypeSrt)
        LookUpSrt(lookupMs, found, &id);
    else
        LookUpSami(lookupMs, found, &id);
    if (id == m_lastShownId)
        return false;
    m_lastShownId = id;
    text = std::move(found);
    return true;
}

// The last cue that started at or before the look-up time; nothing before the cursor's cue.
bool CaptionTrack::LookUpSami(long long lookupMs, std::u16string& text, std::uint32_t* id) {
    if (m_cursor->start > lookupMs)
        return false;
    for (auto next = std::next(m_cursor); next != m_cues.end() && next->start <= lookupMs; ++next)
        m_cursor = next;
    text = m_cursor->text;
    *id = m_cursor->start;
    return true;
}

// The cue whose span holds the look-up time; in a gap after a cue the text is empty and the
// id is that cue's end, so the gap is one change, not one per tick.
void CaptionTrack::LookUpSrt(long long lookupMs, std::u16string& text, std::uint32_t* id) {
    if (m_cursor->start > lookupMs)
        return;
    for (auto cue = m_cursor; cue != m_cues.end(); ++cue) {
        m_cursor = cue;
        if (lookupMs <= cue->end) {
            if (cue->start <= lookupMs) {
                text = cue->text;
                *id = cue->start;
                return;
            }
        }
        auto next = std::next(cue);
        if (lookupMs > cue->end && (next == m_cues.end() || next->start > lookupMs)) {
            *id = cue->end;
            return;
        }
    }
}

void CaptionTrack::Seek(int timeMs, int mode) {
    if (m_cues.empty())
        return;
    const bool backward = mode == 0 || mode == 2;
    const bool forward = mode == 1 || mode == 2;
    const long long lookupMs = (long long)timeMs + OffsetMs(0);
    if (lookupMs < 1) {
        if (backward)
            m_cursor = m_cues.begin();
        return;
    }
    const long long target = lookupMs + kLeadMs;
    if (m_cursor->start > target) {
        while (backward && m_cursor != m_cues.begin() && m_cursor->start >= target)
            --m_cursor;
    } else if (m_cursor->start < target) {
        for (auto next = std::next(m_cursor);
             forward && next != m_cues.end() && next->start <= target; ++next)
            m_cursor = next;
    }
}
