// Playback of the last recording through a DirectShow graph: load, run, pause, seek by whole
// seconds and the graph's end and abort events. One instance per recorder.
//
//   closed(4) ──Load──> opened(0) ──Run──> running(1) <──Pause/Run──> paused(2)
//      ^                                                    │
//      └────────────────────────Close (stopped(3) on the way)┘
#pragma once

#include <control.h>
#include <nemar/com_ptr.h>
#include <strmif.h>
#include <windows.h>

namespace voxcap {

enum class PlaybackState { Opened = 0, Running = 1, Paused = 2, Stopped = 3, Closed = 4 };

// The message the graph posts to the notify window.
inline constexpr UINT kGraphEventMessage = WM_USER + 1;

class Playback {
public:
    void SetNotifyWindow(HWND window) { m_notify = window; }
    // Only from the closed state: renders the file; false (graph closed again) when it does not.
    bool Load(const WCHAR* path);
    // False when closed, already running, or the graph does not run.
    bool Run();
    void Pause();
    // Stops and releases the graph.
    void Close();
    // Whole seconds played; 0 without a graph.
    DWORD Position() const;
    // Pauses a graph that is only opened; a running graph is paused, moved and run again.
    void Seek(DWORD seconds);
    // Takes every queued event; EC_COMPLETE or EC_ERRORABORT, whichever came last, else 0.
    long Events();

    PlaybackState State() const { return m_state; }
    DWORD DurationS() const { return m_durationS; }

private:
    HRESULT Open(const WCHAR* path);

    PlaybackState m_state = PlaybackState::Closed;
    long m_volume = 10000;
    HWND m_notify = nullptr;
    DWORD m_durationS = 0;
    nemar::ComPtr<IGraphBuilder> m_graph;
    nemar::ComPtr<IMediaControl> m_control;
    nemar::ComPtr<IMediaEventEx> m_events;
    nemar::ComPtr<IMediaPosition> m_position;
    nemar::ComPtr<IBasicAudio> m_audio;
};

}  // namespace voxcap
