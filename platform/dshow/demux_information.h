// What the file source answers as the chip vendor's demultiplexer (<nemar/viz_video.h>):
// seekability, the container and video codec, the bit rate, the playing audio stream's codec,
// the stream's aspect and the container's display size. The facts are read from FFmpeg once,
// when the file opens; only the playing audio stream is asked for each time. An inner object
// of the source (aggregated): its IUnknown is the source's.
#pragma once

#include <nemar/viz_video.h>
#include <streams.h>

#include <functional>
#include <vector>

struct AVFormatContext;

namespace nemar::dshow {

// The facts, apart from FFmpeg's types so that they can be checked without a file.
struct DemuxFacts {
    int seekable = 1;
    VideoStreamInfo video{};  // container type 8 ("AUDIO") without a video stream
    int bitRate = 0;
    int aspectValue = 0, aspectKind = 0;
    int displayWidth = 0, displayHeight = 0;
    std::vector<AudioStreamInfo> audio;  // by the file's stream index; codec id 0 for others
};

DemuxFacts ReadDemuxFacts(const AVFormatContext* format, int videoStream);

class DemuxInformation final : public CUnknown,
                               public IVizSeekable,
                               public IVizVideoInfo,
                               public IVizBitRate,
                               public IVizAudioInfo,
                               public IVizGmcFlag,
                               public IVizWeightedPredictionFlag,
                               public IVizAspectValue,
                               public IVizAspectKind,
                               public IVizDisplaySize {
public:
    // playingAudio: the file's stream index of the audio that plays now, or -1.
    DemuxInformation(LPUNKNOWN outer, DemuxFacts facts, std::function<int()> playingAudio);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;
    // True for the IIDs it answers.
    static bool Answers(REFIID iid);

    STDMETHODIMP GetSeekable(int* seekable) noexcept override;
    STDMETHODIMP GetVideoInfo(VideoStreamInfo* info) noexcept override;
    STDMETHODIMP GetBitRate(int* bitsPerSecond) noexcept override;
    // E_FAIL when no audio plays.
    STDMETHODIMP GetAudioInfo(AudioStreamInfo* info) noexcept override;
    // Global motion compensation and weighted prediction play here like any other video: 0.
    STDMETHODIMP GetGmc(BYTE* used) noexcept override;
    STDMETHODIMP GetWeightedPrediction(BYTE* used) noexcept override;
    STDMETHODIMP GetAspectValue(int* value) noexcept override;
    STDMETHODIMP GetAspectKind(int* kind) noexcept override;
    STDMETHODIMP GetDisplaySize(int* width, int* height) noexcept override;

    // The pixel shape an ASF file gives (its aspect ratio fields), which its demultiplexer
    // reports as the stream's aspect; false for other files and square pixels.
    bool StreamAspect(int* numerator, int* denominator) const;

private:
    DemuxFacts m_facts;
    std::function<int()> m_playingAudio;
};

}  // namespace nemar::dshow
