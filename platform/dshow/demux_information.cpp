// The vendor demultiplexer's answers from FFmpeg's view of the file: tables from FFmpeg's
// format names and codec ids to the vendor's container types and audio codec ids, the video's
// FourCC, and its aspect in the form the vendor reports for each codec.
#include "demux_information.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

#include <climits>
#include <string_view>

namespace nemar::dshow {

namespace {

// Pairs the leading name in a demuxer's comma-separated name list with the vendor's container
// type; ContainerType does the matching.
struct ContainerName {
    const char* ffmpegName;  // the first name of the demuxer's list
    int type;
};

// The match is on the whole first name, so "mov,mp4,m4a,..." is found through "mov" and
// "matroska,webm" through "matroska". An entry spelled with a later alias would not be found.
constexpr ContainerName kContainers[] = {
    {"matroska", kVizContainerMkv}, {"mov", kVizContainerMp4},   {"avi", kVizContainerAvi},
    {"mpeg", kVizContainerMpg},     {"mpegts", kVizContainerTs}, {"asf", kVizContainerAsf},
    {"rm", kVizContainerRmff},      {"ogg", kVizContainerOgg},   {"flv", kVizContainerFlv},
};

// One FFmpeg codec id and the number the vendor reports for it.
struct AudioCodec {
    AVCodecID id;
    int vendorId;
};

// Several FFmpeg ids may share one vendor id, as the four PCM forms share 1 and both WMA versions
// share 353. That works because the table is searched by the FFmpeg id and not the other way
// round.
constexpr AudioCodec kAudioCodecs[] = {
    {AV_CODEC_ID_PCM_S16LE, 1},
    {AV_CODEC_ID_PCM_S16BE, 1},
    {AV_CODEC_ID_PCM_U8, 1},
    {AV_CODEC_ID_PCM_S24LE, 1},
    {AV_CODEC_ID_ADPCM_MS, 2},
    {AV_CODEC_ID_PCM_ALAW, 6},
    {AV_CODEC_ID_PCM_MULAW, 7},
    {AV_CODEC_ID_WMAVOICE, 10},
    {AV_CODEC_ID_ADPCM_IMA_WAV, 17},
    {AV_CODEC_ID_ADPCM_G726, 69},
    {AV_CODEC_ID_MP2, 80},
    {AV_CODEC_ID_MP3, 85},
    {AV_CODEC_ID_AMR_NB, 87},
    {AV_CODEC_ID_AMR_WB, 88},
    {AV_CODEC_ID_WMAV1, 353},
    {AV_CODEC_ID_WMAV2, 353},
    {AV_CODEC_ID_WMAPRO, 354},
    {AV_CODEC_ID_WMALOSSLESS, 355},
    {AV_CODEC_ID_QDM2, 1104},
    {AV_CODEC_ID_APE, 2718},
    {AV_CODEC_ID_AC3, 8192},
    {AV_CODEC_ID_EAC3, 8192},
    {AV_CODEC_ID_DTS, 8193},
    {AV_CODEC_ID_VORBIS, 26447},
    {AV_CODEC_ID_TTA, 30625},
    {AV_CODEC_ID_SPEEX, 41225},
    {AV_CODEC_ID_AAC, 43712},
    {AV_CODEC_ID_QCELP, 52224},
    {AV_CODEC_ID_EVRC, 52480},
    {AV_CODEC_ID_FLAC, 61868},
    {AV_CODEC_ID_ADPCM_IMA_QT, 0x10011},
    {AV_CODEC_ID_COOK, 0x636F6F6B},
};

// The first letter lands in the lowest byte, the order FFmpeg uses for codec_tag, so "H264"
// becomes 0x34363248. The array reference of five accepts just four letters and the terminator,
// and the BYTE casts keep a char above 0x7F from being sign-extended into the higher bytes.
constexpr unsigned FourCC(const char (&text)[5]) {
    return unsigned(BYTE(text[0])) | unsigned(BYTE(text[1])) << 8 | unsigned(BYTE(text[2])) << 16 |
           unsigned(BYTE(text[3])) << 24;
}

// The FourCC of a video codec whose container carries no tag (MKV, TS, ...).
struct VideoCodec {
    AVCodecID id;
    unsigned fourCC;
};

// Consulted by VideoFourCC when codec_tag is zero; a codec missing here then reports 0.
constexpr VideoCodec kVideoCodecs[] = {
    {AV_CODEC_ID_H264, FourCC("H264")},       {AV_CODEC_ID_HEVC, FourCC("HEVC")},
    {AV_CODEC_ID_MPEG4, FourCC("MP4V")},      {AV_CODEC_ID_MPEG2VIDEO, FourCC("MPG2")},
    {AV_CODEC_ID_MPEG1VIDEO, FourCC("MPG1")}, {AV_CODEC_ID_MSMPEG4V1, FourCC("MPG4")},
    {AV_CODEC_ID_MSMPEG4V2, FourCC("MP42")},  {AV_CODEC_ID_MSMPEG4V3, FourCC("MP43")},
    {AV_CODEC_ID_WMV1, FourCC("WMV1")},       {AV_CODEC_ID_WMV2, FourCC("WMV2")},
    {AV_CODEC_ID_WMV3, FourCC("WMV3")},       {AV_CODEC_ID_VC1, FourCC("WVC1")},
    {AV_CODEC_ID_FLV1, FourCC("FLV1")},       {AV_CODEC_ID_H263, FourCC("H263")},
    {AV_CODEC_ID_VP8, FourCC("VP80")},        {AV_CODEC_ID_VP9, FourCC("VP90")},
    {AV_CODEC_ID_MJPEG, FourCC("MJPG")},      {AV_CODEC_ID_THEORA, FourCC("THEO")},
    {AV_CODEC_ID_RV40, FourCC("RV40")},
};

// The absence of a video stream decides before the container does: an MP4 holding just sound is
// reported as audio, not as MP4. A container that is not in the table gives 0.
int ContainerType(const AVFormatContext* format, int videoStream) {
    if (videoStream < 0)
        return kVizContainerAudio;
    std::string_view names = format->iformat->name;
    // For a name without a comma, find returns npos and substr takes the whole name, so "avi"
    // needs no special case.
    std::string_view first = names.substr(0, names.find(','));
    for (const ContainerName& container : kContainers)
        if (first == container.ffmpegName)
            return container.type;
    return 0;
}

// The container's own tag wins over the table, so H.264 tagged avc1 in an MP4 is reported as avc1,
// while the same codec without a tag is reported as H264.
unsigned VideoFourCC(const AVCodecParameters* codec) {
    if (codec->codec_tag)
        return codec->codec_tag;
    for (const VideoCodec& known : kVideoCodecs)
        if (known.id == codec->codec_id)
            return known.fourCC;
    return 0;
}

// Returns 0 for a codec the vendor table does not list, the same value a non-audio stream has in
// DemuxFacts.
int AudioCodecId(AVCodecID id) {
    for (const AudioCodec& known : kAudioCodecs)
        if (known.id == id)
            return known.vendorId;
    return 0;
}

// MPEG-2's aspect_ratio_information from the display ratio: 1 square pixels, 2 4:3, 3 16:9,
// 4 2.21:1.
int Mpeg2AspectCode(AVRational sampleAspect, int width, int height) {
    // Guards the division below and the one inside av_q2d; 0 means that no ratio could be worked
    // out.
    if (sampleAspect.num <= 0 || sampleAspect.den <= 0 || height <= 0)
        return 0;
    // Example: 720x576 with a sample aspect of 64:45 is shown 1024 wide, and 1024 / 576 = 1.778
    // matches 16:9, code 3.
    double display = av_q2d(sampleAspect) * width / height;
    struct Code {
        double ratio;
        int code;
    };
    // Each ratio accepts 2% either way, since rounded sample aspects seldom give it exactly. The
    // windows are about 1.307 to 1.360, 1.742 to 1.813 and 2.166 to 2.254; they do not overlap, so
    // the order of the entries does not matter.
    constexpr Code kCodes[] = {{4.0 / 3, 2}, {16.0 / 9, 3}, {2.21, 4}};
    for (const Code& code : kCodes)
        if (display > code.ratio * 0.98 && display < code.ratio * 1.02)
            return code.code;
    // A display ratio outside the three windows is answered with code 1.
    return 1;
}

// MPEG-4 Visual's pixel aspect codes 1 to 5.
int Mpeg4AspectCode(AVRational sampleAspect) {
    // The position in this array plus one is the code, so the order must stay. av_cmp_q compares
    // values, not terms: 24:22 equals 12:11 and gives 2. The match is exact, and 0 tells
    // ReadAspect to use the packed form instead.
    constexpr AVRational kCodes[] = {{1, 1}, {12, 11}, {10, 11}, {16, 11}, {40, 33}};
    for (int i = 0; i < 5; ++i)
        if (av_cmp_q(sampleAspect, kCodes[i]) == 0)
            return i + 1;
    return 0;
}

// The aspect as the vendor's decoders report it: MPEG-2 by its aspect code, MPEG-4 Visual by
// its pixel aspect code (other ratios packed in bytes), every other codec as H.264's explicit
// sample aspect (num << 16 | den). Square pixels and unknown ratios report nothing.
void ReadAspect(const AVStream* stream, DemuxFacts* facts) {
    // The branches run from container to codec: MKV and ASF fill the display fields and return, so
    // aspectKind and aspectValue keep their zeros there. facts->video.containerType must be set
    // before the call.
    const AVCodecParameters* codec = stream->codecpar;
    // The ratio from the container is preferred; the codec's own is used when the container gives
    // none.
    AVRational sar =
        stream->sample_aspect_ratio.num ? stream->sample_aspect_ratio : codec->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0 || av_cmp_q(sar, AVRational{1, 1}) == 0)
        return;
    if (facts->video.containerType == kVizContainerMkv) {
        // MKV keeps a display size, which FFmpeg turned into the sample aspect.
        facts->displayWidth = int(av_rescale(codec->width, sar.num, sar.den));
        // The coded height is kept and the width stretched: 720x576 at 64:45 becomes 1024x576.
        facts->displayHeight = codec->height;
        return;
    }
    // For ASF the display fields hold the two terms of the pixel ratio rather than a picture size.
    // StreamAspect reads them back in that sense.
    if (facts->video.containerType == kVizContainerAsf) {
        facts->displayWidth = sar.num;
        facts->displayHeight = sar.den;
        return;
    }
    if (codec->codec_id == AV_CODEC_ID_MPEG2VIDEO) {
        facts->aspectKind = 2;
        facts->aspectValue = Mpeg2AspectCode(sar, codec->width, codec->height);
        return;
    }
    // A ratio without one of the five codes falls through to the packed form below, with kind 0.
    if (codec->codec_id == AV_CODEC_ID_MPEG4 && Mpeg4AspectCode(sar)) {
        facts->aspectKind = 3;
        facts->aspectValue = Mpeg4AspectCode(sar);
        return;
    }
    // Both terms must fit in 16 bits to be packed. av_reduce returns 0 when the ratio cannot be
    // expressed exactly within 0xFFFF, and then nothing is reported. 64:45 is packed as
    // 0x0040002D.
    AVRational reduced{};
    if (!av_reduce(&reduced.num, &reduced.den, sar.num, sar.den, 0xFFFF))
        return;
    facts->aspectKind = 0;
    facts->aspectValue = int(unsigned(reduced.num) << 16 | unsigned(reduced.den));
}

}  // namespace

// The container type is filled in before ReadAspect runs, because that function chooses its branch
// by it. A negative videoStream leaves the FourCC and aspect fields at their defaults.
DemuxFacts ReadDemuxFacts(const AVFormatContext* format, int videoStream) {
    DemuxFacts facts;
    // Without an I/O context, or with one that cannot seek by byte position, the answer is 0.
    facts.seekable = format->pb && (format->pb->seekable & AVIO_SEEKABLE_NORMAL) ? 1 : 0;
    facts.video.containerType = ContainerType(format, videoStream);
    // FFmpeg's bit rate is 64 bits wide; a value that does not fit an int is reported as 0, like
    // an unknown one, instead of being cut off.
    facts.bitRate = format->bit_rate > 0 && format->bit_rate < INT_MAX ? int(format->bit_rate) : 0;
    if (videoStream >= 0) {
        const AVStream* stream = format->streams[videoStream];
        facts.video.fourCC = VideoFourCC(stream->codecpar);
        ReadAspect(stream, &facts);
    }
    // The vector has a slot for each stream of the file, not just for audio, so that the index
    // from the playing-audio callback can be used on it directly.
    facts.audio.resize(format->nb_streams);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* codec = format->streams[i]->codecpar;
        if (codec->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        facts.audio[i] = {AudioCodecId(codec->codec_id), codec->ch_layout.nb_channels,
                          int(codec->bit_rate), codec->sample_rate};
    }
    return facts;
}

// The outer unknown goes to CUnknown, so references taken on these interfaces are counted on the
// source. The callback is kept and runs on each GetAudioInfo call.
DemuxInformation::DemuxInformation(LPUNKNOWN outer, DemuxFacts facts,
                                   std::function<int()> playingAudio)
    : CUnknown(u"Demux information", outer),
      m_facts(std::move(facts)),
      m_playingAudio(std::move(playingAudio)) {}

// FfmpegSource asks this before forwarding a query, so the list must agree with the branches of
// NonDelegatingQueryInterface: an IID handled there but absent here is not reached through the
// source. IID_IUnknown is left out, which keeps the source's identity its own.
bool DemuxInformation::Answers(REFIID iid) {
    for (const IID* answered :
         {&IID_IVizSeekable, &IID_IVizVideoInfo, &IID_IVizVideoInfoOld, &IID_IVizBitRate,
          &IID_IVizAudioInfo, &IID_IVizGmcFlag, &IID_IVizWeightedPredictionFlag,
          &IID_IVizAspectValue, &IID_IVizAspectKind, &IID_IVizDisplaySize})
        if (iid == *answered)
            return true;
    return false;
}

// Each cast picks the base whose vtable belongs to the IID; with this many interface bases the
// pointers differ, so a cast to another base would hand out the wrong methods.
STDMETHODIMP DemuxInformation::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IVizSeekable)
        return GetInterface(static_cast<IVizSeekable*>(this), object);
    // Two IIDs lead to the same interface, so callers using the old one get the same methods.
    if (iid == IID_IVizVideoInfo || iid == IID_IVizVideoInfoOld)
        return GetInterface(static_cast<IVizVideoInfo*>(this), object);
    if (iid == IID_IVizBitRate)
        return GetInterface(static_cast<IVizBitRate*>(this), object);
    if (iid == IID_IVizAudioInfo)
        return GetInterface(static_cast<IVizAudioInfo*>(this), object);
    if (iid == IID_IVizGmcFlag)
        return GetInterface(static_cast<IVizGmcFlag*>(this), object);
    if (iid == IID_IVizWeightedPredictionFlag)
        return GetInterface(static_cast<IVizWeightedPredictionFlag*>(this), object);
    if (iid == IID_IVizAspectValue)
        return GetInterface(static_cast<IVizAspectValue*>(this), object);
    if (iid == IID_IVizAspectKind)
        return GetInterface(static_cast<IVizAspectKind*>(this), object);
    if (iid == IID_IVizDisplaySize)
        return GetInterface(static_cast<IVizDisplaySize*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP DemuxInformation::GetSeekable(int* seekable) noexcept {
    if (!seekable)
        return E_POINTER;
    *seekable = m_facts.seekable;
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetVideoInfo(VideoStreamInfo* info) noexcept {
    if (!info)
        return E_POINTER;
    *info = m_facts.video;
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetBitRate(int* bitsPerSecond) noexcept {
    if (!bitsPerSecond)
        return E_POINTER;
    *bitsPerSecond = m_facts.bitRate;
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetAudioInfo(AudioStreamInfo* info) noexcept {
    if (!info)
        return E_POINTER;
    // Asked afresh on each call, so the answer follows a change of the playing stream. -1, or an
    // index beyond the table, ends in E_FAIL with *info untouched.
    int stream = m_playingAudio ? m_playingAudio() : -1;
    if (stream < 0 || stream >= int(m_facts.audio.size()))
        return E_FAIL;
    *info = m_facts.audio[std::size_t(stream)];
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetGmc(BYTE* used) noexcept {
    if (!used)
        return E_POINTER;
    *used = 0;
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetWeightedPrediction(BYTE* used) noexcept {
    return GetGmc(used);
}

// To be read together with GetAspectKind: the same number means an aspect code for kinds 2 and 3
// and a packed ratio for kind 0. A value of 0 with kind 0 means nothing was reported.
STDMETHODIMP DemuxInformation::GetAspectValue(int* value) noexcept {
    if (!value)
        return E_POINTER;
    *value = m_facts.aspectValue;
    return S_OK;
}

STDMETHODIMP DemuxInformation::GetAspectKind(int* kind) noexcept {
    if (!kind)
        return E_POINTER;
    *kind = m_facts.aspectKind;
    return S_OK;
}

// A height of 0 is what ReadAspect leaves for square or unknown pixels, so it doubles as the "no
// ratio" mark. On false the outputs are left as they were.
bool DemuxInformation::StreamAspect(int* numerator, int* denominator) const {
    if (m_facts.video.containerType != kVizContainerAsf || m_facts.displayHeight <= 0)
        return false;
    *numerator = m_facts.displayWidth;
    *denominator = m_facts.displayHeight;
    return true;
}

// Both are 0 unless ReadAspect found a non-square ratio in an MKV or ASF file.
STDMETHODIMP DemuxInformation::GetDisplaySize(int* width, int* height) noexcept {
    if (!width || !height)
        return E_POINTER;
    *width = m_facts.displayWidth;
    *height = m_facts.displayHeight;
    return S_OK;
}

}  // namespace nemar::dshow
