// VideoRenderer's frame access (IVizFrameAccess, slot 3): the shown picture handed to the
// frame capture as the decoder's 4:2:0 planes would be, in physical memory the program maps.
// The picture is turned into limited-range BT.601 YCbCr in a buffer of its own that devicehost
// holds as a video layer never shown, so it has an emulated physical address: the Y plane at
// its start, U and V each at the next 4096-byte boundary. Chroma planes hold (width + 1) / 2
// samples a row and (height + 1) / 2 rows.
#include "video_renderer.h"

#include <nemar/trace.h>

#include <algorithm>
#include <cstdint>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {
namespace {

constexpr std::size_t kPageBytes = 4096;

constexpr std::size_t PageAligned(std::size_t bytes) {
    return (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
}

struct PlaneLayout {
    std::size_t uOffset, vOffset, totalBytes;
};

PlaneLayout LayoutPlanes(long width, long height) {
    const std::size_t luma = static_cast<std::size_t>(width) * height;
    const std::size_t chroma =
        static_cast<std::size_t>((width + 1) / 2) * static_cast<std::size_t>((height + 1) / 2);
    const std::size_t u = PageAligned(luma);
    const std::size_t v = PageAligned(u + chroma);
    return {u, v, PageAligned(v + chroma)};
}

struct Rgb {
    int r, g, b;
};

// Top-down rows of 0x00RRGGBB (bytes B, G, R, X).
Rgb PixelAt(const BYTE* rows, long width, long x, long y) {
    const BYTE* p = rows + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[2], p[1], p[0]};
}

BYTE Luma(const Rgb& c) {
    return static_cast<BYTE>(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16);
}

// Writes the three planes from a top-down 32-bit picture; each chroma sample is the mean of
// the pixels of its 2x2 block that lie in the picture.
void ToYuv420(const BYTE* rows, long width, long height, BYTE* y, BYTE* u, BYTE* v) {
    for (long j = 0; j < height; ++j)
        for (long i = 0; i < width; ++i)
            y[j * width + i] = Luma(PixelAt(rows, width, i, j));
    const long chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    for (long j = 0; j < chromaHeight; ++j)
        for (long i = 0; i < chromaWidth; ++i) {
            int r = 0, g = 0, b = 0, n = 0;
            for (long dy = 0; dy < 2 && 2 * j + dy < height; ++dy)
                for (long dx = 0; dx < 2 && 2 * i + dx < width; ++dx, ++n) {
                    const Rgb c = PixelAt(rows, width, 2 * i + dx, 2 * j + dy);
                    r += c.r, g += c.g, b += c.b;
                }
            r /= n, g /= n, b /= n;
            u[j * chromaWidth + i] = static_cast<BYTE>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            v[j * chromaWidth + i] = static_cast<BYTE>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
}

}  // namespace

STDMETHODIMP VideoRenderer::GetFrame(VizFrameInfo* info, DWORD timeoutMs) noexcept {
    if (!info)
        return E_POINTER;
    std::unique_lock lock(m_pictureMutex);
    const bool shown = m_pictureArrived.wait_for(
        lock, std::chrono::milliseconds(timeoutMs),
        [this] { return m_pictureInLayer || !m_picture.empty(); });
    if (!shown)
        return VFW_E_TIMEOUT;
    const long width = m_format.bmiHeader.biWidth;
    const long height = std::abs(m_format.bmiHeader.biHeight);
    const PlaneLayout layout = LayoutPlanes(width, height);
    if (!m_frameCopy || m_frameCopy->BufferBytes() != layout.totalBytes) {
        m_frameCopy.reset();
        DWORD error = 0;
        m_frameCopy = nemar::VideoLayer::Create(layout.totalBytes, &error);
        if (!m_frameCopy) {
            NEMAR_WARN("no buffer for the frame access (%u)", unsigned(error));
            return E_OUTOFMEMORY;
        }
    }
    const BYTE* rows = m_pictureInLayer ? m_layer->Buffer() : m_picture.data();
    std::vector<BYTE> topDown;
    if (!m_pictureInLayer && m_format.bmiHeader.biHeight > 0) {
        topDown.resize(m_picture.size());
        CopyPictureRows(topDown.data(), m_picture.data(), height, std::size_t(width) * 4, true);
        rows = topDown.data();
    }
    BYTE* planes = m_frameCopy->Buffer();
    ToYuv420(rows, width, height, planes, planes + layout.uOffset, planes + layout.vOffset);
    const std::uint32_t base = m_frameCopy->PhysicalAddress();
    *info = VizFrameInfo{base, base + std::uint32_t(layout.uOffset),
                         base + std::uint32_t(layout.vOffset), int(width), int(height), 0, {}};
    return S_OK;
}

}  // namespace nemar::dshow
