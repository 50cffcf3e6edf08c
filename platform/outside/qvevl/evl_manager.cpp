// EvlManager: the widget tree of one window. It takes the window's pen, key and paint
// messages: pen events go to the widget holding the capture, else to the widget under the pen;
// key events to the focused widget. An event a widget leaves (callback answer 0) goes on to its
// parent until one handles it. Hidden widgets are passed through by the pen; disabled ones, and
// widgets under a hidden or disabled parent, receive nothing. Painting goes through a back
// buffer (a DIB section at the manager's depth, rows bottom-up like AImage's): the tree paints
// the invalidated area into it and only that area is copied to the window. The area is not
// cleared first: a tool's main view covers the window, and each widget paints its whole
// rectangle, so a clear would only be painted over (a new buffer starts black).
#include "qvevl/aimage.h"
#include "qvevl/evl.h"

#include <windows.h>

namespace {

bool Reaches(const Evl* widget) {
    return widget && widget->IsVisible() && widget->IsEnabled();
}

// The widget under x, y among `parent`'s descendants, deepest and latest first.
Evl* FindUnder(Evl* parent, int x, int y) {
    const auto& children = parent->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Evl* child = *it;
        if (!child->IsVisible())
            continue;
        // A disabled widget stops the pen without taking it: its children are not searched.
        if (child->IsEnabled())
            if (Evl* inner = FindUnder(child, x, y))
                return inner;
        if (child->GetRect().Contains(x, y))
            return child;
    }
    return nullptr;
}

}  // namespace

EvlManager::EvlManager() : m_root(this, u"Root", nullptr, Rect(), nullptr, 0, nullptr) {
    m_appearance[kTextColourWord] = 0x202020;
    m_appearance[kBackColourWord] = 0xE6E6E6;
    m_appearance[kPaddingWord] = 8;
    m_appearance[kFrameColourWord] = 0x404040;
}

EvlManager::~EvlManager() {
    ReleaseBackBuffer();
}

void EvlManager::Attach(HWND window) {
    m_window = window;
    FitWindow(0);
}

void EvlManager::SetFocus(Evl* widget) {
    m_focus = widget;
}

void EvlManager::SetCapture(Evl* widget) {
    m_capture = widget;
    if (widget && m_window)
        ::SetCapture(m_window);
}

void EvlManager::ReleaseCapture() {
    m_capture = nullptr;
    if (m_window && ::GetCapture() == m_window)
        ::ReleaseCapture();
}

void EvlManager::Forget(Evl* widget) {
    if (m_focus == widget)
        m_focus = nullptr;
    if (m_capture == widget)
        ReleaseCapture();
}

int EvlManager::GetDepth() const {
    if (int target = AImage::GetTargetBpp())
        return target;
    HDC screen = GetDC(nullptr);
    int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) : 24;
    if (screen)
        ReleaseDC(nullptr, screen);
    return bits == 16 ? 16 : 24;
}

void EvlManager::FitWindow(int repaint) {
    if (!m_window)
        return;
    RECT client{};
    GetClientRect(m_window, &client);
    m_root.m_rect = Rect::FromRECT(client);
    ReleaseBackBuffer();
    if (repaint)
        Update();
}

void EvlManager::Minimize() {
    if (m_window)
        ShowWindow(m_window, SW_HIDE);
}

void EvlManager::Update() {
    if (!m_window)
        return;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
}

void EvlManager::SetAppearance(int index, DWORD value) {
    if (index >= 0 && index < kAppearanceWords)
        m_appearance[index] = value;
}

DWORD EvlManager::GetAppearance(int index) const {
    return index >= 0 && index < kAppearanceWords ? m_appearance[index] : 0;
}

Evl* EvlManager::HitTest(int x, int y) {
    return FindUnder(&m_root, x, y);
}

bool EvlManager::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        if (dc)
            Paint(dc, Rect::FromRECT(ps.rcPaint));
        EndPaint(m_window, &ps);
        return true;
    }
    case WM_LBUTTONDOWN:
        ::SetCapture(m_window);
        DispatchPen(EVL_PENDOWN, x, y);
        return true;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) || m_capture)
            DispatchPen(EVL_PENMOVE, x, y);
        return true;
    case WM_LBUTTONUP:
        DispatchPen(EVL_PENUP, x, y);
        if (!m_capture && ::GetCapture() == m_window)
            ::ReleaseCapture();
        return true;
    case WM_KEYDOWN:
        DispatchKey(EVL_KEYDOWN, wParam, lParam);
        return true;
    case WM_KEYUP:
        DispatchKey(EVL_KEYUP, wParam, lParam);
        return true;
    default:
        return false;
    }
}

int EvlManager::DispatchPen(EVLEVENT event, int x, int y) {
    if (m_capture)  // the holder alone, wherever the pen is
        return Reaches(m_capture) ? m_capture->SendEvent(event, x, y) : 0;
    Evl* widget = HitTest(x, y);
    if (!widget)
        widget = &m_root;
    if (!Reaches(widget))
        return 0;
    for (; widget; widget = widget->GetParent())
        if (widget->SendEvent(event, x, y))
            return 1;
    return 0;
}

int EvlManager::DispatchKey(EVLEVENT event, WPARAM key, LPARAM lParam) {
    Evl* widget = m_focus ? m_focus : &m_root;
    if (!Reaches(widget))
        return 0;
    for (; widget; widget = widget->GetParent())
        if (widget->SendEvent(event, LPARAM(key), lParam))
            return 1;
    return 0;
}

bool EvlManager::EnsureBackBuffer() {
    if (m_buffer)
        return true;
    int width = m_root.GetRect().GetWidth(), height = m_root.GetRect().GetHeight();
    if (width <= 0 || height <= 0)
        return false;
    int depth = GetDepth();
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;  // positive: bottom-up rows, as AImage keeps them
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(depth);
    info.header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800, info.masks[1] = 0x07E0, info.masks[2] = 0x001F;
    void* bits = nullptr;
    m_bufferBitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bufferDc = CreateCompatibleDC(nullptr);
    if (!m_bufferBitmap || !m_bufferDc || !bits) {
        ReleaseBackBuffer();
        return false;
    }
    m_oldBitmap = SelectObject(m_bufferDc, m_bufferBitmap);
    m_buffer = new AImage(width, height, depth, bits, (width * depth / 8 + 3) & ~3);
    return m_buffer->IsValid();
}

void EvlManager::ReleaseBackBuffer() {
    delete m_buffer;
    m_buffer = nullptr;
    if (m_bufferDc) {
        if (m_oldBitmap)
            SelectObject(m_bufferDc, m_oldBitmap);
        DeleteDC(m_bufferDc);
    }
    if (m_bufferBitmap)
        DeleteObject(m_bufferBitmap);
    m_bufferDc = nullptr;
    m_bufferBitmap = nullptr;
    m_oldBitmap = nullptr;
}

AImage* EvlManager::PaintBuffer(const Rect& area) {
    if (!EnsureBackBuffer())
        return nullptr;
    Rect dirty = area.Intersect(m_root.GetRect());
    if (!dirty.IsEmpty()) {
        m_root.Paint({m_bufferDc, m_buffer, dirty.GetX(), dirty.GetY(), dirty.GetWidth(),
                      dirty.GetHeight()});
    }
    return m_buffer;
}

void EvlManager::Paint(HDC dc, const Rect& area) {
    Rect dirty = area.Intersect(m_root.GetRect());
    if (dirty.IsEmpty() || !PaintBuffer(dirty))
        return;
    GdiFlush();
    BitBlt(dc, dirty.GetX(), dirty.GetY(), dirty.GetWidth(), dirty.GetHeight(), m_bufferDc,
           dirty.GetX(), dirty.GetY(), SRCCOPY);
}
