// The hand-over of stream device names to the simulated drivers (see stream_devices.h).
#include "kernel/stream_devices.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <atomic>

namespace nemar::kernel {

namespace {

// Recognises stream device names by their shape and forwards opens to one process-wide function
// pointer. The pointer is atomic, so one thread may install it while another opens a device.
std::atomic<StreamDeviceOpener> g_opener{nullptr};

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

void SetStreamDeviceOpener(StreamDeviceOpener opener) {
    g_opener.store(opener);
}

bool IsStreamDeviceName(std::u16string_view name) {
    // One backslash at most is dropped: "\BTN1:" becomes five characters and matches.
    if (!name.empty() && name.front() == u'\\')
        name.remove_prefix(1);
    return name.size() == 5 && IsAsciiLetter(name[0]) && IsAsciiLetter(name[1]) &&
           IsAsciiLetter(name[2]) && name[3] >= u'0' && name[3] <= u'9' && name[4] == u':';
}

HANDLE OpenStreamDevice(std::u16string_view name, DWORD access, DWORD shareMode) {
    if (!name.empty() && name.front() == u'\\')
        name.remove_prefix(1);
    // Loaded once, so the null test and the call use the same pointer even if another is stored in
    // between.
    StreamDeviceOpener opener = g_opener.load();
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return opener(name, access, shareMode);
}

}  // namespace nemar::kernel
