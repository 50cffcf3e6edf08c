// The video renderer (CLSID_VideoRenderer, "VIZ Video Renderer", the chip vendor's name for it,
// which the players look for): takes RGB32 pictures and draws
// each, when its time comes, into its owner window (IVideoWindow::put_Owner) at the
// destination rectangle (the video's size at the window's origin until set). Without an owner
// it is a window of its own on the screen, as the device's renderer is: its pictures go to the
// live output's video layer (<nemar/video_layer.h>) at the window's place (the destination
// rectangle, in screen coordinates), showing wherever the programs paint the key colour. A
// picture's time is media time: with an audio renderer in the graph the picture waits for the audio
// to reach it, so sound and picture stay together at any tempo; without one it follows the time
// since Run. It raises EC_VIDEOFRAMEREADY and the vendor's first-frame event (0x8100) when the
// first picture after a start or seek is drawn, EC_VIDEOFRAMEREADY again when the first
// picture of a new size (a type carried by a sample) is drawn, and EC_COMPLETE at the end of
// the stream.
#pragma once

#include <nemar/dispatch_stubs.h>
#include "graph_internal.h"
#include "renderer_filter.h"

#include <amvideo.h>
#include <control.h>
#include <streams.h>

#include <nemar/video_layer.h>
#include <nemar/viz_video.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nemar::dshow {

// Copies `rows` rows of rowBytes each, in reverse order when flip: a bottom-up picture turned
// top-down, or back.
void CopyPictureRows(BYTE* to, const BYTE* from, long rows, std::size_t rowBytes, bool flip);

class VideoRenderer final : public RendererFilter,
                            public IVideoWindow,
                            public IBasicVideo,
                            public IVizRendererWindow,
                            public IVizRendererDestination,
                            public IVizFrameAccess,
                            public INemarGraphRenderer {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    NEMAR_DISPATCH_NOT_PROVIDED

    // IVideoWindow. Without a window of its own, the window's place is the destination
    // rectangle in the owner; styles, caption and the other window properties are kept and
    // read back.
    STDMETHODIMP put_Caption(BSTR caption) noexcept override;
    STDMETHODIMP get_Caption(BSTR* caption) noexcept override;
    STDMETHODIMP put_WindowStyle(long style) noexcept override;
    STDMETHODIMP get_WindowStyle(long* style) noexcept override;
    STDMETHODIMP put_WindowStyleEx(long style) noexcept override;
    STDMETHODIMP get_WindowStyleEx(long* style) noexcept override;
    STDMETHODIMP put_AutoShow(long autoShow) noexcept override;
    STDMETHODIMP get_AutoShow(long* autoShow) noexcept override;
    STDMETHODIMP put_WindowState(long state) noexcept override;
    STDMETHODIMP get_WindowState(long* state) noexcept override;
    STDMETHODIMP put_BackgroundPalette(long) noexcept override { return S_OK; }
    STDMETHODIMP get_BackgroundPalette(long* palette) noexcept override;
    STDMETHODIMP put_Visible(long visible) noexcept override;
    STDMETHODIMP get_Visible(long* visible) noexcept override;
    STDMETHODIMP put_Left(long left) noexcept override;
    STDMETHODIMP get_Left(long* left) noexcept override;
    STDMETHODIMP put_Width(long width) noexcept override;
    STDMETHODIMP get_Width(long* width) noexcept override;
    STDMETHODIMP put_Top(long top) noexcept override;
    STDMETHODIMP get_Top(long* top) noexcept override;
    STDMETHODIMP put_Height(long height) noexcept override;
    STDMETHODIMP get_Height(long* height) noexcept override;
    STDMETHODIMP put_Owner(OAHWND owner) noexcept override;
    STDMETHODIMP get_Owner(OAHWND* owner) noexcept override;
    STDMETHODIMP put_MessageDrain(OAHWND drain) noexcept override;
    STDMETHODIMP get_MessageDrain(OAHWND* drain) noexcept override;
    STDMETHODIMP get_BorderColor(long* color) noexcept override;
    STDMETHODIMP put_BorderColor(long color) noexcept override;
    STDMETHODIMP get_FullScreenMode(long* fullScreen) noexcept override;
    STDMETHODIMP put_FullScreenMode(long fullScreen) noexcept override;
    STDMETHODIMP SetWindowForeground(long) noexcept override { return S_OK; }
    STDMETHODIMP NotifyOwnerMessage(OAHWND, long, LONG_PTR, LONG_PTR) noexcept override {
        return S_OK;
    }
    STDMETHODIMP SetWindowPosition(long left, long top, long width, long height) noexcept override;
    STDMETHODIMP GetWindowPosition(long* left, long* top, long* width,
                                   long* height) noexcept override;
    STDMETHODIMP GetMinIdealImageSize(long* width, long* height) noexcept override;
    STDMETHODIMP GetMaxIdealImageSize(long* width, long* height) noexcept override;
    STDMETHODIMP GetRestorePosition(long* left, long* top, long* width,
                                    long* height) noexcept override;
    STDMETHODIMP HideCursor(long) noexcept override { return S_OK; }
    STDMETHODIMP IsCursorHidden(long* hidden) noexcept override;

    // IBasicVideo. Source rectangles pick part of the picture; destination rectangles place
    // it in the owner window.
    STDMETHODIMP get_AvgTimePerFrame(REFTIME* time) noexcept override;
    STDMETHODIMP get_BitRate(long* bitRate) noexcept override;
    STDMETHODIMP get_BitErrorRate(long* errorRate) noexcept override;
    STDMETHODIMP get_VideoWidth(long* width) noexcept override;
    STDMETHODIMP get_VideoHeight(long* height) noexcept override;
    STDMETHODIMP put_SourceLeft(long left) noexcept override;
    STDMETHODIMP get_SourceLeft(long* left) noexcept override;
    STDMETHODIMP put_SourceWidth(long width) noexcept override;
    STDMETHODIMP get_SourceWidth(long* width) noexcept override;
    STDMETHODIMP put_SourceTop(long top) noexcept override;
    STDMETHODIMP get_SourceTop(long* top) noexcept override;
    STDMETHODIMP put_SourceHeight(long height) noexcept override;
    STDMETHODIMP get_SourceHeight(long* height) noexcept override;
    STDMETHODIMP put_DestinationLeft(long left) noexcept override;
    STDMETHODIMP get_DestinationLeft(long* left) noexcept override;
    STDMETHODIMP put_DestinationWidth(long width) noexcept override;
    STDMETHODIMP get_DestinationWidth(long* width) noexcept override;
    STDMETHODIMP put_DestinationTop(long top) noexcept override;
    STDMETHODIMP get_DestinationTop(long* top) noexcept override;
    STDMETHODIMP put_DestinationHeight(long height) noexcept override;
    STDMETHODIMP get_DestinationHeight(long* height) noexcept override;
    STDMETHODIMP SetSourcePosition(long left, long top, long width, long height) noexcept override;
    STDMETHODIMP GetSourcePosition(long* left, long* top, long* width,
                                   long* height) noexcept override;
    STDMETHODIMP SetDefaultSourcePosition() noexcept override;
    STDMETHODIMP SetDestinationPosition(long left, long top, long width,
                                        long height) noexcept override;
    STDMETHODIMP GetDestinationPosition(long* left, long* top, long* width,
                                        long* height) noexcept override;
    STDMETHODIMP SetDefaultDestinationPosition() noexcept override;
    STDMETHODIMP GetVideoSize(long* width, long* height) noexcept override;
    STDMETHODIMP GetVideoPaletteEntries(long, long, long*, long*) noexcept override {
        return VFW_E_NO_PALETTE_AVAILABLE;
    }
    // A packed DIB (BITMAPINFOHEADER and bottom-up 32-bit rows) of the last picture; with a
    // null image the size it needs. VFW_E_NOT_PAUSED before any picture arrived.
    STDMETHODIMP GetCurrentImage(long* bufferSize, long* image) noexcept override;
    STDMETHODIMP IsUsingDefaultSource() noexcept override;
    STDMETHODIMP IsUsingDefaultDestination() noexcept override;

    // The vendor's placement (video_renderer_placement.cpp). The window is where the
    // renderer's window lies on the output: a window of one pixel or less (the players' hidden
    // area) shows nothing. The destination is IBasicVideo's.
    STDMETHODIMP Reserved3() noexcept override;
    STDMETHODIMP SetWindowPlacement(VizPlacement placement) noexcept override;
    STDMETHODIMP Reserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetDestinationPlacement(VizPlacement placement) noexcept override;
    // The frame access of the capture (video_renderer_frame.cpp): the shown picture's 4:2:0
    // planes at their emulated physical addresses, waiting up to timeoutMs for a first picture.
    STDMETHODIMP GetFrame(VizFrameInfo* info, DWORD timeoutMs) noexcept override;

    // INemarGraphRenderer: the media time of the picture shown last, S_FALSE before the first
    // of a run or segment. The graph asks the audio first: a file without sound has no other
    // position while it plays.
    STDMETHODIMP GetPosition(LONGLONG* positionHns) noexcept override;

private:
    friend class RendererFilter;

    // RendererFilter: what the input pin hands over, the state changes and the pace.
    HRESULT CheckInput(const CMediaType& type) override;
    HRESULT OnConnected(const CMediaType& type) override;
    HRESULT OnTypeChanged(const CMediaType& type) override;
    HRESULT Render(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;
    void OnStopped() override;
    void OnPausing(bool fromStopped) override;
    LONGLONG StreamPosition() override;
    std::chrono::nanoseconds PollInterval() override;
    void OnClockRestarted() override;
    void OnBeginFlush() override;
    void OnNewSegment(REFERENCE_TIME start) override;

    VideoRenderer(LPUNKNOWN outer, HRESULT* result);
    ~VideoRenderer() override;

    void Draw();
    bool CopyToLayer(const BYTE* data);
    void PresentLayer();
    void FindAudioPosition();

    VIDEOINFOHEADER m_format{};  // written under m_pictureMutex
    bool m_sizeChanged = false;  // under the receive lock: a new size waits to be drawn
    std::atomic<LONGLONG> m_shownAt{-1};  // media time of the picture shown last; -1: none yet

    // The pace: the audio renderer of the graph, if any. The last two are read and written
    // under the state lock (StreamPosition).
    INemarGraphRenderer* m_audio = nullptr;  // with a reference, while not stopped
    LONGLONG m_lastAudioPosition = -1;
    std::chrono::steady_clock::time_point m_lastAudioChange{};

    // The picture and where it goes: guarded by m_pictureMutex.
    std::mutex m_pictureMutex;
    std::vector<BYTE> m_picture;
    // Without an owner: the layer the pictures go to, and whether the last one is there (then
    // m_picture is empty: a picture costs one copy, into the layer's shared buffer).
    std::unique_ptr<nemar::VideoLayer> m_layer;
    bool m_pictureInLayer = false;
    bool m_layerRefused = false;  // no devicehost to show a layer: pictures are only kept
    std::condition_variable m_pictureArrived;
    // The frame access's planes: a layer devicehost holds but never shows.
    std::unique_ptr<nemar::VideoLayer> m_frameCopy;
    OAHWND m_owner = 0;
    OAHWND m_drain = 0;
    RECT m_source{};
    RECT m_destination{};
    RECT m_window{};
    bool m_windowPlaced = false;  // SetWindowPlacement was called
    bool m_defaultSource = true;
    bool m_defaultDestination = true;
    bool m_visible = true;
    long m_autoShow = OATRUE;
    long m_style = 0, m_styleEx = 0, m_state = 0, m_borderColor = 0;
    std::u16string m_caption;
};

}  // namespace nemar::dshow
