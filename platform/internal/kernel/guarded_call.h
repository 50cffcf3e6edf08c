// Keeps exceptions from crossing the platform API: a call's body runs inside Guarded, and an
// allocation failure becomes the call's failure value with ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include <errhandlingapi.h>
#include <winerror.h>

#include <new>

namespace nemar::kernel {

template <class R, class F>
R Guarded(R failure, F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

}  // namespace nemar::kernel
