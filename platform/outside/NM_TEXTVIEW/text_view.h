// The text view: the open file, where it is shown, the first shown line, the font and the
// display settings, auto-scroll, and the drawing of one page. The library's exports drive one
// of these; tests drive their own.
#pragma once

#include "text_file.h"
#include "text_layout.h"

#include <nemar/gdi_owners.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nm_textview {

inline constexpr UINT_PTR kAutoscrollTimer = 2200;
inline constexpr UINT_PTR kFirstViewTimer = 2200;
inline constexpr UINT_PTR kLastViewTimer = 2299;

class TextView {
public:
    TextView();

    bool WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Paint(HDC memory, const RECT* update);
    void SetVisible(bool on);

    bool Open(const std::u16string& path);
    const TextFile* File() const { return m_file.get(); }
    void SetOffset(DWORD offset);
    DWORD Offset() const { return m_offset; }

    bool PageDown();
    bool PageUp();
    bool LineDown();
    bool LineUp();

    void SetPlace(RECT place, bool fullScreen);
    RECT Place() const { return m_place; }
    void SetFont(const WCHAR* face, int size, bool fullScreen);
    void SetUnderline(bool on) { m_underline = on; }
    void SetLineEndMarks(bool on) { m_lineEndMarks = on; }
    void SetColors(COLORREF background, COLORREF text, COLORREF underline);
    void Relayout();

    void SetAutoscroll(bool on);
    void SetAutoscrollPeriod(int ms);
    void SetAutoscrollByLines(bool byLines) { m_scrollByLines = byLines; }

    int LinesPerPage() const;

private:
    TextLayout Layout() const;
    int Measure(char16_t c) const;
    void MakeFont();
    void Invalidate();
    void PostWork();
    void OnAutoscrollTick();
    bool MoveTo(DWORD offset);

    HWND m_host = nullptr;
    bool m_visible = true;
    std::unique_ptr<TextFile> m_file;
    TextFormat m_format;
    DWORD m_offset = 0;
    std::vector<DWORD> m_pagesBack;  // the pages PageDown left, for PageUp to return to

    RECT m_place{445, 0, 745, 448};
    bool m_fullScreen = false;
    std::u16string m_face = u"Gulim";
    int m_size = 20;
    nemar::UniqueFont m_font;
    nemar::UniqueDC m_measureDc;
    mutable std::unordered_map<char16_t, int> m_widths;
    int m_lineHeight = 24;

    bool m_underline = false;
    bool m_lineEndMarks = false;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_text = 0x000000;
    COLORREF m_rule = 0xC0C0C0;

    bool m_scrolling = false;
    int m_scrollPeriodMs = 3000;
    bool m_scrollByLines = false;
    bool m_workPosted = false;
};

}  // namespace nm_textview
