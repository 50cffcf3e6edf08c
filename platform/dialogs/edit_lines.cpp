// Line layout of the multi-line EDIT.
#include "edit_lines.h"

#include <algorithm>
#include <climits>

namespace nemar::dialogs {
namespace {

// Splits one hard line [start, end) into the lines that fit `width`.
void WrapLine(HDC measure, const std::u16string& text, int start, int end, int width,
              std::vector<EditLine>* lines) {
    while (end - start > 0) {
        int fit = 0;
        SIZE size{};
        GetTextExtentExPointW(measure, text.c_str() + start, end - start, width, &fit, nullptr,
                              &size);
        if (fit >= end - start) {
            lines->push_back({start, end - start});
            return;
        }
        int cut = start + std::max(fit, 1);
        // Break after the last space that fits; the space stays at the end of the first line.
        for (int i = cut; i > start; --i) {
            if (text[static_cast<std::size_t>(i - 1)] == u' ') {
                cut = i;
                break;
            }
        }
        lines->push_back({start, cut - start});
        start = cut;
    }
}

}  // namespace

std::vector<EditLine> LayOutLines(HDC measure, const std::u16string& text, int width, bool wrap) {
    std::vector<EditLine> lines;
    const int size = static_cast<int>(text.size());
    int start = 0;
    for (;;) {
        int end = start;
        while (end < size && text[static_cast<std::size_t>(end)] != u'\r' &&
               text[static_cast<std::size_t>(end)] != u'\n')
            ++end;
        const std::size_t before = lines.size();
        if (wrap && width > 0)
            WrapLine(measure, text, start, end, width, &lines);
        if (lines.size() == before)
            lines.push_back({start, end - start});
        if (end >= size)
            break;
        // CR LF is one break.
        start = end + ((text[static_cast<std::size_t>(end)] == u'\r' && end + 1 < size &&
                        text[static_cast<std::size_t>(end) + 1] == u'\n')
                           ? 2
                           : 1);
        if (start >= size) {
            lines.push_back({start, 0});
            break;
        }
    }
    return lines;
}

int LineOfPosition(const std::vector<EditLine>& lines, int position) {
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (position < lines[i].start)
            return static_cast<int>(i - 1);
    return static_cast<int>(lines.size()) - 1;
}

}  // namespace nemar::dialogs
