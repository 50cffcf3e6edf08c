// oleidl.h: the embedding interfaces between a control container and an ActiveX control
// (folder: platform/com). Hosting here is in-place activation of one windowed control: the
// container hands the control its client site (which also answers IOleInPlaceSite), asks
// IOleObject::DoVerb(OLEIVERB_INPLACEACTIVATE) with the parent window and the rectangle, and the
// control creates its child window there; IOleInPlaceObject::GetWindow then names that window.
// The methods the hosting does not use are declared so the slots stay in their usual order; an
// implementation answers them E_NOTIMPL.
#pragma once

#include <objbase.h>
#include <unknwn.h>
#include <windef.h>
#include <winuser.h>

struct IMoniker;
struct IDataObject;
struct IEnumOLEVERB;
struct IAdviseSink;
struct IEnumSTATDATA;
struct IOleContainer;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct LOGPALETTE;

// DoVerb verbs.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)

// Close options.
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

#define OLE_E_NOCONNECTION ((HRESULT)0x80040004L)
#define OLE_E_NOT_INPLACEACTIVE ((HRESULT)0x80040010L)
#define OLEOBJ_E_INVALIDVERB ((HRESULT)0x80040181L)

struct OLEINPLACEFRAMEINFO {
    UINT cb;
    BOOL fMDIApp;
    HWND hwndFrame;
    HACCEL haccel;
    UINT cAccelEntries;
};
typedef OLEINPLACEFRAMEINFO* LPOLEINPLACEFRAMEINFO;

DEFINE_GUID(IID_IOleObject, 0x00000112, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);
DEFINE_GUID(IID_IOleInPlaceObject, 0x00000113, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x46);
DEFINE_GUID(IID_IOleWindow, 0x00000114, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);
DEFINE_GUID(IID_IOleClientSite, 0x00000118, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x46);
DEFINE_GUID(IID_IOleInPlaceSite, 0x00000119, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x46);

// The container's side of an embedded object. The hosting uses none of its calls beyond
// QueryInterface (for IOleInPlaceSite); the rest answer E_NOTIMPL or S_OK.
struct IOleClientSite : IUnknown {
    STDMETHOD(SaveObject)() PURE;
    STDMETHOD(GetMoniker)(DWORD assign, DWORD whichMoniker, IMoniker** moniker) PURE;
    STDMETHOD(GetContainer)(IOleContainer** container) PURE;
    STDMETHOD(ShowObject)() PURE;
    STDMETHOD(OnShowWindow)(BOOL show) PURE;
    STDMETHOD(RequestNewObjectLayout)() PURE;
};
typedef IOleClientSite* LPOLECLIENTSITE;

// The embedded object. SetClientSite(site) keeps a reference to the site, SetClientSite(NULL)
// drops it. DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, site, 0, parent, rect) creates the object's
// window as a visible child of parent at rect. Close destroys that window.
struct IOleObject : IUnknown {
    STDMETHOD(SetClientSite)(IOleClientSite* site) PURE;
    STDMETHOD(GetClientSite)(IOleClientSite** site) PURE;
    STDMETHOD(SetHostNames)(LPCOLESTR containerApp, LPCOLESTR containerObject) PURE;
    STDMETHOD(Close)(DWORD saveOption) PURE;
    STDMETHOD(SetMoniker)(DWORD whichMoniker, IMoniker* moniker) PURE;
    STDMETHOD(GetMoniker)(DWORD assign, DWORD whichMoniker, IMoniker** moniker) PURE;
    STDMETHOD(InitFromData)(IDataObject* data, BOOL creation, DWORD reserved) PURE;
    STDMETHOD(GetClipboardData)(DWORD reserved, IDataObject** data) PURE;
    STDMETHOD(DoVerb)
    (LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent, LPCRECT rect) PURE;
    STDMETHOD(EnumVerbs)(IEnumOLEVERB** verbs) PURE;
    STDMETHOD(Update)() PURE;
    STDMETHOD(IsUpToDate)() PURE;
    STDMETHOD(GetUserClassID)(CLSID* clsid) PURE;
    STDMETHOD(GetUserType)(DWORD form, LPOLESTR* userType) PURE;
    STDMETHOD(SetExtent)(DWORD drawAspect, SIZEL* size) PURE;
    STDMETHOD(GetExtent)(DWORD drawAspect, SIZEL* size) PURE;
    STDMETHOD(Advise)(IAdviseSink* sink, DWORD* connection) PURE;
    STDMETHOD(Unadvise)(DWORD connection) PURE;
    STDMETHOD(EnumAdvise)(IEnumSTATDATA** advise) PURE;
    STDMETHOD(GetMiscStatus)(DWORD aspect, DWORD* status) PURE;
    STDMETHOD(SetColorScheme)(LOGPALETTE* palette) PURE;
};
typedef IOleObject* LPOLEOBJECT;

// Anything with a window: GetWindow names it (E_FAIL before it exists).
struct IOleWindow : IUnknown {
    STDMETHOD(GetWindow)(HWND* window) PURE;
    STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) PURE;
};

// The in-place active object: its window, deactivation (which destroys the window) and moving.
struct IOleInPlaceObject : IOleWindow {
    STDMETHOD(InPlaceDeactivate)() PURE;
    STDMETHOD(UIDeactivate)() PURE;
    STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT clip) PURE;
    STDMETHOD(ReactivateAndUndo)() PURE;
};
typedef IOleInPlaceObject* LPOLEINPLACEOBJECT;

// The container's in-place side: GetWindow names the parent window; GetWindowContext gives the
// position and clip rectangles (frame and document window may be null: there is no menu merging).
struct IOleInPlaceSite : IOleWindow {
    STDMETHOD(CanInPlaceActivate)() PURE;
    STDMETHOD(OnInPlaceActivate)() PURE;
    STDMETHOD(OnUIActivate)() PURE;
    STDMETHOD(GetWindowContext)
    (IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position, LPRECT clip,
     LPOLEINPLACEFRAMEINFO frameInfo) PURE;
    STDMETHOD(Scroll)(SIZE extent) PURE;
    STDMETHOD(OnUIDeactivate)(BOOL undoable) PURE;
    STDMETHOD(OnInPlaceDeactivate)() PURE;
    STDMETHOD(DiscardUndoState)() PURE;
    STDMETHOD(DeactivateAndUndo)() PURE;
    STDMETHOD(OnPosRectChange)(LPCRECT position) PURE;
};
typedef IOleInPlaceSite* LPOLEINPLACESITE;
