// SurfaceMap: opening and mapping programs' surface memfds.
#include "devicehost/panel_surfaces.h"

#include "devicehost/program_memfd.h"

#include <nemar/trace.h>
#include <winerror.h>

#include <sys/mman.h>
#include <unistd.h>


// Keeps one mapped surface per window, keyed by hwnd. Attach maps a program's memfd and replaces
// the window's earlier surface, Find lends it out, and Drop or the destructor releases it through
// Unmap.
NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {
namespace {

// Resetting the record makes a second call harmless.
void Unmap(MappedSurface& surface) {
    if (surface.bits)
        ::munmap(const_cast<std::uint32_t*>(surface.bits), surface.bytes);
    if (surface.fd >= 0)
        ::close(surface.fd);
    surface = MappedSurface{};
}

}  // namespace

SurfaceMap::~SurfaceMap() {
    for (auto& [hwnd, surface] : m_surfaces)
        Unmap(surface);
}

DWORD SurfaceMap::Attach(std::uint32_t pid, std::uint32_t hwnd, std::uint32_t fd, int width,
                         int height, std::uint32_t serial) {
    // The limit keeps the size at or below 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return ERROR_INVALID_PARAMETER;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    ProgramMemfd mapped;
    if (DWORD error = MapProgramMemfd(pid, fd, "nemar-surface-", serial, bytes, &mapped))
        return error;
    // The old surface goes only after the new one is mapped, so a failed Attach leaves the
    // window's picture in place.
    Drop(hwnd);
    m_surfaces[hwnd] = MappedSurface{mapped.fd, static_cast<const std::uint32_t*>(mapped.bits),
                                     bytes, width, height};
    NEMAR_TRACE("window %#x: surface %dx%d from process %u", hwnd, width, height, pid);
    return 0;
}

void SurfaceMap::Drop(std::uint32_t hwnd) {
    auto it = m_surfaces.find(hwnd);
    if (it == m_surfaces.end())
        return;
    Unmap(it->second);
    m_surfaces.erase(it);
}

// The pointer holds until the next Attach or Drop for the same hwnd.
const MappedSurface* SurfaceMap::Find(std::uint32_t hwnd) const {
    auto it = m_surfaces.find(hwnd);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

}  // namespace nemar::host
