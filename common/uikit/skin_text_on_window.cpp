// The paint of a fixed table with the window's DC as reference DC.
#include "uikit/skin_text_on_window.h"

int DrawSkinTextOnWindow(CUIToolkit* toolkit, UICTRL* table, HWND window, HDC target,
                         const RECT* update) {
    if (!toolkit)
        return 0;
    HDC windowDc = GetDC(window);
    if (!windowDc)
        return 0;
    toolkit->Paint(windowDc, target, update, table);
    ReleaseDC(window, windowDc);
    return 0;
}
