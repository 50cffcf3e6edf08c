// One medium's playback through the platform's filter graph: the graph with the tempo filter
// added before the file is rendered (so the rate changes through it only), and the graph's
// interfaces the media library calls. Made by Build, gone with the object (stopped first).
#pragma once

#include <nemar/com_ptr.h>
#include <nemar/media_streams.h>
#include <nemar/tempo_pitch.h>

#include <control.h>
#include <dshow.h>

#include <string>

namespace nemar::medialib {

class PlaybackGraph {
public:
    PlaybackGraph() = default;
    ~PlaybackGraph();
    PlaybackGraph(const PlaybackGraph&) = delete;
    PlaybackGraph& operator=(const PlaybackGraph&) = delete;

    // Renders the file at a device path, telling `window` of each event by posting `message`.
    // S_OK when every stream plays; the graph's error otherwise (a partial render counts as
    // a failure: a medium that plays without its sound or picture is not played).
    HRESULT Build(const std::u16string& path, HWND window, UINT message);

    IMediaControl* Control() const { return m_control.Get(); }
    IMediaSeeking* Seeking() const { return m_seeking.Get(); }
    IMediaEventEx* Events() const { return m_events.Get(); }
    IMediaEventSink* EventSink() const { return m_sink.Get(); }
    IVideoWindow* VideoWindow() const { return m_videoWindow.Get(); }
    // Null when the tempo filter is not registered or the medium has no sound.
    ITempoPitch* Tempo() const { return m_tempo.Get(); }
    // The file source's interfaces (null when it gives none).
    INemarAudioTracks* Tracks() const { return m_tracks.Get(); }
    INemarMediaTags* Tags() const { return m_tags.Get(); }
    bool HasVideo() const { return m_hasVideo; }

private:
    void AddTempoFilter();
    void FindSourceInterfaces();

    ComPtr<IGraphBuilder> m_builder;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaSeeking> m_seeking;
    ComPtr<IMediaEventEx> m_events;
    ComPtr<IMediaEventSink> m_sink;
    ComPtr<IVideoWindow> m_videoWindow;
    ComPtr<IBaseFilter> m_tempoFilter;
    ComPtr<ITempoPitch> m_tempo;
    ComPtr<INemarAudioTracks> m_tracks;
    ComPtr<INemarMediaTags> m_tags;
    bool m_hasVideo = false;
};

}  // namespace nemar::medialib
