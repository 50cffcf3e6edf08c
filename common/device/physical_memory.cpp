// MapPhysical and PhysMemWindow over VirtualAlloc and the map-physical request.
#include "device/physical_memory.h"

#include <pkfuncs.h>

namespace {

constexpr DWORD kPageMask = 0xFFF;

}  // namespace

void* MapPhysical(DWORD physicalAddress, DWORD size) {
    if (physicalAddress & kPageMask) {
        NKDbgPrintfW(u"Need to Align Baseaddress.. (%x) \n", physicalAddress & kPageMask);
        return nullptr;
    }
    // This only reserves addresses; nothing can be read there until the request below has mapped
    // the range.
    void* address = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (!address)
        return nullptr;
    // The request takes the address in units of 256 bytes: 0x80001000 goes in as 0x800010. The
    // alignment check ensures the shift loses nothing.
    MAP_PHYSICAL_REQUEST request{physicalAddress >> 8, address, size};
    if (!KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &request, sizeof request, nullptr, 0, nullptr)) {
        VirtualFree(address, 0, MEM_RELEASE);
        return nullptr;
    }
    return address;
}

void UnmapPhysical(void* address) {
    if (!VirtualFree(address, 0, MEM_RELEASE))
        NKDbgPrintfW(u"(VirtualFree Fail.. (%d) \n", static_cast<int>(GetLastError()));
}

PhysMemWindow::~PhysMemWindow() {
    // The qualified name makes plain that this class's Unmap runs, since a derived part is already
    // gone by now.
    PhysMemWindow::Unmap();
}

// Call Unmap before giving a window another range, because Map refuses while an address is held.
void PhysMemWindow::Setup(DWORD physicalAddress, DWORD size) {
    m_physicalAddress = physicalAddress;
    m_size = size;
    Map();
}

bool PhysMemWindow::Map() {
    if (m_address)
        return false;
    m_address = MapPhysical(m_physicalAddress, m_size);
    return m_address != nullptr;
}

bool PhysMemWindow::Unmap() {
    if (!m_address)
        return true;
    if (!VirtualFree(m_address, 0, MEM_RELEASE))
        NKDbgPrintfW(u"fail VirtualFree=%d\r\n", static_cast<int>(GetLastError()));
    // Cleared even when the release fails, so a later Map can try again.
    m_address = nullptr;
    return true;
}
