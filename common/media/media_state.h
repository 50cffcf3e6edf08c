// What both players' media controls tell their owner: the playback states, the events given to
// the owner's state callback, and the message that carries the graph's events to its window.
#pragma once

#include <windows.h>

namespace media {

enum MediaState {
    MEDIA_OPENED = 0,
    MEDIA_PLAYING = 1,
    MEDIA_PAUSED = 2,
    MEDIA_STOPPED = 3,
    MEDIA_CLOSED = 4,
    MEDIA_OPEN_FAILED = 5,
};

// Events given to the callback; param and reserved are always 0.
enum MediaEvent {
    MEDIA_EVENT_STARTED = 1,
    MEDIA_EVENT_PAUSED = 2,
    MEDIA_EVENT_STOPPED = 3,
    MEDIA_EVENT_OPEN_FAILED = 5,
};

typedef void (*MediaStateCallback)(void* context, int event, int param, int reserved);

// The graph's events reach the notify window as this message (lParam 0).
inline constexpr UINT WM_GRAPH_EVENT = 6025;

// The owner's state callback with its context.
class StateCallback {
public:
    void Set(MediaStateCallback callback, void* context) {
        m_callback = callback;
        m_context = context;
    }
    // Calls the callback, when one is set, with (context, event, 0, 0).
    void Report(int event) const {
        if (m_callback)
            m_callback(m_context, event, 0, 0);
    }
    bool IsSet() const { return m_callback != nullptr; }

private:
    MediaStateCallback m_callback = nullptr;
    void* m_context = nullptr;
};

}  // namespace media
