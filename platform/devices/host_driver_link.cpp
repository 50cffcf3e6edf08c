// devicehost does not play any driver yet: every open that no fake takes finds no device.
#include "devices/stream_driver.h"

#include <winerror.h>

namespace nemar::devices {

std::unique_ptr<DriverConnection> OpenHostDriver(std::u16string_view, DWORD, DWORD,
                                                 DWORD* error) {
    *error = ERROR_FILE_NOT_FOUND;
    return nullptr;
}

}  // namespace nemar::devices
