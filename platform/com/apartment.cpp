// COM initialisation: each thread counts its CoInitializeEx calls, and the process counts the
// threads that are initialised. There is one multithreaded apartment per process, so a thread
// that never called CoInitializeEx may still create objects while another thread keeps COM up
// (the implicit multithreaded apartment), as on the device.
#include "apartment.h"

#include <nemar/trace.h>
#include <objbase.h>

#include <atomic>

NEMAR_TRACE_CHANNEL(com);

namespace {

constexpr DWORD kKnownCoInitFlags =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

thread_local unsigned t_initCount = 0;
std::atomic<int> g_initialisedThreads{0};

}  // namespace

namespace nemar::com {

bool ApartmentActive() {
    return t_initCount > 0 || g_initialisedThreads.load() > 0;
}

}  // namespace nemar::com

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (reserved || (coInit & ~kKnownCoInitFlags))
        return E_INVALIDARG;
    if (t_initCount++ > 0)
        return S_FALSE;
    g_initialisedThreads.fetch_add(1);
    return S_OK;
}

void CoUninitialize() {
    if (t_initCount == 0) {
        NEMAR_WARN("CoUninitialize without CoInitializeEx on this thread");
        return;
    }
    if (--t_initCount == 0)
        g_initialisedThreads.fetch_sub(1);
}
