// PcmEffectFilter: the base of the platform's in-place audio effect filters (the equaliser of
// the media library and the outside "Audio Effect" filter). It accepts 1- or 2-channel 16-bit
// PCM, offers the same type downstream, copies each sample into an output buffer of the same
// size and lets the derived class change the frames there. Parameter setters of the derived
// class take SettingsLock() so that they never change state under a running Process. It is held
// only while a sample's frames are changed, not while the sample goes downstream: a paused
// renderer keeps the streaming thread waiting there, and a setter must not wait with it.
#pragma once

#include <mmreg.h>
#include <streams.h>

#include <cstdint>
#include <new>

namespace nemar::dshow {

class PcmEffectFilter : public CTransformFilter {
public:
    // Makes both pins; *result carries E_OUTOFMEMORY when one cannot be made.
    PcmEffectFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result);
    ~PcmEffectFilter() override;

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;

protected:
    // A derived filter's CreateInstance: a new Filter, or null with *result set.
    template <class Filter>
    static CUnknown* Create(LPUNKNOWN outer, HRESULT* result) {
        auto* filter = new (std::nothrow) Filter(outer, result);
        if (filter && SUCCEEDED(*result))
            return filter;
        delete filter;
        if (!filter)
            *result = E_OUTOFMEMORY;
        return nullptr;
    }

    // The stream's format became known or changed; under the settings lock.
    virtual void Configure(unsigned channels, unsigned sampleRate) = 0;
    // Changes frameCount interleaved frames in place; under the settings lock.
    virtual void Process(std::int16_t* frames, unsigned frameCount) = 0;

    CCritSec& SettingsLock() { return m_settingsLock; }
    unsigned Channels() const { return m_channels; }
    unsigned SampleRate() const { return m_sampleRate; }

private:
    // The buffers of the input's allocator; false when it has none.
    bool InputBuffers(ALLOCATOR_PROPERTIES* input);

    CCritSec m_settingsLock;
    unsigned m_channels = 0;
    unsigned m_sampleRate = 0;
};

}  // namespace nemar::dshow
