// VideoLayers: attaching renderers' buffers, taking their frames and showing them through the
// key colour.
#include "devicehost/video_layers.h"

#include "devicehost/frame_conversion.h"
#include "devicehost/program_memfd.h"
#include "devicehost/screen_rects.h"

#include <nemar/trace.h>
#include <nemar/video_layer.h>
#include <winerror.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

// Keeps a table of the renderers' pixel buffers and, beside each, devicehost's own copy of its
// last frame. Attach maps a process's memfd and gives it a layer number and an address slot; Frame
// converts what the mapping holds into layer.picture at the size of the target rectangle.
// ShowThrough reads just those pictures, so composing does not touch the shared buffer. Frame and
// Detach append the screen areas to compose again to the caller's list and leave the composing to
// the caller.
NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {
namespace {

// No output is larger than 1920x1080; a rectangle may reach past its output, not this far.
constexpr int kMaxRectSide = 4096;

// LayerEntry has no destructor of its own, so this must run before an entry is erased, while
// layer.bytes still holds the mapped length. The resets make a second call do nothing.
void Unmap(LayerEntry& layer) {
    if (layer.bits)
        ::munmap(const_cast<std::uint8_t*>(layer.bits), layer.bytes);
    if (layer.fd >= 0)
        ::close(layer.fd);
    layer.bits = nullptr;
    layer.fd = -1;
}

// The bytes a frame of this format and size needs; 0 for a format or size not allowed.
std::size_t FrameBytes(std::uint32_t format, std::int32_t width, std::int32_t height) {
    // The side limit also keeps the products small: the largest frame, 4096 x 4096 at 4 bytes, is
    // 0x04000000 bytes, exactly one slot.
    if (width <= 0 || height <= 0 || width > kMaxRectSide || height > kMaxRectSide)
        return 0;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    switch (static_cast<LayerFormat>(format)) {
    case LayerFormat::Rgb32:
        return pixels * 4;
    case LayerFormat::Yuv420:
        // One full-size plane and two of a quarter size make 1.5 bytes a pixel: 320x240 needs
        // 115200. Odd sides are refused because the small planes halve both.
        return width % 2 || height % 2 ? 0 : pixels * 3 / 2;
    }
    return 0;
}

}  // namespace

VideoLayers::~VideoLayers() {
    for (auto& [number, layer] : m_layers)
        Unmap(layer);
}

DWORD VideoLayers::Attach(std::uint32_t pid, const LayerAttachRequest& request,
                          LayerAttachReply* reply) {
    if (request.bytes == 0 || request.bytes > kSlotBytes)
        return ERROR_INVALID_PARAMETER;
    // A free slot of the frame planes' address window.
    std::uint32_t slot = 0;
    // Slots are not recorded anywhere but in the entries, so erasing a layer frees its slot. With
    // slots 0 and 2 taken, this stops at 1, address 0x74000000.
    for (; slot < kSlots; ++slot) {
        const std::uint32_t address = kFramePlanesBase + slot * kSlotBytes;
        if (std::none_of(m_layers.begin(), m_layers.end(),
                         [&](const auto& entry) { return entry.second.physicalAddress == address; }))
            break;
    }
    if (slot == kSlots)
        return ERROR_NOT_ENOUGH_MEMORY;
    ProgramMemfd mapped;
    // Mapping comes before any change to the table, so a failure leaves no half-filled entry.
    if (DWORD error = MapProgramMemfd(pid, request.fd, "nemar-layer-", request.serial,
                                      request.bytes, &mapped))
        return error;
    // Skips 0 and numbers still in use once the counter has wrapped.
    while (!m_nextNumber || m_layers.count(m_nextNumber))
        ++m_nextNumber;
    const std::uint32_t number = m_nextNumber++;
    LayerEntry& layer = m_layers[number];
    // The entry now owns the descriptor and the mapping. Its rect stays empty, so nothing shows
    // until the first Frame.
    layer.pid = pid;
    layer.serial = request.serial;
    layer.fd = mapped.fd;
    layer.bits = static_cast<const std::uint8_t*>(mapped.bits);
    layer.bytes = request.bytes;
    layer.physicalAddress = kFramePlanesBase + slot * kSlotBytes;
    *reply = LayerAttachReply{number, layer.physicalAddress};
    NEMAR_TRACE("layer %u: %u bytes from process %u at %#x", number, request.bytes, pid,
                layer.physicalAddress);
    return 0;
}

DWORD VideoLayers::Frame(std::uint32_t pid, const LayerFrameRequest& request,
                         std::vector<RECT>* changed) {
    auto it = m_layers.find(request.layer);
    if (it == m_layers.end() || it->second.pid != pid)
        return ERROR_INVALID_HANDLE;
    LayerEntry& layer = it->second;
    const RECT rect{request.rect[0], request.rect[1], request.rect[2], request.rect[3]};
    // Zero width or an empty rectangle hides the layer; format, size and output are then not
    // checked.
    const bool hide = request.width == 0 || Empty(rect);
    if (!hide) {
        const std::size_t needed = FrameBytes(request.format, request.width, request.height);
        const long rectWidth = long(rect.right) - rect.left;
        const long rectHeight = long(rect.bottom) - rect.top;
        // Every check comes before the first change, so a refused frame leaves the previous
        // picture on show. The size check keeps the conversion from reading beyond the mapping.
        if (needed == 0 || needed > layer.bytes || rectWidth > kMaxRectSide ||
            rectHeight > kMaxRectSide ||
            (request.output != kLayerOnLiveOutput && request.output >= kDisplayOutputCount))
            return ERROR_INVALID_PARAMETER;
    }
    // The old area is reported before rect is overwritten, or a moved layer would leave its
    // picture behind.
    if (!Empty(layer.rect))
        changed->push_back(layer.rect);
    if (hide) {
        layer.rect = {};
        layer.picture.clear();
        return 0;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Sized by the rectangle, not the frame. ShowThrough takes its row length from rect, so
    // picture and rect must change together.
    layer.picture.resize(static_cast<std::size_t>(width) * height);
    if (static_cast<LayerFormat>(request.format) == LayerFormat::Yuv420)
        ConvertYuv420(layer.bits, request.width, request.height, layer.picture.data(), width,
                      height);
    else
        ScaleRgb32(layer.bits, request.width, request.height, layer.picture.data(), width, height);
    layer.rect = rect;
    layer.output = request.output;
    changed->push_back(rect);
    return 0;
}

void VideoLayers::Detach(std::uint32_t pid, std::uint32_t number, std::vector<RECT>* changed) {
    auto it = m_layers.find(number);
    if (it == m_layers.end() || it->second.pid != pid)
        return;
    if (!Empty(it->second.rect))
        changed->push_back(it->second.rect);
    Unmap(it->second);
    m_layers.erase(it);
}

void VideoLayers::ProcessEnded(std::uint32_t pid, std::vector<RECT>* changed) {
    // Numbers are collected first because Detach erases from the map this loop walks.
    std::vector<std::uint32_t> gone;
    for (const auto& [number, layer] : m_layers)
        if (layer.pid == pid)
            gone.push_back(number);
    for (std::uint32_t number : gone)
        Detach(pid, number, changed);
}

void VideoLayers::ShowThrough(std::uint32_t* pixels, int width, int height, const RECT& area,
                              DisplayOutput output) const {
    for (const auto& [number, layer] : m_layers) {
        // The live output is looked up at each call, so SetLive needs to touch no layer.
        const DisplayOutput routed = layer.output == kLayerOnLiveOutput
                                         ? m_live
                                         : static_cast<DisplayOutput>(layer.output);
        if (routed != output || Empty(layer.rect))
            continue;
        // Clipping keeps both indexes in range: for a layer whose left is -10, x starts at 0 and
        // reads picture[10].
        const RECT part = Intersect(Intersect(layer.rect, area), RECT{0, 0, width, height});
        if (Empty(part))
            continue;
        const int pictureWidth = layer.rect.right - layer.rect.left;
        for (int y = part.top; y < part.bottom; ++y) {
            std::uint32_t* line = pixels + static_cast<std::size_t>(y) * width;
            const std::uint32_t* picture =
                layer.picture.data() + static_cast<std::size_t>(y - layer.rect.top) * pictureWidth;
            // The top byte is ignored in the comparison. Where layers overlap, the first to fill a
            // pixel keeps it, unless its own picture has the key colour there.
            for (int x = part.left; x < part.right; ++x)
                if ((line[x] & 0x00FFFFFFu) == kVideoKeyColour)
                    line[x] = picture[x - layer.rect.left];
        }
    }
}

// The whole range must lie in one layer's real bytes, not merely in its slot. The sums are 64-bit
// so a large `bytes` cannot wrap round. The pointer holds until that layer is detached.
const LayerEntry* VideoLayers::FindRegion(std::uint32_t physical, std::uint32_t bytes) const {
    for (const auto& [number, layer] : m_layers)
        if (physical >= layer.physicalAddress &&
            std::uint64_t{physical} + bytes <= std::uint64_t{layer.physicalAddress} + layer.bytes)
            return &layer;
    return nullptr;
}

}  // namespace nemar::host
