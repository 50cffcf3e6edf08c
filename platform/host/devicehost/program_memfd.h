// A memfd a program hands devicehost by its descriptor number: opened through /proc and mapped
// read-only, after the checks that keep devicehost from reading another file or faulting on a
// cut one. Window surfaces and video layers are both taken this way.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>

namespace nemar::host {

struct ProgramMemfd {
    int fd = -1;
    const void* bits = nullptr;
};

// Maps descriptor `fd` of process `pid`, which must still be the memfd named `prefix` followed
// by `serial`, sealed against shrinking and exactly `bytes` long. 0 or the error:
// ERROR_INVALID_HANDLE for a descriptor that is not that memfd, ERROR_INVALID_PARAMETER for one
// of another size or not sealed, ERROR_NOT_ENOUGH_MEMORY when it cannot be mapped.
DWORD MapProgramMemfd(std::uint32_t pid, std::uint32_t fd, const char* prefix, std::uint32_t serial,
                      std::size_t bytes, ProgramMemfd* mapped);

}  // namespace nemar::host
