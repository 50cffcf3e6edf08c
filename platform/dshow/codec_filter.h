// What the audio and video decoders share: a transform filter whose input is a compressed
// stream from the source, fed packet by packet to a libavcodec decoder, each decoded frame
// handed to the derived decoder to convert and deliver. Packets the decoder refuses (damaged
// data) are skipped, as a player skips them; when it is the first after a start or seek the
// graph's notify window hears of it (the vendor's first-data notice). A stream that decoded
// and then fails packet after packet for long (kGiveUpRun in a row, no frame between) has
// given up: the graph hears of it once a start or seek as the vendor's decoding error (0x83E9).
#pragma once

#include <streams.h>

struct AVCodecContext;
struct AVFrame;

namespace nemar::dshow {

class CodecFilter : public CTransformFilter {
public:
    HRESULT Receive(IMediaSample* sample) override;
    // Drains the decoder (and OnDrained), then passes the end of stream on.
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

protected:
    // firstDataKind: what the decoder's stream is called in the notice that its first packet
    // after a start or seek failed (1 video, 2 audio).
    CodecFilter(LPCWSTR name, REFCLSID clsid, LONG_PTR firstDataKind);
    ~CodecFilter() override;

    // Opens the decoder for a compressed type from the source; VFW_E_TYPE_NOT_ACCEPTED when
    // the stream's codec cannot be opened.
    HRESULT OpenDecoder(const AM_MEDIA_TYPE& type);
    void CloseDecoder();

    // One decoded frame, times in 100-ns units of segment time.
    virtual HRESULT DeliverFrame(const AVFrame* frame) = 0;
    // After the last frame at the end of the stream: anything the derived class still holds.
    virtual void OnDrained() {}
    // After a flush: whatever the derived class keeps between frames is dropped.
    virtual void OnFlushed() {}
    // No output sample could be had while the graph streams (not while this filter or the
    // renderer it delivers to stops, nor in a flush): the graph hears of it once a start or
    // seek as the vendor's sample-fetch failure (0x83EB) with the error. For a decoder whose
    // output pin is connected to a renderer (renderer_filter.h).
    void NotifySampleFailure(HRESULT hr);

    AVCodecContext* m_codec = nullptr;
    REFERENCE_TIME m_nextHns = 0;  // segment time of what comes out next
    bool m_discontinuity = true;   // the next delivery starts after a start, seek or gap

private:
    HRESULT DrainFrames();
    void CheckFirstData(bool decoded);
    void CountFailure(int error);
    bool DownstreamStopped();

    const LONG_PTR m_firstDataKind;
    bool m_awaitingFirstData = true;  // no packet decoded since the start or seek
    bool m_sampleFailureTold = false;  // since the start or seek
    bool m_decodedSinceStart = false;  // a frame came out since the start or seek
    int m_failedRun = 0;               // packets failed since the last frame decoded
    bool m_decodingErrorTold = false;  // since the start or seek

    AVFrame* m_frame = nullptr;
};

}  // namespace nemar::dshow
