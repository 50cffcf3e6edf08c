// The menu control's window (see menu_movie_control.h): a child of the host's window that
// paints the stage double-buffered, advances the animation on its frame timer while the movie
// plays, turns touches into page turns and "COMMAND" events, and asks the host its questions
// once a movie has loaded.
#include "menu_movie_control.h"

#include "menu_gesture.h"
#include "menu_painter.h"

#include <nemar/menu_control.h>
#include <nemar/trace.h>
#include <windows.h>

#include <new>

NEMAR_TRACE_CHANNEL(menumovie);

namespace menu_movie {
namespace {

namespace mc = nemar::menu_control;

POINT PointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

HRESULT MenuMovieControl::CreateStageWindow(HWND parent, const RECT& rect) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.lpszClassName = kStageWindowClass;
    // A second registration (another control in the process) fails harmlessly.
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, kStageWindowClass, u"", WS_CHILD | WS_VISIBLE, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                               nullptr, nullptr, this);
    if (!m_window) return E_FAIL;
    if (m_questionsPending) PostMessageW(m_window, kMovieLoadedMessage, m_generation, 0);
    SyncTimer();
    return S_OK;
}

void MenuMovieControl::DestroyStageWindow() {
    if (!m_window) return;
    HWND window = m_window;
    m_window = nullptr;
    m_timerRunning = false;
    KillTimer(window, kFrameTimer);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    if (m_stage) DeleteObject(m_stage);
    m_stage = nullptr;
    // Fails while another control's window still uses the class; the last one removes it, so
    // no window procedure of an unloaded library stays behind.
    UnregisterClassW(kStageWindowClass, nullptr);
}

LRESULT CALLBACK MenuMovieControl::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) noexcept {
    if (message == WM_NCCREATE || message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (create && create->lpCreateParams)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* control = reinterpret_cast<MenuMovieControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    // An event handler of the host may release the control; it stays alive to the end here.
    control->AddRef();
    LRESULT result = 0;
    try {
        result = control->OnMessage(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        NEMAR_ERR("out of memory handling message 0x%X", message);
    }
    control->Release();
    return result;
}

LRESULT MenuMovieControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = m_window;
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers the whole stage
    case WM_TIMER:
        if (wParam == kFrameTimer) OnFrame();
        return 0;
    case WM_LBUTTONDOWN:
        OnPress(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnRelease(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    default:
        if (message == kMovieLoadedMessage) {
            OnMovieLoaded(unsigned(wParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void MenuMovieControl::OnPaint() {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(m_window, &paint);
    if (!screen) return;
    HDC memory = CreateCompatibleDC(screen);
    // The stage bitmap is kept from frame to frame: every frame paints all of it, and a fresh
    // bitmap each frame cost new zeroed pages at the frame rate.
    if (memory && !m_stage) m_stage = CreateCompatibleBitmap(screen, kStageWidth, kStageHeight);
    if (memory && m_stage) {
        HGDIOBJ old = SelectObject(memory, m_stage);
        PaintMenu(memory, m_model, m_motion, m_fingerDown ? m_pressedSlot : -1, m_fonts);
        BitBlt(screen, 0, 0, kStageWidth, kStageHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    if (memory) DeleteDC(memory);
    EndPaint(m_window, &paint);
}

void MenuMovieControl::OnFrame() {
    m_motion.Tick();
    Redraw();
}

void MenuMovieControl::OnPress(POINT point) {
    if (!m_model.Loaded()) return;
    SetCapture(m_window);
    m_fingerDown = true;
    m_downPoint = point;
    m_pressedSlot = m_model.SlotAt(point).value_or(-1);
    Redraw();
}

void MenuMovieControl::OnRelease(POINT point) {
    if (!m_fingerDown) return;
    m_fingerDown = false;
    ReleaseCapture();
    Gesture gesture = ReadGesture(m_model, m_downPoint, point);
    m_pressedSlot = -1;
    Redraw();
    switch (gesture.kind) {
    case Gesture::Kind::kTile: {
        const MenuItem* item = m_model.ItemInSlot(gesture.slot);
        if (!item) return;
        std::u16string word = item->word;  // the host may load another movie from the event
        m_motion.Flash(gesture.slot);
        m_events.Raise(mc::kEventCommand, {mc::kCommandRun, word});
        return;
    }
    case Gesture::Kind::kPreviousPage:
        TurnPage(-1);
        return;
    case Gesture::Kind::kNextPage:
        TurnPage(+1);
        return;
    case Gesture::Kind::kNothing:
        return;
    }
}

// The page changes, and the movie offers the host its new arrangement to keep.
void MenuMovieControl::TurnPage(int direction) {
    if (!m_model.GoTo(m_model.Current() + direction)) return;
    if (m_playing)
        m_motion.StartSlide(direction, kStageWidth);
    else
        m_motion.Settle();
    Redraw();
    m_model.SetVariable(mc::kVarSystemString, m_model.IconLocation());
    m_events.Raise(mc::kEventCommand, {mc::kCommandGetValue, mc::kVarSystemString});
}

// The movie asks the host for every variable its entries depend on and for the arrangement it
// kept, then tells it the movie is there.
void MenuMovieControl::OnMovieLoaded(unsigned generation) {
    if (generation != m_generation || !m_questionsPending) return;
    m_questionsPending = false;
    for (const std::u16string& name : m_model.QuestionVariables()) {
        m_events.Raise(mc::kEventCommand, {mc::kCommandSetValue, name});
        if (generation != m_generation) return;  // the host loaded another movie meanwhile
    }
    m_events.Raise(mc::kEventLoaded, {});
}

void MenuMovieControl::SyncTimer() {
    if (!m_window) return;
    bool wanted = m_playing && m_model.Loaded();
    if (wanted == m_timerRunning) return;
    if (wanted)
        m_timerRunning = SetTimer(m_window, kFrameTimer, MenuMotion::kFramePeriodMs, nullptr) != 0;
    else {
        KillTimer(m_window, kFrameTimer);
        m_timerRunning = false;
    }
}

void MenuMovieControl::Redraw() {
    if (m_window) InvalidateRect(m_window, nullptr, FALSE);
}

}  // namespace menu_movie
