// CCaptionCtrl: the video player's caption control. It finds the caption file beside a video
// (.smi, .sami, then .srt), parses it into tracks (one per language), answers which text is
// due at a playback position with the user's sync offset and language choice, and draws it
// with the caption font and colour. One belongs to the player; GUI thread only.
#pragma once

#include "caption_font.h"
#include "caption_painter.h"
#include "caption_parser.h"
#include "caption_track.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// SeekTracks modes.
inline constexpr int kSeekBackward = 0;
inline constexpr int kSeekForward = 1;
inline constexpr int kSeekBothWays = 2;

class CCaptionCtrl {
public:
    explicit CCaptionCtrl(LANGID language = GetSystemDefaultLangID()) : m_font(language) {}
    virtual ~CCaptionCtrl() = default;
    CCaptionCtrl(const CCaptionCtrl&) = delete;
    CCaptionCtrl& operator=(const CCaptionCtrl&) = delete;

    // Whether the open file has captions; the player sets it from each load.
    bool Loaded() const { return m_loaded != 0; }
    void SetLoaded(bool loaded) { m_loaded = loaded ? 1 : 0; }

    // Clears the control and reads the first caption file found beside the video into text.
    // False when none can be read, or when the one found is empty (the others are not tried).
    bool ReadCaptionFile(const WCHAR* videoPath, std::u16string& text);
    // Parses the text into tracks and finalises them; false leaves the control empty.
    bool ParseCaption(const std::u16string& text);
    // Both, as the player's load does; true when captions are loaded.
    bool Load(const WCHAR* videoPath);
    // Deletes every track and empties both cached texts.
    void Clear();

    int FindOrAddTrack(const std::u16string& name);
    bool AddCue(int index, CaptionCue cue);
    std::u16string GetTrackName(int index) const;
    int TrackCount() const { return int(m_tracks.size()); }
    const CaptionTrack* Track(int index) const;
    std::uint32_t Type() const { return m_type; }
    void SetType(std::uint32_t type) { m_type = type; }

    // 0 the first track, 1 the second, 2 both with the first above, 3 the second above.
    void SelectTrack(int selection);
    int Selection() const { return m_selection; }
    void SetSync(float seconds);
    float Sync() const { return m_sync; }
    void SetTextColor(COLORREF colour) { m_colour = colour; }
    COLORREF TextColor() const { return m_colour; }
    // The next look-up reports a change (after a seek, before a repaint while paused).
    void ResetCache();
    // Moves every track's cursor to timeMs (kSeekBothWays, kSeekBackward, kSeekForward).
    void SeekTracks(int timeMs, int mode);
    // The text due at timeMs; true when it differs from what was shown.
    bool GetCaptionText(int timeMs, std::u16string& text);

    // Draws text over the picture. With a target and a memory DC the lines go straight into
    // the memory DC at rect; else the painter buffers the band itself. captionFont: 1 the
    // main font, 0 the small one; overlay: the band goes to the HDMI overlay.
    void Draw(HWND window, HDC targetDc, HDC memoryDc, const RECT& rect,
              const std::u16string& text, int captionFont, bool overlay);

    CaptionFont& Font() { return m_font; }
    CaptionPainter& Painter() { return m_painter; }

private:
    int m_loaded = 0;
    std::uint32_t m_type = kCaptionTypeSami;
    float m_sync = 0.0f;
    COLORREF m_colour = 0x00FFFFFF;
    int m_selection = 0;
    std::u16string m_cachedFirst;
    std::u16string m_cachedSecond;
    CaptionParser m_parser;
    CaptionPainter m_painter;
    CaptionFont m_font;
    std::vector<std::unique_ptr<CaptionTrack>> m_tracks;
};
