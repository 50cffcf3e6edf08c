// The library's exported calls over the process's one view.
#include "nm_textview.h"

#include "text_view.h"

namespace {

using nm_textview::TextView;

// Builds the one TextView on the first call that needs it and returns the same object afterwards,
// so the open file, offset, font, colours and auto-scroll state carry over between exported calls.
// Most exports forward straight to it, adapting only null pointers, a width and height, or an
// integer flag; the last four never touch it.
TextView& View() {
    static TextView view;
    return view;
}

}  // namespace

bool TextViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return View().WndProc(window, message, wParam, lParam);
}

// The first device context is ignored; the view is given only the memory one.
bool TextViewPaint(HDC, HDC memory, const RECT* update) {
    return View().Paint(memory, update);
}
void TextViewShow() {
    View().SetVisible(true);
}
void TextViewHide() {
    View().SetVisible(false);
}
// A null path fails here before reaching the view, so the file already open stays open.
bool TextViewSetTextFile(LPCWSTR path) {
    return path && View().Open(path);
}
// Zero means either no open file or an empty one.
DWORD TextViewGetFileSize() {
    return View().File() ? View().File()->Size() : 0;
}
// Null when no file is open; otherwise the pointer is into a string the caller must not free.
LPCWSTR TextViewGetFileName() {
    return View().File() ? View().File()->Name().c_str() : nullptr;
}
LPCWSTR TextViewGetDirPath() {
    return View().File() ? View().File()->Folder().c_str() : nullptr;
}
void TextViewSetFileCurrentOffset(DWORD offset) {
    View().SetOffset(offset);
}
DWORD TextViewGetFileCurrentOffset() {
    return View().Offset();
}
bool TextViewPageUp() {
    return View().PageUp();
}
bool TextViewPageDown() {
    return View().PageDown();
}
bool TextViewLineUp() {
    return View().LineUp();
}
bool TextViewLineDown() {
    return View().LineDown();
}

void TextViewSetViewPosition(int x, int y, int width, int height, bool fullScreen) {
    // Turns corner and size into edges: 445, 0, 300, 448 becomes 445, 0, 745, 448.
    View().SetPlace({x, y, x + width, y + height}, fullScreen);
}

void TextViewGetViewRect(RECT* rect) {
    if (rect)
        *rect = View().Place();
}

void TextViewSetTextFont(LPCWSTR face, int size, bool fullScreen) {
    View().SetFont(face, size, fullScreen);
}

void TextViewSetUnderLine(bool on) {
    View().SetUnderline(on);
}
void TextViewSetCR(bool on) {
    View().SetLineEndMarks(on);
}

void TextViewSetColor(COLORREF background, COLORREF text, COLORREF underline) {
    View().SetColors(background, text, underline);
}

void TextViewLineBufferInitailize() {
    View().Relayout();
}
void TextViewAutoscroll(bool on) {
    View().SetAutoscroll(on);
}
void TextViewSetAutoscrollMsec(int ms) {
    View().SetAutoscrollPeriod(ms);
}
void TextViewSetAutoscrollType(int type) {
    // Zero scrolls by pages; any other value, negative ones included, scrolls by lines.
    View().SetAutoscrollByLines(type != 0);
}
void TextViewSetTitleUpdate(bool) {}
void TextViewSetButtonSound(bool) {}
// Reports success without looking at the path.
bool TextViewLoadSkinImage(LPCWSTR) {
    return true;
}
bool TextViewLoadSkinImageFromRegistry() {
    return true;
}
