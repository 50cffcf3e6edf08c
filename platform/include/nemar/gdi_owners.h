// Owners of GDI objects and DCs (folder: platform/gdi): pens, brushes, fonts, bitmaps and
// regions given back by DeleteObject, memory DCs by DeleteDC, a window's DC by ReleaseDC, and
// a selection that selects the DC's old object back. Declared in the order of use (DC, object,
// selection), they go in reverse: the old object is back in the DC before the DC or the object
// is deleted, as GDI needs.
//
//     UniqueDC memory(CreateCompatibleDC(dc));
//     ObjectSelection picture(memory.get(), bitmap);
//     BitBlt(dc, 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
#pragma once

#include <nemar/unique_handle.h>

#include <wingdi.h>

#include <utility>

namespace nemar {

using UniqueBitmap = UniqueOwner<NullEmptyTraits<HBITMAP, DeleteObject>>;
using UniquePen = UniqueOwner<NullEmptyTraits<HPEN, DeleteObject>>;
using UniqueBrush = UniqueOwner<NullEmptyTraits<HBRUSH, DeleteObject>>;
using UniqueFont = UniqueOwner<NullEmptyTraits<HFONT, DeleteObject>>;
using UniqueRegion = UniqueOwner<NullEmptyTraits<HRGN, DeleteObject>>;
// A DC made by CreateCompatibleDC (or CreateDC).
using UniqueDC = UniqueOwner<NullEmptyTraits<HDC, DeleteDC>>;

// A value that is given back together with the context it was taken from: Undo(context,
// value), once, by the last owner. The base of WindowDC and ObjectSelection.
template <class Context, class Value, auto Undo>
class ContextOwner {
public:
    ContextOwner(Context context, Value value) noexcept : m_context(context), m_value(value) {}
    ContextOwner(ContextOwner&& other) noexcept
        : m_context(other.m_context), m_value(std::exchange(other.m_value, nullptr)) {}
    ContextOwner& operator=(ContextOwner&& other) noexcept {
        if (this != &other) {
            reset();
            m_context = other.m_context;
            m_value = std::exchange(other.m_value, nullptr);
        }
        return *this;
    }
    ContextOwner(const ContextOwner&) = delete;
    ContextOwner& operator=(const ContextOwner&) = delete;
    ~ContextOwner() { reset(); }

    Value get() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != nullptr; }
    // Gives the value back now.
    void reset() noexcept {
        if (Value value = std::exchange(m_value, nullptr))
            Undo(m_context, value);
    }

private:
    Context m_context;
    Value m_value;
};

// A window's DC from GetDC, released to the same window when it goes. GetDC(NULL) gives the
// screen's DC.
class WindowDC : public ContextOwner<HWND, HDC, ReleaseDC> {
public:
    explicit WindowDC(HWND window) noexcept : ContextOwner(window, GetDC(window)) {}
};

// Selects a pen, brush, font or bitmap into a DC and selects the object it replaced back when
// it goes; get() is that old object, NULL when the selection failed. (A region is not for
// this: SelectObject copies it into the DC's clipping and gives no object back.)
class ObjectSelection : public ContextOwner<HDC, HGDIOBJ, SelectObject> {
public:
    ObjectSelection(HDC dc, HGDIOBJ object) noexcept : ContextOwner(dc, SelectObject(dc, object)) {}
};

}  // namespace nemar
