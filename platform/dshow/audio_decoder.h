// The audio decoder: a transform filter that decodes a compressed stream from the source with
// libavcodec and delivers interleaved 16-bit PCM through libswresample, in a format fixed at
// connection: the stream's rate up to 48000 Hz (higher rates are resampled to 48000), mono
// kept mono and everything else mixed to stereo. Each frame may fill any number of output
// samples.
#pragma once

#include "codec_filter.h"

#include <mmreg.h>
#include <streams.h>

#include <vector>

struct AVFrame;
struct SwrContext;

namespace nemar::dshow {

class AudioDecoder final : public CodecFilter {
public:
    // The filter with one reference, or null without memory.
    static AudioDecoder* Create();

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;

private:
    AudioDecoder();
    ~AudioDecoder() override;

    HRESULT OpenCodec(const AM_MEDIA_TYPE& type);
    void CloseCodec();
    HRESULT DeliverFrame(const AVFrame* frame) override;
    void OnDrained() override;  // what the resampler still holds
    void OnFlushed() override;
    HRESULT DeliverPcm(const BYTE* data, long frames, REFERENCE_TIME startHns);
    bool EnsureResampler(const AVFrame* frame);

    SwrContext* m_resampler = nullptr;
    WAVEFORMATEX m_output{};
    std::vector<BYTE> m_converted;
    // What the resampler was set up for: a frame of another shape makes a new one.
    int m_resamplerFormat = -1;
    int m_resamplerRate = 0;
    int m_resamplerChannels = 0;
};

}  // namespace nemar::dshow
