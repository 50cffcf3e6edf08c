// The demonstration window: each message calls one handler. Every message but WM_PAINT goes
// first to the list (slot 48) and to the text view, as in the players; a press the list does
// not take pages the text: the upper half of the text back, the lower half forward.
#include "listdemo_window.h"

#include "device/frame_message_table.h"
#include "device/frame_window_class.h"

#include <nemar/gdi_owners.h>
#include <nemar/list_provider.h>
#include <nm_textview.h>

#include <string>

namespace listdemo {
namespace {

using namespace nemar::list;

// Runs a window that shows a file list from a loaded library beside a text view, with a hint strip
// below. DemoProc offers most messages to the two panels and then looks up a handler in
// kDemoRoutes; creation, painting and destruction go to the handlers, which call the panels in a
// fixed order. Choosing a text item in the list opens it in the text view, and presses on the text
// turn its pages. The handlers share g_list, which LoadList must set before the window exists, and
// they rebuild the title from the panels' current state.
constexpr RECT kTextPlace{0, 0, 445, 448};
constexpr RECT kStrip{0, 448, 800, 480};
constexpr COLORREF kStripColour = 0x303030;

// Stays loaded while g_list is in use, since that object's code lives in the library.
HMODULE g_listLibrary = nullptr;
NMListProvider* g_list = nullptr;

// Writes folder, item and open file with its offset, divided by bars. A missing part is left empty
// but its bar stays, so the fields keep their places.
void UpdateTitle(HWND hwnd) {
    std::u16string title = u"listdemo: ";
    const WCHAR* folder = g_list->GetFolder(0);
    title += folder ? folder : u"";
    NMListItem item{};
    title += u" | ";
    if (g_list->GetCurrentItemEx(0, &item, 1))
        title += item.name;
    title += u" | ";
    if (LPCWSTR name = TextViewGetFileName()) {
        std::string offset = std::to_string(TextViewGetFileCurrentOffset());
        // The offset is made of ASCII digits, so copying byte by byte gives valid UTF-16.
        title += std::u16string(name) + u" @" + std::u16string(offset.begin(), offset.end());
    }
    SetWindowTextW(hwnd, title.c_str());
}

frame::MessageResult OnCreate(HWND hwnd, WPARAM, LPARAM) {
    NMListDesc desc{kStyleFolderBrowser | kStyleFileBrowser, kFilterEveryFile, u"\\NAND\\Media",
                    u"NEMAR K1"};
    // Returning -1 makes CreateWindowExW fail, and CreateDemoWindow then returns null.
    if (!g_list->Create(hwnd, 1, 0, &desc))
        return -1;
    g_list->SetPosition(445, 0, 300, 448, 0);
    // DemoProc holds WM_CREATE back from the panels, so the text view gets it here, ahead of the
    // calls that place, colour and show it.
    TextViewWndProc(hwnd, WM_CREATE, 0, 0);
    // Takes a width and a height, not the right and bottom edges: 445 by 448.
    TextViewSetViewPosition(kTextPlace.left, kTextPlace.top, kTextPlace.right - kTextPlace.left,
                            kTextPlace.bottom - kTextPlace.top, false);
    TextViewSetColor(0xF4F4F4, 0x202020, 0xD0D0D0);
    TextViewShow();
    UpdateTitle(hwnd);
    return 0;
}

// Both panels close while the window handle is still valid; the quit message then ends the message
// loop.
frame::MessageResult OnDestroy(HWND hwnd, WPARAM, LPARAM) {
    g_list->WndProc(hwnd, WM_DESTROY, 0, 0);
    TextViewWndProc(hwnd, WM_DESTROY, 0, 0);
    PostQuitMessage(0);
    return 0;
}

void PaintStrip(HDC dc) {
    nemar::UniqueBrush brush(CreateSolidBrush(kStripColour));
    FillRect(dc, &kStrip, brush.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0xE0E0E0);
    RECT text = kStrip;
    text.left += 10;
    const WCHAR hint[] = u"Tap the text: upper half back, lower half on. Tap a .txt to read it.";
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawTextW(dc, hint, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// Draws the whole picture off screen and copies it in one step, so the panels do not flicker. The
// background goes first because the panels and the strip paint over it.
frame::MessageResult OnPaint(HWND hwnd, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    nemar::UniqueDC memory(CreateCompatibleDC(dc));
    // Made from the window's DC: a new memory DC holds a one-bit bitmap, and one compatible with
    // it would be monochrome.
    nemar::UniqueBitmap bitmap(CreateCompatibleBitmap(dc, 800, 480));
    // Declared after the bitmap and the DC, so it is destroyed before them and the bitmap is no
    // longer selected when it is deleted.
    nemar::ObjectSelection selection(memory.get(), bitmap.get());
    // What neither panel covers (the column right of the list, where a player keeps its
    // buttons) takes the strip's colour rather than a dead black.
    nemar::UniqueBrush background(CreateSolidBrush(kStripColour));
    RECT all{0, 0, 800, 480};
    FillRect(memory.get(), &all, background.get());
    g_list->WndProc(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(memory.get()),
                    reinterpret_cast<LPARAM>(&paint.rcPaint));
    TextViewPaint(dc, memory.get(), &paint.rcPaint);
    PaintStrip(memory.get());
    BitBlt(dc, 0, 0, 800, 480, memory.get(), 0, 0, SRCCOPY);
    EndPaint(hwnd, &paint);
    return 0;
}

frame::MessageResult OnItemChosen(HWND hwnd, WPARAM, LPARAM) {
    NMListItem item{};
    if (!g_list->GetCurrentItemEx(0, &item, 1))
        return 0;
    // The kind bits sit in the upper 16 bits of flags, and the shift binds tighter than the mask.
    // If the file does not open, the text area is not repainted.
    if ((item.flags >> 16 & kKindText) && TextViewSetTextFile(item.path))
        InvalidateRect(hwnd, &kTextPlace, FALSE);
    UpdateTitle(hwnd);
    return 0;
}

frame::MessageResult OnListChanged(HWND hwnd, WPARAM, LPARAM) {
    UpdateTitle(hwnd);
    return 0;
}

// The text view gets its own work message here and nowhere else, because DemoProc keeps it out of
// the general pass.
frame::MessageResult OnTextWork(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    TextViewWndProc(hwnd, kTextViewWork, wParam, lParam);
    return 0;
}

frame::MessageResult OnPress(HWND hwnd, WPARAM, LPARAM lParam) {
    // Taken before the place is tested, so a press outside the text also pairs with the
    // ReleaseCapture in OnRelease.
    SetCapture(hwnd);
    // The casts keep the sign: 0xFFFF becomes -1, not 65535.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (!PtInRect(&kTextPlace, point))
        return 0;
    // The middle is 448 / 2 = 224, so y = 223 pages back and y = 224 pages on.
    bool moved =
        point.y < (kTextPlace.top + kTextPlace.bottom) / 2 ? TextViewPageUp() : TextViewPageDown();
    // At either end of the text nothing moves and no repaint is asked for. FALSE skips the erase,
    // as OnPaint covers the area.
    if (moved)
        InvalidateRect(hwnd, &kTextPlace, FALSE);
    UpdateTitle(hwnd);
    return 0;
}

frame::MessageResult OnRelease(HWND, WPARAM, LPARAM) {
    ReleaseCapture();
    return 0;
}

// WM_ERASEBKGND is answered TRUE so that the system does not clear the window before OnPaint fills
// it.
constexpr frame::MessageRoute kDemoRoutes[] = {
    {WM_CREATE, OnCreate},
    {WM_DESTROY, OnDestroy},
    {WM_ERASEBKGND, frame::Answer<TRUE>},
    {WM_PAINT, OnPaint},
    {WM_LBUTTONDOWN, OnPress},
    {WM_LBUTTONUP, OnRelease},
    {kListItemChosen, OnItemChosen},
    {kListSelectionMoved, OnListChanged},
    {kListFolderChanged, OnListChanged},
    {kTextViewWork, OnTextWork},
};

// The outside panels see every message first but WM_PAINT, WM_CREATE and WM_DESTROY (those
// the handlers pass on in their place), as the players do.
LRESULT CALLBACK DemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool own = message == WM_PAINT || message == WM_CREATE || message == WM_DESTROY ||
               message == kTextViewWork;
    if (!own) {
        // A panel's answer ends the message just for WM_TIMER; other messages go on to the table
        // even if a panel has used them. A timer the list takes does not reach the text view.
        if (g_list->WndProc(hwnd, message, wParam, lParam) && message == WM_TIMER)
            return 0;
        if (TextViewWndProc(hwnd, message, wParam, lParam) && message == WM_TIMER)
            return 0;
    }
    return frame::TableProc<kDemoRoutes>(hwnd, message, wParam, lParam);
}

void BringToFront(HWND running, const WCHAR*) {
    SetForegroundWindow(running);
}

// On failure both globals are null again; on success the library stays loaded.
bool LoadList() {
    g_listLibrary = LoadLibraryW(u"NM_LIST.dll");
    if (!g_listLibrary)
        return false;
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto getDllClass = reinterpret_cast<GetDllClassFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(g_listLibrary, "GetDllClass")));
    g_list = getDllClass ? getDllClass() : nullptr;
    if (g_list)
        return true;
    FreeLibrary(g_listLibrary);
    g_listLibrary = nullptr;
    return false;
}

}  // namespace

const frame::InstanceRule kDemoInstance{nullptr, kDemoWindowClass, nullptr, BringToFront};

HWND CreateDemoWindow(HINSTANCE instance) {
    // Comes before the window is created because DemoProc uses g_list without testing it, and
    // messages can arrive before WM_CREATE.
    if (!LoadList())
        return nullptr;
    if (!frame::RegisterWindowClass(instance, {kDemoWindowClass, DemoProc, 0}))
        return nullptr;
    HWND hwnd = CreateWindowExW(0, kDemoWindowClass, u"listdemo", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
    // OnCreate has already run by now; UpdateWindow paints at once instead of waiting for the
    // message loop.
    if (hwnd)
        UpdateWindow(hwnd);
    return hwnd;
}

}  // namespace listdemo
