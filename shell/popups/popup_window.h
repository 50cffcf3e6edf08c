// The frame every shell pop-up shares: its own window class with a null background brush, a
// procedure that finds the pop-up object through the window's user data (set from the creation
// parameter at WM_CREATE), WM_CREATE, WM_DESTROY, WM_ACTIVATE and WM_ERASEBKGND answered with 0
// without default processing, and WM_PAINT drawn through a back buffer as large as the window.
// Each pop-up draws in Draw and answers the rest in OnMessage.
#pragma once

#include <windows.h>

#include <optional>

class PopupTimers;

struct PopupWindowSpec {
    const WCHAR* className;
    const WCHAR* windowName;
    UINT classStyle;
    DWORD exStyle;
    DWORD style;
    RECT bounds;  // screen position and size as left, top, right, bottom
};

// A window of width x height in the middle of the screen, placed as if it were centringHeight
// high when that is given (the volume pop-up sits a little above the middle).
RECT CentredOnScreen(int width, int height, int centringHeight = 0);

class PopupWindow {
public:
    explicit PopupWindow(PopupTimers& timers) : m_timers(timers) {}
    virtual ~PopupWindow();
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    // Registers the class (once per process) and creates the window hidden. False when the
    // window could not be made; the pop-up then does nothing.
    bool Create(HINSTANCE instance, const PopupWindowSpec& spec);
    // Hides and destroys the window.
    void Destroy();

    HWND Window() const { return m_window; }
    HINSTANCE Instance() const { return m_instance; }
    bool IsVisible() const { return m_window && IsWindowVisible(m_window); }

    // Draws the whole window into dc (client coordinates); WM_PAINT copies the invalid part.
    virtual void Draw(HDC dc) const {}

protected:
    // A message for the pop-up; nullopt hands it to DefWindowProc.
    virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // True when the caller runs on the thread that owns the window (timers and the capture
    // belong to it).
    bool OnWindowThread() const;

    PopupTimers& Timers() { return m_timers; }

private:
    void Paint();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;

    PopupTimers& m_timers;
    HWND m_window = nullptr;
    HINSTANCE m_instance = nullptr;
};
