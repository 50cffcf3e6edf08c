// TempoPitchFilter::Transform: one input sample of PCM becomes one output sample, in three
// steps: announce a format change downstream, copy or stretch the audio, copy the sample's
// times and flags (unscaled: positions stay in media time).
#include "tempo_pitch_filter.h"

#include <nemar/trace.h>

#include <cstdint>
#include <cstring>

NEMAR_TRACE_CHANNEL(pacetone);

namespace pacetone {

HRESULT TempoPitchFilter::Transform(IMediaSample* in, IMediaSample* out) {
    CAutoLock lock(&m_processorLock);
    HRESULT hr = AnnounceFormatChange(out);
    if (FAILED(hr))
        return hr;
    hr = StretchOrCopy(in, out);
    if (FAILED(hr))
        return hr;
    return CopyProperties(in, out);
}

// When the accepted input format has another channel count or rate than the output, the output
// sample carries the new PCM type, and the processor restarts on it (dropping what it held, so
// audio of the old format is not played in the new one).
HRESULT TempoPitchFilter::AnnounceFormatChange(IMediaSample* out) {
    const WAVEFORMATEX& input = m_inputFormat;
    if (input.nChannels == 0 || input.nSamplesPerSec == 0 ||
        (input.nChannels == m_outputFormat.nChannels &&
         input.nSamplesPerSec == m_outputFormat.nSamplesPerSec))
        return S_OK;

    CMediaType type;
    HRESULT hr = type.Set(m_pInput->CurrentMediaType());
    if (FAILED(hr))
        return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = input.nChannels;
    format.nSamplesPerSec = input.nSamplesPerSec;
    format.wBitsPerSample = input.wBitsPerSample;
    format.nBlockAlign = WORD(input.wBitsPerSample * input.nChannels / 8);
    format.nAvgBytesPerSec = DWORD(format.nBlockAlign) * input.nSamplesPerSec;
    format.cbSize = 0;
    if (!type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof(format)))
        return E_OUTOFMEMORY;
    hr = out->SetMediaType(&type);
    if (FAILED(hr))
        return hr;
    m_outputFormat.nChannels = input.nChannels;
    m_outputFormat.nSamplesPerSec = input.nSamplesPerSec;
    SetUpProcessor(input.nChannels, input.nSamplesPerSec);
    return S_OK;
}

// At 100 percent the bytes are copied as they are. Otherwise the frames go into the processor
// and as many stretched frames as are ready come out, up to twice the input's frames and never
// past the end of the output buffer.
HRESULT TempoPitchFilter::StretchOrCopy(IMediaSample* in, IMediaSample* out) {
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    HRESULT hr = in->GetPointer(&source);
    if (SUCCEEDED(hr))
        hr = out->GetPointer(&target);
    if (FAILED(hr))
        return hr;
    long length = in->GetActualDataLength();
    long capacity = out->GetSize();
    if (length < 0)
        length = 0;

    if (m_tempo == 100) {
        if (length > capacity) {
            NEMAR_WARN("input sample of %ld bytes cut to the %ld-byte output buffer", length,
                       capacity);
            length = capacity;
        }
        std::memcpy(target, source, std::size_t(length));
        return out->SetActualDataLength(length);
    }

    unsigned channels = m_processor->Channels();
    long frameBytes = long(2 * channels);
    unsigned frames = unsigned(length / frameBytes);
    if (!m_processor->Put(reinterpret_cast<const std::int16_t*>(source), frames))
        return E_FAIL;
    long written = 0;
    unsigned budget = 2 * frames;
    while (budget > 0 && written + frameBytes <= capacity) {
        unsigned room = unsigned((capacity - written) / frameBytes);
        unsigned got = m_processor->Receive(reinterpret_cast<std::int16_t*>(target + written),
                                            budget < room ? budget : room);
        if (got == 0)
            break;
        written += long(got) * frameBytes;
        budget -= got;
    }
    return out->SetActualDataLength(written);
}

// Times when the input has them; each flag as the input answers it (S_OK set, S_FALSE clear).
HRESULT TempoPitchFilter::CopyProperties(IMediaSample* in, IMediaSample* out) {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (in->GetTime(&start, &stop) == S_OK)
        out->SetTime(&start, &stop);
    LONGLONG mediaStart = 0;
    LONGLONG mediaStop = 0;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);

    struct Flag {
        HRESULT (STDMETHODCALLTYPE IMediaSample::*get)();
        HRESULT (STDMETHODCALLTYPE IMediaSample::*set)(BOOL);
    };
    static constexpr Flag kFlags[] = {
        {&IMediaSample::IsSyncPoint, &IMediaSample::SetSyncPoint},
        {&IMediaSample::IsPreroll, &IMediaSample::SetPreroll},
        {&IMediaSample::IsDiscontinuity, &IMediaSample::SetDiscontinuity},
    };
    for (const Flag& flag : kFlags) {
        HRESULT state = (in->*flag.get)();
        if (state != S_OK && state != S_FALSE)
            return E_UNEXPECTED;
        (out->*flag.set)(state == S_OK);
    }
    return S_OK;
}

}  // namespace pacetone
