#include "skin/kit_text_wrap.h"

namespace skin {

namespace {

// The width of the first count characters, or none when the measurement fails.
bool Measure(HDC dc, const std::u16string& text, size_t count, LONG* width) {
    SIZE size{};
    if (!GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(count), 0, nullptr, nullptr,
                               &size)) {
        return false;
    }
    *width = size.cx;
    return true;
}

// The largest k below the line's length whose first k characters fit, or 0.
size_t FittingHead(HDC dc, const std::u16string& line, int width) {
    for (size_t k = line.size() - 1; k >= 1; --k) {
        LONG measured = 0;
        if (Measure(dc, line, k, &measured) && measured <= width)
            return k;
    }
    return 0;
}

}  // namespace

void WrapTextLines(HWND window, HFONT font, const std::vector<std::u16string>& lines,
                   std::vector<std::u16string>& out, int width) {
    if (lines.empty())
        return;
    HDC dc = GetDC(window);
    HGDIOBJ oldFont = SelectObject(dc, font);
    out = lines;
    // The list grows while it is walked: an overflow carried past the last line becomes a new
    // last line, which is measured in its turn.
    for (size_t i = 0; i < out.size(); ++i) {
        LONG measured = 0;
        if (!Measure(dc, out[i], out[i].size(), &measured))
            break;
        if (measured <= width || out[i].size() < 2)
            continue;
        size_t head = FittingHead(dc, out[i], width);
        if (head == 0)
            continue;
        std::u16string rest = out[i].substr(head);
        out[i].resize(head);
        if (i + 1 < out.size())
            out[i + 1].insert(0, rest);
        else
            out.push_back(std::move(rest));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}

}  // namespace skin
