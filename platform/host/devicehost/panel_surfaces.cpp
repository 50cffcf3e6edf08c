// SurfaceMap: opening and mapping programs' surface memfds.
#include "devicehost/panel_surfaces.h"

#include <nemar/trace.h>
#include <winerror.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {
namespace {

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
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return ERROR_INVALID_PARAMETER;
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    // The descriptor must still be the surface the program named: a number closed and reused
    // meanwhile names another file.
    char target[256] = {};
    ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    const std::string expected = "/memfd:nemar-surface-" + std::to_string(serial) + " ";
    if (length <= 0 || std::strncmp(target, expected.c_str(), expected.size()) != 0)
        return ERROR_INVALID_HANDLE;
    int surfaceFd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
    if (surfaceFd < 0)
        return ERROR_INVALID_HANDLE;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    struct stat info {};
    // Sealed against shrinking, or the program could cut the file under the mapping and make
    // devicehost fault reading it.
    const int seals = ::fcntl(surfaceFd, F_GET_SEALS);
    if (seals < 0 || !(seals & F_SEAL_SHRINK) || ::fstat(surfaceFd, &info) != 0 ||
        static_cast<std::size_t>(info.st_size) != bytes) {
        ::close(surfaceFd);
        return ERROR_INVALID_PARAMETER;
    }
    void* bits = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, surfaceFd, 0);
    if (bits == MAP_FAILED) {
        ::close(surfaceFd);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    Drop(hwnd);
    m_surfaces[hwnd] =
        MappedSurface{surfaceFd, static_cast<const std::uint32_t*>(bits), bytes, width, height};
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

const MappedSurface* SurfaceMap::Find(std::uint32_t hwnd) const {
    auto it = m_surfaces.find(hwnd);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

}  // namespace nemar::host
