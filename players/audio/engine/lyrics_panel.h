// LyricsPanel: the 185 x 203 picture of the playing file's timed lyrics, kept in a memory DC:
// a header with an icon and the title, and below it pages of up to four lines that the lyrics
// reader supplies as playback advances. The main screen copies it to (259, 36) of its window.
// GUI thread only; without a DC every drawing call does nothing and answers false.
#pragma once

#include "tags/lyrics_reader.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace tunora {

class LyricsPanel {
public:
    static constexpr int kWidth = 185;
    static constexpr int kHeight = 203;
    static constexpr POINT kScreenOrigin = {259, 36};
    static constexpr int kLines = 4;
    static constexpr int kLineUnits = 26;  // 52 bytes a line

    LyricsPanel();
    ~LyricsPanel();
    LyricsPanel(const LyricsPanel&) = delete;
    LyricsPanel& operator=(const LyricsPanel&) = delete;

    // Builds the DC, the bitmap and the font on the owner's DC; false for a null window.
    bool Create(HWND owner);
    // Loads the lyrics of an MP3, Ogg or WMA file and draws the header; has lyrics. Another
    // extension (or none) answers false and leaves the panel as it was.
    bool Load(const WCHAR* path, const WCHAR* title);
    // Advances to the playback position; 8 when the lines changed, else 0.
    int Update(int positionMs);
    void Show(bool flag);
    // Copies the panel to (259, 36) of target when it is dirty.
    bool Blit(HDC target);
    bool PaintHook(HDC target);
    bool ClearText();
    // After a seek: the next Update looks the page up afresh.
    void Restart() { m_started = false; }
    void Destroy();

    bool HasLyrics() const { return m_hasLyrics; }
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // The text of one of the kLines lines on the page shown (empty past the page's end).
    std::u16string Line(int line) const;
    // The reader's time of the last Update, in 10 ms units.
    int CurrentTime() const { return m_currentTime; }
    HDC Dc() const { return m_dc; }
    // The font's height in pixels: 14 with the system language Japanese, else 12.
    static int FontHeight();

private:
    void DrawTitle(const WCHAR* path, const WCHAR* title);
    void DrawLines();
    void ResetReader();

    HWND m_owner = nullptr;
    int m_currentTime = 0;
    bool m_started = false;
    int m_linesShown = kLines;
    bool m_hasLyrics = false;
    bool m_active = false;  // the now-playing object's flag: lyrics for the loaded file
    HFONT m_font = nullptr;
    bool m_dirty = false;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    HDC m_dc = nullptr;

    LyricsReader m_reader;
    std::vector<BYTE> m_data;
    std::array<BYTE, 512> m_work{};
    std::array<WCHAR, kLines * kLineUnits> m_lines{};
};

}  // namespace tunora
