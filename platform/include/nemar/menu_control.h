// menu_control.h: what the main-menu host and the menu control agree on. The control is an
// in-process COM server (registered under HKCR\CLSID\{CLSID_MenuControl}\InprocServer32) that
// plays the menu movie in a child window of the host; the host drives it through IDispatch by
// the dispatch ids below and hears the taps through one dispatch event raised at the connection
// point DIID_MenuControlEvents.
//
// Objects the control answers: IUnknown, IDispatch (the operations below), IOleObject and
// IOleInPlaceObject (hosting, see <oleidl.h>), IConnectionPointContainer (see <ocidl.h>).
// Hosting: SetClientSite(site), then DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, site, 0, parent,
// rect) creates the control's window as a WS_CHILD | WS_VISIBLE child of parent at rect; the host
// then names that window through IOleInPlaceObject::GetWindow, gives it its control id and may
// subclass it. Close(OLECLOSE_NOSAVE) destroys the window; SetClientSite(NULL) drops the site.
// Events: the host finds the control's events point as the first one
// IConnectionPointContainer::EnumConnectionPoints gives (FindConnectionPoint(DIID_MenuControlEvents)
// answers the same point) and advises an IDispatch sink there.
//
// Everything happens on the thread that owns the host window: the control raises its events from
// its window procedure or its timers, and the host may call back into the control (SetVariable,
// GetVariable, Stop, LoadMovie, ...) from inside an event.
#pragma once

#include <guiddef.h>
#include <oaidl.h>
#include <windef.h>

// {D27CDB6E-AE6D-11CF-96B8-444553540000}: the class the host creates.
DEFINE_GUID(CLSID_MenuControl, 0xD27CDB6E, 0xAE6D, 0x11CF, 0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);

// {5CA17634-9FA7-41ED-82CA-04E4AF177B5A}: the dispatch events interface of the control's one
// connection point. A sink advised there is asked (QueryInterface) for this iid or IID_IDispatch.
DEFINE_GUID(DIID_MenuControlEvents, 0x5CA17634, 0x9FA7, 0x41ED, 0x82, 0xCA, 0x04, 0xE4, 0xAF, 0x17,
            0x7B, 0x5A);

namespace nemar::menu_control {

// Operations, called with IDispatch::Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, ...). As in
// every DISPPARAMS, rgvarg holds the arguments last first. GetIDsOfNames answers the names
// (compared without regard to case) with these ids, DISPID_UNKNOWN otherwise.
enum Dispid : DISPID {
    kPlay = 112,         // "Play": () starts or resumes the movie
    kStop = 113,         // "Stop": () stops the movie (IsPlaying then false)
    kIsPlaying = 129,    // "IsPlaying": () -> VT_BOOL
    kLoadMovie = 142,    // "LoadMovie": (VT_I4 layer, VT_BSTR url) loads and plays the movie
    kSetVariable = 151,  // "SetVariable": (VT_BSTR name, VT_BSTR value)
    kGetVariable = 152,  // "GetVariable": (VT_BSTR name) -> VT_BSTR ("" for an unknown variable)
    kPause = 180,        // "Pause": () holds the movie where it is (IsPlaying then false)
};

inline constexpr const WCHAR* kPlayName = u"Play";
inline constexpr const WCHAR* kStopName = u"Stop";
inline constexpr const WCHAR* kIsPlayingName = u"IsPlaying";
inline constexpr const WCHAR* kLoadMovieName = u"LoadMovie";
inline constexpr const WCHAR* kSetVariableName = u"SetVariable";
inline constexpr const WCHAR* kGetVariableName = u"GetVariable";
inline constexpr const WCHAR* kPauseName = u"Pause";

// Movie URLs: "file:///" followed by the movie's device path, e.g.
// "file:///\Program Files\NemarApp\MainFlash\DEFAULT.swf". "file:///" alone unloads the movie
// (the control shows nothing). A movie that does not exist shows nothing either; LoadMovie still
// answers S_OK.
inline constexpr const WCHAR* kUrlPrefix = u"file:///";

// Events raised at DIID_MenuControlEvents with Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, ...).
enum EventDispid : DISPID {
    kEventReadyState = 100,  // no arguments
    kEventProgress = 101,    // no arguments
    kEventCommand = 102,     // (VT_BSTR command, VT_BSTR argument): rgvarg[1] command, [0] argument
    kEventLoaded = 103,      // no arguments
};

// Commands of kEventCommand.
// "COMMAND" with a word: the user tapped the item whose word it is ("RUN_MUSIC", ...,
// "RUN_NOTHING"); words are compared exactly, case included.
inline constexpr const WCHAR* kCommandRun = u"COMMAND";
// "SETVALUE" with a variable name: the movie asks the host to set that variable (the host
// answers with SetVariable(name, value) from inside the event). The control raises it once per
// variable it uses when a movie has loaded.
inline constexpr const WCHAR* kCommandSetValue = u"SETVALUE";
// "GETVALUE" with a variable name: the movie offers that variable to the host (which reads it
// with GetVariable from inside the event). "systemString" carries the icon arrangement.
inline constexpr const WCHAR* kCommandGetValue = u"GETVALUE";

// Variables the host sets (values "Y"/"N" unless noted): which entries the movie shows.
inline constexpr const WCHAR* kVarOverseasVersion = u"OverseasVersion";
inline constexpr const WCHAR* kVarVisibleDmb = u"VisibleDMB";
inline constexpr const WCHAR* kVarVisibleAlpha = u"VisibleAlpha";
inline constexpr const WCHAR* kVarVisibleVuzGame = u"VisibleVUZGame";
inline constexpr const WCHAR* kVarVisibleMicon = u"VisibleMicon";
// The icon arrangement the movie stored before ("0|" when none); free text of the movie's own.
inline constexpr const WCHAR* kVarSetIconLocation = u"setIconLocation";
// The text the movie shows on its "reset icons" entry.
inline constexpr const WCHAR* kVarSetIconResetString = u"setIconResetString";
// The movie's current icon arrangement, read by the host after "GETVALUE" "systemString".
inline constexpr const WCHAR* kVarSystemString = u"systemString";

}  // namespace nemar::menu_control
