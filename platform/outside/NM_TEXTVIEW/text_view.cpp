// The view's behaviour. Paging keeps a stack of the pages PageDown left, so PageUp returns to
// exactly where the reader was; without one (after a jump to an offset) it lays the text out
// backwards. Changes that need a new layout (font, place, settings) post kTextViewWork to the
// host, which hands it back: the view then takes the first shown line again and redraws, once
// however many changes came together.
#include "text_view.h"

#include <nm_textview.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace nm_textview {
namespace {

constexpr int kMargin = 8;  // pixels between the rectangle's edge and the text
// Heights of the font size steps 1..7 the settings menu offers.
constexpr int kSizeSteps[] = {16, 18, 20, 22, 24, 28, 32};
constexpr int kFullScreenStep = 4;  // pixels added to the height in full screen

// Selects a font for the length of a scope and puts the old one back, so the view's font is not
// left selected when MakeFont replaces it. A null font leaves the DC as it was.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : m_dc(dc), m_old(font ? SelectObject(dc, font) : nullptr) {}
    ~SelectedFont() {
        if (m_old)
            SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    nemar::UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush.get());
}

}  // namespace

// The memory DC lets text be measured before there is a host; MakeFont already needs it here.
TextView::TextView() : m_measureDc(CreateCompatibleDC(nullptr)) {
    MakeFont();
}

// True means the view consumed the message. WM_CREATE and WM_DESTROY return false even though the
// view acts on them, so the host can go on with its own handling.
bool TextView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            m_host = window;
            return false;
        case WM_DESTROY:
            if (window == m_host) {
                KillTimer(window, kAutoscrollTimer);
                m_scrolling = false;
                m_host = nullptr;
            }
            return false;
        case WM_TIMER:
            // Every timer id in the view's range is claimed, though only the auto-scroll one has
            // an effect.
            if (wParam < kFirstViewTimer || wParam > kLastViewTimer)
                return false;
            if (wParam == kAutoscrollTimer)
                OnAutoscrollTick();
            return true;
        case kTextViewWork:
            // Until this is cleared, PostWork takes the earlier message as still on its way and
            // posts nothing.
            m_workPosted = false;
            SetOffset(m_offset);
            Invalidate();
            return true;
        default:
            return false;
    }
}

// False only when hidden or without a DC; an update rectangle that misses the view still counts as
// painted. `update` decides whether to draw, not how much: the whole place is redrawn.
bool TextView::Paint(HDC memory, const RECT* update) {
    if (!m_visible || !memory)
        return false;
    RECT clip = m_place;
    if (update && !IntersectRect(&clip, &m_place, update))
        return true;
    int saved = SaveDC(memory);
    IntersectClipRect(memory, m_place.left, m_place.top, m_place.right, m_place.bottom);
    Fill(memory, m_place, m_background);
    if (m_file) {
        SelectedFont font(memory, m_font.get());
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, m_text);
        int y = m_place.top + kMargin;
        // Lines are laid out afresh from m_offset at each paint, so a new font or width needs no
        // stored lines to be thrown away.
        for (const TextLine& line : Layout().LinesFrom(m_offset, LinesPerPage())) {
            ExtTextOutW(memory, m_place.left + kMargin, y, 0, nullptr, line.text.c_str(),
                        static_cast<UINT>(line.text.size()), nullptr);
            if (m_lineEndMarks && line.endsParagraph) {
                // The mark goes after the text, at the sum of the same character widths the
                // wrapping used.
                int x = m_place.left + kMargin;
                for (char16_t c : line.text)
                    x += Measure(c);
                const char16_t mark = 0x21B5;  // the downwards arrow with corner leftwards
                ExtTextOutW(memory, x + 2, y, 0, nullptr, &mark, 1, nullptr);
            }
            // A rule one pixel high near the bottom of the line: with y 8 and a line height of 28
            // it fills row 34.
            if (m_underline)
                Fill(memory,
                     {m_place.left + kMargin, y + m_lineHeight - 2, m_place.right - kMargin,
                      y + m_lineHeight - 1},
                     m_rule);
            y += m_lineHeight;
        }
    }
    RestoreDC(memory, saved);
    return true;
}

void TextView::SetVisible(bool on) {
    m_visible = on;
    Invalidate();
}

// The current file and position are replaced only once the new file has opened, so a failure
// leaves the view as it was.
bool TextView::Open(const std::u16string& path) {
    std::unique_ptr<TextFile> file = TextFile::Open(path);
    if (!file)
        return false;
    std::vector<unsigned char> head(std::min<std::size_t>(file->Size(), kDetectBytes));
    // Cuts the sample to what was really read, so DetectFormat does not judge unread zeros.
    head.resize(file->Read(0, head.data(), head.size()));
    m_format = DetectFormat(head.data(), head.size(), GetACP());
    m_file = std::move(file);
    m_pagesBack.clear();
    m_offset = m_format.dataStart;
    Invalidate();
    return true;
}

// Clamps to the text and moves back to the start of a character. For a three-byte UTF-8 character
// at 20, offset 21 decodes from 13, and the last character starting at or before 21 gives 20.
void TextView::SetOffset(DWORD offset) {
    if (!m_file)
        return;
    offset = std::clamp(offset, m_format.dataStart, std::max(m_format.dataStart, m_file->Size()));
    // Take the start of the character `offset` falls in: decode from a little before it.
    DWORD from = offset > m_format.dataStart + 8 ? offset - 8 : m_format.dataStart;
    // Keeps decoding on whole UTF-16 units: with the text starting at 2, offset 13 gives 5, moved
    // to 6.
    if (m_format.encoding == Encoding::Utf16Le && (from - m_format.dataStart) % 2)
        ++from;
    unsigned char bytes[16];
    std::size_t read = m_file->Read(from, bytes, sizeof bytes);
    std::vector<DecodedChar> chars;
    Decode(m_format, bytes, read, from, from + read >= m_file->Size(), &chars);
    DWORD start = from;
    for (const DecodedChar& c : chars)
        if (c.offset <= offset)
            start = c.offset;
    // No character starts at the end of the file, so the loop would have stopped at the last one.
    if (offset >= m_file->Size())
        start = offset;
    // The stack leads back only from the page shown; setting the same position again keeps it.
    if (start != m_offset)
        m_pagesBack.clear();
    m_offset = start;
    Invalidate();
}

bool TextView::PageDown() {
    if (!m_file)
        return false;
    DWORD next = Layout().NextPage(m_offset, LinesPerPage());
    if (next == m_offset)
        return false;
    // Pushed only once a next page is known to exist, so a refused PageDown leaves the stack
    // alone.
    m_pagesBack.push_back(m_offset);
    return MoveTo(next);
}

bool TextView::PageUp() {
    if (!m_file)
        return false;
    if (!m_pagesBack.empty()) {
        DWORD back = m_pagesBack.back();
        m_pagesBack.pop_back();
        return MoveTo(back);
    }
    DWORD back = Layout().PreviousPage(m_offset, LinesPerPage());
    return MoveTo(back);
}

bool TextView::LineDown() {
    if (!m_file)
        return false;
    DWORD next = Layout().NextPage(m_offset, 1);
    // Moving by a line shifts the page boundaries, so the stored page starts no longer apply.
    m_pagesBack.clear();
    return MoveTo(next);
}

bool TextView::LineUp() {
    if (!m_file)
        return false;
    m_pagesBack.clear();
    return MoveTo(Layout().PreviousPage(m_offset, 1));
}

void TextView::SetPlace(RECT place, bool fullScreen) {
    // Marks the old rectangle before m_place changes; the new one is marked when the posted work
    // comes back.
    Invalidate();
    m_place = place;
    if (fullScreen != m_fullScreen) {
        m_fullScreen = fullScreen;
        MakeFont();
    }
    m_pagesBack.clear();
    PostWork();
}

// A null or empty face and a size of 0 or less keep the current values. Sizes 1 to 7 pick a step,
// so 3 gives 20 pixels; larger ones are pixel heights up to 96.
void TextView::SetFont(const WCHAR* face, int size, bool fullScreen) {
    if (face && *face)
        m_face = face;
    if (size >= 1 && size <= static_cast<int>(std::size(kSizeSteps)))
        m_size = kSizeSteps[size - 1];
    else if (size > 0)
        m_size = std::clamp(size, 8, 96);
    m_fullScreen = fullScreen;
    MakeFont();
    m_pagesBack.clear();
    PostWork();
}

void TextView::SetColors(COLORREF background, COLORREF text, COLORREF underline) {
    m_background = background;
    m_text = text;
    m_rule = underline;
    Invalidate();
}

void TextView::Relayout() {
    m_pagesBack.clear();
    PostWork();
}

void TextView::SetAutoscroll(bool on) {
    m_scrolling = on && m_file;
    if (!m_host)
        return;
    // SetTimer with an id already running replaces that timer, which is how SetAutoscrollPeriod
    // applies a new period.
    if (m_scrolling)
        SetTimer(m_host, kAutoscrollTimer, static_cast<UINT>(m_scrollPeriodMs), nullptr);
    else
        KillTimer(m_host, kAutoscrollTimer);
}

void TextView::SetAutoscrollPeriod(int ms) {
    m_scrollPeriodMs = std::max(ms, 100);
    if (m_scrolling)
        SetAutoscroll(true);
}

// A height of 448 with 24-pixel lines gives (448 - 16) / 24 = 18. At least one line is reported,
// even for a place smaller than its margins.
int TextView::LinesPerPage() const {
    int height = m_place.bottom - m_place.top - 2 * kMargin;
    return std::max(1, height / std::max(1, m_lineHeight));
}

// The layout refers to the open file and to this view, so use it at once and do not keep it across
// Open. The empty source is static because the returned layout still refers to it.
TextLayout TextView::Layout() const {
    static const struct Empty : TextBytes {
        DWORD Size() const override { return 0; }
        std::size_t Read(DWORD, unsigned char*, std::size_t) const override { return 0; }
    } kEmpty;
    const TextBytes& bytes = m_file ? static_cast<const TextBytes&>(*m_file) : kEmpty;
    return TextLayout(
        bytes, m_format, [this](char16_t c) { return Measure(c); },
        m_place.right - m_place.left - 2 * kMargin);
}

// Widths are cached per UTF-16 unit for the current font, since wrapping asks for every character.
// A failed measurement counts as 0.
int TextView::Measure(char16_t c) const {
    auto known = m_widths.find(c);
    if (known != m_widths.end())
        return known->second;
    SIZE size{};
    SelectedFont font(m_measureDc.get(), m_font.get());
    GetTextExtentPoint32W(m_measureDc.get(), &c, 1, &size);
    m_widths.emplace(c, static_cast<int>(size.cx));
    return size.cx;
}

void TextView::MakeFont() {
    LOGFONTW font{};
    font.lfHeight = m_size + (m_fullScreen ? kFullScreenStep : 0);
    font.lfWeight = FW_NORMAL;
    // Leaves room for the terminating zero that the cleared LOGFONTW already holds.
    std::size_t length = std::min<std::size_t>(m_face.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, m_face.data(), length * sizeof(WCHAR));
    m_font.reset(CreateFontIndirectW(&font));
    // Cached widths belong to the previous font and would wrap the text wrongly.
    m_widths.clear();
    TEXTMETRICW metrics{};
    SelectedFont selected(m_measureDc.get(), m_font.get());
    m_lineHeight = GetTextMetricsW(m_measureDc.get(), &metrics)
                       ? static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading) + 4
                       : font.lfHeight + 4;
}

void TextView::Invalidate() {
    // No background erase is asked for, because Paint fills the whole place itself.
    if (m_host)
        InvalidateRect(m_host, &m_place, FALSE);
}

void TextView::PostWork() {
    // With no host to hand the work back, it is done at once.
    if (!m_host) {
        SetOffset(m_offset);
        return;
    }
    if (m_workPosted)
        return;
    // A failed post leaves the flag clear, so the next change tries again.
    m_workPosted = PostMessageW(m_host, kTextViewWork, 0, 0) != FALSE;
}

void TextView::OnAutoscrollTick() {
    if (!m_scrolling)
        return;  // a tick queued before the scroll stopped
    // The end is reached when the last page is on screen, whether scrolling by lines or pages.
    bool atEnd = !m_file || Layout().NextPage(m_offset, LinesPerPage()) == m_offset;
    if (!atEnd && (m_scrollByLines ? LineDown() : PageDown()))
        return;
    // Stopping first makes ticks still in the queue return early, so the end is posted once.
    SetAutoscroll(false);
    if (m_host)
        PostMessageW(m_host, kTextViewScrollEnded, 0, 0);
}

// Returns whether the position changed, which the paging calls pass on as their own result.
bool TextView::MoveTo(DWORD offset) {
    if (offset == m_offset)
        return false;
    m_offset = offset;
    Invalidate();
    return true;
}

}  // namespace nm_textview
