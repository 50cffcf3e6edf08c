// The text view library the players and the text viewer link: it pages a text file inside a
// rectangle of the caller's window and draws it into the caller's memory DC. One view per
// process. Callers pass their window messages (all but WM_PAINT) through TextViewWndProc, which
// needs WM_CREATE first to know the window, and call TextViewPaint from their WM_PAINT.
//
// Messages to the caller's window: 3224 (kTextViewWork) is the view's own deferred work, which
// the caller hands back through TextViewWndProc; 3225 (kTextViewScrollEnded) says that
// auto-scroll reached the end of the text and stopped. Its timers on that window have the ids
// 2200..2299.
//
// Offsets are byte offsets into the file (a mark at its start included), always at the start of
// a character and, after paging, of a line.
#pragma once

#include <windows.h>

inline constexpr UINT kTextViewWork = 3224;
inline constexpr UINT kTextViewScrollEnded = 3225;

bool TextViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool TextViewPaint(HDC target, HDC memory, const RECT* update);
void TextViewShow();
void TextViewHide();

// Opens a text file and shows its start. False (the old text stays) when it cannot be read.
bool TextViewSetTextFile(LPCWSTR path);
// The open file's size in bytes, its name, its folder (with the trailing backslash); 0 and
// null when none is open.
DWORD TextViewGetFileSize();
LPCWSTR TextViewGetFileName();
LPCWSTR TextViewGetDirPath();
// The first shown line; setting it takes the start of the character at or before it.
void TextViewSetFileCurrentOffset(DWORD offset);
DWORD TextViewGetFileCurrentOffset();

// Paging; false when there is nowhere to go.
bool TextViewPageUp();
bool TextViewPageDown();
bool TextViewLineUp();
bool TextViewLineDown();

// Where the text is drawn in the caller's window (x, y, width, height).
void TextViewSetViewPosition(int x, int y, int width, int height, bool fullScreen);
void TextViewGetViewRect(RECT* rect);
// The font: a face (null keeps the current one) and a size (0 keeps it; 1..7 a step of the
// size table, else a height in pixels); full screen draws one step larger.
void TextViewSetTextFont(LPCWSTR face, int size, bool fullScreen);
void TextViewSetUnderLine(bool on);  // a rule under each line
void TextViewSetCR(bool on);         // a mark where a paragraph ends
void TextViewSetColor(COLORREF background, COLORREF text, COLORREF underline);
// Lays the page out again after a change of the settings above.
void TextViewLineBufferInitailize();

// Auto-scroll: on or off; the period; type 0 by pages, other by lines.
void TextViewAutoscroll(bool on);
void TextViewSetAutoscrollMsec(int ms);
void TextViewSetAutoscrollType(int type);

void TextViewSetTitleUpdate(bool on);  // accepted; the view draws no title
void TextViewSetButtonSound(bool on);  // accepted; the view has no buttons
// Skin pictures: the view draws with colours only, so these succeed without reading anything.
bool TextViewLoadSkinImage(LPCWSTR themeFolder);
bool TextViewLoadSkinImageFromRegistry();
