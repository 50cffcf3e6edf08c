// VideoRenderer: the pace of the pictures (the graph's audio, else the stream clock), drawing
// into the owner window, and the window and picture properties it answers.
#include "video_renderer.h"

#include <evcode.h>
#include <nemar/trace.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <utility>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// While the audio sets the pace the position is polled this often; a picture is drawn at most
// this late.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// An audio position that has not moved for this long while running no longer sets the pace
// (a device takes audio at least every few tens of milliseconds).
constexpr auto kAudioStallLimit = std::chrono::milliseconds(100);

bool IsPlayableVideo(const CMediaType& type, VIDEOINFOHEADER* info) {
    if (*type.Type() != MEDIATYPE_Video || *type.Subtype() != MEDIASUBTYPE_RGB32 ||
        *type.FormatType() != FORMAT_VideoInfo || type.FormatLength() < sizeof(VIDEOINFOHEADER))
        return false;
    std::memcpy(info, type.Format(), sizeof(*info));
    const BITMAPINFOHEADER& header = info->bmiHeader;
    return header.biBitCount == 32 && header.biWidth > 0 && header.biHeight != 0 &&
           header.biWidth <= 8192 && std::abs(header.biHeight) <= 8192;
}

long Width(const RECT& r) {
    return r.right - r.left;
}

long Height(const RECT& r) {
    return r.bottom - r.top;
}

}  // namespace

void CopyPictureRows(BYTE* to, const BYTE* from, long rows, std::size_t rowBytes, bool flip) {
    for (long row = 0; row < rows; ++row) {
        const long source = flip ? rows - 1 - row : row;
        std::memcpy(to + std::size_t(row) * rowBytes, from + std::size_t(source) * rowBytes,
                    rowBytes);
    }
}

CUnknown* CALLBACK VideoRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<VideoRenderer>(outer, result);
}

VideoRenderer::VideoRenderer(LPUNKNOWN outer, HRESULT* result)
    : RendererFilter(kVizVideoRendererName, outer, CLSID_VideoRenderer, u"Input", result) {}

VideoRenderer::~VideoRenderer() {
    if (m_audio)
        m_audio->Release();
}

STDMETHODIMP VideoRenderer::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IVideoWindow || iid == IID_IDispatch)
        return GetInterface(static_cast<IVideoWindow*>(this), object);
    if (iid == IID_IBasicVideo)
        return GetInterface(static_cast<IBasicVideo*>(this), object);
    if (iid == IID_IVizRendererWindow)
        return GetInterface(static_cast<IVizRendererWindow*>(this), object);
    if (iid == IID_IVizRendererDestination)
        return GetInterface(static_cast<IVizRendererDestination*>(this), object);
    if (iid == IID_IVizFrameAccess)
        return GetInterface(static_cast<IVizFrameAccess*>(this), object);
    if (iid == IID_INemarGraphRenderer)
        return GetInterface(static_cast<INemarGraphRenderer*>(this), object);
    return RendererFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP VideoRenderer::GetPosition(LONGLONG* positionHns) noexcept {
    if (!positionHns)
        return E_POINTER;
    const LONGLONG shown = m_shownAt.load();
    *positionHns = shown < 0 ? SegmentStart() : shown;
    return shown < 0 ? S_FALSE : S_OK;
}

HRESULT VideoRenderer::CheckInput(const CMediaType& type) {
    VIDEOINFOHEADER info;
    return IsPlayableVideo(type, &info) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VideoRenderer::OnConnected(const CMediaType& type) {
    VIDEOINFOHEADER format;
    if (!IsPlayableVideo(type, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard lock(m_pictureMutex);
    m_format = format;
    m_picture.clear();
    m_pictureInLayer = false;
    if (m_defaultSource)
        m_source = {0, 0, m_format.bmiHeader.biWidth, std::abs(m_format.bmiHeader.biHeight)};
    if (m_defaultDestination)
        m_destination = m_source;
    return S_OK;
}

// The decoder's pictures changed size mid-stream: the first one drawn of the new size raises
// EC_VIDEOFRAMEREADY, as the first of a run does.
HRESULT VideoRenderer::OnTypeChanged(const CMediaType& type) {
    long width = 0, height = 0;
    GetVideoSize(&width, &height);
    HRESULT hr = OnConnected(type);
    long newWidth = 0, newHeight = 0;
    GetVideoSize(&newWidth, &newHeight);
    if (SUCCEEDED(hr) && (newWidth != width || newHeight != height))
        m_sizeChanged = true;
    return hr;
}

// The audio renderer of the graph, if any, sets the pace.
void VideoRenderer::FindAudioPosition() {
    if (m_audio)
        m_audio->Release();
    m_audio = nullptr;
    IEnumFilters* filters = nullptr;
    if (!m_pGraph || FAILED(m_pGraph->EnumFilters(&filters)))
        return;
    IBaseFilter* filter = nullptr;
    while (!m_audio && filters->Next(1, &filter, nullptr) == S_OK) {
        if (filter != static_cast<IBaseFilter*>(this))
            filter->QueryInterface(IID_INemarGraphRenderer, reinterpret_cast<void**>(&m_audio));
        filter->Release();
    }
    filters->Release();
}

// A flush or a new segment leaves no picture of the new place shown yet.
void VideoRenderer::OnBeginFlush() {
    m_shownAt = -1;
}

void VideoRenderer::OnNewSegment(REFERENCE_TIME) {
    m_shownAt = -1;
}

void VideoRenderer::OnStopped() {
    m_shownAt = -1;
    if (m_audio)
        m_audio->Release();
    m_audio = nullptr;
}

void VideoRenderer::OnPausing(bool fromStopped) {
    if (fromStopped)
        FindAudioPosition();
}

// The audio's position while it moves. When it stands still while running (the audio ended,
// or it waits for data the file holds after the picture now due, since one thread reads the
// file for both), the time runs on from where the audio stopped, so pictures never wait for
// audio that cannot come. Until the audio of a new segment is heard (it has no position then)
// the stream clock paces: the audio's last position belongs to the place before a seek, and a
// picture waiting for it to reach the new place would hold back the very thread that brings
// the audio.
LONGLONG VideoRenderer::StreamPosition() {
    auto now = std::chrono::steady_clock::now();
    LONGLONG position = 0;
    if (!m_audio || m_audio->GetPosition(&position) != S_OK) {
        m_lastAudioPosition = -1;
        return StreamClockPosition();
    }
    if (position != m_lastAudioPosition) {
        m_lastAudioPosition = position;
        m_lastAudioChange = now;
        return position;
    }
    auto still = now - m_lastAudioChange;
    if (!IsRunning() || still < kAudioStallLimit)
        return position;
    return position +
           std::chrono::duration_cast<std::chrono::nanoseconds>(still - kAudioStallLimit).count() /
               100;
}

// Stillness counts from the start of a run or segment, not through a pause before it.
void VideoRenderer::OnClockRestarted() {
    m_lastAudioPosition = -1;
}

std::chrono::nanoseconds VideoRenderer::PollInterval() {
    return m_audio ? std::chrono::nanoseconds(kPollInterval) : std::chrono::nanoseconds::max();
}

HRESULT VideoRenderer::Render(IMediaSample* sample) {
    REFERENCE_TIME start = 0, stop = 0;
    if (sample->GetTime(&start, &stop) != S_OK)
        start = 0;
    NEMAR_TRACE("picture at %lld", static_cast<long long>(start));
    if (!WaitUntilDue(start))
        return S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long length = sample->GetActualDataLength();
    {
        std::lock_guard lock(m_pictureMutex);
        if (length < long(m_format.bmiHeader.biSizeImage))
            return S_OK;  // a short picture: skipped
        if (!CopyToLayer(data)) {
            m_pictureInLayer = false;
            m_picture.assign(data, data + m_format.bmiHeader.biSizeImage);
        }
    }
    m_pictureArrived.notify_all();
    Draw();
    m_shownAt = SegmentStart() + start;
    const bool sizeChanged = std::exchange(m_sizeChanged, false);
    if (MarkRendered()) {
        NotifyEvent(EC_VIDEOFRAMEREADY, 0, 0);
        NotifyEvent(EC_VIZ_FIRST_FRAME_DRAWN, 0, 0);
    } else if (sizeChanged) {
        NotifyEvent(EC_VIDEOFRAMEREADY, 0, 0);
    }
    return S_OK;
}

// Without an owner the picture goes, top-down as the layer takes it, into the layer's buffer
// (made, or made again, for the picture's size). False when there is an owner or no layer can
// be had.
bool VideoRenderer::CopyToLayer(const BYTE* data) {
    if (m_owner || m_layerRefused)
        return false;
    const long width = m_format.bmiHeader.biWidth;
    const long rows = std::abs(m_format.bmiHeader.biHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
    if (!m_layer || m_layer->BufferBytes() != bytes) {
        m_layer.reset();
        DWORD error = 0;
        m_layer = nemar::VideoLayer::Create(bytes, &error);
        if (!m_layer) {
            NEMAR_WARN("no video layer (%u): pictures are kept, not shown", unsigned(error));
            m_layerRefused = true;
            return false;
        }
    }
    CopyPictureRows(m_layer->Buffer(), data, rows, rowBytes, m_format.bmiHeader.biHeight > 0);
    m_pictureInLayer = true;
    m_picture.clear();
    return true;
}

// Shows the layer's picture at the window's place, or hides it. Under the picture lock.
void VideoRenderer::PresentLayer() {
    if (!m_layer)
        return;
    bool windowHidden = m_windowPlaced && (Width(m_window) <= 1 || Height(m_window) <= 1);
    if (!m_visible || windowHidden || Width(m_destination) <= 0 || Height(m_destination) <= 0) {
        m_layer->Hide();
        return;
    }
    m_layer->Present(nemar::VideoFormat::Rgb32, m_format.bmiHeader.biWidth,
                     std::abs(m_format.bmiHeader.biHeight), m_destination);
}

void VideoRenderer::Draw() {
    std::lock_guard lock(m_pictureMutex);
    if (m_owner && m_layer) {
        m_layer.reset();  // an owner now: the picture is drawn into it from the next one on
        m_pictureInLayer = false;
    }
    if (m_pictureInLayer) {
        PresentLayer();
        return;
    }
    HWND owner = reinterpret_cast<HWND>(m_owner);
    if (!owner || !m_visible || m_picture.empty() || Width(m_destination) <= 0 ||
        Height(m_destination) <= 0)
        return;
    HDC dc = GetDC(owner);
    if (!dc)
        return;
    BITMAPINFO info{};
    info.bmiHeader = m_format.bmiHeader;
    int pictureHeight = std::abs(m_format.bmiHeader.biHeight);
    // StretchDIBits counts source rows from the bottom of the DIB.
    int sourceY = m_format.bmiHeader.biHeight < 0 ? m_source.top : pictureHeight - m_source.bottom;
    StretchDIBits(dc, m_destination.left, m_destination.top, Width(m_destination),
                  Height(m_destination), m_source.left, sourceY, Width(m_source), Height(m_source),
                  m_picture.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(owner, dc);
}

// Every picture before the end has been drawn in its time: the stream is complete once running.
HRESULT VideoRenderer::OnEndOfStream() {
    RaiseCompleteOnRun();
    return S_OK;
}

}  // namespace nemar::dshow
