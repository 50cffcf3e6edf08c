// unknwn.h: IUnknown and IClassFactory, the interfaces every COM object and class factory
// answers (folder: platform/com).
//
// Interfaces are structs of pure virtual methods without a virtual destructor, so a method's
// slot is its position in declaration order (QueryInterface 0, AddRef 1, Release 2, ...), as
// callers that reach an interface by slot expect. Implementations mark their methods noexcept:
// no exception crosses a COM call.
#pragma once

#include <guiddef.h>
#include <windef.h>
#include <winerror.h>

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0
#define DECLSPEC_UUID(x)
#define MIDL_INTERFACE(x) struct

DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);
DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);

// AddRef and Release return the new reference count; an object whose count reaches 0 frees
// itself. QueryInterface fills *object and adds a reference, or sets it to null and answers
// E_NOINTERFACE (E_POINTER for a null object pointer).
struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

// CreateInstance with an outer unknown aggregates the new object: it must then be asked for
// IID_IUnknown (else CLASS_E_NOAGGREGATION). LockServer keeps the server loaded.
struct IClassFactory : IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) PURE;
    STDMETHOD(LockServer)(BOOL lock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;
