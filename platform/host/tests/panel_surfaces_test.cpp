// devicehost's side of a window's surface: it maps only the memfd the program named, whole and
// sealed, and refuses anything else with an error rather than reading a file it did not expect.
#include "devicehost/panel_surfaces.h"

#include <winerror.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace nemar::host {
namespace {

// A memfd as a program makes one: named for the serial, sized for width x height, sealed.
int MakeSurfaceFd(const std::string& name, std::size_t bytes, bool sealed) {
    int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes)) != 0)
        return -1;
    if (sealed && ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0)
        return -1;
    return fd;
}

TEST(PanelSurfaces, MapsOnlyTheNamedSealedSurfaceOfTheRightSize) {
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    struct Case {
        const char* what;
        const char* name;
        std::size_t bytes;
        bool sealed;
        int width, height;
        std::uint32_t serial;
        DWORD expected;
    };
    const Case kCases[] = {
        {"the surface named", "nemar-surface-7", 40 * 30 * 4, true, 40, 30, 7, 0},
        {"another serial", "nemar-surface-7", 40 * 30 * 4, true, 40, 30, 8, ERROR_INVALID_HANDLE},
        {"a serial that only begins the same", "nemar-surface-71", 40 * 30 * 4, true, 40, 30, 7,
         ERROR_INVALID_HANDLE},
        {"another file", "something-else", 40 * 30 * 4, true, 40, 30, 7, ERROR_INVALID_HANDLE},
        {"smaller than said", "nemar-surface-7", 40 * 29 * 4, true, 40, 30, 7,
         ERROR_INVALID_PARAMETER},
        {"not sealed", "nemar-surface-7", 40 * 30 * 4, false, 40, 30, 7, ERROR_INVALID_PARAMETER},
        {"no pixels", "nemar-surface-7", 4, true, 0, 1, 7, ERROR_INVALID_PARAMETER},
        {"too wide", "nemar-surface-7", 4, true, 16385, 1, 7, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        int fd = MakeSurfaceFd(c.name, c.bytes, c.sealed);
        ASSERT_GE(fd, 0);
        SurfaceMap surfaces;
        EXPECT_EQ(surfaces.Attach(pid, 0x10010, static_cast<std::uint32_t>(fd), c.width, c.height,
                                  c.serial),
                  c.expected);
        EXPECT_EQ(surfaces.Find(0x10010) != nullptr, c.expected == 0);
        ::close(fd);
    }
}

TEST(PanelSurfaces, ADescriptorClosedMeanwhileIsRefusedAndTheMappingOutlivesTheProgramsOwn) {
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    int fd = MakeSurfaceFd("nemar-surface-3", 8 * 8 * 4, true);
    ASSERT_GE(fd, 0);
    auto* bits = static_cast<std::uint32_t*>(
        ::mmap(nullptr, 8 * 8 * 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(bits, MAP_FAILED);
    bits[9] = 0x123456;
    SurfaceMap surfaces;
    ASSERT_EQ(surfaces.Attach(pid, 0x10010, static_cast<std::uint32_t>(fd), 8, 8, 3), 0u);
    // The program drops its descriptor (a resize): what devicehost mapped still shows its pixels.
    ::munmap(bits, 8 * 8 * 4);
    ::close(fd);
    const MappedSurface* surface = surfaces.Find(0x10010);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->bits[9], 0x123456u);
    // A late attach naming the closed descriptor is refused; the surface mapped before stays.
    EXPECT_EQ(surfaces.Attach(pid, 0x10010, static_cast<std::uint32_t>(fd), 8, 8, 3),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_NE(surfaces.Find(0x10010), nullptr);
    surfaces.Drop(0x10010);
    EXPECT_EQ(surfaces.Find(0x10010), nullptr);
}

}  // namespace
}  // namespace nemar::host
