// The graph's own reference clock, the host's monotonic clock in 100-ns units: the graph's
// default when no filter offers a clock (a graph without sound), so that its pictures keep
// their pace. A graph whose program sets no clock at all renders as fast as samples come.
#pragma once

#include <streams.h>

namespace nemar::dshow {

// IReferenceClock over the host's monotonic clock, without advice (E_NOTIMPL): what every clock
// of the graph answers; the object that carries it answers IUnknown.
class MonotonicClock : public IReferenceClock {
public:
    STDMETHODIMP GetTime(REFERENCE_TIME* time) noexcept override;
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) noexcept override;
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE,
                                DWORD_PTR*) noexcept override;
    STDMETHODIMP Unadvise(DWORD_PTR) noexcept override;
};

class SystemClock final : public CUnknown, public MonotonicClock {
public:
    // A new clock with one reference, or null when out of memory.
    static SystemClock* Create();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

private:
    SystemClock();
};

}  // namespace nemar::dshow
