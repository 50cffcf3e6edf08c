// Text controls and button labels: a string or a number in a rectangle, drawn at a fixed
// offset (ExtTextOut) or through DrawText with the toolkit's own character-level wrapping and
// vertical centring of wrapped blocks, since the platform's word break is not what the screens
// were laid out for.
#include "uikit/ui_toolkit.h"

#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {

// More breaks than this are not made: the rest of the text stays on the last line.
constexpr int kMaxBreaks = 20;

bool IsHighSurrogate(WCHAR c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(WCHAR c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Number of code units of the character at text[i]: a surrogate pair is measured and kept as
// one character.
int CharacterLength(const WCHAR* text, int i, int length) {
    return (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1])) ? 2 : 1;
}

// The text a control shows, formatted into `buffer` for numbers; null for none.
const WCHAR* ShownText(const UITEXT* text, WCHAR (&buffer)[50]) {
    switch (text->kind) {
        case kUiTextString:
            if (text->value)
                return static_cast<const WCHAR*>(text->value);
            return text->textRef ? *text->textRef : nullptr;
        case kUiTextByte:
            if (!text->value)
                return nullptr;
            swprintf(buffer, 50, u"%d", *static_cast<const BYTE*>(text->value));
            return buffer;
        case kUiTextInt:
        case kUiTextInt32:
            if (!text->value)
                return nullptr;
            swprintf(buffer, 50, u"%d", *static_cast<const INT*>(text->value));
            return buffer;
        default:
            return nullptr;
    }
}

}  // namespace

void CUIToolkit::PaintText(HDC reference, HDC target, const UITEXT* text, const XYWH* abs) {
    if (!text || !abs || (!text->value && !text->textRef))
        return;
    RECT rect = RectFromXYWH(*abs);
    if (text->colour != kUiNoColor)
        SetTextColorCached(target, text->colour);
    WCHAR buffer[50];
    const WCHAR* shown = ShownText(text, buffer);
    if (!shown || !shown[0])
        return;
    int length = static_cast<int>(wcslen(shown));
    if (text->dx)
        ExtTextOutW(target, rect.left + text->dx, rect.top + text->dy, ETO_CLIPPED, &rect, shown,
                    static_cast<UINT>(length), nullptr);
    else
        DrawTextFit(target, shown, length, &rect, text->format);
}

void CUIToolkit::DrawTextFit(HDC dc, const WCHAR* text, int, const RECT* rect, UINT format) {
    if (!text || !text[0] || !rect)
        return;
    RECT work = *rect;
    UINT asked = format;
    if (!(format & DT_SINGLELINE))
        format &= ~static_cast<UINT>(DT_VCENTER);
    if (!(format & DT_WORDBREAK)) {
        DrawTextW(dc, text, static_cast<int>(wcslen(text)), &work, format);
        return;
    }
    format &= ~static_cast<UINT>(DT_WORDBREAK);
    WCHAR* wrapped = nullptr;
    int lines = WrapText(dc, text, rect->right - rect->left, &wrapped);
    if (!wrapped)
        return;
    if (lines == 1) {
        format |= DT_SINGLELINE;
        if (asked & DT_VCENTER)
            format |= DT_VCENTER;
    } else if (asked & DT_VCENTER) {
        // DrawText centres only single lines: a wrapped block is centred by hand, never
        // starting above the rectangle.
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc, &metrics)) {
            int offset = (rect->bottom - metrics.tmHeight * lines - rect->top) / 2;
            work.top = std::max<LONG>(rect->top + offset, rect->top);
            work.bottom = std::min<LONG>(rect->bottom - offset, rect->bottom);
        }
    }
    DrawTextW(dc, wrapped, static_cast<int>(wcslen(wrapped)), &work, format);
    std::free(wrapped);
}

int CUIToolkit::WrapText(HDC dc, const WCHAR* text, int maxWidth, WCHAR** out) {
    if (!text || !out)
        return 0;
    int length = static_cast<int>(wcslen(text));
    // Measure: each character alone; a character that would pass maxWidth starts a new line
    // (even the first one, which then leaves an empty first line). CRs already in the text are
    // measured like other characters: they do not restart the running width.
    std::vector<int> breaks;
    int running = 0;
    for (int i = 0; i < length;) {
        int units = CharacterLength(text, i, length);
        SIZE size{};
        GetTextExtentExPointW(dc, text + i, units, 0, nullptr, nullptr, &size);
        if (running + size.cx > maxWidth && static_cast<int>(breaks.size()) < kMaxBreaks) {
            breaks.push_back(i);
            running = 0;
        }
        running += size.cx;
        i += units;
    }
    auto* copy = static_cast<WCHAR*>(
        std::malloc((static_cast<size_t>(length) + breaks.size() + 1) * sizeof(WCHAR)));
    if (!copy)
        return 0;
    int crs = 0;
    size_t next = 0, w = 0;
    for (int i = 0; i < length; ++i) {
        if (next < breaks.size() && breaks[next] == i) {
            copy[w++] = u'\r';
            ++next;
        }
        if (text[i] == u'\r')
            ++crs;
        copy[w++] = text[i];
    }
    copy[w] = 0;
    *out = copy;
    return 1 + crs + static_cast<int>(breaks.size());
}
