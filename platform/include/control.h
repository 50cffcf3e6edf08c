// control.h: the scriptable control interfaces of a filter graph (folder: platform/dshow):
// run and stop, events, positions in seconds, audio volume and balance, the video window and
// the video's placement. They derive from IDispatch; the graph answers its IDispatch methods
// with E_NOTIMPL.
#pragma once

#include <oaidl.h>
#include <strmif.h>

// Declares the Automation-style interfaces through which a program drives a filter graph, together
// with their IIDs and argument types. A caller asks the graph for an interface by IID, changes
// state through the media control, and learns from the event queue how playback went. Window
// handles, instance data and event parameters travel as pointer-sized integers, so callers cast
// them on the way in and out. Method order and signatures fix each vtable, so callers and
// implementers must be built from the same declarations.
typedef LONG_PTR OAHWND;
typedef LONG_PTR OAEVENT;
typedef long OAFilterState;  // FILTER_STATE
// The Automation true value has all bits set, so compare a result with OATRUE or test it for
// nonzero; comparing it with TRUE, which is 1, fails.
#define OATRUE (-1)
#define OAFALSE 0

// The interface ids in this group differ only in their first field, here 0x56A868B1, so a mistyped
// digit there can silently name a sibling interface.
DEFINE_GUID(IID_IMediaControl, 0x56A868B1, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMediaEvent, 0x56A868B6, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMediaEventEx, 0x56A868C0, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IMediaPosition, 0x56A868B2, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B,
            0xA7, 0x70);
DEFINE_GUID(IID_IBasicAudio, 0x56A868B3, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IVideoWindow, 0x56A868B4, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);
DEFINE_GUID(IID_IBasicVideo, 0x56A868B5, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7,
            0x70);

struct IMediaControl : IDispatch {
    // Success does not mean the graph is already running: S_FALSE reports a transition still in
    // progress, which GetState can wait for.
    STDMETHOD(Run)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Stop)() PURE;
    // VFW_S_STATE_INTERMEDIATE while a change is under way after the time-out.
    STDMETHOD(GetState)(LONG timeoutMs, OAFilterState* state) PURE;
    // A BSTR carries its length in front of the characters, so pass a string from SysAllocString
    // rather than a plain wide literal.
    STDMETHOD(RenderFile)(BSTR file) PURE;
    STDMETHOD(AddSourceFilter)(BSTR file, IDispatch** filter) PURE;
    STDMETHOD(get_FilterCollection)(IDispatch** collection) PURE;
    STDMETHOD(get_RegFilterCollection)(IDispatch** collection) PURE;
    // Pauses the graph first so that queued data reaches the renderers, then stops it; after a
    // seek in the stopped state this lets the new frame show.
    STDMETHOD(StopWhenReady)() PURE;
};

// Events queue in the graph until GetEvent takes them; FreeEventParams releases what an
// event's parameters own. SetNotifyWindow posts (message, 0, instanceData) to the window each
// time an event is queued.
struct IMediaEvent : IDispatch {
    STDMETHOD(GetEventHandle)(OAEVENT* event) PURE;
    // A timeout of 0 polls. One notification message may find several events queued, so callers
    // loop until this fails, passing each result to FreeEventParams with the same code and
    // parameters.
    STDMETHOD(GetEvent)(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) PURE;
    STDMETHOD(WaitForCompletion)(long timeoutMs, long* code) PURE;
    // Turns off the graph's own treatment of one event code, so that the event is left to the
    // application; RestoreDefaultHandling undoes it.
    STDMETHOD(CancelDefaultHandling)(long code) PURE;
    STDMETHOD(RestoreDefaultHandling)(long code) PURE;
    STDMETHOD(FreeEventParams)(long code, LONG_PTR param1, LONG_PTR param2) PURE;
};

// Passed to SetNotifyFlags to turn event notification off; 0 turns it on again.
#define AM_MEDIAEVENT_NONOTIFY 0x01

struct IMediaEventEx : IMediaEvent {
    // A null window ends the notifications; do this before the window or the object behind
    // instanceData goes away.
    STDMETHOD(SetNotifyWindow)(OAHWND window, long message, LONG_PTR instanceData) PURE;
    STDMETHOD(SetNotifyFlags)(long flags) PURE;
    STDMETHOD(GetNotifyFlags)(long* flags) PURE;
};

// REFTIME is a double in seconds, unlike the 100-ns REFERENCE_TIME: 1.5 here equals 15,000,000
// there. Rate is a factor, with 1.0 as normal speed.
struct IMediaPosition : IDispatch {
    STDMETHOD(get_Duration)(REFTIME* length) PURE;
    STDMETHOD(put_CurrentPosition)(REFTIME time) PURE;
    STDMETHOD(get_CurrentPosition)(REFTIME* time) PURE;
    STDMETHOD(get_StopTime)(REFTIME* time) PURE;
    STDMETHOD(put_StopTime)(REFTIME time) PURE;
    STDMETHOD(get_PrerollTime)(REFTIME* time) PURE;
    STDMETHOD(put_PrerollTime)(REFTIME time) PURE;
    STDMETHOD(put_Rate)(double rate) PURE;
    STDMETHOD(get_Rate)(double* rate) PURE;
    STDMETHOD(CanSeekForward)(LONG* canSeek) PURE;
    STDMETHOD(CanSeekBackward)(LONG* canSeek) PURE;
};

// Volume in hundredths of a decibel, -10000 (silence) to 0 (full); balance -10000 (left only)
// to 10000 (right only).
struct IBasicAudio : IDispatch {
    // The scale is logarithmic: -600 is -6 dB, about half the amplitude, and -2000 is a tenth. A
    // slider mapped linearly onto the range therefore seems to fall silent early.
    STDMETHOD(put_Volume)(long volume) PURE;
    STDMETHOD(get_Volume)(long* volume) PURE;
    STDMETHOD(put_Balance)(long balance) PURE;
    STDMETHOD(get_Balance)(long* balance) PURE;
};

struct IVideoWindow : IDispatch {
    STDMETHOD(put_Caption)(BSTR caption) PURE;
    // The caller owns the returned string and releases it with SysFreeString.
    STDMETHOD(get_Caption)(BSTR* caption) PURE;
    STDMETHOD(put_WindowStyle)(long style) PURE;
    STDMETHOD(get_WindowStyle)(long* style) PURE;
    STDMETHOD(put_WindowStyleEx)(long style) PURE;
    STDMETHOD(get_WindowStyleEx)(long* style) PURE;
    STDMETHOD(put_AutoShow)(long autoShow) PURE;
    STDMETHOD(get_AutoShow)(long* autoShow) PURE;
    STDMETHOD(put_WindowState)(long state) PURE;
    STDMETHOD(get_WindowState)(long* state) PURE;
    STDMETHOD(put_BackgroundPalette)(long palette) PURE;
    STDMETHOD(get_BackgroundPalette)(long* palette) PURE;
    STDMETHOD(put_Visible)(long visible) PURE;
    STDMETHOD(get_Visible)(long* visible) PURE;
    STDMETHOD(put_Left)(long left) PURE;
    STDMETHOD(get_Left)(long* left) PURE;
    STDMETHOD(put_Width)(long width) PURE;
    STDMETHOD(get_Width)(long* width) PURE;
    STDMETHOD(put_Top)(long top) PURE;
    STDMETHOD(get_Top)(long* top) PURE;
    STDMETHOD(put_Height)(long height) PURE;
    STDMETHOD(get_Height)(long* height) PURE;
    // An owned video window normally also gets the WS_CHILD style, and its position is then
    // relative to the owner's client area. Hide it and reset the owner to null before the owner
    // window is destroyed.
    STDMETHOD(put_Owner)(OAHWND owner) PURE;
    STDMETHOD(get_Owner)(OAHWND* owner) PURE;
    // Names the window that receives the mouse and keyboard messages of the video window.
    STDMETHOD(put_MessageDrain)(OAHWND drain) PURE;
    STDMETHOD(get_MessageDrain)(OAHWND* drain) PURE;
    STDMETHOD(get_BorderColor)(long* color) PURE;
    STDMETHOD(put_BorderColor)(long color) PURE;
    STDMETHOD(get_FullScreenMode)(long* fullScreen) PURE;
    STDMETHOD(put_FullScreenMode)(long fullScreen) PURE;
    STDMETHOD(SetWindowForeground)(long focus) PURE;
    STDMETHOD(NotifyOwnerMessage)
    (OAHWND window, long message, LONG_PTR wParam, LONG_PTR lParam) PURE;
    // Takes a size, not the opposite corner: a RECT of (10, 20, 330, 260) is passed as 10, 20,
    // 320, 240.
    STDMETHOD(SetWindowPosition)(long left, long top, long width, long height) PURE;
    STDMETHOD(GetWindowPosition)(long* left, long* top, long* width, long* height) PURE;
    STDMETHOD(GetMinIdealImageSize)(long* width, long* height) PURE;
    STDMETHOD(GetMaxIdealImageSize)(long* width, long* height) PURE;
    STDMETHOD(GetRestorePosition)(long* left, long* top, long* width, long* height) PURE;
    STDMETHOD(HideCursor)(long hide) PURE;
    STDMETHOD(IsCursorHidden)(long* hidden) PURE;
};

// The source rectangle selects part of the picture in video pixels; the destination rectangle says
// where in the video window that part is drawn, stretched when the sizes differ.
struct IBasicVideo : IDispatch {
    // In seconds, so 25 frames per second reads as 0.04.
    STDMETHOD(get_AvgTimePerFrame)(REFTIME* time) PURE;
    STDMETHOD(get_BitRate)(long* bitRate) PURE;
    STDMETHOD(get_BitErrorRate)(long* errorRate) PURE;
    STDMETHOD(get_VideoWidth)(long* width) PURE;
    STDMETHOD(get_VideoHeight)(long* height) PURE;
    STDMETHOD(put_SourceLeft)(long left) PURE;
    STDMETHOD(get_SourceLeft)(long* left) PURE;
    STDMETHOD(put_SourceWidth)(long width) PURE;
    STDMETHOD(get_SourceWidth)(long* width) PURE;
    STDMETHOD(put_SourceTop)(long top) PURE;
    STDMETHOD(get_SourceTop)(long* top) PURE;
    STDMETHOD(put_SourceHeight)(long height) PURE;
    STDMETHOD(get_SourceHeight)(long* height) PURE;
    STDMETHOD(put_DestinationLeft)(long left) PURE;
    STDMETHOD(get_DestinationLeft)(long* left) PURE;
    STDMETHOD(put_DestinationWidth)(long width) PURE;
    STDMETHOD(get_DestinationWidth)(long* width) PURE;
    STDMETHOD(put_DestinationTop)(long top) PURE;
    STDMETHOD(get_DestinationTop)(long* top) PURE;
    STDMETHOD(put_DestinationHeight)(long height) PURE;
    STDMETHOD(get_DestinationHeight)(long* height) PURE;
    STDMETHOD(SetSourcePosition)(long left, long top, long width, long height) PURE;
    STDMETHOD(GetSourcePosition)(long* left, long* top, long* width, long* height) PURE;
    STDMETHOD(SetDefaultSourcePosition)() PURE;
    STDMETHOD(SetDestinationPosition)(long left, long top, long width, long height) PURE;
    STDMETHOD(GetDestinationPosition)(long* left, long* top, long* width, long* height) PURE;
    STDMETHOD(SetDefaultDestinationPosition)() PURE;
    STDMETHOD(GetVideoSize)(long* width, long* height) PURE;
    STDMETHOD(GetVideoPaletteEntries)(long start, long count, long* retrieved, long* palette) PURE;
    // Called twice: a null image yields the needed byte count in bufferSize, then a buffer of that
    // size receives a bitmap header followed by the pixels.
    STDMETHOD(GetCurrentImage)(long* bufferSize, long* image) PURE;
    // The answer is S_OK for yes and S_FALSE for no; SUCCEEDED accepts both, so compare with S_OK.
    STDMETHOD(IsUsingDefaultSource)() PURE;
    STDMETHOD(IsUsingDefaultDestination)() PURE;
};
