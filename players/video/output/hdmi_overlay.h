// HdmiOverlay: the 16-bit plane that HDM1: shows above the video on an HDMI display, carrying
// the player's drawings (captions, messages) while its window is not on the panel. The plane
// lies in the codec memory at CODEC_BASE - VIRTUAL_OFFSET + 0x800000; pixels of kOverlayKey
// let the video through. Without the driver the overlay is inert; without the mapping nothing
// is written. GUI thread only.
#pragma once

#include "device/physical_memory.h"

#include <windows.h>

#include <cstdint>

namespace cinora {

inline constexpr std::uint16_t kOverlayKey = 0x1002;  // RGB565 of (16, 0, 16)
inline constexpr DWORD kOverlayPlaneOffset = 0x800000;
// The plane's bytes by variant: the second (capability bit 0x20) holds 1080 lines.
inline constexpr DWORD kOverlayBytesLarge = 0x400000;
inline constexpr DWORD kOverlayBytesSmall = 0x1D0000;

class HdmiOverlay {
public:
    explicit HdmiOverlay(bool largePlane);
    virtual ~HdmiOverlay();
    HdmiOverlay(const HdmiOverlay&) = delete;
    HdmiOverlay& operator=(const HdmiOverlay&) = delete;

    // Every pixel of the mapped plane to kOverlayKey.
    void Clear();
    void SetPlaneSize(DWORD width, DWORD height);
    void SetPlaneAddress(DWORD physicalAddress);
    // Copies the source picture (16-bit, sourceWidth wide) at (x, y, w, h) of a
    // planeWidth x planeHeight plane, taking source pixels from (sourceX, sourceY) on. Only
    // what falls inside the plane and inside the mapped bytes is written.
    void Update(int planeWidth, int planeHeight, int x, int y, int w, int h,
                const std::uint16_t* source, int sourceX, int sourceY);

    bool Ready() const { return m_driver != INVALID_HANDLE_VALUE && m_plane.Address(); }
    DWORD PlanePhysicalAddress() const { return m_plane.PhysicalAddress(); }

private:
    std::uint16_t* Pixels() const { return static_cast<std::uint16_t*>(m_plane.Address()); }

    HANDLE m_driver = INVALID_HANDLE_VALUE;
    PhysMemWindow m_plane;
};

// CODEC_BASE - VIRTUAL_OFFSET + 0x800000 from HKLM "Drivers\Oriel\CONFIG" (a missing value
// counts as 0).
DWORD OverlayPlaneAddress();

}  // namespace cinora
