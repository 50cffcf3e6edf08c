// PcmEffectFilter: the media types of an in-place 16-bit PCM effect and the copy of each
// sample into its output buffer before the derived class changes it.
#include "dshow/pcm_effect_filter.h"

#include "dshow/pcm_format.h"

#include <algorithm>
#include <cstring>

namespace nemar::dshow {

PcmEffectFilter::PcmEffectFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result)
    : CTransformFilter(name, outer, clsid) {
    m_pOutput = new (std::nothrow) CTransformOutputPin(u"Output pin", this, result, u"Output");
    if (m_pOutput)
        m_pInput = new (std::nothrow) CTransformInputPin(u"Input pin", this, result, u"Input");
    if (!m_pInput) {
        delete m_pOutput;
        m_pOutput = nullptr;
        if (SUCCEEDED(*result))
            *result = E_OUTOFMEMORY;
    }
}

PcmEffectFilter::~PcmEffectFilter() {
    delete m_pInput;
    delete m_pOutput;
    m_pInput = nullptr;
    m_pOutput = nullptr;
}

HRESULT PcmEffectFilter::CheckInputType(const CMediaType* type) {
    WAVEFORMATEX format{};
    if (!ReadPcm16Format(*type, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    CAutoLock lock(&m_settingsLock);
    m_channels = format.nChannels;
    m_sampleRate = format.nSamplesPerSec;
    Configure(m_channels, m_sampleRate);
    return S_OK;
}

HRESULT PcmEffectFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    WAVEFORMATEX inFormat{}, outFormat{};
    if (!ReadPcm16Format(*in, &inFormat) || !ReadPcm16Format(*out, &outFormat) ||
        inFormat.nChannels != outFormat.nChannels ||
        inFormat.nSamplesPerSec != outFormat.nSamplesPerSec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// One type: the input's.
HRESULT PcmEffectFilter::GetMediaType(int position, CMediaType* type) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (position != 0)
        return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
    return type->Set(m_pInput->CurrentMediaType());
}

bool PcmEffectFilter::InputBuffers(ALLOCATOR_PROPERTIES* input) {
    IMemAllocator* allocator = nullptr;
    if (!m_pInput || FAILED(m_pInput->GetAllocator(&allocator)) || !allocator)
        return false;
    bool known = SUCCEEDED(allocator->GetProperties(input));
    allocator->Release();
    return known;
}

// Output buffers as large and as many as the input's, so that each sample fits one buffer.
HRESULT PcmEffectFilter::DecideBufferSize(IMemAllocator* allocator,
                                          ALLOCATOR_PROPERTIES* properties) {
    ALLOCATOR_PROPERTIES input{};
    if (!m_pInput || !m_pInput->IsConnected() || !InputBuffers(&input))
        return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES wanted = *properties;
    wanted.cbBuffer = std::max(input.cbBuffer, long(m_pInput->CurrentMediaType().GetSampleSize()));
    wanted.cBuffers = std::max(input.cBuffers, 1L);
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (SUCCEEDED(hr) && (actual.cbBuffer < wanted.cbBuffer || actual.cBuffers < wanted.cBuffers))
        hr = E_FAIL;
    return hr;
}

// A sample that carries a new PCM type passes it on, and the effect is set up for it; a type
// the effect cannot work on fails the sample rather than turning it into noise.
HRESULT PcmEffectFilter::Transform(IMediaSample* in, IMediaSample* out) {
    CAutoLock lock(&m_settingsLock);
    AM_MEDIA_TYPE* changed = nullptr;
    if (in->GetMediaType(&changed) == S_OK && changed) {
        WAVEFORMATEX format{};
        bool usable = ReadPcm16Format(*changed, &format);
        if (usable) {
            out->SetMediaType(changed);
            m_channels = format.nChannels;
            m_sampleRate = format.nSamplesPerSec;
            Configure(m_channels, m_sampleRate);
        }
        DeleteMediaType(changed);
        if (!usable)
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)))
        return E_POINTER;
    long length = in->GetActualDataLength();
    if (length < 0)
        length = 0;
    if (length > out->GetSize())
        length = out->GetSize();
    std::memcpy(target, source, std::size_t(length));
    if (m_channels > 0)
        Process(reinterpret_cast<std::int16_t*>(target), unsigned(length / long(2 * m_channels)));
    return out->SetActualDataLength(length);
}

}  // namespace nemar::dshow
