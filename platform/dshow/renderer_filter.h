// The base of a renderer with one input pin (the audio and the video renderer): the pin and the
// two locks, the state changes and the streaming thread's view of them, the stream clock and
// the wait for a sample's time, the end of the stream with its EC_COMPLETE, and flushing. A
// renderer adds what it accepts and what it does with each sample.
//
// The streaming thread's view (m_stateMutex; each change wakes the waits below):
//
//   stopped --Pause--> paused --Run--> running --Pause--> paused --Stop--> stopped
//   any state --BeginFlush--> flushing --EndFlush--> not flushing
//
// Pause from stopped starts a new run: the stream clock from 0, no sample rendered yet, no
// EC_COMPLETE raised. The stream clock counts the time run since then from the segment's start;
// a renderer may pace by another clock (StreamPosition).
#pragma once

#include "renderer_pin.h"

#include <streams.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace nemar::dshow {

class RendererFilter : public CBaseFilter {
public:
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;
    // Stop lets a streaming thread that waits go, stops the pin and then waits for the
    // streaming thread to leave Render.
    STDMETHODIMP Stop() noexcept override;
    STDMETHODIMP Pause() noexcept override;
    // Stopped from the start of Stop on, before the pin decommits its buffers: the filter that
    // delivers here tells a stop from a failure by it.
    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) noexcept override;
    STDMETHODIMP Run(REFERENCE_TIME start) noexcept override;
    // Without a clock (the program set none) samples are due as soon as they come while
    // running.
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) noexcept override;

    // The monotonic system clock, in 100-ns units.
    static REFERENCE_TIME ClockNowHns();

protected:
    // result: set on failure (the pin could not be made); the caller deletes the renderer then.
    RendererFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid, LPCWSTR pinName, HRESULT* result);
    ~RendererFilter() override;

    // A renderer's CreateInstance: a new Renderer (a friend of this class), or null with
    // *result set.
    template <class Renderer>
    static CUnknown* Create(LPUNKNOWN outer, HRESULT* result) {
        auto* renderer = new (std::nothrow) Renderer(outer, result);
        if (!renderer) {
            *result = E_OUTOFMEMORY;
            return nullptr;
        }
        if (FAILED(*result)) {
            delete renderer;
            return nullptr;
        }
        return renderer;
    }

    bool IsInputConnected() const { return m_pin->IsConnected(); }

    // What a renderer does with what its pin receives.
    virtual HRESULT CheckInput(const CMediaType& type) = 0;
    virtual HRESULT OnConnected(const CMediaType& type) = 0;
    // A sample carried a new type (under the receive lock, before the sample is rendered).
    virtual HRESULT OnTypeChanged(const CMediaType& type) { return OnConnected(type); }
    virtual void OnDisconnected() {}
    virtual HRESULT Render(IMediaSample* sample) = 0;  // under the receive lock
    virtual HRESULT OnEndOfStream() = 0;               // under the receive lock

    // What a renderer adds to the state changes, each under the filter lock. OnStopping runs
    // before the pin stops (to let a streaming thread that waits in the renderer go),
    // OnStopped once the streaming thread has left Render, OnPausing before the state changes,
    // OnRunning after it with the result of the run.
    virtual void OnStopping() {}
    virtual void OnStopped() {}
    virtual void OnPausing(bool fromStopped) {}
    virtual void OnRunning(HRESULT runResult) {}
    // What a renderer adds to a flush (its beginning not under the receive lock, as it lets a
    // waiting streaming thread go; its end under it) and to a new segment.
    virtual void OnBeginFlush() {}
    virtual void OnEndFlush() {}
    virtual void OnNewSegment(REFERENCE_TIME start) {}
    // Under the state lock, when the stream clock starts over (Run, a new segment): a renderer
    // pacing by another clock forgets what it last read of it.
    virtual void OnClockRestarted() {}

    // Media time now: the stream clock. Called under the state lock, by the sample wait; a
    // renderer that paces by another clock overrides it (and may read IsRunning and
    // StreamClockPosition there).
    virtual LONGLONG StreamPosition();
    // How long the sample wait sleeps at most before it asks StreamPosition again: a clock
    // other than the stream clock moves without waking it.
    virtual std::chrono::nanoseconds PollInterval() { return std::chrono::nanoseconds::max(); }
    bool IsRunning() const { return m_running; }  // under the state lock
    LONGLONG StreamClockPosition() const;         // under the state lock

    // Waits until the sample starting at startHns (segment time) is due; false when a stop or
    // a flush broke the wait. While paused the first sample of a run or segment is due at once
    // (a paused renderer shows it) and the next waits for Run.
    bool WaitUntilDue(REFERENCE_TIME startHns);
    // True for the first sample rendered since the run or the segment began.
    bool MarkRendered();
    LONGLONG SegmentStart();

    // EC_COMPLETE, once for the stream of a run: RaiseComplete when running now (else not at
    // all), RaiseCompleteOnRun after waiting for Run (not after a stop or flush meanwhile).
    void RaiseComplete();
    void RaiseCompleteOnRun();

    CCritSec m_lock;         // the filter's
    CCritSec m_receiveLock;  // held by the streaming thread while in the renderer

private:
    friend class RendererInputPin;
    void BeginFlush();
    void EndFlush();
    void NewSegment(REFERENCE_TIME start, double rate);
    void RaiseCompleteLocked(std::unique_lock<std::mutex>& lock);

    RendererInputPin* m_pin = nullptr;

    std::mutex m_stateMutex;
    std::condition_variable m_changed;
    bool m_stopped = true;
    bool m_running = false;
    bool m_flushing = false;
    bool m_firstRendered = false;
    bool m_completeRaised = false;
    bool m_clockless = false;
    LONGLONG m_segmentStart = 0;
    double m_rate = 1.0;                   // the segment's: media time per clock time
    LONGLONG m_streamTimeAtRun = 0;        // stream clock when Run last started
    REFERENCE_TIME m_runStartedAtHns = 0;  // ClockNowHns then
};

}  // namespace nemar::dshow
