// The lines of a multi-line EDIT: where each starts in the text and how long it is. Hard breaks
// are CR LF, a lone LF or a lone CR; without ES_AUTOHSCROLL a line longer than the control
// wraps after the last space that fits (or mid-word when no space does).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nemar::dialogs {

struct EditLine {
    int start;   // the first character
    int length;  // without the break
};

// `measure` holds the control's font; width <= 0 or !wrap keeps hard lines whole. Never empty:
// an empty text is one empty line.
std::vector<EditLine> LayOutLines(HDC measure, const std::u16string& text, int width, bool wrap);

// The line that holds a character position (a position at a line's end belongs to that line).
int LineOfPosition(const std::vector<EditLine>& lines, int position);

}  // namespace nemar::dialogs
