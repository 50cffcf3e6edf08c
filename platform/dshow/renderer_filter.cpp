// RendererFilter: the state changes, the stream clock, the sample wait and the completion of
// a renderer with one input pin.
#include "renderer_filter.h"

#include <evcode.h>

#include <algorithm>
#include <utility>

namespace nemar::dshow {

// Drives a one-pin renderer's states and decides when its samples are due. State changes arrive
// under the filter lock and are copied into flags under m_stateMutex, then m_changed wakes the
// streaming thread, which may be blocked in WaitUntilDue or RaiseCompleteOnRun. The stream clock
// adds up only time spent running, and a sample is due when that clock, scaled by the rate and
// offset by the segment start, reaches its time. The virtual hooks let a derived renderer act at
// each step.
RendererFilter::RendererFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid, LPCWSTR pinName,
                               HRESULT* result)
    : CBaseFilter(name, outer, &m_lock, clsid) {
    m_pin = new (std::nothrow) RendererInputPin(this, result, pinName);
    if (!m_pin && SUCCEEDED(*result))
        *result = E_OUTOFMEMORY;
}

RendererFilter::~RendererFilter() {
    delete m_pin;
}

CBasePin* RendererFilter::GetPin(int index) {
    return index == 0 ? m_pin : nullptr;
}

REFERENCE_TIME RendererFilter::ClockNowHns() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

STDMETHODIMP RendererFilter::Stop() noexcept {
    CAutoLock lock(&m_lock);
    {
        std::lock_guard state(m_stateMutex);
        // Set before anything else, so that a waiting streaming thread gives up and GetState
        // already reports stopped.
        m_stopped = true;
        m_running = false;
    }
    m_changed.notify_all();
    OnStopping();
    HRESULT hr = CBaseFilter::Stop();
    // Has to follow the wake-ups above: a streaming thread still waiting for its sample's time
    // would hold this lock, and Stop would never get it.
    CAutoLock receive(&m_receiveLock);  // the streaming thread has left Render
    {
        std::lock_guard state(m_stateMutex);
        m_completeRaised = false;
    }
    OnStopped();
    return hr;
}

STDMETHODIMP RendererFilter::GetState(DWORD timeoutMs, FILTER_STATE* state) noexcept {
    HRESULT hr = CBaseFilter::GetState(timeoutMs, state);
    std::lock_guard lock(m_stateMutex);
    if (SUCCEEDED(hr) && m_stopped)
        *state = State_Stopped;
    return hr;
}

STDMETHODIMP RendererFilter::Pause() noexcept {
    CAutoLock lock(&m_lock);
    // m_State still holds the old state here, since CBaseFilter::Pause changes it only at the end
    // of this method.
    OnPausing(m_State == State_Stopped);
    {
        std::lock_guard state(m_stateMutex);
        if (m_stopped) {
            m_streamTimeAtRun = 0;
            m_firstRendered = false;
            m_completeRaised = false;
        } else if (m_running) {
            // Banks the time of the run that ends: after running 2 s, pausing and running 3 s
            // more, the stream clock stands at 5 s, however long the pause was.
            m_streamTimeAtRun += ClockNowHns() - m_runStartedAtHns;
        }
        m_stopped = false;
        m_running = false;
    }
    m_changed.notify_all();
    // Comes after the flags are cleared, because WaitUntilDue would turn away a sample that
    // arrives while m_stopped is still set.
    return CBaseFilter::Pause();
}

STDMETHODIMP RendererFilter::Run(REFERENCE_TIME start) noexcept {
    CAutoLock lock(&m_lock);
    // From the stopped state the base class calls Pause first, which resets the stream clock
    // before the run is stamped below.
    HRESULT hr = CBaseFilter::Run(start);
    {
        std::lock_guard state(m_stateMutex);
        m_running = true;
        m_runStartedAtHns = ClockNowHns();
        OnClockRestarted();
    }
    m_changed.notify_all();
    OnRunning(hr);
    return hr;
}

STDMETHODIMP RendererFilter::SetSyncSource(IReferenceClock* clock) noexcept {
    {
        std::lock_guard state(m_stateMutex);
        m_clockless = clock == nullptr;
    }
    // A thread sleeping until its sample's time checks again and, if the clock is gone, renders at
    // once.
    m_changed.notify_all();
    return CBaseFilter::SetSyncSource(clock);
}

void RendererFilter::BeginFlush() {
    {
        std::lock_guard state(m_stateMutex);
        m_flushing = true;
    }
    m_changed.notify_all();
    OnBeginFlush();
}

void RendererFilter::EndFlush() {
    {
        std::lock_guard state(m_stateMutex);
        m_flushing = false;
        // The stream that follows the flush may raise its own EC_COMPLETE.
        m_completeRaised = false;
    }
    OnEndFlush();
}

void RendererFilter::NewSegment(REFERENCE_TIME start, double rate) {
    {
        std::lock_guard state(m_stateMutex);
        m_segmentStart = start;
        // The rate is a divisor in WaitUntilDue, so zero and negative values are replaced by 1.
        m_rate = rate > 0.0 ? rate : 1.0;
        m_streamTimeAtRun = 0;
        // While running, the new segment's time counts from this moment, not from the last Run.
        m_runStartedAtHns = ClockNowHns();
        m_firstRendered = false;
        OnClockRestarted();
    }
    OnNewSegment(start);
}

LONGLONG RendererFilter::SegmentStart() {
    std::lock_guard state(m_stateMutex);
    return m_segmentStart;
}

LONGLONG RendererFilter::StreamClockPosition() const {
    LONGLONG elapsed = m_streamTimeAtRun;
    if (m_running)
        elapsed += ClockNowHns() - m_runStartedAtHns;
    // At a rate other than 1 (IMediaSeeking::SetRate without a tempo filter), media time runs
    // that much faster than the clock.
    return m_segmentStart + LONGLONG(double(elapsed) * m_rate);
}

LONGLONG RendererFilter::StreamPosition() {
    return StreamClockPosition();
}

bool RendererFilter::WaitUntilDue(REFERENCE_TIME startHns) {
    std::unique_lock lock(m_stateMutex);
    for (;;) {
        if (m_stopped || m_flushing)
            return false;
        if (!m_running) {
            if (!m_firstRendered)
                return true;
            // Needs no predicate: the loop checks every flag again after each wake, spurious ones
            // included.
            m_changed.wait(lock);
            continue;
        }
        if (m_clockless)
            return true;
        LONGLONG now = StreamPosition();
        LONGLONG due = m_segmentStart + startHns;
        if (now >= due)
            return true;
        // Turns media time in 100-ns units into clock time in nanoseconds: 400000 units (40 ms) at
        // rate 2 is a wait of 20 ms.
        auto wait = std::chrono::nanoseconds(LONGLONG(double(due - now) * 100 / m_rate));
        m_changed.wait_for(lock, std::min(wait, PollInterval()));
    }
}

bool RendererFilter::MarkRendered() {
    std::lock_guard state(m_stateMutex);
    return !std::exchange(m_firstRendered, true);
}

void RendererFilter::RaiseComplete() {
    std::unique_lock lock(m_stateMutex);
    RaiseCompleteLocked(lock);
}

void RendererFilter::RaiseCompleteOnRun() {
    std::unique_lock lock(m_stateMutex);
    // A stop, or a flush while paused, ends the wait with m_running false, so nothing is raised.
    m_changed.wait(lock, [&] { return m_running || m_stopped || m_flushing; });
    RaiseCompleteLocked(lock);
}

void RendererFilter::RaiseCompleteLocked(std::unique_lock<std::mutex>& lock) {
    // The order matters: when not running, the flag stays clear and a later call can still raise
    // the event.
    if (!m_running || std::exchange(m_completeRaised, true))
        return;
    lock.unlock();  // the graph may call back into the filter
    NotifyEvent(EC_COMPLETE, S_OK, 0);
}

}  // namespace nemar::dshow
