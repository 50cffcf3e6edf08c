// The shared imaging factory pointer.
#include "imaging_factory.h"

#include <objbase.h>

#include <atomic>
#include <mutex>

namespace {

std::mutex g_factoryLock;  // creation and release only; readers load the pointer
std::atomic<IImagingFactory*> g_factory{nullptr};

}  // namespace

BOOL CreateImagingFactory() {
    // Held across both the test and the creation, so two threads calling at once cannot each
    // create a factory and leak one.
    std::lock_guard lock(g_factoryLock);
    if (g_factory.load())
        return TRUE;
    IImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IImagingFactory, reinterpret_cast<void**>(&factory))) ||
        !factory)
        return FALSE;
    g_factory.store(factory);
    return TRUE;
}

void ReleaseImagingFactory() {
    std::lock_guard lock(g_factoryLock);
    // The pointer is emptied before the release, so later readers get null and a second call does
    // nothing. Pointers handed out earlier must no longer be in use.
    if (IImagingFactory* factory = g_factory.exchange(nullptr))
        factory->Release();
}

IImagingFactory* GetImagingFactory() {
    return g_factory.load();
}
