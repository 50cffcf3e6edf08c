// The launcher's reinstall message: its text and font by the system language, and the
// 400 x 107 picture drawn once, when the message first shows (frame, icon, text band); the OK
// button is drawn over it at each paint in its normal or pressed state.
#pragma once

#include <windows.h>

#include <nemar/gdi_owners.h>

namespace bootkick {

inline constexpr int kMessageWidth = 400;
inline constexpr int kMessageHeight = 107;
inline constexpr int kMessageLeft = 200;
inline constexpr int kMessageTop = 150;

inline constexpr int kIconBitmapId = 105;
inline constexpr int kButtonBitmapId = 106;

// The message in the language of the primary language id; empty for languages it has none for.
const WCHAR* ReinstallMessageText(WORD primaryLanguage);

// The message font: "Gulim" bold 12 for Korean, else "Tahoma" 14.
LOGFONTW MessageFont(WORD primaryLanguage);

// A 400 x 107 bitmap compatible with dc holding the message picture; empty when it cannot be
// made. Missing artwork is left out.
nemar::UniqueBitmap DrawMessagePicture(HDC dc, HINSTANCE instance, WORD primaryLanguage);

// The OK button with its "OK" text, at its place in the window.
void DrawOkButton(HDC dc, HINSTANCE instance, WORD primaryLanguage, bool pressed);

}  // namespace bootkick
