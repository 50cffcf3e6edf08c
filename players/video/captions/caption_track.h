// CaptionTrack and CaptionCue: the timed cues of one caption language, sorted by start, with
// the cursor the 100 ms look-up walks from and the id of the cue shown last, so a look-up
// reports a change only when another cue (or the gap after one) comes up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <string>

inline constexpr std::uint32_t kCaptionTypeSami = 0x02000000;
inline constexpr std::uint32_t kCaptionTypeSrt = 0x80000000;
// "No cue": the end of a SAMI cue and the last shown id before any look-up.
inline constexpr std::uint32_t kNoCueId = 0xFFFFFFFF;

struct CaptionCue {
    std::uint32_t start = 0;      // ms
    std::uint32_t end = kNoCueId;  // ms; kNoCueId when the format has none
    std::u16string text;           // lines separated by "\n"; may hold colour markup
};

class CaptionTrack {
public:
    explicit CaptionTrack(std::u16string name) : m_name(std::move(name)) {}
    virtual ~CaptionTrack() = default;

    const std::u16string& Name() const { return m_name; }
    std::uint32_t Type() const { return m_type; }
    size_t CueCount() const { return m_cues.size(); }
    const std::list<CaptionCue>& Cues() const { return m_cues; }

    void AddCue(CaptionCue cue) { m_cues.push_back(std::move(cue)); }
    // After parsing: the control's type and offset, cues in start order (equal starts keep
    // file order), the cursor on the first cue.
    void Finalise(std::uint32_t type, float syncSeconds);
    void SetSync(float syncSeconds) { m_syncSeconds = syncSeconds; }
    // The next look-up reports a change.
    void ForgetShown() { m_lastShownId = kNoCueId; }

    // The text due at timeMs (plus the sync offset and a 100 ms lead) into text; true when it
    // is another cue than the one shown last. False without touching text when the look-up
    // time is negative or the track has no cues.
    bool GetTextAt(int timeMs, std::u16string& text);
    // Moves the cursor to timeMs: mode 2 either way, 0 only backward, 1 only forward.
    void Seek(int timeMs, int mode);

private:
    bool LookUpSami(long long lookupMs, std::u16string& text, std::uint32_t* id);
    void LookUpSrt(long long lookupMs, std::u16string& text, std::uint32_t* id);
    int OffsetMs(int leadMs) const;

    std::u16string m_name;
    std::uint32_t m_type = kCaptionTypeSami;
    float m_syncSeconds = 0.0f;
    std::uint32_t m_lastShownId = kNoCueId;
    std::list<CaptionCue> m_cues;
    std::list<CaptionCue>::iterator m_cursor = m_cues.end();
};
