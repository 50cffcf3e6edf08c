// DssChannelPicture: taking the channel's changes, running the scaler and drawing the planes.
#include "devicehost/dss_channel_picture.h"

#include "devicehost/frame_conversion.h"
#include "devicehost/screen_rects.h"

#include <nemar/driver_contract.h>

#include <algorithm>
#include <mutex>

namespace nemar::host {

// Keeps a copy of a display channel's state, works out where it lies on the output and converts
// its YUV 4:2:0 planes into the compositor's pixels. Take accepts a state only when its update
// count or the interlaced flag differs, and reports the bounding box of the old and new places, so
// the area left behind is covered too; otherwise changed is not written. Draw paints the part of
// the channel inside a given area, using the state Take stored last.
bool DssChannelPicture::Take(const HardwareState::DssChannel& channel, bool interlaced,
                             RECT* changed) {
    if (channel.updates == m_channel.updates && interlaced == m_interlaced)
        return false;
    const RECT before = Place();
    m_channel = channel;
    m_interlaced = interlaced;
    RunScaler();
    const RECT after = Place();
    *changed = Empty(before) ? after
               : Empty(after) ? before
                              : RECT{std::min(before.left, after.left), std::min(before.top, after.top),
                                     std::max(before.right, after.right),
                                     std::max(before.bottom, after.bottom)};
    return true;
}

// Where the channel lies on the output; empty while it is off. In the interlaced raster its
// vertical place counts field lines.
RECT DssChannelPicture::Place() const {
    if (!m_channel.enabled)
        return RECT{0, 0, 0, 0};
    const auto& [x, y, width, height] = m_channel.place;
    // Only y is doubled, not the height: interlaced, y 20 with height 1040 covers rows 40 to 1080.
    // The 64-bit sums are capped at the largest LONG, so a huge place cannot wrap to a negative
    // edge.
    const std::int64_t top = std::int64_t{y} * (m_interlaced ? 2 : 1);
    const auto clampToLong = [](std::int64_t value) {
        return static_cast<LONG>(std::min<std::int64_t>(value, 0x7FFFFFFF));
    };
    return RECT{clampToLong(x), clampToLong(top), clampToLong(std::int64_t{x} + width),
                clampToLong(top + height)};
}

void DssChannelPicture::RunScaler() {
    std::uint8_t* registers = m_regions.Bits(kScalerRegistersBase, kScalerRegisterBytes);
    if (registers)
        m_scaler.RunIfStarted(registers, [this](std::uint32_t physical, std::uint32_t bytes) {
            return m_regions.Bits(physical, bytes);
        });
}

void DssChannelPicture::Draw(PanelCompositor& output, const RECT& area) {
    if (!m_channel.enabled || m_channel.format != kDssFormatYuv420)
        return;
    // Take runs the scaler only when the channel changes, so a start written to the registers
    // since then is picked up here, before the planes are read.
    RunScaler();
    const RECT place = Place();
    std::lock_guard lock(output.Lock());
    RECT part = Intersect(Intersect(place, area), RECT{0, 0, output.Width(), output.Height()});
    if (Empty(part))
        return;
    // The chroma samples pair with even columns and rows of the channel.
    part.left -= (part.left - place.left) % 2;
    // Rounds outwards to an even distance from the channel's corner: left 13 in a channel at 10
    // becomes 12. The part can thus begin one column or row before area, but never before the
    // channel.
    part.top -= (part.top - place.top) % 2;
    const int width = place.right - place.left, height = place.bottom - place.top;
    const auto [lumaStride, chromaStride] = m_channel.lineOffsets;
    if (width % 2 || height % 2 || lumaStride < static_cast<std::uint32_t>(width) ||
        chromaStride < static_cast<std::uint32_t>(width / 2))
        return;
    // The last row needs only its width, not a full stride: stride 736, width 720 and height 480
    // give 736 * 479 + 720 = 353264 bytes. The sizes are checked in 64 bits before they are
    // narrowed for View.
    const std::uint64_t lumaBytes = std::uint64_t{lumaStride} * (height - 1) + width;
    const std::uint64_t chromaBytes = std::uint64_t{chromaStride} * (height / 2 - 1) + width / 2;
    if (lumaBytes > 0xFFFFFFFFu || chromaBytes > 0xFFFFFFFFu)
        return;
    const std::uint8_t* y = m_regions.View(m_channel.planes[0], static_cast<std::uint32_t>(lumaBytes));
    const std::uint8_t* u = m_regions.View(m_channel.planes[1], static_cast<std::uint32_t>(chromaBytes));
    const std::uint8_t* v = m_regions.View(m_channel.planes[2], static_cast<std::uint32_t>(chromaBytes));
    if (!y || !u || !v)
        return;
    const Yuv420Planes planes{y, u, v, static_cast<int>(lumaStride), static_cast<int>(chromaStride)};
    // The target starts at the part's first pixel on the output, while the source offsets passed
    // below count from the channel's own corner.
    std::uint32_t* pixels = output.MutablePixels() +
                            static_cast<std::size_t>(part.top) * output.Width() + part.left;
    ConvertYuv420Area(planes, part.left - place.left, part.top - place.top,
                      part.right - part.left, part.bottom - part.top, pixels, output.Width());
    output.Touch();
}

}  // namespace nemar::host
