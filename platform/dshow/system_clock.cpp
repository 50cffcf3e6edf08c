// SystemClock: the time of the renderers' wait, offered as the graph's clock.
#include "system_clock.h"

#include "renderer_filter.h"

#include <nemar/trace.h>

#include <new>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

SystemClock::SystemClock() : CUnknown(u"System clock", nullptr) {}

SystemClock* SystemClock::Create() {
    auto* clock = new (std::nothrow) SystemClock();
    if (clock)
        clock->NonDelegatingAddRef();
    return clock;
}

STDMETHODIMP SystemClock::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IReferenceClock)
        return GetInterface(static_cast<IReferenceClock*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP SystemClock::GetTime(REFERENCE_TIME* time) noexcept {
    if (!time)
        return E_POINTER;
    *time = RendererFilter::ClockNowHns();
    return S_OK;
}

STDMETHODIMP SystemClock::AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) noexcept {
    NEMAR_FIXME("clock advice is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP SystemClock::AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE,
                                         DWORD_PTR*) noexcept {
    NEMAR_FIXME("clock advice is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP SystemClock::Unadvise(DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

}  // namespace nemar::dshow
