// TempoPitchFilter: construction, ITempoPitch, and the media types it accepts and offers.
// The transform of each sample is in tempo_transform.cpp.
#include "tempo_pitch_filter.h"

#include <nemar/trace.h>

#include <cstring>
#include <new>

NEMAR_TRACE_CHANNEL(pacetone);

namespace pacetone {

namespace {

constexpr ULONG kMinTempo = 50;
constexpr ULONG kMaxTempo = 200;
constexpr DWORD kMaxSampleRate = 48000;
// The fields the filter reads (channels, rate, bits) lie in the first 16 bytes of the format
// block; a shorter block is refused rather than read past its end.
constexpr ULONG kMinFormatBytes = 16;
// Buffer sizes are 32-bit on the device.
constexpr long long kMaxBufferBytes = 0x7FFFFFFF;

// Copies up to the 18 bytes of a WAVEFORMATEX from a format block, zero-filling what a 16-byte
// block lacks.
WAVEFORMATEX FormatOf(const CMediaType& type) {
    WAVEFORMATEX format{};
    std::memcpy(&format, type.Format(),
                type.FormatLength() < sizeof(format) ? type.FormatLength() : sizeof(format));
    return format;
}

}  // namespace

CUnknown* CALLBACK TempoPitchFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    auto* filter = new (std::nothrow) TempoPitchFilter(outer, result);
    if (!filter) {
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    if (FAILED(*result)) {
        delete filter;
        return nullptr;
    }
    return filter;
}

// The pins are made here rather than on first use, output first, then the processor.
TempoPitchFilter::TempoPitchFilter(LPUNKNOWN outer, HRESULT* result)
    : CTransformFilter(nullptr, outer, CLSID_TempoPitchFilter) {
    m_pOutput = new (std::nothrow) CTransformOutputPin(u"Output pin", this, result, u"Output");
    if (m_pOutput)
        m_pInput = new (std::nothrow) CTransformInputPin(u"Input pin", this, result, u"Input");
    if (m_pInput) {
        try {
            m_processor = new TempoProcessor();
        } catch (const std::bad_alloc&) {
            m_processor = nullptr;
        }
    }
    if (!m_processor) {
        delete m_pInput;
        delete m_pOutput;
        m_pInput = nullptr;
        m_pOutput = nullptr;
        if (SUCCEEDED(*result))
            *result = E_OUTOFMEMORY;
    }
}

TempoPitchFilter::~TempoPitchFilter() {
    delete m_processor;
    delete m_pInput;
    delete m_pOutput;
    m_pInput = nullptr;
    m_pOutput = nullptr;
}

STDMETHODIMP TempoPitchFilter::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_ITempoPitch)
        return GetInterface(static_cast<ITempoPitch*>(this), object);
    return CTransformFilter::NonDelegatingQueryInterface(iid, object);
}

// Called from the player's thread while the graph may stream: the processor lock keeps the
// processor out of Transform while it is cleared and retuned.
STDMETHODIMP TempoPitchFilter::SetTempo(ULONG percent) noexcept {
    if (!m_processor || percent < kMinTempo || percent > kMaxTempo)
        return E_FAIL;
    CAutoLock lock(&m_processorLock);
    m_tempo = percent;
    m_processor->Clear();
    m_processor->SetTempo(float(percent) * 0.01f);
    NEMAR_TRACE("tempo %lu%%", static_cast<unsigned long>(percent));
    return S_OK;
}

bool TempoPitchFilter::SetUpProcessor(unsigned channels, unsigned sampleRate) {
    CAutoLock lock(&m_processorLock);
    return m_processor && m_processor->Setup(channels, sampleRate);
}

// Accepts 1- or 2-channel 16-bit PCM at 1 to 48000 Hz in a WAVEFORMATEX block, and keeps a
// copy of the format. Beyond the channel and rate checks, two more refusals keep the stream
// sound: other bit depths, which the 16-bit processing would turn into noise, and a rate of 0,
// which the stretcher cannot work with.
HRESULT TempoPitchFilter::CheckInputType(const CMediaType* type) {
    if (*type->Type() != MEDIATYPE_Audio || *type->Subtype() != MEDIASUBTYPE_PCM)
        return E_FAIL;
    if (*type->FormatType() != FORMAT_WaveFormatEx || !type->Format() ||
        type->FormatLength() < kMinFormatBytes)
        return E_INVALIDARG;
    WAVEFORMATEX format = FormatOf(*type);
    if (format.nChannels < 1 || format.nChannels > 2 || format.nSamplesPerSec > kMaxSampleRate ||
        format.nSamplesPerSec == 0 || format.wBitsPerSample != 16)
        return E_INVALIDARG;
    m_inputFormat = format;
    if (!SetUpProcessor(format.nChannels, format.nSamplesPerSec))
        return E_FAIL;
    return S_OK;
}

HRESULT TempoPitchFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (*in->Type() != MEDIATYPE_Audio || *out->Type() != MEDIATYPE_Audio)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// One type: the input's, with twice its sample size, whose format becomes the output format.
HRESULT TempoPitchFilter::GetMediaType(int position, CMediaType* type) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    HRESULT hr = type->Set(m_pInput->CurrentMediaType());
    if (FAILED(hr))
        return hr;
    type->lSampleSize = m_pInput->CurrentMediaType().lSampleSize * 2;
    m_outputFormat = FormatOf(*type);
    return S_OK;
}

// Output buffers twice the input's, so that one input sample stretched to 50 percent fits in
// one output sample.
HRESULT TempoPitchFilter::DecideBufferSize(IMemAllocator* allocator,
                                           ALLOCATOR_PROPERTIES* properties) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    IMemAllocator* inputAllocator = nullptr;
    HRESULT hr = m_pInput->GetAllocator(&inputAllocator);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES input{};
    hr = inputAllocator->GetProperties(&input);
    inputAllocator->Release();
    if (FAILED(hr))
        return hr;

    long long inputBytes =
        input.cbBuffer >= 1 ? input.cbBuffer
                            : static_cast<long long>(m_pInput->CurrentMediaType().GetSampleSize());
    long long wantedBytes = inputBytes * 2;
    if (wantedBytes > kMaxBufferBytes)
        return E_FAIL;  // the doubled size would not fit a buffer
    ALLOCATOR_PROPERTIES wanted = *properties;
    wanted.cbBuffer = long(wantedBytes);
    wanted.cBuffers = input.cBuffers >= 1 ? input.cBuffers : 1;
    ALLOCATOR_PROPERTIES actual{};
    hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    if (actual.cbBuffer < wanted.cbBuffer || actual.cBuffers < wanted.cBuffers ||
        actual.cbAlign < wanted.cbAlign)
        return E_FAIL;
    return S_OK;
}

}  // namespace pacetone
