// Caption drawing: wrapping, the key-colour band at the bottom of the rectangle, centring, and
// the coloured runs of each line.
#include "caption_painter.h"

#include "caption_markup.h"

#include "device/drawing_helpers.h"
#include "device/outlined_text.h"
#include "device/string_helpers.h"
#include "skin/kit_text_wrap.h"

#include <algorithm>

namespace {

// DT_NOPREFIX keeps an ampersand in a caption as an ordinary character instead of an underline
// mark.
constexpr UINT kLineFormat = DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

int HexDigit(WCHAR c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One "%02x" field: up to two hex digits; none reads as 0.
int ReadHexPair(std::u16string_view pair) {
    // Reading stops at the first character that is not a hex digit, so "f" gives 15, "1g" gives 1
    // and "g1" gives 0.
    int value = 0;
    for (size_t i = 0; i < pair.size() && i < 2; ++i) {
        int digit = HexDigit(pair[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::u16string WithoutChars(std::u16string_view text, std::u16string_view chars) {
    std::u16string kept;
    kept.reserve(text.size());
    for (WCHAR c : text)
        if (chars.find(c) == std::u16string_view::npos)
            kept += c;
    return kept;
}

// The plain text's lines: one part per language (tab), each cut at line feeds and wrapped.
std::vector<std::u16string> WrappedLines(const CaptionDrawRequest& request,
                                         const std::u16string& plain, int width) {
    std::vector<std::u16string> parts;
    std::vector<std::u16string> lines;
    SplitString(plain, u'\t', parts);
    for (const std::u16string& part : parts) {
        std::vector<std::u16string> partLines;
        std::vector<std::u16string> wrapped;
        SplitString(part, u'\n', partLines);
        skin::WrapTextLines(request.window, request.font, partLines, wrapped, width);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    return lines;
}

// The band of b lines at the bottom of r; a single line sits half a line above the bottom.
RECT BandFor(const RECT& r, int lines, int lineHeight) {
    // With lineHeight 18 and a bottom of 100, one line spans 73 to 91 and two lines span 64 to
    // 100. DrawLines places its single line through this same branch, so band and text stay
    // aligned.
    if (lines == 1)
        return {r.left, r.bottom - lineHeight / 2 - lineHeight, r.right, r.bottom - lineHeight / 2};
    return {r.left, r.bottom - lines * lineHeight, r.right, r.bottom};
}

RECT Offset(RECT r, int dx, int dy) {
    OffsetRect(&r, dx, dy);
    return r;
}

}  // namespace

BOOL CaptionTextDrawer::Measure(HDC dc, const std::u16string& text, SIZE* size) {
    // With a null fit pointer GDI ignores the maximum extent of 0 and measures the whole string.
    return GetTextExtentExPointW(dc, text.c_str(), int(text.size()), 0, nullptr, nullptr, size);
}

void CaptionTextDrawer::Draw(HDC dc, const std::u16string& text, RECT* rect, UINT format,
                             COLORREF edge, COLORREF colour, int width, int count) {
    DrawTextOutlinedFast(dc, text.c_str(), rect, format, edge, colour, TRUE, width, count);
}

DWORD CaptionTextDrawer::TickCount() {
    return GetTickCount();
}

COLORREF CaptionPainter::ParseHexColor(std::u16string_view text) {
    if (!text.empty() && text[0] == u'#')
        text.remove_prefix(1);
    int parts[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && 2 * i < text.size(); ++i)
        parts[i] = ReadHexPair(text.substr(2 * i, 2));
    // Missing pairs stay 0, so "ff8" becomes RGB(255, 8, 0). RGB puts red in the low byte, the
    // reverse of the text's order.
    return RGB(parts[0], parts[1], parts[2]);
}

void CaptionPainter::DrawMarkupLine(HDC dc, std::u16string line, std::u16string& markup,
                                    RECT* rect, std::vector<COLORREF>& colours) {
    // line and markup advance in step: tags are taken from markup alone, text from both. For line
    // "Hi you" and markup "Hi [color#ff0000]you[/color]", "Hi " is drawn, the tag pushes red, then
    // "you" is drawn. The "[/color]" stays in markup and is handled when the next line is drawn.
    while (!line.empty() && !markup.empty()) {
        if (markup.starts_with(kColorOpen)) {
            size_t close = markup.find(u']', kColorOpen.size());
            if (close == std::u16string::npos) {
                // The measured lines hold nothing of the text after an unclosed tag.
                markup.clear();
                return;
            }
            colours.push_back(ParseHexColor(
                std::u16string_view(markup).substr(kColorOpen.size(), close - kColorOpen.size())));
            markup.erase(0, close + 1);
            continue;
        }
        if (markup.starts_with(kColorClose)) {
            // The bottom entry stays, so a surplus closing tag cannot remove the caption's base
            // colour.
            if (colours.size() > 1)
                colours.pop_back();
            markup.erase(0, kColorClose.size());
            continue;
        }
        // npos is the largest size_t, so min gives the nearer tag even when one kind is absent.
        // Tags at the front were handled above, so a piece is never empty and each pass makes
        // progress.
        size_t tag = std::min(markup.find(kColorOpen), markup.find(kColorClose));
        const bool lastPiece = tag == std::u16string::npos || tag >= line.size();
        const std::u16string piece = lastPiece ? line : markup.substr(0, tag);

        SIZE size{};
        const DWORD before = m_drawer->TickCount();
        if (!m_drawer->Measure(dc, piece, &size))
            NKDbgPrintfW(u"Error - GetTextExtentPoint32\r\n");
        const int count = int(m_drawer->TickCount() - before);
        // Black text gets a white edge and every other colour a black one, so letters and outline
        // always differ.
        const COLORREF colour = colours.empty() ? kWhite : colours.back();
        m_drawer->Draw(dc, piece, rect, kLineFormat, colour == kBlack ? kWhite : kBlack, colour,
                       size.cx, count);

        markup.erase(0, std::min(piece.size(), markup.size()));
        line.erase(0, piece.size());
        if (!lastPiece)
            rect->left += size.cx;
    }
}

void CaptionPainter::Draw(const CaptionDrawRequest& request, const std::u16string& text) {
    const bool ownBuffer = !(request.targetDc && request.memoryDc);
    // The fallback to 16 also keeps lineHeight above zero for the division below.
    const int fontHeight = request.fontHeight > 0 ? request.fontHeight : 16;
    const int lineHeight = fontHeight + fontHeight / 6;
    // With its own buffer the painter works at the origin and copies the band to rect.
    const RECT rect = ownBuffer ? Offset(request.rect, -request.rect.left, -request.rect.top)
                                : request.rect;
    const int fitting = std::max(0, int(rect.bottom - rect.top) / lineHeight);
    // The rectangle may have shrunk since the last call; clamping keeps the band inside it.
    m_lastLineCount = std::min(m_lastLineCount, fitting);

    std::vector<std::u16string> lines;
    std::u16string markup;
    if (!text.empty()) {
        // Wrapped lines carry no tabs or line feeds, so these must leave markup too, or the two
        // would drift apart in DrawMarkupLine. The wrapping below still needs them and gets the
        // original text.
        markup = WithoutChars(text, u"\t\n");
        const int width = rect.right - rect.left;
        lines = WrappedLines(request, StripColorMarkup(text), width - width / 10);
    }
    // When too many lines result, the first ones are kept and the rest dropped.
    const int drawn = std::min(int(lines.size()), fitting);
    // After a three-line caption, an empty text still gives a three-line band, which wipes the old
    // letters; the call after that finds 0 and returns early.
    const int bandLines = std::max(drawn, m_lastLineCount);
    const RECT band = BandFor(rect, bandLines, lineHeight);

    // With the caller's buffer only the text is drawn into memoryDc; filling the background and
    // copying to targetDc are not done here.
    if (!ownBuffer) {
        if (drawn > 0)
            DrawLines(request.memoryDc, rect, {lines.begin(), lines.begin() + drawn}, markup,
                      request);
        m_lastLineCount = drawn;
        return;
    }
    if (bandLines == 0) {
        m_lastLineCount = 0;
        return;
    }
    DIBBackBuffer buffer;
    if (!CreateDIBBackBuffer(&buffer, request.window, 0, 0, band.right - band.left,
                             band.bottom - band.top, TRUE, kVideoKeyColor, request.overlay)) {
        // m_lastLineCount is left alone on failure, so the next successful call still covers the
        // lines on screen.
        ReleaseDIBBackBuffer(&buffer);
        return;
    }
    // The shift puts the band's top at the buffer's origin. For a height of 100 and one 18-pixel
    // line, the band starts at 73, rect's bottom becomes 27, and DrawLines puts the line at 0 to
    // 18.
    if (drawn > 0)
        DrawLines(buffer.memoryDC, Offset(rect, -band.left, -band.top),
                  {lines.begin(), lines.begin() + drawn}, markup, request);
    m_lastLineCount = drawn;

    const int x = request.rect.left + band.left;
    const int y = request.rect.top + band.top;
    const int width = band.right - band.left;
    const int height = band.bottom - band.top;
    // The pixels belong to buffer, which is released at the end of this call, so the sink must use
    // or copy them before it returns.
    if (request.overlay) {
        if (m_overlaySink)
            m_overlaySink(buffer.pixels, x, y, width, height);
    } else {
        BitBlt(buffer.windowDC, x, y, width, height, buffer.memoryDC, 0, 0, SRCCOPY);
    }
    // This takes the area out of the pending repaint. The null check matters because ValidateRect
    // with a null window makes the system redraw all windows.
    if (request.window)
        ValidateRect(request.window, &request.rect);
    ReleaseDIBBackBuffer(&buffer);
}

// Lines sit on rect's bottom: n lines fill the n line heights above it, a single line sits
// half a line higher.
void CaptionPainter::DrawLines(HDC dc, const RECT& rect, const std::vector<std::u16string>& lines,
                               std::u16string markup, const CaptionDrawRequest& request) {
    const int fontHeight = request.fontHeight > 0 ? request.fontHeight : 16;
    // This must match the line height in Draw, or the lines would miss the band prepared for them.
    const int lineHeight = fontHeight + fontHeight / 6;
    const int n = int(lines.size());
    HGDIOBJ oldFont = SelectObject(dc, request.font);
    SetBkMode(dc, TRANSPARENT);
    // One stack and one markup copy serve all lines, so a colour span open at a wrap continues on
    // the next line.
    std::vector<COLORREF> colours{request.colour};
    for (int i = 0; i < n; ++i) {
        RECT line = BandFor(rect, 1, lineHeight);
        if (n > 1)
            line = {rect.left, rect.bottom - (n - i) * lineHeight, rect.right,
                    rect.bottom - (n - i - 1) * lineHeight};
        SIZE size{};
        // The whole line is measured without its tags: 300 pixels in a width of 800 start at 250.
        // If measuring fails, the line starts at the left edge.
        if (m_drawer->Measure(dc, lines[i], &size))
            line.left += (line.right - size.cx - line.left) / 2;
        DrawMarkupLine(dc, lines[i], markup, &line, colours);
    }
    // The caller owns the font and could not delete it properly while it was still selected into
    // dc.
    SelectObject(dc, oldFont);
}
