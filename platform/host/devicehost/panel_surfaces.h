// The surfaces of the device's top-level windows as devicehost sees them: each program's memfd,
// opened through /proc and mapped read-only, so the panel composites what programs drew without
// a copy.
#pragma once

#include <windef.h>

#include <cstdint>
#include <map>

namespace nemar::host {

struct MappedSurface {
    int fd = -1;
    const std::uint32_t* bits = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
};

class SurfaceMap {
public:
    SurfaceMap() = default;
    ~SurfaceMap();
    SurfaceMap(const SurfaceMap&) = delete;
    SurfaceMap& operator=(const SurfaceMap&) = delete;

    // Maps descriptor `fd` of process `pid` as hwnd's surface, after checking it is the memfd
    // named for `serial` and holds width x height pixels. 0 or the Windows error.
    DWORD Attach(std::uint32_t pid, std::uint32_t hwnd, std::uint32_t fd, int width, int height,
                 std::uint32_t serial);
    void Drop(std::uint32_t hwnd);
    const MappedSurface* Find(std::uint32_t hwnd) const;

private:
    std::map<std::uint32_t, MappedSurface> m_surfaces;
};

}  // namespace nemar::host
