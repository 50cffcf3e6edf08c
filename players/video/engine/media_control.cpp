// The media control's life of one file: opening it with its limits and traces, the state
// moves, seeking and positions, and closing with the graph's reference drain. Speed, tracks
// and clock are in media_tracks.cpp, graph events in media_events.cpp, placement in
// media_placement.cpp.
#include "media_control.h"

#include "captions/caption_ctrl.h"
#include "vendor_query.h"

#include "media/graph_helpers.h"

#include <uuids.h>
#include <vfwmsgs.h>
#include <windows.h>

#include <algorithm>

namespace _Video {

namespace {

// Drives one DirectShow graph from creation to release. OpenMedia builds it and fills the member
// interfaces, the picture facts and m_duration; Run, Pause, Stop and the seeks then work through
// those interfaces and do nothing without them. m_state decides which moves are accepted, and a
// change that is reported is stored before the callback hears of it. Positions travel as LONGLONG
// in 100 ns units and become seconds or milliseconds only at the edges. Close has to drop every
// interface before ReleaseGraph, because each one taken from the graph keeps it alive.
constexpr const WCHAR* kOpenMediaName = u"_Video::CDSHOWMediaControl::OpenMedia";
constexpr LONGLONG kHnsPerSecond = 10'000'000;
constexpr LONGLONG kHnsPerMs = 10'000;
// AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame | AM_SEEKING_ReturnTime.
constexpr DWORD kSeekFlags = 13;

// The resolution the decoder takes without capability bit 0x20: 1280 wide, 720 tall, or a
// taller picture below 1280 wide with fewer pixels than 1280 x 720.
constexpr int kMaxWidth = 1280;
// A wider picture is always refused, while a taller one can still pass on its pixel count, so the
// height alone is no hard limit.
constexpr int kMaxHeight = 720;
constexpr int kMaxPixels = 921600;

// Close waits for the graph's other holders (its threads) to let go: 41 looks, 50 ms apart.
constexpr int kDrainTries = 41;
// 41 pauses of 50 ms bound the wait at 2050 ms.
constexpr DWORD kDrainPauseMs = 50;

// Packs four letters with the first in the lowest byte: "WMV1" gives 0x31564D57. The array bound
// of 5 admits only four letters and their terminator, and the BYTE casts keep a negative char from
// spreading its sign over the higher bytes.
constexpr unsigned FourCC(const char (&text)[5]) {
    return unsigned(BYTE(text[0])) | unsigned(BYTE(text[1])) << 8 | unsigned(BYTE(text[2])) << 16 |
           unsigned(BYTE(text[3])) << 24;
}

// Codecs the device decodes at a lower spec, with the limits past which it warns.
struct LowSpecLimit {
    unsigned fourCC;
    // Width times height; the test is "greater than", so a picture of exactly this many pixels
    // brings no warning.
    int maxPixels;
    const WCHAR* trace;
};
constexpr int kLowSpecBitRate = 1048576;
constexpr const WCHAR* kWmvTrace = u"\t - Video Spec Over(0x%X) - WMV7 or WMV8\r\n";
constexpr const WCHAR* kMp4v12Trace =
    u"\t - Video Spec Over(0x%X) - S-Mpeg 4 v1 or v2 (MP41/MP42)\r\n";
constexpr const WCHAR* kFlvTrace =
    u"\t - Video Spec Over(0x%X) - Sorenson H.263 (Spark - FLV1)\r\n";
// The comparison is on the exact code, so both the upper-case and the lower-case spelling need a
// row of their own.
constexpr LowSpecLimit kLowSpecCodecs[] = {
    {FourCC("WMV1"), 307200, kWmvTrace},    {FourCC("wmv1"), 307200, kWmvTrace},
    {FourCC("WMV2"), 307200, kWmvTrace},    {FourCC("wmv2"), 307200, kWmvTrace},
    {FourCC("MP41"), 172800, kMp4v12Trace}, {FourCC("mp41"), 172800, kMp4v12Trace},
    {FourCC("MP42"), 172800, kMp4v12Trace}, {FourCC("mp42"), 172800, kMp4v12Trace},
    {FourCC("FLV1"), 172800, kFlvTrace},    {FourCC("flv1"), 172800, kFlvTrace},
};

bool IsMsMpeg4v1(unsigned fourCC) {
    return fourCC == FourCC("MPG4") || fourCC == FourCC("mpg4");
}

// Index 0 is the lowest byte and therefore the first letter: 0x31564D57 gives W, M, V, 1 for
// indexes 0 to 3.
WCHAR FourCCChar(unsigned fourCC, int index) {
    return WCHAR((fourCC >> (8 * index)) & 0xFF);
}

}  // namespace

CDSHOWMediaControl::CDSHOWMediaControl(cinora::MediaServices& services)
    : m_services(services), m_capabilities(services.ModelCapabilities()) {}

CDSHOWMediaControl::~CDSHOWMediaControl() {
    // Cleared before the teardown, so nothing from here on can report into the owner's context.
    m_callback.Set(nullptr, nullptr);
    if (m_graph)
        Close();
}

void CDSHOWMediaControl::SetCallback(MediaStateCallback callback, void* context) {
    m_callback.Set(callback, context);
}

HRESULT CDSHOWMediaControl::OpenMedia(const WCHAR* path) {
    NKDbgPrintfW(u"\r\nCDSHOWMediaControl::OpenMedia: %s\r\n\n", path ? path : u"");
    m_lowSpecCodec = false;
    m_durationUpdated = false;
    m_firstFrameSeen = false;
    m_streamAspectGiven = false;
    m_aspectNumerator = m_aspectDenominator = 1;
    m_displayAspectRatio = 0;
    if (m_state != media::MEDIA_CLOSED)
        return E_FAIL;
    // A failed open leaves its graph in place, and without a callback FailOpen also leaves the
    // state Closed. The next open then arrives here and must take the old graph down before
    // building another.
    if (m_graph) {
        Stop();
        Sleep(1);
        Close();
    }
    m_duration = 0;
    m_seekable = true;
    // A null path and a name ending in its dot, such as "movie.", both fail here, before any graph
    // exists.
    const WCHAR* dot = path ? wcsrchr(path, u'.') : nullptr;
    if (!dot || !dot[1])
        return FailOpen(E_FAIL);
    // A failure here bypasses FailOpen: the state stays Closed and no event is reported. A success
    // code that comes without a graph is turned into E_FAIL.
    HRESULT hr = m_services.CreateGraph(m_graph.Out());
    if (FAILED(hr) || !m_graph)
        return FAILED(hr) ? hr : E_FAIL;
    // Without the tempo filter the video still plays, only the speed goes through SetRate.
    m_services.AddFilter(m_graph.Get(), CLSID_TempoPitchFilter, kTempoPitchFilterName,
                         m_tempoFilter.Out());
    // Rendering comes after the tempo filter was added, since RenderFile can only connect through
    // a filter of ours that is already in the graph.
    hr = BuildGraph(path);
    if (FAILED(hr))
        return FailOpen(hr);
    // Must precede both limit checks, which read the size, bit rate and codec stored here.
    ReadVideoFacts();
    if (!WithinResolutionLimit()) {
        NKDbgPrintfW(u"%s: Unsupported Resolution - Video Width = %d, Height = %d\n",
                     kOpenMediaName, m_videoWidth, m_videoHeight);
        return FailOpen(E_FAIL);
    }
    if (!PassesCodecLimits())
        return FailOpen(E_FAIL);
    if (m_audioInfo)
        NKDbgPrintfW(u"\tAudio Codec: %s (0x%X) / channel = %d, samplerate = %d, bitrate = %d\r\n",
                     GetAudioCodecName(m_audioInfo->codecId), m_audioInfo->codecId,
                     m_audioInfo->channels, m_audioInfo->sampleRate, m_audioInfo->bitRate);
    GetDuration();
    UpdateSeekable();
    m_state = media::MEDIA_OPENED;
    // This is RenderFile's own success code and may differ from S_OK, so callers should test it
    // with SUCCEEDED.
    return hr;
}

// Steps 7 to 10 of an open: render, refuse what cannot play, take the graph's and the
// renderer's interfaces, the audio tracks and the event window. RenderFile's result on success.
HRESULT CDSHOWMediaControl::BuildGraph(const WCHAR* path) {
    HRESULT rendered = m_graph->RenderFile(path, nullptr);
    // A partial render (a stream without a decoder) counts as a failure, as on the device.
    if (FAILED(rendered) || rendered == VFW_S_PARTIAL_RENDER)
        return FAILED(rendered) ? rendered : E_FAIL;
    // Finding the placeholder decoder means that rendering succeeded without a real decoder for
    // the video, so the file is refused even though the graph is complete.
    nemar::ComPtr<IBaseFilter> placeholder;
    if (SUCCEEDED(m_graph->FindFilterByName(kVizNullVideoDecoderName, placeholder.Out())) &&
        placeholder) {
        NKDbgPrintfW(u"%s - Error => Not Supported Video Codec!!!\n", kOpenMediaName);
        return E_FAIL;
    }
    // The event interface used below, and the renderer used by the placement code, exist only
    // after this call.
    HRESULT hr = QueryInterfaces();
    if (FAILED(hr))
        return hr;
    ProcessAudioTrack();
    // Graph events are posted to m_window as WM_GRAPH_EVENT and answered by GetEvents, so the
    // window has to be set before the open.
    hr = m_events->SetNotifyWindow(reinterpret_cast<OAHWND>(m_window), WM_GRAPH_EVENT, 0);
    return FAILED(hr) ? hr : rendered;
}

HRESULT CDSHOWMediaControl::QueryInterfaces() {
    // One request: the object asked, the interface wanted and the member that receives the
    // reference. The struct owns nothing.
    struct Query {
        IUnknown* from;
        REFIID iid;
        void** to;
    };
    IUnknown* graph = m_graph.Get();
    const Query fromGraph[] = {
        {graph, IID_IMediaControl, m_control.OutVoid()},
        {graph, IID_IMediaEventEx, m_events.OutVoid()},
        {graph, IID_IMediaSeeking, m_seeking.OutVoid()},
        {graph, IID_IBasicAudio, m_basicAudio.OutVoid()},
    };
    // The first missing interface ends the open; those already taken stay in their members until
    // Close releases them.
    for (const Query& query : fromGraph)
        if (HRESULT hr = query.from->QueryInterface(query.iid, query.to); FAILED(hr))
            return hr;
    // Optional like the filter itself, so the result is ignored.
    if (m_tempoFilter)
        m_tempoFilter->QueryInterface(IID_ITempoPitch, m_tempo.OutVoid());
    HRESULT hr = m_graph->FindFilterByName(kVizVideoRendererName, m_renderer.Out());
    if (FAILED(hr) || !m_renderer)
        return FAILED(hr) ? hr : E_FAIL;
    IUnknown* renderer = m_renderer.Get();
    // A second table, because the renderer's pointer is known only after the look-up by name
    // above.
    const Query forVideo[] = {
        {graph, IID_IBasicVideo, m_basicVideo.OutVoid()},
        {graph, IID_IVideoWindow, m_videoWindow.OutVoid()},
        {renderer, IID_IVizRendererWindow, m_rendererWindow.OutVoid()},
        {renderer, IID_IVizRendererDestination, m_rendererDestination.OutVoid()},
        {renderer, IID_IVizFrameAccess, m_frameAccess.OutVoid()},
    };
    for (const Query& query : forVideo)
        if (HRESULT queried = query.from->QueryInterface(query.iid, query.to); FAILED(queried))
            return queried;
    return S_OK;
}

// Step 11: the picture hidden until Run, then its size, rate and the demultiplexer's facts.
void CDSHOWMediaControl::ReadVideoFacts() {
    HideVideoArea();
    // Zeroed first, so a query that fails below leaves 0 and not the previous file's value.
    m_videoWidth = m_videoHeight = 0;
    m_bitRate = 0;
    m_frameRate = 0;
    REFTIME perFrame = 0;
    // The time per frame is in seconds: 0.04 gives 25 frames a second. The test for more than 0
    // also guards the division.
    if (SUCCEEDED(m_basicVideo->get_AvgTimePerFrame(&perFrame)) && perFrame > 0)
        m_frameRate = float(1 / perFrame);
    long width = 0, height = 0;
    if (SUCCEEDED(m_basicVideo->GetVideoSize(&width, &height))) {
        m_videoWidth = int(width);
        m_videoHeight = int(height);
    }
    m_videoInfo.reset();
    VideoStreamInfo video{};
    for (const IID* iid : {&IID_IVizVideoInfo, &IID_IVizVideoInfoOld}) {
        auto query = cinora::FindVendor<IVizVideoInfo>(m_graph.Get(), *iid);
        if (!query)
            continue;
        // Stored only on success. The loop ends at the first interface found even if this call
        // fails, and a null m_videoInfo then makes PassesCodecLimits accept the file.
        if (SUCCEEDED(query->GetVideoInfo(&video)))
            m_videoInfo = std::make_unique<VideoStreamInfo>(video);
        break;
    }
    // Without the interface the bit rate is 0, which can never exceed the codec limit.
    m_bitRate =
        cinora::QueryVendor(m_graph.Get(), IID_IVizBitRate, &IVizBitRate::GetBitRate).value_or(0);
    m_audioInfo.reset();
    AudioStreamInfo audio{};
    auto audioQuery = cinora::FindVendor<IVizAudioInfo>(m_graph.Get(), IID_IVizAudioInfo);
    if (audioQuery && SUCCEEDED(audioQuery->GetAudioInfo(&audio)))
        m_audioInfo = std::make_unique<AudioStreamInfo>(audio);
    NKDbgPrintfW(u"%s - Width = %d, Height = %d, Bitrate = %ld, Framerate = %d\n", kOpenMediaName,
                 m_videoWidth, m_videoHeight, long(m_bitRate), int(m_frameRate));
}

bool CDSHOWMediaControl::WithinResolutionLimit() const {
    if (m_capabilities & kCapabilityLargeVideo)
        return true;
    if (m_videoWidth > kMaxWidth)
        return false;
    if (m_videoHeight <= kMaxHeight)
        return true;
    // Reached only by pictures taller than 720. 640 x 1080 is 691200 pixels and passes; 720 x 1280
    // is exactly 921600 and is refused, as the count must stay below the limit.
    return m_videoWidth < kMaxWidth && m_videoWidth * m_videoHeight < kMaxPixels;
}

// Step 13: MPG4 is refused; the low-spec codecs play, with a warning past their limits.
bool CDSHOWMediaControl::PassesCodecLimits() {
    if (!m_videoInfo)
        return true;
    unsigned fourCC = m_videoInfo->fourCC;
    NKDbgPrintfW(u"%s - \n\tContainer  : %s (%d)\r\n", kOpenMediaName,
                 GetContainerName(m_videoInfo->containerType), m_videoInfo->containerType);
    NKDbgPrintfW(u"\tVideo Codec: %c%c%c%c (FourCC: 0x%X) / w = %d, h = %d, bitrate = %d\r\n",
                 FourCCChar(fourCC, 0), FourCCChar(fourCC, 1), FourCCChar(fourCC, 2),
                 FourCCChar(fourCC, 3), fourCC, m_videoWidth, m_videoHeight, m_bitRate);
    if (IsMsMpeg4v1(fourCC)) {
        NKDbgPrintfW(u"\t - Video Unsupported(0x%X) - MS MPEG-4 Video v1 (MPG4)\r\n", fourCC);
        return false;
    }
    for (const LowSpecLimit& codec : kLowSpecCodecs) {
        if (codec.fourCC != fourCC)
            continue;
        // Set for every listed codec, also when the video stays within its limits.
        m_lowSpecCodec = true;
        // Either limit is enough. An FLV1 video of 480 x 360 has 172800 pixels and passes quietly;
        // 640 x 360 has 230400 and warns, but still plays.
        if (m_videoWidth * m_videoHeight > codec.maxPixels || m_bitRate > kLowSpecBitRate) {
            NKDbgPrintfW(codec.trace, fourCC);
            // With external output only the trace is written and no warning is shown.
            if (!m_externalOutput)
                m_services.ShowWarning(m_window, kStringCodecOverSpec);
        }
        break;
    }
    return true;
}

// Turns any failure into a failing result, even when handed a success code. State and event change
// only when a callback is set; OpenMedia then refuses further files until Close. The graph is not
// released here.
HRESULT CDSHOWMediaControl::FailOpen(HRESULT hr) {
    if (m_callback.IsSet()) {
        m_state = media::MEDIA_OPEN_FAILED;
        m_callback.Report(media::MEDIA_EVENT_OPEN_FAILED);
    }
    return FAILED(hr) ? hr : E_FAIL;
}

bool CDSHOWMediaControl::Run(bool resume) {
    if (!m_control || m_state == media::MEDIA_CLOSED || m_state == media::MEDIA_PLAYING)
        return false;
    if (FAILED(m_control->Run()))
        return false;
    // Needed only on the first start: ReadVideoFacts hid the picture during the open, and the
    // stored display area, passed with store false, brings it back. A resumed file keeps its clock
    // and placement.
    if (!resume) {
        SetSyncSourceExt();
        HideActiveMovieWindow();
        SetDisplayArea(false, false, m_displayArea.x, m_displayArea.y, m_displayArea.width,
                       m_displayArea.height);
    }
    m_state = media::MEDIA_PLAYING;
    m_callback.Report(media::MEDIA_EVENT_STARTED);
    return true;
}

// A renderer window of the desktop kind would lie over the player's drawing: send it under.
void CDSHOWMediaControl::HideActiveMovieWindow() {
    HWND movie = FindWindowW(u"FilterGraphWindow", u"ActiveMovie Window");
    if (!movie)
        return;
    ShowWindow(movie, SW_HIDE);
    // Besides being hidden, the window goes to the bottom without being moved, resized or
    // activated, so the player keeps the focus.
    SetWindowPos(movie, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CDSHOWMediaControl::Pause() {
    if (!m_control || (m_state != media::MEDIA_OPENED && m_state != media::MEDIA_PLAYING))
        return;
    PauseAndWait();
    m_state = media::MEDIA_PAUSED;
    m_callback.Report(media::MEDIA_EVENT_PAUSED);
}

// Leaves m_state alone and reports nothing, which lets SeekToCurrent halt the graph briefly
// without the player seeing a pause.
void CDSHOWMediaControl::PauseAndWait() {
    if (!m_control)
        return;
    m_control->Pause();
    media::WaitForState(m_control.Get(), State_Paused);
}

void CDSHOWMediaControl::Stop() {
    if (!m_control)
        return;
    m_control->Stop();
    media::WaitForState(m_control.Get(), State_Stopped);
    m_state = media::MEDIA_STOPPED;
    m_callback.Report(media::MEDIA_EVENT_STOPPED);
}

bool CDSHOWMediaControl::WaitForGraphState(OAFilterState wanted) {
    return media::WaitForState(m_control.Get(), wanted);
}

// Close does not stop the graph itself, so the stop comes first. The player hears Stopped from it,
// while Close reports nothing.
void CDSHOWMediaControl::Shutdown() {
    Stop();
    Sleep(1);
    Close();
}

void CDSHOWMediaControl::Close() {
    if (m_videoWindow)
        m_videoWindow->put_Visible(OAFALSE);
    // Message delivery is switched off while the event interface is still held, so the teardown
    // posts no further WM_GRAPH_EVENT.
    if (m_events)
        m_events->SetNotifyWindow(0, 0, 0);
    m_videoInfo.reset();
    m_audioInfo.reset();
    ClearFilters();
    m_control.Reset();
    m_events.Reset();
    m_seeking.Reset();
    m_tempo.Reset();
    m_tempoFilter.Reset();
    m_clockRenderer.Reset();
    m_frameAccess.Reset();
    m_rendererDestination.Reset();
    m_rendererWindow.Reset();
    m_renderer.Reset();
    m_tracks.Reset();
    m_trackCount = m_currentTrack = 0;
    m_basicVideo.Reset();
    m_basicAudio.Reset();
    m_videoWindow.Reset();
    // Comes after all the resets above: an interface still held would keep the count at 2 or more
    // and make the drain run its full time.
    ReleaseGraph();
    m_state = media::MEDIA_CLOSED;
}

void CDSHOWMediaControl::ClearFilters() {
    if (!m_graph)
        return;
    nemar::ComPtr<IEnumFilters> filters;
    if (SUCCEEDED(m_graph->EnumFilters(filters.Out())) && filters) {
        nemar::ComPtr<IBaseFilter> filter;
        // This pass only traces the names. Removing filters here would put the enumerator out of
        // step with the graph, so the removal follows in one go afterwards.
        while (filters->Next(1, filter.Out(), nullptr) == S_OK && filter) {
            FILTER_INFO info{};
            // QueryFilterInfo hands out a counted reference to the graph; kept, it would make
            // ReleaseGraph wait in vain.
            if (SUCCEEDED(filter->QueryFilterInfo(&info)) && info.pGraph)
                info.pGraph->Release();
            NKDbgPrintfW(u"%s - RemoveFilter +++ => %s \r\n",
                         u"_Video::CDSHOWMediaControl::ClearFilters", info.achName);
        }
    }
    media::RemoveAllFilters(m_graph.Get());
}

// The graph's own threads may still hold it for a moment after the last filter left; the
// last reference is let go once only ours (and the probe's) remain, or after about 2 s. The
// wait is taken only while someone else still holds it.
void CDSHOWMediaControl::ReleaseGraph() {
    if (!m_graph)
        return;
    for (int i = 0; i < kDrainTries; ++i) {
        m_graph->AddRef();
        // The AddRef and Release pair leaves the count unchanged and reads it. A result of 1 is
        // our own reference alone; with one thread still holding the graph it is 2, and the loop
        // sleeps and looks again.
        if (m_graph->Release() < 2)
            break;
        Sleep(kDrainPauseMs);
    }
    m_graph.Reset();
}

int CDSHOWMediaControl::Seek(int seconds) {
    // Widened before multiplying, since from 215 seconds on the product no longer fits 32 bits.
    // The result is cut to whole seconds: a seek to 90 that lands on a key frame at 87.3 s returns
    // 87.
    LONGLONG reached = SeekExact(LONGLONG(seconds) * kHnsPerSecond);
    return int(reached / kHnsPerSecond);
}

LONGLONG CDSHOWMediaControl::SeekExact(LONGLONG positionHns) {
    if (!m_seeking)
        return 0;
    LONGLONG position = positionHns;
    // The flags make the graph write the position really reached back into `position`, so captions
    // and caller follow the key frame and not the request. On failure the captions stay untouched
    // and the current position is returned.
    if (FAILED(m_seeking->SetPositions(&position, kSeekFlags, nullptr, AM_SEEKING_NoPositioning)))
        return GetPosition100ns();
    ResyncCaptions(position);
    return position;
}

void CDSHOWMediaControl::SeekToCurrent() {
    if (!m_seeking || !IsSeekable())
        return;
    bool playing = m_state == media::MEDIA_PLAYING;
    if (playing)
        PauseAndWait();
    LONGLONG position = 0;
    m_seeking->GetCurrentPosition(&position);
    position = std::max<LONGLONG>(position, 0);
    if (SUCCEEDED(
            m_seeking->SetPositions(&position, kSeekFlags, nullptr, AM_SEEKING_NoPositioning)))
        ResyncCaptions(position);
    // Goes to the graph directly: m_state is still Playing, so Run() would refuse, and no Started
    // event should follow a mere re-seek.
    if (playing && m_control)
        m_control->Run();
}

// After a seek the cursors move to the new time either way, and the next look-up redraws
// whatever is due there even when it is the cue shown before the seek.
void CDSHOWMediaControl::ResyncCaptions(LONGLONG positionHns) {
    if (m_captions && m_captions->Loaded()) {
        m_captions->SeekTracks(int(positionHns / kHnsPerMs), kSeekBothWays);
        m_captions->ResetCache();
    }
}

int CDSHOWMediaControl::GetDuration() {
    LONGLONG duration = 0;
    // Cut to whole seconds. When the query fails the last known value stands, which may have come
    // from a duration event.
    if (m_seeking && SUCCEEDED(m_seeking->GetDuration(&duration)))
        m_duration = int(duration / kHnsPerSecond);
    return m_duration;
}

LONGLONG CDSHOWMediaControl::GetPosition100ns() {
    LONGLONG position = 0, duration = 0;
    if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position)))
        return 0;
    position = std::max<LONGLONG>(position, 0);
    // Clamped against the graph's own duration at full precision, not against m_duration; if that
    // query fails the position goes out without an upper limit.
    if (SUCCEEDED(m_seeking->GetDuration(&duration)))
        position = std::min(position, duration);
    return position;
}

int CDSHOWMediaControl::GetPosition() {
    LONGLONG position = 0;
    if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position)))
        return 0;
    // The cached m_duration is the upper limit, so the result stays 0 while the duration is
    // unknown.
    return int(std::min<LONGLONG>(std::max<LONGLONG>(position, 0) / kHnsPerSecond, m_duration));
}

int CDSHOWMediaControl::GetPositionMs() {
    LONGLONG position = 0;
    if (!m_seeking || FAILED(m_seeking->GetCurrentPosition(&position)))
        return 0;
    // The limit is the duration in whole seconds: in a file of 90.9 s the position stands at 90000
    // ms through the last 0.9 s.
    return int(std::min<LONGLONG>(std::max<LONGLONG>(position, 0) / kHnsPerMs,
                                  LONGLONG(m_duration) * 1000));
}

void CDSHOWMediaControl::UpdateSeekable() {
    m_seekable = true;
    // Only an explicit 0 from the demultiplexer blocks seeking; a missing interface counts as 1.
    if (cinora::QueryVendor(m_graph.Get(), IID_IVizSeekable, &IVizSeekable::GetSeekable)
            .value_or(1) == 0)
        m_seekable = false;
}

bool CDSHOWMediaControl::IsSeekable() {
    if (m_seekable)
        return true;
    // An AVI reported as not seekable is still treated as seekable once it lasts at least one
    // whole second; without stream information the answer is false.
    return m_videoInfo && m_videoInfo->containerType == kVizContainerAvi && m_duration >= 1;
}

}  // namespace _Video
