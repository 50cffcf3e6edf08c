// The video decoder: a transform filter that decodes a compressed video stream from the source
// with libavcodec and delivers top-down 32-bit RGB pictures (MEDIASUBTYPE_RGB32 with a
// VIDEOINFOHEADER) through libswscale. The output starts at the stream's size as connected;
// when the pictures change size mid-stream the output follows them (the renderer is asked, the
// buffers are made again when too small, and the first sample of the new size carries the
// type), and a size the renderer refuses is scaled to the one agreed. Pictures before the
// segment start (decoded on the way from a key frame to a seek position) are not delivered.
#pragma once

#include "codec_filter.h"

#include <amvideo.h>
#include <streams.h>

struct AVFrame;
struct SwsContext;

namespace nemar::dshow {

class VideoDecoder final : public CodecFilter {
public:
    // The filter with one reference, or null without memory.
    static VideoDecoder* Create();

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;

private:
    VideoDecoder();
    ~VideoDecoder() override;

    HRESULT OpenCodec(const AM_MEDIA_TYPE& type);
    void CloseCodec();
    HRESULT DeliverFrame(const AVFrame* frame) override;
    void SetOutputSize(int width, int height);
    HRESULT FollowPictureSize(int width, int height);
    HRESULT GrowBuffers(long bytes);

    SwsContext* m_scaler = nullptr;
    VIDEOINFOHEADER m_output{};
    bool m_typeChanged = false;  // the next sample carries the output's new type
    REFERENCE_TIME m_frameHns = 400000;  // one frame's time (25 frames/s when unknown)
};

}  // namespace nemar::dshow
