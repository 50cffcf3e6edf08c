// The audio decoder: a transform filter that decodes a compressed stream from the source with
// libavcodec and delivers interleaved 16-bit PCM through libswresample, in a format fixed at
// connection: the stream's rate up to 48000 Hz (higher rates are resampled to 48000), mono
// kept mono and everything else mixed to stereo. Each packet may give any number of output
// samples, so Receive is its own rather than one Transform per sample.
#pragma once

#include <mmreg.h>
#include <streams.h>

#include <vector>

struct AVCodecContext;
struct AVFrame;
struct SwrContext;

namespace nemar::dshow {

class AudioDecoder final : public CTransformFilter {
public:
    // The filter with one reference, or null without memory.
    static AudioDecoder* Create();

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;

    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    AudioDecoder();
    ~AudioDecoder() override;

    HRESULT OpenCodec(const AM_MEDIA_TYPE& type);
    void CloseCodec();
    HRESULT DrainFrames();
    HRESULT DeliverFrame(const AVFrame* frame);
    HRESULT DeliverPcm(const BYTE* data, long frames, REFERENCE_TIME startHns);
    bool EnsureResampler(const AVFrame* frame);

    AVCodecContext* m_codec = nullptr;
    SwrContext* m_resampler = nullptr;
    AVFrame* m_frame = nullptr;
    WAVEFORMATEX m_output{};
    REFERENCE_TIME m_nextHns = 0;  // segment time of the next PCM frame out
    bool m_discontinuity = true;
    std::vector<BYTE> m_converted;
    // What the resampler was set up for: a frame of another shape makes a new one.
    int m_resamplerFormat = -1;
    int m_resamplerRate = 0;
    int m_resamplerChannels = 0;
};

}  // namespace nemar::dshow
