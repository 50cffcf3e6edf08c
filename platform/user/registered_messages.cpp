// RegisterWindowMessageW: one number from 0xC000 per name, the same in every program of the
// device (devicehost hands them out) or, without a devicehost, in the process.
#include "host_windows.h"

#include <errhandlingapi.h>
#include <nemar/crt_wide.h>
#include <winerror.h>
#include <winuser.h>

#include <mutex>
#include <string>
#include <vector>

namespace nemar::user {
namespace {

// Registered messages and class atoms share the device's string-atom range.
constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr UINT kLastRegisteredMessage = 0xFFFF;

struct RegisteredNames {
    std::mutex lock;
    std::vector<std::u16string> names;  // index + 0xC000 is the number
};

RegisteredNames& Names() {
    // Programs register from static initialisers, before main(): made on first use.
    static RegisteredNames* names = new RegisteredNames;
    return *names;
}

}  // namespace

UINT RegisterLocalMessage(LPCWSTR name) {
    RegisteredNames& table = Names();
    std::lock_guard lock(table.lock);
    for (std::size_t i = 0; i < table.names.size(); ++i)
        if (_wcsicmp(table.names[i].c_str(), name) == 0)
            return kFirstRegisteredMessage + static_cast<UINT>(i);
    if (kFirstRegisteredMessage + table.names.size() > kLastRegisteredMessage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    table.names.emplace_back(name);
    return kFirstRegisteredMessage + static_cast<UINT>(table.names.size() - 1);
}

}  // namespace nemar::user

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !name[0] || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Programs register from static initialisers, before main(): the host connection is opened
    // here, on first use.
    if (nemar::user::UseHost())
        return nemar::user::HostRegisterMessage(name);
    return nemar::user::RegisterLocalMessage(name);
}
