// QvEvl.dll's widget tree (folder: platform/outside/qvevl): `Evl`, a rectangle of the main
// window with pictures and an event callback, and `EvlManager`, the tree of one window with
// its focus and pen capture, which paints the tree double-buffered into a picture.
//
// Events reach a widget's callback as (widget, event, a, b); the callback returns 1 when it
// handled the event. Pen positions are client coordinates of the window, not the widget's.
#pragma once

#include "qvevl/qv_rect.h"

#include <windef.h>

#include <string>
#include <vector>

class AImage;
class Evl;
class EvlManager;

enum EVLEVENT : int {
    EVL_PAINT = 1,       // a = EvlPaint* (the area to paint), b = 0
    EVL_PENDOWN = 5,     // a = x, b = y
    EVL_PENMOVE = 7,     // a = x, b = y
    EVL_PENUP = 8,       // a = x, b = y
    EVL_KEYDOWN = 9,     // a = virtual key, b = the key message's lParam
    EVL_KEYUP = 10,      // a = virtual key, b = the key message's lParam
    EVL_NOTIFY = 13,     // from a child: a = id | code << 16, b = Evl* of the child
    EVL_SCROLLBAR = 15,  // a = scroll code | position << 16, b = Evl* of the scroll bar
    EVL_SLIDER = 16,     // a = scroll code | position << 16, b = Evl* of the slider
};

// What a paint event carries: the back buffer's device context and picture, and the part of
// the window being painted (client coordinates), already clipped to the widget.
struct EvlPaint {
    HDC dc;
    AImage* target;
    int x;
    int y;
    int width;
    int height;
};

using EvlCallback = int (*)(Evl* widget, EVLEVENT event, LPARAM a, LPARAM b);

class Evl {
public:
    // A widget under `parent` (the manager's root when null) at `rect` in client coordinates,
    // shown and enabled, with `count` pictures (the array is copied; the pictures stay the
    // caller's) and a callback that may be null.
    Evl(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
        AImage** pictures, int count, EvlCallback callback);
    virtual ~Evl();
    Evl(const Evl&) = delete;
    Evl& operator=(const Evl&) = delete;

    const WCHAR* GetName() const { return m_name.c_str(); }
    EvlManager* GetManager() const { return m_manager; }
    Evl* GetParent() const { return m_parent; }
    const std::vector<Evl*>& GetChildren() const { return m_children; }

    void Show(BOOL show);
    // Shown, and every parent shown too.
    BOOL IsVisible() const;
    virtual void Enable(BOOL enable);
    BOOL IsEnabled() const;
    // Repaints the widget's part of the window (or `area`, client coordinates, inside it).
    void Update(const Rect* area = nullptr);
    const Rect& GetRect() const { return m_rect; }
    // Moves the widget and its children by the same step.
    void Move(int x, int y);
    virtual void Resize(int width, int height);
    // Picture `index`, or null.
    virtual AImage* GetImage(int index = 0) const;
    void SetImage(int index, AImage* picture);
    int GetImageCount() const { return int(m_pictures.size()); }
    void SetData(void* data) { m_data = data; }
    void* GetData() const { return m_data; }
    void SetCallback(EvlCallback callback) { m_callback = callback; }
    // Moves the widget under another parent (null: the manager's root), or its own parent
    // again, on top of its new siblings. The place is kept.
    void SetParent(Evl* parent);

    // Hands an event to this widget: its virtual OnEvent, which calls the callback. Returns 1
    // when handled.
    int SendEvent(EVLEVENT event, LPARAM a, LPARAM b);
    // Event 13 to the parent: a = id | code << 16, b = this widget.
    int NotifyParent(WORD id, WORD code);

protected:
    // Widgets of their own kind handle events here; the base calls the callback.
    virtual int OnEvent(EVLEVENT event, LPARAM a, LPARAM b);
    // What paints a widget whose callback left the paint event: its first picture at its place.
    virtual void PaintDefault(const EvlPaint& paint);

private:
    friend class EvlManager;
    void Paint(const EvlPaint& paint);
    void Detach(Evl* child);

    EvlManager* m_manager;
    std::u16string m_name;
    Evl* m_parent;
    Rect m_rect;
    std::vector<AImage*> m_pictures;
    EvlCallback m_callback;
    std::vector<Evl*> m_children;
    bool m_shown = true;
    bool m_enabled = true;
    void* m_data = nullptr;
};

class EvlManager {
public:
    EvlManager();
    ~EvlManager();
    EvlManager(const EvlManager&) = delete;
    EvlManager& operator=(const EvlManager&) = delete;

    // Binds the tree to a window: the root covers its client area.
    void Attach(HWND window);
    HWND GetWindow() const { return m_window; }
    Evl* GetRoot() { return &m_root; }

    void SetFocus(Evl* widget);
    Evl* GetFocus() const { return m_focus; }
    void SetCapture(Evl* widget);
    Evl* GetCapture() const { return m_capture; }
    void ReleaseCapture();

    // The depth of the back buffer: the target depth of the pictures, else the screen's.
    int GetDepth() const;
    // Makes the root and the back buffer the size of the window's client area again; with
    // `repaint` the whole window is painted anew.
    void FitWindow(int repaint);
    // Hides the window (the device has no task bar to minimise to; the shell shows it again).
    void Minimize();
    // Paints the whole window now.
    void Update();

    // Appearance words: 32 colours and sizes that the widgets of the framework read for their
    // look; the tools set some before they create a widget. Colours are 0x00BBGGRR. The words
    // the framework reads (the others are kept for the tools):
    //   17 text colour of popup entries and list rows        (0x202020 until set)
    //   21 background colour of popups and open lists        (0xE6E6E6)
    //   25 pixels left and right of a popup entry's parts    (8)
    //   26 colour of the popup's one-pixel frame             (0x404040)
    //   27 height of a popup entry, 0 for the item height    (0)
    //   28 height of a popup separator, 0 for a third of an entry (0)
    static constexpr int kAppearanceWords = 32;
    static constexpr int kTextColourWord = 17;
    static constexpr int kBackColourWord = 21;
    static constexpr int kPaddingWord = 25;
    static constexpr int kFrameColourWord = 26;
    static constexpr int kEntryHeightWord = 27;
    static constexpr int kSeparatorHeightWord = 28;
    // The height of one row of a drop-down list and of a document list (the tools size their
    // lists in these: deskpal's hold five rows and 2 pixels of frame).
    static constexpr int kItemHeight = 40;
    int GetItemHeight() const { return kItemHeight; }
    // Whether a pen down on a button gives it the focus (1, the default); scribble turns it
    // off so its canvas keeps the keys.
    void SetPressButtonChangeFocus(int change) { m_pressChangesFocus = change != 0; }
    bool GetPressButtonChangeFocus() const { return m_pressChangesFocus; }
    // A number for a widget that reports to its parent (a drop-down list), unique in the tree.
    WORD NewControlId() { return m_nextControlId++; }
    void SetAppearance(int index, DWORD value);
    DWORD GetAppearance(int index) const;
    void SetFont(HFONT font) { m_font = font; }
    HFONT GetFont() const { return m_font; }

    // Window messages the tree takes: pen (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP), keys
    // (WM_KEYDOWN, WM_KEYUP) and WM_PAINT. Returns true when the message was the tree's.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the part of the tree in `area` into the back buffer and copies it to `dc`.
    void Paint(HDC dc, const Rect& area);
    // The first half of Paint: the area painted into the back buffer, which is returned (null
    // when there is none: no window, or no memory).
    AImage* PaintBuffer(const Rect& area);
    // The widget that a pen at x, y reaches: the last shown, enabled child under the point,
    // deepest first; null when only the root is there.
    Evl* HitTest(int x, int y);
    // Called by a widget that goes away, so no pointer to it stays.
    void Forget(Evl* widget);

private:
    int DispatchPen(EVLEVENT event, int x, int y);
    int DispatchKey(EVLEVENT event, WPARAM key, LPARAM lParam);
    bool EnsureBackBuffer();
    void ReleaseBackBuffer();

    HWND m_window = nullptr;
    Evl m_root;
    Evl* m_focus = nullptr;
    Evl* m_capture = nullptr;
    DWORD m_appearance[kAppearanceWords] = {};
    HFONT m_font = nullptr;
    bool m_pressChangesFocus = true;
    WORD m_nextControlId = 1000;
    // The back buffer: a DIB section at the manager's depth and a picture over its bits.
    HDC m_bufferDc = nullptr;
    HBITMAP m_bufferBitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    AImage* m_buffer = nullptr;
};
