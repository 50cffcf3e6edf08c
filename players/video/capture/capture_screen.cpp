// CaptureScreen: frame access, the three mappings (each undone on every path), then the
// conversion and the encoder band by band.
#include "capture_screen.h"

#include "jpeg_file_encoder.h"

#include "device/physical_memory.h"

#include <cstddef>

namespace cinora {
namespace {

// One plane mapped for the length of a capture.
class MappedPlane {
public:
    // A mapping that fails leaves m_address null: CaptureScreen tests Bytes() for it, and the
    // destructor then has nothing to unmap.
    MappedPlane(DWORD physicalAddress, std::size_t bytes)
        : m_address(MapPhysical(physicalAddress, static_cast<DWORD>(bytes))) {}
    ~MappedPlane() {
        if (m_address)
            UnmapPhysical(m_address);
    }
    // A copy would unmap the same address a second time.
    MappedPlane(const MappedPlane&) = delete;
    MappedPlane& operator=(const MappedPlane&) = delete;
    const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(m_address); }

private:
    void* m_address;
};

// Bounds both sides before any plane size is derived: at the limit, luma is 4096 x 4096 =
// 16,777,216 bytes, which fits the DWORD passed to MapPhysical.
bool PlausibleSize(const RendererFrameInfo& frame) {
    return frame.width > 0 && frame.height > 0 && frame.width <= kLargestCaptureSide &&
           frame.height <= kLargestCaptureSide;
}

}  // namespace

bool CaptureScreen(IVizFrameAccess* frameAccess, const WCHAR* jpegPath) {
    if (!frameAccess)
        return false;
    RendererFrameInfo frame{};
    // Only S_OK is accepted, so other success codes also end the capture here.
    if (frameAccess->GetFrame(&frame, kFrameAccessTimeoutMs) != S_OK || !PlausibleSize(frame))
        return false;
    const int width = frame.width, height = frame.height;
    const std::size_t lumaBytes = static_cast<std::size_t>(width) * height;
    const std::size_t chromaBytes = ChromaBytes(width, height);
    // All three are mapped before the test below; returning early unmaps whichever succeeded.
    MappedPlane y(frame.yAddress, lumaBytes);
    MappedPlane u(frame.uAddress, chromaBytes);
    MappedPlane v(frame.vAddress, chromaBytes);
    NKDbgPrintfW(u"CaptureScreen - w = %d, h = %d, nType = %d\r\n", width, height, frame.type);
    if (!y.Bytes() || !u.Bytes() || !v.Bytes())
        return false;
    // The planes stay mapped until the encoder returns, as the locals are destroyed only after the
    // result is computed.
    return WriteFrameAsJpeg({y.Bytes(), u.Bytes(), v.Bytes(), width, height}, jpegPath);
}

bool WriteFrameAsJpeg(const Yuv420Frame& frame, const WCHAR* jpegPath) {
    return EncodeJpegInBands(
        [&frame](int top, int rowCount, BYTE* rows) {
            ConvertYuv420RowsToBgrx(frame, top, rowCount, rows);
        },
        jpegPath, frame.width, frame.height);
}

}  // namespace cinora
