// Loading the media library for the wave calls (see media_library.h).
#include "wave/media_library.h"

#include <errhandlingapi.h>
#include <libloaderapi.h>
#include <nemar/trace.h>

#include <mutex>

// Loads the media library once per process and looks up its exports by name, with a mutex so that
// threads calling together share one handle.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::audio {

void (*MediaLibraryExport(const char* name))() {
    static std::mutex mutex;
    static HMODULE library = nullptr;
    std::lock_guard lock(mutex);
    // A failed load leaves `library` null, so the next call tries again.
    if (!library) {
        library = LoadLibraryW(u"\\Windows\\libnemar_media.so");
        if (!library) {
            NEMAR_WARN("the media library does not load (%lu)",
                       static_cast<unsigned long>(GetLastError()));
            return nullptr;
        }
    }
    auto function = reinterpret_cast<void (*)()>(GetProcAddressA(library, name));
    if (!function)
        NEMAR_WARN("the media library has no %s", name);
    return function;
}

}  // namespace nemar::audio
