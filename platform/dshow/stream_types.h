// The media types on the pins between the FFmpeg source and the decoders: a compressed stream
// whose codec parameters ride along in the type's pUnk (StreamParameters), so they are shared,
// not copied, wherever the type is copied.
#pragma once

#include <mtype.h>
#include <nemar/com_object.h>
#include <strmif.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

// {5E0B8A20-7C41-4D2E-9B6A-3F1C2D4E5A01}: subtype of a compressed stream from the source.
DEFINE_GUID(MEDIASUBTYPE_NemarCompressed, 0x5E0B8A20, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D,
            0x4E, 0x5A, 0x01);
// {5E0B8A21-7C41-4D2E-9B6A-3F1C2D4E5A01}: format type whose pUnk is a StreamParameters.
DEFINE_GUID(FORMAT_NemarStream, 0x5E0B8A21, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);
// {5E0B8A22-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(IID_StreamParameters, 0x5E0B8A22, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);

namespace nemar::dshow {

// The codec parameters and time base of one stream of a file.
class StreamParameters final : public ComObject<Implements<IUnknown, IID_StreamParameters>> {
public:
    // A copy of the stream's parameters, with the caller's reference; null without memory.
    static StreamParameters* Create(const AVCodecParameters* parameters, AVRational timeBase,
                                    AVRational frameRate = {0, 1});

    const AVCodecParameters* Parameters() const { return m_parameters; }
    AVRational TimeBase() const { return m_timeBase; }
    // Frames per second of a video stream; {0, 1} when unknown.
    AVRational FrameRate() const { return m_frameRate; }

private:
    StreamParameters() = default;
    ~StreamParameters() override;

    AVCodecParameters* m_parameters = nullptr;
    AVRational m_timeBase{1, 1};
    AVRational m_frameRate{0, 1};
};

// The type of a compressed stream: major type audio or video, the private subtype and format
// type, and the parameters in pUnk.
HRESULT MakeCompressedType(const GUID& majorType, StreamParameters* parameters, CMediaType* type);
// The parameters a compressed type carries (no reference added), or null.
StreamParameters* ParametersOf(const AM_MEDIA_TYPE& type);

// 100-ns units from a stream's time base, and back.
LONGLONG ToHns(int64_t value, AVRational timeBase);
int64_t FromHns(LONGLONG hns, AVRational timeBase);

}  // namespace nemar::dshow
