// _Video::CDSHOWMediaControl: the video player's playback engine. It builds a filter graph for
// one file with automatic rendering (the tempo filter added first), then works with the chip
// vendor's filters the graph chose: the "VIZ Video Renderer" (window, destination, frame) and
// the demultiplexer's information, seekability, audio-track and aspect interfaces. It changes
// speed, seeks, switches audio tracks, chooses the graph clock, reports the graph's events and
// places the picture (media_placement.cpp). GUI thread only.
//
// States (media::MediaState) and the calls that move between them:
//   Closed --OpenMedia--> Opened | OpenFailed
//   Opened, Paused, Stopped --Run--> Playing       Playing, Opened --Pause--> Paused
//   any open state --Stop--> Stopped                any --Close/Shutdown--> Closed
// OpenMedia refuses every state but Closed.
#pragma once

#include "media_services.h"
#include "picture_fit.h"

#include "media/media_state.h"
#include "media/tempo_pitch.h"

#include <control.h>
#include <dshow.h>

#include <nemar/com_ptr.h>
#include <nemar/media_streams.h>
#include <nemar/viz_video.h>

#include <memory>

class CCaptionCtrl;

namespace _Video {

using media::MediaStateCallback;
using media::WM_GRAPH_EVENT;

// Language strings of the warnings.
inline constexpr int kStringCodecOverSpec = 363;
inline constexpr int kStringFirstTrackUnsupported = 369;
inline constexpr int kStringTrackChangeFailed = 370;

// Model capability bit that lifts the resolution limit.
inline constexpr DWORD kCapabilityLargeVideo = 0x20;

class CDSHOWMediaControl {
public:
    explicit CDSHOWMediaControl(cinora::MediaServices& services = cinora::DeviceServices());
    ~CDSHOWMediaControl();
    CDSHOWMediaControl(const CDSHOWMediaControl&) = delete;
    CDSHOWMediaControl& operator=(const CDSHOWMediaControl&) = delete;

    void SetNotifyWindow(HWND window) { m_window = window; }
    void SetCallback(MediaStateCallback callback, void* context);
    // The caption control re-synchronised after each seek (may be null).
    void SetCaptions(CCaptionCtrl* captions) { m_captions = captions; }
    int State() const { return m_state; }

    // S_OK (or RenderFile's success code) with the graph built and not running, state Opened.
    // E_FAIL when not closed or for a path without an extension; the graph's creation error
    // as it is; otherwise (partial render, placeholder decoder, a missing interface or
    // renderer, the resolution limit, an MPG4 video) the failing step's error or E_FAIL,
    // with state OpenFailed and event 5 when a callback is set.
    HRESULT OpenMedia(const WCHAR* path);
    void Close();
    void Shutdown();

    // resume: a paused file goes on; otherwise the first start after OpenMedia, which also
    // chooses the clock and puts the picture on the stored display area.
    bool Run(bool resume);
    void Pause();
    void PauseAndWait();
    void Stop();
    // WaitForState (media/graph_helpers.h) on the graph; false without one.
    bool WaitForGraphState(OAFilterState wanted);

    int Seek(int seconds);                     // the second reached
    LONGLONG SeekExact(LONGLONG positionHns);  // the position reached
    void SeekToCurrent();

    // storeOnly: only remembered. Otherwise clamped to 50..200, stored, and applied through
    // the tempo filter when it is connected, else through the graph's rate; false without
    // audio control (stored only).
    bool SetPlaybackSpeed(unsigned percent, bool storeOnly);
    int Speed() const { return m_speed; }

    void ProcessAudioTrack();
    bool SetAudioTrack(unsigned index);
    int AudioTrackCount() const { return m_trackCount; }
    int CurrentAudioTrack() const { return m_currentTrack; }
    void SetSyncSourceExt();
    void UpdateSeekable();

    int GetDuration();
    int GetPosition();
    int GetPositionMs();
    LONGLONG GetPosition100ns();
    bool IsSeekable();
    bool DurationUpdated() const { return m_durationUpdated; }
    bool LowSpecCodec() const { return m_lowSpecCodec; }
    int VideoWidth() const { return m_videoWidth; }
    int VideoHeight() const { return m_videoHeight; }
    int BitRate() const { return m_bitRate; }
    float FrameRate() const { return m_frameRate; }
    const VideoStreamInfo* VideoInfo() const { return m_videoInfo.get(); }
    const AudioStreamInfo* AudioInfo() const { return m_audioInfo.get(); }
    // The renderer's frame access (null without a graph): the capture keeps its own reference.
    nemar::ComPtr<IVizFrameAccess> FrameAccess() const { return m_frameAccess; }

    // The answer to WM_GRAPH_EVENT: the last kept event's code (0 when none) with its
    // parameters.
    int GetEvents(LONG_PTR* param1, LONG_PTR* param2);

    static const WCHAR* GetContainerName(int type);
    static const WCHAR* GetAudioCodecName(int id);

    // ---- Picture placement (media_placement.cpp) ----
    float GetDisplayAspectRatio();
    // Nothing is written without basic video.
    void ComputeDestination(int* x, int* y, int* width, int* height);
    void ApplyDestination();
    void SetRendererWindow(int x, int y, int width, int height);
    void SetRendererDestination();
    void SetAspectMode(int mode);
    int AspectMode() const { return m_aspectMode; }
    void SetOutputFlags(bool external, bool interlaced);
    bool ExternalOutput() const { return m_externalOutput; }
    float DisplayAspectRatio() const { return m_displayAspectRatio; }
    void SetDisplayArea(bool store, bool direct, int x, int y, int width, int height);
    const Area& DisplayArea() const { return m_displayArea; }
    void HideVideoArea();
    void SetAreaListPreview();
    void SetAreaFullPanel();
    void SetAreaNTSC(int offset);
    void SetAreaPAL();
    void SetAreaHDMI480();
    void SetAreaHDMI720();
    void SetAreaHDMI1080();

private:
    HRESULT BuildGraph(const WCHAR* path);
    HRESULT QueryInterfaces();
    void ReadVideoFacts();
    bool WithinResolutionLimit() const;
    bool PassesCodecLimits();
    HRESULT FailOpen(HRESULT hr);
    void ClearFilters();
    void ReleaseGraph();
    void ResyncCaptions(LONGLONG positionHns);
    void HideActiveMovieWindow();
    void AddClockRenderer();
    void ChooseTrackClock();
    void OnStreamAspect(LONG_PTR numerator, LONG_PTR denominator);
    void OnVideoFrameReady(LONG_PTR* param1);
    void CheckEncodingOptions();
    void StoreDisplayAspectRatio(float ratio, bool* changed);
    float AspectFromStream(float base);
    FitRequest CurrentFit() const;

    cinora::MediaServices& m_services;
    HWND m_window = nullptr;
    int m_state = media::MEDIA_CLOSED;
    nemar::ComPtr<IGraphBuilder> m_graph;
    nemar::ComPtr<IBasicVideo> m_basicVideo;
    nemar::ComPtr<IBasicAudio> m_basicAudio;
    nemar::ComPtr<IVideoWindow> m_videoWindow;
    nemar::ComPtr<IMediaControl> m_control;
    nemar::ComPtr<IMediaEventEx> m_events;
    nemar::ComPtr<IMediaSeeking> m_seeking;
    nemar::ComPtr<IBaseFilter> m_clockRenderer;
    nemar::ComPtr<IBaseFilter> m_tempoFilter;
    nemar::ComPtr<ITempoPitch> m_tempo;
    int m_duration = 0;
    Area m_displayArea;
    int m_videoWidth = 0, m_videoHeight = 0;
    int m_bitRate = 0;
    float m_frameRate = 0;
    bool m_seekable = true;
    bool m_externalOutput = false;
    bool m_interlacedOutput = false;
    int m_speed = 100;
    int m_aspectMode = 2;
    media::StateCallback m_callback;
    bool m_lowSpecCodec = false;
    bool m_durationUpdated = false;
    DWORD m_capabilities = 0;
    nemar::ComPtr<IBaseFilter> m_renderer;
    nemar::ComPtr<IVizRendererWindow> m_rendererWindow;
    nemar::ComPtr<IVizRendererDestination> m_rendererDestination;
    nemar::ComPtr<IVizFrameAccess> m_frameAccess;
    int m_trackCount = 0, m_currentTrack = 0;
    nemar::ComPtr<INemarAudioTracks> m_tracks;
    std::unique_ptr<VideoStreamInfo> m_videoInfo;
    std::unique_ptr<AudioStreamInfo> m_audioInfo;
    bool m_firstFrameSeen = false;
    bool m_streamAspectGiven = false;
    int m_aspectNumerator = 1, m_aspectDenominator = 1;
    float m_displayAspectRatio = 0;
    CCaptionCtrl* m_captions = nullptr;
};

}  // namespace _Video
