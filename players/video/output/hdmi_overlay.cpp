// HdmiOverlay: the plane's mapping, its announcement to HDM1: and the clipped copies into it.
#include "hdmi_overlay.h"

#include "device/registry_helpers.h"

#include <nemar/driver_contract.h>

#include <algorithm>

namespace cinora {
namespace {

DWORD ReadConfigWord(const WCHAR* name) {
    DWORD value = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"Drivers\\Oriel\\CONFIG", name, &value, 0);
    return value;
}

}  // namespace

DWORD OverlayPlaneAddress() {
    // With a base of 0x86000000 and an offset of 0x40000000 the plane lies at 0x46800000.
    return ReadConfigWord(u"CODEC_BASE") - ReadConfigWord(u"VIRTUAL_OFFSET") + kOverlayPlaneOffset;
}

HdmiOverlay::HdmiOverlay(bool largePlane) {
    m_driver = CreateFileW(u"HDM1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Leaving here keeps the plane unmapped, so Ready stays false and the other methods neither
    // write pixels nor call the driver.
    if (m_driver == INVALID_HANDLE_VALUE)
        return;
    m_plane.Setup(OverlayPlaneAddress(), largePlane ? kOverlayBytesLarge : kOverlayBytesSmall);
    // The key colour goes in before the driver learns the address, so old memory contents are not
    // shown as a picture.
    Clear();
    SetPlaneAddress(m_plane.PhysicalAddress());
}

HdmiOverlay::~HdmiOverlay() {
    // Clearing needs the mapping and the 0 x 0 size needs the open driver, so both come before the
    // unmapping and the closing.
    Clear();
    SetPlaneSize(0, 0);
    m_plane.Unmap();
    if (m_driver != INVALID_HANDLE_VALUE)
        CloseHandle(m_driver);
}

void HdmiOverlay::Clear() {
    // The size is in bytes and a pixel takes two. The whole mapping is filled, whatever plane size
    // was last set, so nothing drawn at another width remains.
    if (Ready())
        std::fill_n(Pixels(), m_plane.Size() / 2, kOverlayKey);
}

void HdmiOverlay::SetPlaneSize(DWORD width, DWORD height) {
    if (m_driver == INVALID_HANDLE_VALUE)
        return;
    const DWORD size[2] = {width, height};
    DeviceIoControl(m_driver, IOCTL_HDMI_SET_OVERLAY_SIZE, const_cast<DWORD*>(size), sizeof size,
                    nullptr, 0, nullptr, nullptr);
}

void HdmiOverlay::SetPlaneAddress(DWORD physicalAddress) {
    if (m_driver == INVALID_HANDLE_VALUE)
        return;
    DeviceIoControl(m_driver, IOCTL_HDMI_SET_OVERLAY_ADDRESS, &physicalAddress,
                    sizeof physicalAddress, nullptr, 0, nullptr, nullptr);
}

void HdmiOverlay::Update(int planeWidth, int planeHeight, int x, int y, int w, int h,
                         const std::uint16_t* source, int sourceX, int sourceY) {
    if (m_driver == INVALID_HANDLE_VALUE || planeWidth <= 0 || planeHeight <= 0)
        return;
    // The driver gets the size even when there is no mapping or source to copy from.
    SetPlaneSize(static_cast<DWORD>(planeWidth), static_cast<DWORD>(planeHeight));
    if (!m_plane.Address() || !source)
        return;
    // The plane's own bound: the first variant's bytes hold fewer lines than 1080.
    const int mappedRows = static_cast<int>(m_plane.Size() / 2 / static_cast<DWORD>(planeWidth));
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, planeWidth);
    // The small variant at width 1920 maps 0x1D0000 / 2 / 1920 = 494 whole rows, so row 493 is the
    // last one written.
    const int bottom = std::min({y + h, planeHeight, mappedRows});
    std::uint16_t* plane = Pixels();
    for (int r = top; r < bottom; ++r) {
        if (right <= left)
            break;
        // Source rows are w pixels apart, and clipping on the left or top skips the same amount in
        // the source: a rectangle at (-3, -1) starts with source column 3 of row 1. Unclipped, the
        // source must hold (h + sourceY) * w + sourceX pixels.
        const std::uint16_t* from = source + static_cast<std::ptrdiff_t>(r - y + sourceY) * w +
                                    (left - x + sourceX);
        std::copy_n(from, right - left, plane + static_cast<std::size_t>(r) * planeWidth + left);
    }
}

}  // namespace cinora
