// Physical memory of the set mapped into the process: the codec memory, the register blocks and
// the renderer's frame planes, each reserved with VirtualAlloc and filled by the map-physical
// request of KernelIoControl. MapPhysical maps once for a caller that keeps the pointer;
// PhysMemWindow keeps a range, its mapping and its end together.
#pragma once

#include <windows.h>

// Reserves `size` bytes and maps the physical range at `physicalAddress` (4096-aligned) there;
// null when it is not aligned or the mapping is refused.
void* MapPhysical(DWORD physicalAddress, DWORD size);
void UnmapPhysical(void* address);

class PhysMemWindow {
public:
    PhysMemWindow() = default;
    virtual ~PhysMemWindow();
    PhysMemWindow(const PhysMemWindow&) = delete;
    PhysMemWindow& operator=(const PhysMemWindow&) = delete;

    // Keeps the range, then maps it.
    virtual void Setup(DWORD physicalAddress, DWORD size);
    // False when already mapped or when the range cannot be mapped.
    virtual bool Map();
    // Releases the mapping; nothing when none.
    virtual bool Unmap();

    DWORD PhysicalAddress() const { return m_physicalAddress; }
    DWORD Size() const { return m_size; }
    void* Address() const { return m_address; }

private:
    DWORD m_physicalAddress = 0;
    DWORD m_size = 0;
    void* m_address = nullptr;
};
