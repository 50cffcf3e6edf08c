// ocidl.h: connection points, the way a COM object raises events to the sinks its users advise
// (folder: platform/com). A control that raises events answers IConnectionPointContainer;
// FindConnectionPoint(events iid) gives the point where a sink (an IDispatch for dispatch
// events) is advised and later unadvised by its cookie.
#pragma once

#include <oaidl.h>
#include <oleidl.h>
#include <unknwn.h>

#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200L)
#define CONNECT_E_ADVISELIMIT ((HRESULT)0x80040201L)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202L)

struct IConnectionPoint;
struct IConnectionPointContainer;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};
typedef CONNECTDATA* LPCONNECTDATA;

DEFINE_GUID(IID_IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34,
            0x1D, 0x07);
DEFINE_GUID(IID_IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34,
            0x1D, 0x07);
DEFINE_GUID(IID_IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00,
            0x34, 0x1D, 0x07);
DEFINE_GUID(IID_IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA,
            0x00, 0x34, 0x1D, 0x07);

// Next fills up to count entries (each with a reference the caller releases) and answers S_FALSE
// when fewer were left.
struct IEnumConnections : IUnknown {
    STDMETHOD(Next)(ULONG count, LPCONNECTDATA connections, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnections** copy) PURE;
};

// Advise asks the sink for the point's interface (CONNECT_E_CANNOTCONNECT when it has none),
// keeps that reference and gives a nonzero cookie; Unadvise(cookie) releases it
// (CONNECT_E_NOCONNECTION for an unknown cookie).
struct IConnectionPoint : IUnknown {
    STDMETHOD(GetConnectionInterface)(IID* iid) PURE;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) PURE;
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD cookie) PURE;
    STDMETHOD(EnumConnections)(IEnumConnections** connections) PURE;
};
typedef IConnectionPoint* LPCONNECTIONPOINT;

struct IEnumConnectionPoints : IUnknown {
    STDMETHOD(Next)(ULONG count, IConnectionPoint** points, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumConnectionPoints** copy) PURE;
};

// FindConnectionPoint answers CONNECT_E_NOCONNECTION for an events interface it does not raise.
struct IConnectionPointContainer : IUnknown {
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) PURE;
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) PURE;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;
