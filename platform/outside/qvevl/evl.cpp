// Evl: one widget of the tree. It keeps its place, pictures, visibility and enabled state,
// hands events to its callback, and paints its first picture when the callback leaves the
// paint event. The tree's order is the paint order: a parent first, then its children in the
// order they were made, so a later child lies on top.
#include "qvevl/evl.h"

#include "qvevl/aimage.h"

#include <windows.h>

#include <algorithm>

Evl::Evl(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
         AImage** pictures, int count, EvlCallback callback)
    : m_manager(manager),
      m_name(name ? name : u""),
      m_parent(parent ? parent : (manager ? manager->GetRoot() : nullptr)),
      m_rect(rect),
      m_callback(callback) {
    if (pictures && count > 0)
        m_pictures.assign(pictures, pictures + count);
    // The manager's own root is made before the manager can hand it out: it has no parent.
    if (m_parent == this)
        m_parent = nullptr;
    if (m_parent) {
        m_parent->m_children.push_back(this);
        Update();  // a widget made on a shown screen appears there
    }
}

Evl::~Evl() {
    // What lay under a shown widget shows again.
    if (m_parent && m_shown)
        m_parent->Update(&m_rect);
    // Children outlive nothing of ours: they are cut loose and stay the caller's to delete.
    for (Evl* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        m_parent->Detach(this);
    if (m_manager)
        m_manager->Forget(this);
}

void Evl::Detach(Evl* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void Evl::SetParent(Evl* parent) {
    if (!parent && m_manager)
        parent = m_manager->GetRoot();
    if (parent == this)
        return;
    if (m_parent)
        m_parent->Detach(this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    Update();
}

void Evl::Show(BOOL show) {
    if (m_shown == bool(show))
        return;
    m_shown = show;
    // A widget that goes away repaints what lay under it, so the parent's area is painted.
    if (!show && m_parent)
        m_parent->Update(&m_rect);
    else
        Update();
}

BOOL Evl::IsVisible() const {
    for (const Evl* w = this; w; w = w->m_parent)
        if (!w->m_shown)
            return FALSE;
    return TRUE;
}

void Evl::Enable(BOOL enable) {
    if (m_enabled == bool(enable))
        return;
    m_enabled = enable;
    Update();
}

BOOL Evl::IsEnabled() const {
    for (const Evl* w = this; w; w = w->m_parent)
        if (!w->m_enabled)
            return FALSE;
    return TRUE;
}

void Evl::Update(const Rect* area) {
    if (!m_manager || !m_manager->GetWindow())
        return;
    Rect dirty = area ? m_rect.Intersect(*area) : m_rect;
    if (dirty.IsEmpty())
        return;
    RECT r = dirty.ToRECT();
    InvalidateRect(m_manager->GetWindow(), &r, FALSE);
}

void Evl::Move(int x, int y) {
    int dx = x - m_rect.GetX(), dy = y - m_rect.GetY();
    if (dx == 0 && dy == 0)
        return;
    Rect old = m_rect;
    m_rect = {x, y, m_rect.GetWidth(), m_rect.GetHeight()};
    for (Evl* child : m_children)
        child->Move(child->m_rect.GetX() + dx, child->m_rect.GetY() + dy);
    if (m_parent)
        m_parent->Update(&old);
    Update();
}

void Evl::Resize(int width, int height) {
    Rect old = m_rect;
    m_rect = {m_rect.GetX(), m_rect.GetY(), std::max(width, 0), std::max(height, 0)};
    if (m_parent)
        m_parent->Update(&old);
    Update();
}

AImage* Evl::GetImage(int index) const {
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[index] : nullptr;
}

void Evl::SetImage(int index, AImage* picture) {
    if (index < 0)
        return;
    if (index >= int(m_pictures.size()))
        m_pictures.resize(index + 1, nullptr);
    m_pictures[index] = picture;
    Update();
}

int Evl::SendEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    return OnEvent(event, a, b);
}

int Evl::NotifyParent(WORD id, WORD code) {
    if (!m_parent)
        return 0;
    return m_parent->SendEvent(EVL_NOTIFY, LPARAM(MAKELONG(id, code)),
                               reinterpret_cast<LPARAM>(this));
}

int Evl::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    return m_callback ? m_callback(this, event, a, b) : 0;
}

void Evl::PaintDefault(const EvlPaint& paint) {
    AImage* picture = GetImage(0);
    if (!picture || !paint.target)
        return;
    paint.target->AlphaBlt(paint.x, paint.y, paint.width, paint.height, picture,
                           paint.x - m_rect.GetX(), paint.y - m_rect.GetY());
}

void Evl::Paint(const EvlPaint& paint) {
    if (!m_shown)
        return;
    Rect area = m_rect.Intersect({paint.x, paint.y, paint.width, paint.height});
    if (!area.IsEmpty()) {
        EvlPaint mine{paint.dc,      paint.target,     area.GetX(),
                      area.GetY(),   area.GetWidth(),  area.GetHeight()};
        if (!SendEvent(EVL_PAINT, reinterpret_cast<LPARAM>(&mine), 0))
            PaintDefault(mine);
    }
    // Children may reach outside their parent's rectangle (a pop-up's list): each is clipped
    // only to the painted area.
    for (Evl* child : m_children)
        child->Paint(paint);
}
