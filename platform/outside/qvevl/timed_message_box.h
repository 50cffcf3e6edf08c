// The framework's own message box (AFK::MessageBoxW): a window of class "QvEvlMessageBox" in
// the middle of the screen with the caption, the text and one to three buttons, run modally on
// the caller's thread. It answers the button tapped (Enter: the first, Escape: the last) or 0
// when its time-out passes first.
#pragma once

#include "qvevl/qv_rect.h"

#include <windef.h>

namespace qvevl {

inline constexpr WCHAR kMessageBoxClass[] = u"QvEvlMessageBox";
inline constexpr int kMessageBoxWidth = 420;
inline constexpr int kMessageBoxHeight = 200;

// How many buttons the MB_ flags ask for (1 to 3), and the answer of button `index`.
int ButtonCount(UINT flags);
int ButtonAnswer(UINT flags, int index);
// Button `index` of `count` in the box's client coordinates.
Rect ButtonRect(int index, int count);

int RunTimedMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT flags,
                       DWORD timeoutMs);

}  // namespace qvevl
