// A video layer (folder: platform/host): a renderer's frames shown by devicehost under the
// windows of one output wherever they show the key colour, as the device's display controller
// shows its video layer. The renderer writes each frame into the layer's buffer (shared memory
// that devicehost reads in place: the one copy a frame costs) and presents it. Programs paint
// the key colour where the video is to show through; they never call this themselves.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace nemar {

// RGB(16, 0, 16): window pixels of this colour show the video layer beneath.
inline constexpr std::uint32_t kVideoKeyColour = 0x00100010;

enum class VideoFormat : std::uint32_t {
    Rgb32 = 0,   // top-down rows of 0x00RRGGBB, width * 4 bytes each
    Yuv420 = 1,  // Y plane (width x height), then U and V (width/2 x height/2); even sizes
};

// Outputs as in <nemar/hardware_control.h>'s DisplayOutput; this one follows the live output.
inline constexpr std::uint32_t kVideoOnLiveOutput = 0xFFFFFFFFu;

class VideoLayer {
public:
    // A layer whose buffer holds `bufferBytes`; null with *error (ERROR_SERVICE_NOT_ACTIVE
    // without devicehost, ERROR_NOT_ENOUGH_MEMORY, or devicehost's refusal) otherwise.
    static std::unique_ptr<VideoLayer> Create(std::size_t bufferBytes, DWORD* error = nullptr);
    ~VideoLayer();  // the layer disappears from the output
    VideoLayer(const VideoLayer&) = delete;
    VideoLayer& operator=(const VideoLayer&) = delete;

    std::uint8_t* Buffer() const { return m_buffer; }
    std::size_t BufferBytes() const { return m_bytes; }
    // The emulated physical address of the buffer (the renderer's frame planes), for the
    // map-physical request of KernelIoControl.
    std::uint32_t PhysicalAddress() const { return m_physicalAddress; }

    // Shows the frame now in the buffer, scaled into `rect` of `output` (a DisplayOutput
    // number, or kVideoOnLiveOutput). Returns once devicehost has taken it: the buffer is then
    // free for the next frame. 0, or ERROR_INVALID_PARAMETER for a frame the buffer cannot
    // hold (or odd 4:2:0 sizes), or the host's error.
    DWORD Present(VideoFormat format, int width, int height, const RECT& rect,
                  std::uint32_t output = kVideoOnLiveOutput);
    // Hides the layer until the next Present.
    DWORD Hide();

private:
    VideoLayer(int fd, std::uint8_t* buffer, std::size_t bytes, std::uint32_t id,
               std::uint32_t physicalAddress)
        : m_fd(fd), m_buffer(buffer), m_bytes(bytes), m_id(id),
          m_physicalAddress(physicalAddress) {}

    int m_fd;
    std::uint8_t* m_buffer;
    std::size_t m_bytes;
    std::uint32_t m_id;
    std::uint32_t m_physicalAddress;
};

}  // namespace nemar
