// GDI objects and the process's table of GDI handles: pens, brushes, fonts, bitmaps, regions
// and DCs. Objects are shared_ptr-owned: DeleteObject drops the table's reference, and a DC
// that still has the object selected keeps it alive until it lets go.
//
// Locking: every GDI entry point takes GdiLock() for the whole call. GDI is not a hot path for
// more than one thread of a program at a time, and one lock makes cross-object calls (a blit
// from one DC to another, a font shared by DCs) simple.
#pragma once

#include <wingdi.h>

#include <memory>
#include <mutex>

namespace nemar::gdi {

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette, Dc };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return m_kind; }
    // The handle the object was given (kept after DeleteObject, so SelectObject can still
    // return it; the handle itself no longer resolves then).
    HGDIOBJ Handle() const { return m_handle; }
    bool IsStock() const { return m_stock; }

private:
    friend HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object, bool stock);
    ObjectKind m_kind;
    HGDIOBJ m_handle = nullptr;
    bool m_stock = false;
};

std::unique_lock<std::recursive_mutex> GdiLock();

// Adds an object; returns its handle, or NULL with ERROR_NOT_ENOUGH_MEMORY when the table is
// full. Stock objects are never removed.
HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object, bool stock = false);

// The object a handle names, or null (the last error is left alone).
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);

// As FindObject, for one kind; null with ERROR_INVALID_HANDLE otherwise.
template <class T>
std::shared_ptr<T> FindObjectAs(HGDIOBJ handle, ObjectKind kind);

// Drops the table's reference; false when the handle is not live or names a stock object.
bool RemoveObject(HGDIOBJ handle);

void SetInvalidHandle();

template <class T>
std::shared_ptr<T> FindObjectAs(HGDIOBJ handle, ObjectKind kind) {
    std::shared_ptr<GdiObject> object = FindObject(handle);
    if (!object || object->Kind() != kind) {
        SetInvalidHandle();
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

}  // namespace nemar::gdi
