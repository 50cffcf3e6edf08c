// VideoRenderer's vendor placement interfaces: the renderer window's place on the output
// (slot 4 of the window control) and the picture's place (slot 12 of the destination control),
// each from the ten-word placement record.
#include "video_renderer.h"

#include <nemar/trace.h>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

STDMETHODIMP VideoRenderer::Reserved3() noexcept {
    NEMAR_FIXME("vendor renderer slot 3 is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP VideoRenderer::SetWindowPlacement(VizPlacement placement) noexcept {
    // Past any raster the device drives (which also keeps the sums inside RECT's fields).
    constexpr int kLimit = 1 << 16;
    if (placement.width < 0 || placement.height < 0 || placement.width > kLimit ||
        placement.height > kLimit || placement.x < -kLimit || placement.x > kLimit ||
        placement.y < -kLimit || placement.y > kLimit)
        return E_INVALIDARG;
    {
        std::lock_guard lock(m_pictureMutex);
        m_window = {placement.x, placement.y, placement.x + placement.width,
                    placement.y + placement.height};
        m_windowPlaced = true;
    }
    Draw();
    return S_OK;
}

STDMETHODIMP VideoRenderer::SetDestinationPlacement(VizPlacement placement) noexcept {
    return SetDestinationPosition(placement.x, placement.y, placement.width, placement.height);
}

}  // namespace nemar::dshow
