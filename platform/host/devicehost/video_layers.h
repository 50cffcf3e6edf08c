// The renderers' video layers as devicehost holds them: each renderer's buffer (its memfd,
// mapped read-only after the same checks as a window's surface), the picture of its last frame
// at the size of its rectangle, and the output it goes to. The compositor asks ShowThrough to
// put the pictures where the windows show the key colour. A layer ends with its renderer's
// LayerDetach or its process.
#pragma once

#include "host/protocol.h"

#include <nemar/hardware_control.h>
#include <windef.h>

#include <cstdint>
#include <map>
#include <vector>

namespace nemar::host {

struct LayerEntry {
    std::uint32_t pid = 0;
    std::uint32_t serial = 0;  // the memfd is "nemar-layer-<serial>"
    int fd = -1;
    const std::uint8_t* bits = nullptr;
    std::size_t bytes = 0;
    std::uint32_t physicalAddress = 0;
    std::uint32_t output = kLayerOnLiveOutput;
    RECT rect{};  // empty while hidden
    std::vector<std::uint32_t> picture;  // XRGB, rect's size
};

class VideoLayers {
public:
    // The frame planes' emulated physical addresses: one window of kSlotBytes per layer.
    static constexpr std::uint32_t kFramePlanesBase = 0x70000000u;
    static constexpr std::uint32_t kSlotBytes = 0x04000000u;  // 64 MiB, the largest buffer
    static constexpr std::uint32_t kSlots = 16;

    VideoLayers() = default;
    ~VideoLayers();
    VideoLayers(const VideoLayers&) = delete;
    VideoLayers& operator=(const VideoLayers&) = delete;

    // Maps process pid's memfd named for `serial` as a new layer's buffer. 0 or the error:
    // ERROR_INVALID_HANDLE for a descriptor that is not that memfd, ERROR_INVALID_PARAMETER for
    // one of another size or not sealed, ERROR_NOT_ENOUGH_MEMORY when every slot is taken.
    DWORD Attach(std::uint32_t pid, const LayerAttachRequest& request, LayerAttachReply* reply);
    // Takes the frame now in the buffer; the screen areas to compose again go to *changed.
    // ERROR_INVALID_HANDLE for another process's layer, ERROR_INVALID_PARAMETER for a frame
    // the buffer cannot hold or a rectangle larger than any output.
    DWORD Frame(std::uint32_t pid, const LayerFrameRequest& request, std::vector<RECT>* changed);
    void Detach(std::uint32_t pid, std::uint32_t layer, std::vector<RECT>* changed);
    void ProcessEnded(std::uint32_t pid, std::vector<RECT>* changed);

    // Layers set to follow the live output go to this one.
    void SetLive(DisplayOutput live) { m_live = live; }
    // Replaces the key-coloured pixels of `pixels` (an output of width x height) inside `area`
    // with the pictures of the layers routed to `output`, in the order they were attached.
    void ShowThrough(std::uint32_t* pixels, int width, int height, const RECT& area,
                     DisplayOutput output) const;

    // The layer whose buffer holds [physical, physical + bytes), for the map-physical request.
    const LayerEntry* FindRegion(std::uint32_t physical, std::uint32_t bytes) const;

private:
    std::map<std::uint32_t, LayerEntry> m_layers;  // by number
    std::uint32_t m_nextNumber = 1;
    DisplayOutput m_live = DisplayOutput::Lcd;
};

}  // namespace nemar::host
