// transfrm.h: the transform filter base class (folder: platform/dshow/base): one input pin,
// one output pin, and for each input sample one output sample that the derived class fills in
// Transform. The input pin's Receive holds the receive lock while the sample is transformed and
// delivered.
#pragma once

#include <amfilter.h>

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
public:
    CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* result,
                       LPCWSTR pinName);

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    // CheckInputType, and CheckTransform against the output's type when it is connected.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;

    STDMETHODIMP Receive(IMediaSample* sample) noexcept override;
    STDMETHODIMP EndOfStream() noexcept override;
    STDMETHODIMP BeginFlush() noexcept override;
    STDMETHODIMP EndFlush() noexcept override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                            double rate) noexcept override;

protected:
    CTransformFilter* m_pTransformFilter;
};

class CTransformOutputPin : public CBaseOutputPin {
public:
    CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter, HRESULT* result,
                        LPCWSTR pinName);

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    // E_UNEXPECTED until the input is connected; then CheckTransform.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // The filter's GetMediaType once the input is connected, else none.
    HRESULT GetMediaType(int position, CMediaType* type) override;

protected:
    CTransformFilter* m_pTransformFilter;
};

class CTransformFilter : public CBaseFilter {
public:
    CTransformFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid);
    // Deletes the pins that are still set.
    ~CTransformFilter() override;

    int GetPinCount() override { return 2; }
    // Makes both pins on first use when a derived class has not made them.
    CBasePin* GetPin(int index) override;
    // Stop: StopStreaming once both pins are inactive. Pause from Stopped: StartStreaming; with
    // no input connected, the output gets end of stream at once.
    STDMETHODIMP Stop() noexcept override;
    STDMETHODIMP Pause() noexcept override;

    // What the derived class decides.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
    virtual HRESULT CheckInputType(const CMediaType* type) = 0;
    virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator,
                                     ALLOCATOR_PROPERTIES* properties) = 0;
    virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;

    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) { return S_OK; }
    virtual HRESULT CheckConnect(PIN_DIRECTION direction, IPin* pin) { return S_OK; }
    virtual HRESULT BreakConnect(PIN_DIRECTION direction) { return S_OK; }
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) { return S_OK; }

    // One input sample: an output sample from the output's allocator with the input's times
    // and flags, Transform, and delivery when Transform answers S_OK (S_FALSE skips the
    // sample; an error is returned and nothing is delivered).
    virtual HRESULT Receive(IMediaSample* sample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    CTransformInputPin* InputPin() const { return m_pInput; }
    CTransformOutputPin* OutputPin() const { return m_pOutput; }

protected:
    friend class CTransformInputPin;
    friend class CTransformOutputPin;

    virtual HRESULT InitializeOutputSample(IMediaSample* sample, IMediaSample** outSample);

    BOOL m_bEOSDelivered = FALSE;
    BOOL m_bSampleSkipped = FALSE;
    BOOL m_bQualityChanged = FALSE;
    CCritSec m_csFilter;   // the filter's state and connections
    CCritSec m_csReceive;  // the streaming thread's work on a sample
    CTransformInputPin* m_pInput = nullptr;
    CTransformOutputPin* m_pOutput = nullptr;
};
