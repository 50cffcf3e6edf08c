// Device contexts: targets, selected objects, clip regions and saved states (see
// device_context.h).
#include "gdi/device_context.h"

#include <cassert>

namespace nemar::gdi {

namespace {

template <class T>
std::shared_ptr<T> Stock(int index) {
    return std::static_pointer_cast<T>(StockObject(index));
}

DcState DefaultState() {
    DcState state;
    state.pen = Stock<Pen>(BLACK_PEN);
    state.brush = Stock<Brush>(WHITE_BRUSH);
    state.font = StockObject(SYSTEM_FONT);
    return state;
}

}  // namespace

DeviceContext::DeviceContext() : GdiObject(ObjectKind::Dc), m_type(DcType::Memory) {
    m_state = DefaultState();
    m_state.bitmap = StockBitmap();
}

DeviceContext::DeviceContext(std::shared_ptr<Surface> surface, POINT origin, RegionData visible)
    : GdiObject(ObjectKind::Dc), m_type(DcType::Window) {
    m_state = DefaultState();
    SetWindowTarget(std::move(surface), origin, std::move(visible));
}

DeviceContext::~DeviceContext() {
    ReleaseBitmap();
}

void DeviceContext::ReleaseBitmap() {
    if (m_state.bitmap && m_state.bitmap->SelectedInto() == this)
        m_state.bitmap->SetSelectedInto(nullptr);
}

Surface& DeviceContext::Target() const {
    return *SharedTarget();
}

const std::shared_ptr<Surface>& DeviceContext::SharedTarget() const {
    if (m_type == DcType::Memory)
        return m_state.bitmap->SharedPixels();
    return m_windowSurface;
}

RegionData DeviceContext::BaseRegion() const {
    if (m_type == DcType::Window)
        return m_visible;
    const Surface& surface = Target();
    return RegionData(0, 0, surface.Width(), surface.Height());
}

RegionData DeviceContext::EffectiveClip() const {
    RegionData region = BaseRegion();
    if (m_state.clip)
        region.Intersect(*m_state.clip);
    return region;
}

bool DeviceContext::SelectBitmap(const std::shared_ptr<Bitmap>& bitmap,
                                 std::shared_ptr<Bitmap>* previous) {
    if (m_type != DcType::Memory)
        return false;
    // The stock bitmap may sit in any number of DCs; a real one in one DC only.
    if (!bitmap->IsStock() && bitmap->SelectedInto() && bitmap->SelectedInto() != this)
        return false;
    ReleaseBitmap();
    *previous = m_state.bitmap;
    m_state.bitmap = bitmap;
    if (!bitmap->IsStock())
        bitmap->SetSelectedInto(this);
    return true;
}

void DeviceContext::SetWindowTarget(std::shared_ptr<Surface> surface, POINT origin,
                                    RegionData visible) {
    assert(m_type == DcType::Window);
    m_windowSurface = std::move(surface);
    m_origin = origin;
    m_visible = std::move(visible);
    if (m_windowSurface)
        m_visible.IntersectRect(0, 0, m_windowSurface->Width(), m_windowSurface->Height());
}

int DeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int level) {
    // A negative level counts back from the latest save (-1 = the latest).
    int count = static_cast<int>(m_saved.size());
    if (level < 0)
        level = count + level + 1;
    if (level <= 0 || level > count)
        return false;
    DcState state = m_saved[static_cast<std::size_t>(level - 1)];
    m_saved.resize(static_cast<std::size_t>(level - 1));
    if (m_type == DcType::Memory && state.bitmap != m_state.bitmap) {
        std::shared_ptr<Bitmap> previous;
        if (!SelectBitmap(state.bitmap, &previous))
            state.bitmap = m_state.bitmap;  // now in another DC: keep the current one
    }
    m_state = std::move(state);
    return true;
}

std::shared_ptr<DeviceContext> FindDc(HDC dc) {
    return FindObjectAs<DeviceContext>(reinterpret_cast<HGDIOBJ>(dc), ObjectKind::Dc);
}

}  // namespace nemar::gdi
