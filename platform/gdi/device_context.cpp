// Device contexts: targets, selected objects, clip regions and saved states (see
// device_context.h).
#include "device_context.h"

#include <cassert>

namespace nemar::gdi {

namespace {

template <class T>
std::shared_ptr<T> Stock(int index) {
    return std::static_pointer_cast<T>(StockObject(index));
}

// What a window DC draws on while its window has no pixels: one pixel nobody sees, with
// nothing of it visible, so drawing is a quiet no-op.
std::shared_ptr<Surface> NowhereSurface() {
    static std::shared_ptr<Surface>* surface =
        new std::shared_ptr<Surface>(Surface::Allocate(1, 1, PixelFormat::Xrgb32()));
    return *surface;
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

DeviceContext::DeviceContext(HWND window, user::SurfaceArea area)
    : GdiObject(ObjectKind::Dc), m_type(DcType::Window), m_window(window), m_area(area) {
    m_state = DefaultState();
    SetWindowTarget(nullptr, POINT{0, 0}, RegionData());
    // Not a generation the window system gives out, so the first use takes a view.
    m_viewGeneration = ~std::uint64_t{0};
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
    m_origin = origin;
    if (!surface) {
        m_windowSurface = NowhereSurface();
        m_visible = RegionData();
        return;
    }
    m_windowSurface = std::move(surface);
    m_visible = std::move(visible);
    m_visible.IntersectRect(0, 0, m_windowSurface->Width(), m_windowSurface->Height());
}

void DeviceContext::MoveClips(int dx, int dy) {
    if (m_state.clip)
        m_state.clip->Translate(dx, dy);
    for (DcState& saved : m_saved) {
        if (saved.clip)
            saved.clip->Translate(dx, dy);
    }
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
    std::shared_ptr<DeviceContext> context =
        FindObjectAs<DeviceContext>(reinterpret_cast<HGDIOBJ>(dc), ObjectKind::Dc);
    if (context && context->Window())
        context->RefreshWindowView();
    return context;
}

}  // namespace nemar::gdi
