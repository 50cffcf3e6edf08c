// The frame of every GDI entry point: takes the GDI lock for the call, and turns an allocation
// failure inside into the call's failure value with ERROR_NOT_ENOUGH_MEMORY, so no exception
// leaves the API.
#pragma once

#include "device_context.h"
#include "gdi_object.h"

#include "kernel/guarded_call.h"

namespace nemar::gdi {

template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept {
    return kernel::Guarded<Result>(failure, [&]() -> Result {
        auto lock = GdiLock();
        return body();
    });
}

// Guarded, for calls on one DC: `body` gets the DC the handle names; a handle that names none
// fails with ERROR_INVALID_HANDLE.
template <class Result, class Body>
Result WithDc(HDC handle, Result failure, Body&& body) noexcept {
    return Guarded<Result>(failure, [&]() -> Result {
        std::shared_ptr<DeviceContext> dc = FindDc(handle);
        if (!dc)
            return failure;
        return body(*dc);
    });
}

}  // namespace nemar::gdi
