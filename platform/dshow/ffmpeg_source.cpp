// FfmpegSource: opening a file with libavformat, its output pins, and the streaming thread
// that reads packets and delivers them with times relative to the current segment.
//
// Streaming thread: started by Pause from Stopped, ended by Stop and around each seek.
// A seek while streaming: flush downstream (so a blocked delivery returns), join the thread,
// end the flush, move the file, announce the new segment, start again.
#include "ffmpeg_source.h"

#include "ffmpeg_source_pin.h"
#include "packet_sample.h"

#include "kernel/device_path.h"
#include "kernel/files_in_use.h"

#include <nemar/trace.h>
#include <nemar/viz_video.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// {5E0B8A30-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(CLSID_NemarFileSource, 0x5E0B8A30, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);

// The largest time there is, so the stop test in DeliverPacket does not end the stream before the
// file does.
constexpr LONGLONG kNoStop = std::numeric_limits<LONGLONG>::max();

}  // namespace

// The filter shares m_lock with its pins: AddPin hands the same lock to each of them.
FfmpegSource::FfmpegSource()
    : CBaseFilter(u"File source", nullptr, &m_lock, CLSID_NemarFileSource) {}

// The thread is joined first because it uses both the pins and m_format. The in-use mark is
// dropped last, after the file is closed, and just when OpenFile got as far as setting it.
FfmpegSource::~FfmpegSource() {
    StopStreaming(false);
    for (SourcePin* pin : m_pins)
        delete pin;
    avformat_close_input(&m_format);
    if (m_fileInUse)
        ReleaseFileInUse(m_hostPath);
}

// On success the caller owns the one reference taken here.
HRESULT FfmpegSource::Open(const WCHAR* devicePath, FfmpegSource** source) {
    *source = nullptr;
    if (!devicePath)
        return E_POINTER;
    std::string hostPath;
    if (MapExistingDevicePath(devicePath, hostPath) != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    auto* created = new (std::nothrow) FfmpegSource();
    if (!created)
        return E_OUTOFMEMORY;
    // A new object starts with a count of zero. With this reference held, the release on failure
    // destroys it, and the destructor clears up whatever OpenFile had finished.
    created->NonDelegatingAddRef();
    HRESULT hr = created->OpenFile(hostPath);
    if (FAILED(hr)) {
        created->NonDelegatingRelease();
        return hr;
    }
    *source = created;
    return S_OK;
}

// An early return leaves the members half filled; Open then releases the object, so nothing is
// undone here.
HRESULT FfmpegSource::OpenFile(const std::string& hostPath) {
    m_hostPath = hostPath;
    if (avformat_open_input(&m_format, hostPath.c_str(), nullptr, nullptr) < 0)
        return VFW_E_UNKNOWN_FILE_TYPE;
    // While the source lives the file is open as on the device: it cannot be deleted.
    MarkFileInUse(hostPath);
    // Set only after the mark is made, so the destructor releases just what was taken.
    m_fileInUse = true;
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        return VFW_E_INVALID_FILE_FORMAT;
    // Media times count from the file's own start. If a transport stream begins at 1.4 s,
    // m_fileStartHns is 14,000,000 and a packet stamped 1.4 s is at position 0.
    if (m_format->start_time != AV_NOPTS_VALUE)
        m_fileStartHns = ToHns(m_format->start_time, AV_TIME_BASE_Q);
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_durationHns = ToHns(m_format->duration, AV_TIME_BASE_Q);
    // A duration that is missing or worked out from the bit rate is an estimate, which
    // LearnDuration may correct; any other is left alone.
    m_durationGuessed = m_durationHns == 0 ||
                        m_format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    m_stopHns = kNoStop;

    // Negative when the file has no audio, which the tests below rely on.
    int audio = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    int video = -1;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* stream = m_format->streams[i];
        // Cover art counts as a video stream in FFmpeg; without this an audio file with a picture
        // would get a video pin.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_audioStreams.push_back(int(i));
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && video < 0)
            video = int(i);
    }
    // The file needs one playable stream, not both; sound alone or video alone is enough.
    if (audio < 0 && video < 0)
        return VFW_E_UNSUPPORTED_STREAM;
    HRESULT hr = S_OK;
    // The audio pin is made first, so it has index 0 whenever there is one. If it fails, the video
    // pin is not attempted.
    if (audio >= 0)
        hr = AddPin(audio, MEDIATYPE_Audio, u"Audio");
    if (SUCCEEDED(hr) && video >= 0)
        hr = AddPin(video, MEDIATYPE_Video, u"Video");
    // Only the played streams are read.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        if (int(i) != audio && int(i) != video)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    if (SUCCEEDED(hr))
        m_demux = std::make_unique<DemuxInformation>(GetOwner(), ReadDemuxFacts(m_format, video),
                                                     [this] { return PlayingAudioStream(); });
    return hr;
}

// The reference that Create returns is given up here whether or not the type could be made.
HRESULT FfmpegSource::MakeStreamType(int streamIndex, const GUID& majorType, CMediaType* type) {
    const AVStream* stream = m_format->streams[streamIndex];
    StreamParameters* parameters =
        StreamParameters::Create(stream->codecpar, stream->time_base, stream->avg_frame_rate);
    if (!parameters)
        return E_OUTOFMEMORY;
    HRESULT hr = MakeCompressedType(majorType, parameters, type);
    parameters->Release();
    return hr;
}

HRESULT FfmpegSource::AddPin(int streamIndex, const GUID& majorType, const WCHAR* name) {
    CMediaType type;
    if (HRESULT made = MakeStreamType(streamIndex, majorType, &type); FAILED(made))
        return made;
    HRESULT hr = S_OK;
    // The constructor reports its failure through hr, so a pin can exist and still be unusable; it
    // is then deleted here. Pins that reach m_pins are deleted by the destructor.
    auto* pin = new (std::nothrow) SourcePin(this, &m_lock, streamIndex, type, name, &hr);
    if (!pin)
        return E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pin;
        return hr;
    }
    m_pins.push_back(pin);
    return S_OK;
}

STDMETHODIMP FfmpegSource::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_INemarGraphSource)
        return GetInterface(static_cast<INemarGraphSource*>(this), object);
    if (iid == IID_INemarAudioTracks)
        return GetInterface(static_cast<INemarAudioTracks*>(this), object);
    if (iid == IID_INemarMediaTags)
        return GetInterface(static_cast<INemarMediaTags*>(this), object);
    // m_demux is null until OpenFile has succeeded. The inner object supplies the interface while
    // its reference counting goes to this source.
    if (m_demux && DemuxInformation::Answers(iid))
        return m_demux->NonDelegatingQueryInterface(iid, object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int FfmpegSource::GetPinCount() {
    return int(m_pins.size());
}

CBasePin* FfmpegSource::GetPin(int index) {
    // An index out of range gives null. The pointer carries no added reference.
    return index >= 0 && index < int(m_pins.size()) ? m_pins[std::size_t(index)] : nullptr;
}

// Called from Stopped and also from Running, and only the first needs a thread. The state is read
// before the base call because that call changes it, and the thread starts after it, when the base
// class has activated the pins.
STDMETHODIMP FfmpegSource::Pause() noexcept {
    CAutoLock lock(&m_lock);
    bool wasStopped = m_State == State_Stopped;
    HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr) && wasStopped)
        StartStreaming();
    return hr;
}

// The join happens with m_lock held, so nothing the streaming thread calls may wait for that lock.
// No flush is sent here. The thread ends before the base class deactivates the pins.
STDMETHODIMP FfmpegSource::Stop() noexcept {
    CAutoLock lock(&m_lock);
    StopStreaming(false);
    return CBaseFilter::Stop();
}

// 0 while the length is unknown; for a guessed duration the value can change as the file is read.
STDMETHODIMP FfmpegSource::GetDuration(LONGLONG* durationHns) noexcept {
    if (!durationHns)
        return E_POINTER;
    *durationHns = m_durationHns;
    return S_OK;
}

// The rate rides on the next segment, which the renderers pace by; the graph starts one.
STDMETHODIMP FfmpegSource::SetRate(double rate) noexcept {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0.0))
        return E_INVALIDARG;
    CAutoLock lock(&m_lock);
    m_rate = rate;
    return S_OK;
}

// While stopped this just records the position for the next start. While streaming it does the
// whole cycle of flush, join and restart.
STDMETHODIMP FfmpegSource::SetPositions(LONGLONG positionHns, LONGLONG stopHns) noexcept {
    CAutoLock lock(&m_lock);
    // A thread that has run to the end of the file stays joinable until it is joined, so a seek
    // after the end also restarts the streaming.
    bool streaming = m_thread.joinable();
    if (streaming)
        StopStreaming(true);
    {
        std::lock_guard position(m_positionMutex);
        m_segmentStartHns = positionHns < 0 ? 0 : positionHns;
        m_stopHns = stopHns;
        m_positionPending = true;
    }
    if (streaming)
        StartStreaming();
    return S_OK;
}

// Runs to its end before the new thread exists, so moving the file and announcing the segment
// cannot overlap with reading.
void FfmpegSource::StartStreaming() {
    // Assigning to a std::thread that is still joinable would terminate the process.
    if (m_thread.joinable())
        return;
    {
        std::lock_guard position(m_positionMutex);
        // A freshly opened file already stands at its beginning, so a first start at 0 needs no
        // seek, which matters for files that refuse one. m_atStart is cleared below, and later
        // starts with a pending position do seek, even to 0.
        if (m_positionPending && !(m_atStart && m_segmentStartHns == 0))
            MoveTo(m_segmentStartHns);
        m_positionPending = false;
        m_atStart = false;
    }
    for (SourcePin* pin : m_pins) {
        // A pin whose downstream failed in the last run gets another chance. The segment goes out
        // before the first packet because sample times are relative to it.
        pin->SetFailed(false);
        if (pin->IsConnected())
            pin->DeliverNewSegment(m_segmentStartHns, m_stopHns, m_rate);
    }
    // exchange returns the old value, so these notices go out on the first start and not again
    // after a seek or stop.
    if (!std::exchange(m_seekableAnnounced, true)) {
        NotifyEvent(EC_NEMAR_NOTICE_UPDATE_SEEKABLE, 0, 0);
        AnnounceStreamAspect();
    }
    m_readEndHns = 0;
    // StopStreaming leaves the flag set; it has to be cleared before the thread looks at it.
    m_stopRequested = false;
    m_thread = std::thread([this] { StreamLoop(); });
}

// The key frame at or before the position; what comes before it is trimmed by the decoders,
// which see negative sample times. A file without an index (FLV, some MPEG files) may refuse to
// seek: the start is then reached by opening it again, other positions not at all.
void FfmpegSource::MoveTo(LONGLONG positionHns) {
    // The file's start is added back: position 10 s in a file that begins at 1.4 s seeks to 11.4
    // s. With target also as the upper limit, the seek may land earlier but not later.
    int64_t target = FromHns(m_fileStartHns + positionHns, AV_TIME_BASE_Q);
    if (avformat_seek_file(m_format, -1, std::numeric_limits<int64_t>::min(), target, target, 0) >=
        0)
        return;
    if (positionHns == 0 && Reopen())
        return;
    NEMAR_WARN("seek to %lld failed", static_cast<long long>(positionHns));
}

// The new context is opened beside the old one and replaces it only once it is usable, so a
// failure leaves m_format as it was.
bool FfmpegSource::Reopen() {
    AVFormatContext* fresh = nullptr;
    if (avformat_open_input(&fresh, m_hostPath.c_str(), nullptr, nullptr) < 0)
        return false;
    // Pins and the demultiplexer's facts refer to streams by index, so a context with a different
    // number of streams is not accepted.
    if (avformat_find_stream_info(fresh, nullptr) < 0 ||
        fresh->nb_streams != m_format->nb_streams) {
        avformat_close_input(&fresh);
        return false;
    }
    // A new context reads all streams; the choice made in OpenFile is copied before the old
    // context goes.
    for (unsigned i = 0; i < fresh->nb_streams; ++i)
        fresh->streams[i]->discard = m_format->streams[i]->discard;
    avformat_close_input(&m_format);
    m_format = fresh;
    return true;
}

// flushDownstream is true for a seek and false for Stop and the destructor. Without a thread there
// is nothing to do.
void FfmpegSource::StopStreaming(bool flushDownstream) {
    if (!m_thread.joinable())
        return;
    // The flag is set before the flush, so the loop sees it once a blocked delivery returns. The
    // flush comes before the join, since a delivery waiting in a paused renderer would otherwise
    // keep the join waiting.
    m_stopRequested = true;
    if (flushDownstream)
        for (SourcePin* pin : m_pins)
            if (pin->IsConnected())
                pin->DeliverBeginFlush();
    m_thread.join();
    if (flushDownstream)
        for (SourcePin* pin : m_pins)
            if (pin->IsConnected()) {
                // Ended only after the join: with the thread gone, no packet from the old position
                // can follow the flush.
                pin->DeliverEndFlush();
                pin->RestateTypeAfterFlush();
            }
    // The file now stands wherever the thread stopped: the next start seeks to the segment.
    std::lock_guard position(m_positionMutex);
    m_positionPending = true;
}

// The callback given to DemuxInformation. It takes m_lock, so it must not be called from the
// streaming thread, which Stop joins under that lock. An unconnected audio pin counts as no audio.
int FfmpegSource::PlayingAudioStream() {
    CAutoLock lock(&m_lock);
    SourcePin* pin = AudioPin();
    return pin && pin->IsConnected() ? pin->StreamIndex() : -1;
}

SourcePin* FfmpegSource::AudioPin() {
    for (SourcePin* pin : m_pins)
        if (pin->IsAudio())
            return pin;
    return nullptr;
}

// Null for a stream that has no pin; DeliverPacket drops such packets.
SourcePin* FfmpegSource::PinForStream(int streamIndex) {
    for (SourcePin* pin : m_pins)
        if (pin->StreamIndex() == streamIndex)
            return pin;
    return nullptr;
}

// The body of the streaming thread. It ends on a stop request, at the end of the file, on a read
// error, or when DeliverPacket says that nothing more can go. If the packet cannot be allocated
// the loop is skipped.
void FfmpegSource::StreamLoop() {
    AVPacket* packet = av_packet_alloc();
    bool first = true;
    while (packet && !m_stopRequested) {
        int result = 0;
        {
            // The mutex covers the read alone. Delivery happens outside it because it can block
            // for as long as the renderers are paused.
            std::lock_guard position(m_positionMutex);
            result = av_read_frame(m_format, packet);
        }
        // A read error also ends the stream downstream, so the renderers finish instead of
        // waiting; the notice is what tells it from a normal end.
        if (result < 0) {
            if (result != AVERROR_EOF) {
                NEMAR_WARN("read error %d: ending the stream", result);
                NotifyEvent(EC_NEMAR_NOTICE_READ_FAIL, 0, 0);
            } else {
                LearnDuration(m_readEndHns, true);
            }
            DeliverEndOfStream();
            break;
        }
        if (!DeliverPacket(packet, first))
            break;
    }
    av_packet_free(&packet);
}

// Delivers one packet (and frees its data either way); false once nothing more can go.
bool FfmpegSource::DeliverPacket(AVPacket* packet, bool& firstAfterStart) {
    // Dropping the packet still answers true, so the other streams go on.
    SourcePin* pin = PinForStream(packet->stream_index);
    if (!pin || !pin->IsConnected() || pin->Failed()) {
        av_packet_unref(packet);
        return true;
    }
    const AVStream* stream = m_format->streams[packet->stream_index];
    // Some containers give no presentation time; the decoding time stands in, and with neither the
    // packet is placed at the segment start, sample time 0.
    int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    LONGLONG mediaHns =
        pts != AV_NOPTS_VALUE ? ToHns(pts, stream->time_base) - m_fileStartHns : m_segmentStartHns;
    // The first packet of a connected stream at or past the stop position ends all streams, not
    // just its own.
    if (mediaHns >= m_stopHns) {
        av_packet_unref(packet);
        DeliverEndOfStream();
        return false;
    }
    // Example: with the segment at 10 s, a packet from a key frame at 9 s gets -10,000,000.
    REFERENCE_TIME start = mediaHns - m_segmentStartHns;
    // A packet without a duration lasts one unit, so that stop stays after start.
    REFERENCE_TIME stop =
        start + (packet->duration > 0 ? ToHns(packet->duration, stream->time_base) : 1);
    // Adding the segment start turns the segment time back into a position in the file, which is
    // what a duration is measured in.
    LearnDuration(stop + m_segmentStartHns, false);
    bool key = packet->flags & AV_PKT_FLAG_KEY;

    AVPacket* owned = av_packet_alloc();
    if (!owned) {
        av_packet_unref(packet);
        return false;
    }
    // Moves the data to a packet of its own without copying it, and leaves the loop's packet blank
    // for the next read.
    av_packet_move_ref(owned, packet);
    PacketSample* sample = PacketSample::Create(owned);
    // A receiver such as CodecFilter::Receive looks for a new type on the sample itself, so this
    // must come before Deliver.
    if (!sample || FAILED(pin->CarryTypeChange(sample))) {
        if (sample)
            sample->Release();
        return false;
    }
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(key);
    sample->SetDiscontinuity(firstAfterStart);
    firstAfterStart = false;
    HRESULT hr = pin->Deliver(sample);
    // Gives up this function's own reference whatever the result; a receiver that keeps the sample
    // holds its own.
    sample->Release();
    if (FAILED(hr)) {
        NEMAR_TRACE("stream %d: downstream answered 0x%08x", pin->StreamIndex(), unsigned(hr));
        // The pin is skipped until the next StartStreaming. Streaming goes on while another
        // connected pin still accepts data, so sound can continue after the video has failed, and
        // ends when none is left.
        pin->SetFailed(true);
        for (SourcePin* other : m_pins)
            if (other->IsConnected() && !other->Failed())
                return true;
        return false;
    }
    return true;
}

// A guessed duration is bettered by what is read: a packet that ends beyond it, or the end of
// the file (the end of the furthest packet then). The graph hears of each new whole second.
void FfmpegSource::LearnDuration(LONGLONG endHns, bool atEnd) {
    if (!m_durationGuessed)
        return;
    m_readEndHns = std::max(m_readEndHns, endHns);
    // While reading, the duration can only grow; at the end of the file it can also shrink. With a
    // guess of 60 s, a last packet ending at 55 s sets it to 55 s.
    if (endHns <= 0 || (!atEnd && endHns <= m_durationHns))
        return;
    m_durationHns = endHns;
    LONGLONG seconds = endHns / 10000000;
    // Ends at 61.2 s and then 61.5 s both update the duration, but the event with 61 is sent once.
    if (seconds > 0 && seconds != std::exchange(m_announcedSeconds, seconds))
        NotifyEvent(EC_VIZ_DURATION, LONG_PTR(seconds), 0);
}

// An ASF file's pixel shape (its aspect ratio fields) is told as the stream's aspect.
void FfmpegSource::AnnounceStreamAspect() {
    int numerator = 0, denominator = 0;
    if (m_demux && m_demux->StreamAspect(&numerator, &denominator))
        NotifyEvent(EC_VIZ_STREAM_ASPECT, numerator, denominator);
}

// Pins that have failed are left out, as they are for packets.
void FfmpegSource::DeliverEndOfStream() {
    for (SourcePin* pin : m_pins)
        if (pin->IsConnected() && !pin->Failed())
            pin->DeliverEndOfStream();
}

}  // namespace nemar::dshow
