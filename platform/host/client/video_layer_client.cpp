// VideoLayer: the renderer's side of a video layer, a sealed memfd mapped here and named to
// devicehost (see host/protocol.h).
#include <nemar/video_layer.h>

#include "host/host_connection.h"

#include <winerror.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace nemar {
namespace {

// More than the largest frame any output shows (1920x1080 RGB32 is 8 MiB).
constexpr std::size_t kMaxBufferBytes = 64u << 20;

// Atomic, so layers created at the same time on several threads get different serials; the first
// is 1.
std::uint32_t NextSerial() {
    static std::atomic<std::uint32_t> serial{1};
    return serial++;
}

void Report(DWORD* error, DWORD value) {
    if (error)
        *error = value;
}

}  // namespace

// Builds the layer in steps (memfd, mapping, attach request), and each failure releases what the
// earlier steps took. On success the VideoLayer owns the descriptor and the mapping until its
// destructor; error, when given, is set on every path, to 0 on success.
std::unique_ptr<VideoLayer> VideoLayer::Create(std::size_t bufferBytes, DWORD* error) {
    if (bufferBytes == 0 || bufferBytes > kMaxBufferBytes) {
        Report(error, ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::uint32_t serial = NextSerial();
    const std::string name = "nemar-layer-" + std::to_string(serial);
    int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // The size has to be set before the seals, because F_SEAL_GROW would refuse the ftruncate.
    // Once sealed, the file can't shrink under a mapping, which would make access to the lost
    // pages fault.
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bufferBytes)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0) {
        if (fd >= 0)
            ::close(fd);
        Report(error, ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* buffer = ::mmap(nullptr, bufferBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (buffer == MAP_FAILED) {
        ::close(fd);
        Report(error, ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    host::LayerAttachReply reply{};
    // The cast of bufferBytes loses nothing: the check above caps it at 64 MiB, or 67108864.
    DWORD result = host::Call<host::Request::LayerAttach>(
        {static_cast<std::uint32_t>(fd), serial, static_cast<std::uint32_t>(bufferBytes)},
        &reply);
    if (result != 0) {
        ::munmap(buffer, bufferBytes);
        ::close(fd);
        Report(error, result);
        return nullptr;
    }
    Report(error, 0);
    return std::unique_ptr<VideoLayer>(new VideoLayer(
        fd, static_cast<std::uint8_t*>(buffer), bufferBytes, reply.layer, reply.physicalAddress));
}

// Sends the detach first, while the mapping and descriptor still exist, and waits for no reply.
VideoLayer::~VideoLayer() {
    host::Notify<host::Request::LayerDetach>({m_id});
    ::munmap(m_buffer, m_bytes);
    ::close(m_fd);
}

// Sends only the frame's description; no pixels travel with the request, as they lie in the shared
// buffer.
DWORD VideoLayer::Present(VideoFormat format, int width, int height, const RECT& rect,
                          std::uint32_t output) {
    host::EmptyReply reply{};
    return host::Call<host::Request::LayerFrame>(
        {m_id,
         static_cast<std::uint32_t>(format),
         width,
         height,
         output,
         {rect.left, rect.top, rect.right, rect.bottom}},
        &reply);
}

// Uses the same request as Present, with zero sizes and an empty rectangle.
DWORD VideoLayer::Hide() {
    host::EmptyReply reply{};
    return host::Call<host::Request::LayerFrame>({m_id, 0, 0, 0, kVideoOnLiveOutput, {0, 0, 0, 0}},
                                                 &reply);
}

}  // namespace nemar
