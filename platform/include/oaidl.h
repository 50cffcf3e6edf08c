// oaidl.h: automation types (folder: platform/com): BSTR, VARIANT, DISPPARAMS and IDispatch,
// the base of the scriptable interfaces (the graph's control interfaces, ActiveX controls).
#pragma once

#include <guiddef.h>
#include <objbase.h>
#include <unknwn.h>
#include <windef.h>

// These types carry a late-bound call: a caller turns a name into a DISPID with GetIDsOfNames,
// packs its arguments as VARIANTs into a DISPPARAMS and passes both to Invoke, which answers
// through a result VARIANT, an EXCEPINFO and the index of a bad argument.
typedef WCHAR* BSTR;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef short VARIANT_BOOL;
typedef WORD VARTYPE;
typedef double DATE;
typedef LONG SCODE;

// True is -1, all 16 bits set, so a comparison with TRUE (1) fails; compare with VARIANT_FALSE
// instead.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)

// Bits of Invoke's flags, which can be combined: a method call or property read is 0x1 | 0x2 =
// 0x3.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    // A flag added to a base type: VT_BYREF | VT_I4 = 0x4003 means the union holds a pointer to a
    // LONG.
    VT_BYREF = 0x4000,
};

struct IDispatch;
struct ITypeInfo;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    // The members share storage, so only the one vt names may be read; set vt and value together.
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        BYTE bVal;
        CHAR cVal;
        SHORT iVal;
        USHORT uiVal;
        INT intVal;
        UINT uintVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;

struct DISPPARAMS {
    VARIANTARG* rgvarg;  // arguments in reverse order
    // Entry i names rgvarg[i], so named arguments come first in rgvarg and cArgs counts them too;
    // a property put names its new value DISPID_PROPERTYPUT.
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    // When not null, the caller runs this on the record before reading its strings.
    HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

DEFINE_GUID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);

// The declaration order fixes vtable slots 3 to 6 after IUnknown's three, and derived interfaces
// continue at 7.
struct IDispatch : IUnknown {
    STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) PURE;
    STDMETHOD(GetIDsOfNames)(REFIID iid, WCHAR** names, UINT count, LCID locale, DISPID* ids) PURE;
    STDMETHOD(Invoke)
    (DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
     EXCEPINFO* exception, UINT* argumentError) PURE;
};
typedef IDispatch* LPDISPATCH;
