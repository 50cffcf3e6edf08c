// The monotonic clock the graph's clocks answer with, and the graph's own clock object.
#include "system_clock.h"

#include "renderer_filter.h"

#include <nemar/trace.h>

#include <new>

// Gives the graph a reference clock that reads RendererFilter::ClockNowHns, the same source for
// each object built on MonotonicClock. MonotonicClock holds the IReferenceClock methods but no
// IUnknown; SystemClock adds that through CUnknown. Time can be read, while requests for advice
// are refused.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

SystemClock::SystemClock() : CUnknown(u"System clock", nullptr) {}

SystemClock* SystemClock::Create() {
    auto* clock = new (std::nothrow) SystemClock();
    // CUnknown starts its count at zero, so this makes the one reference the caller receives.
    if (clock)
        clock->NonDelegatingAddRef();
    return clock;
}

STDMETHODIMP SystemClock::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    // CUnknown knows just IUnknown, so the clock interface has to be matched before falling back
    // to it.
    if (iid == IID_IReferenceClock)
        return GetInterface(static_cast<IReferenceClock*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP MonotonicClock::GetTime(REFERENCE_TIME* time) noexcept {
    if (!time)
        return E_POINTER;
    *time = RendererFilter::ClockNowHns();
    return S_OK;
}

STDMETHODIMP MonotonicClock::AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT,
                                        DWORD_PTR*) noexcept {
    NEMAR_FIXME("clock advice is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP MonotonicClock::AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE,
                                            DWORD_PTR*) noexcept {
    NEMAR_FIXME("clock advice is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP MonotonicClock::Unadvise(DWORD_PTR) noexcept {
    return E_NOTIMPL;
}

}  // namespace nemar::dshow
