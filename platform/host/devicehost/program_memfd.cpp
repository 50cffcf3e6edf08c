// MapProgramMemfd.
#include "devicehost/program_memfd.h"

#include <winerror.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace nemar::host {

DWORD MapProgramMemfd(std::uint32_t pid, std::uint32_t fd, const char* prefix, std::uint32_t serial,
                      std::size_t bytes, ProgramMemfd* mapped) {
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    // The descriptor must still be the memfd the program named: a number closed and reused
    // meanwhile names another file.
    char target[256] = {};
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    const std::string expected = std::string("/memfd:") + prefix + std::to_string(serial) + " ";
    if (length <= 0 || std::strncmp(target, expected.c_str(), expected.size()) != 0)
        return ERROR_INVALID_HANDLE;
    const int opened = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return ERROR_INVALID_HANDLE;
    // Sealed against shrinking, or the program could cut the file under the mapping and make
    // devicehost fault reading it.
    struct stat info {};
    const int seals = ::fcntl(opened, F_GET_SEALS);
    if (seals < 0 || !(seals & F_SEAL_SHRINK) || ::fstat(opened, &info) != 0 ||
        static_cast<std::size_t>(info.st_size) != bytes) {
        ::close(opened);
        return ERROR_INVALID_PARAMETER;
    }
    void* bits = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, opened, 0);
    if (bits == MAP_FAILED) {
        ::close(opened);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *mapped = ProgramMemfd{opened, bits};
    return 0;
}

}  // namespace nemar::host
