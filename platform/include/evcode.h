// evcode.h: the event codes a filter graph reports through IMediaEvent (folder:
// platform/dshow). Codes from EC_USER up belong to filters of their own.
#pragma once

#define EC_COMPLETE 0x01    // every renderer reached its end: (HRESULT, filter or 0)
#define EC_USERABORT 0x02   // the user ended playback: (0, 0)
#define EC_ERRORABORT 0x03  // playback stopped on an error: (HRESULT, 0)
#define EC_TIME 0x04
#define EC_REPAINT 0x05
#define EC_STREAM_ERROR_STOPPED 0x06
#define EC_STREAM_ERROR_STILLPLAYING 0x07
#define EC_ERROR_STILLPLAYING 0x08
#define EC_PALETTE_CHANGED 0x09
#define EC_VIDEO_SIZE_CHANGED 0x0A  // (MAKELONG(width, height), 0)
#define EC_QUALITY_CHANGE 0x0B
#define EC_SHUTTING_DOWN 0x0C
#define EC_CLOCK_CHANGED 0x0D
#define EC_PAUSED 0x0E
#define EC_OPENING_FILE 0x10
#define EC_BUFFERING_DATA 0x11
#define EC_FULLSCREEN_LOST 0x12
#define EC_ACTIVATE 0x13
#define EC_NEED_RESTART 0x14
#define EC_WINDOW_DESTROYED 0x15
#define EC_DISPLAY_CHANGED 0x16
#define EC_STARVATION 0x17
#define EC_OLE_EVENT 0x18
#define EC_NOTIFY_WINDOW 0x19
#define EC_STREAM_CONTROL_STOPPED 0x1A
#define EC_STREAM_CONTROL_STARTED 0x1B
#define EC_END_OF_SEGMENT 0x1C
#define EC_SEGMENT_STARTED 0x1D
#define EC_LENGTH_CHANGED 0x1E
#define EC_VIDEOFRAMEREADY 0x49  // a video renderer drew its first frame: (0, 0)
#define EC_USER 0x8000
