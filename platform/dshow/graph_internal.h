// What the filter graph asks of the platform's own source and renderer filters, beyond the
// DirectShow interfaces: private interfaces that only filters of this library answer.
#pragma once

#include <strmif.h>

// {5E0B8A10-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(IID_INemarGraphSource, 0x5E0B8A10, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);
// {5E0B8A11-7C41-4D2E-9B6A-3F1C2D4E5A01}
DEFINE_GUID(IID_INemarGraphRenderer, 0x5E0B8A11, 0x7C41, 0x4D2E, 0x9B, 0x6A, 0x3F, 0x1C, 0x2D, 0x4E,
            0x5A, 0x01);

// A source filter whose position the graph sets. Positions are media time in 100-ns units.
struct INemarGraphSource : IUnknown {
    STDMETHOD(GetDuration)(LONGLONG* durationHns) PURE;
    // Moves the stream to position and plays it until stop. While the filter streams, the
    // pins downstream are flushed first and get a new segment starting at position.
    STDMETHOD(SetPositions)(LONGLONG positionHns, LONGLONG stopHns) PURE;
    // The rate the next segment carries (1.0 normal, 2.0 twice as fast): the renderers pace
    // that segment by it. The graph starts a new segment for it to take effect.
    STDMETHOD(SetRate)(double rate) PURE;
};

// A renderer that knows which media time is being played out.
struct INemarGraphRenderer : IUnknown {
    // S_OK with the media time being heard (or shown) now; S_FALSE before anything was.
    STDMETHOD(GetPosition)(LONGLONG* positionHns) PURE;
};

// The chip vendor's demultiplexer notices: a filter raises one of these codes through
// IMediaEventSink::Notify with the notice's lParam as first parameter, and the graph posts the
// registered message of that name to its notify window (wParam 0) instead of queuing an event.
inline constexpr long EC_NEMAR_NOTICE_READ_FAIL = 0x8F01;        // the file cannot be read on
inline constexpr long EC_NEMAR_NOTICE_UPDATE_SEEKABLE = 0x8F02;  // seekability is known
inline constexpr long EC_NEMAR_NOTICE_FIRST_DATA_FAIL = 0x8F03;  // (1 video, 2 audio)
