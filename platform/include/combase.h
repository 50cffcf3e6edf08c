// combase.h: the kit a COM server DLL is built from (folder: platform/com/server): the
// reference-counted object base with the aggregation scheme (CUnknown), the count of live
// objects, and the class factory that serves a DLL's list of class templates.
//
// A server DLL defines its templates,
//     CFactoryTemplate g_Templates[] = {{u"Name", &CLSID_X, CX::CreateInstance, nullptr, &sud}};
//     int g_cTemplates = 1;
// and exports DllGetClassObject and DllCanUnloadNow by calling FactoryGetClassObject and
// FactoryCanUnloadNow below. The kit is a static library, so each DLL counts its own objects.
#pragma once

#include <nemar/com_object.h>
#include <objbase.h>
#include <unknwn.h>
#include <windef.h>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

struct AMOVIESETUP_FILTER;
class CUnknown;

typedef CUnknown*(CALLBACK* LPFNNewCOMObject)(LPUNKNOWN outer, HRESULT* result);
typedef void(CALLBACK* LPFNInitRoutine)(BOOL loading, const CLSID* clsid);

// The IUnknown of an object itself, which an aggregating outer object holds; the object's
// other interfaces delegate to its owner (the outer object, or this one when not aggregated).
struct INonDelegatingUnknown {
    STDMETHOD(NonDelegatingQueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, NonDelegatingAddRef)() PURE;
    STDMETHOD_(ULONG, NonDelegatingRelease)() PURE;
};

// Counts the DLL's live objects: DllCanUnloadNow answers S_FALSE while any exists.
class CBaseObject {
public:
    explicit CBaseObject(LPCWSTR name);
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject();
    static LONG ObjectsActive();

private:
    LPCWSTR m_name;  // for traces
};

// The reference-counted base of a COM object of a server DLL, which another object may
// aggregate (an object that is never aggregated may derive from nemar::ComObject instead). The
// count starts at 0; the class factory takes the first reference through
// NonDelegatingQueryInterface, and the object deletes itself when NonDelegatingRelease takes
// the count to 0.
class CUnknown : public INonDelegatingUnknown, public CBaseObject {
public:
    // outer: the aggregating object, or null. result is not touched (kept for the derived
    // classes' constructors, which report their failures through it).
    CUnknown(LPCWSTR name, LPUNKNOWN outer, HRESULT* result = nullptr);
    ~CUnknown() override = default;

    // Answers IID_IUnknown with the non-delegating unknown; E_NOINTERFACE otherwise.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() noexcept override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() noexcept override;

    // The IUnknown every interface of the object delegates to.
    LPUNKNOWN GetOwner() const { return m_owner; }

private:
    nemar::ReferenceCount m_references{0};

    // The non-delegating unknown as a real IUnknown, which an outer object holds.
    struct Inner : IUnknown {
        CUnknown* self;
        explicit Inner(CUnknown* s) : self(s) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
            return self->NonDelegatingQueryInterface(iid, object);
        }
        STDMETHODIMP_(ULONG) AddRef() noexcept override { return self->NonDelegatingAddRef(); }
        STDMETHODIMP_(ULONG) Release() noexcept override { return self->NonDelegatingRelease(); }
    };
    Inner m_inner{this};
    LPUNKNOWN const m_owner;
};

// The IUnknown methods of an interface a CUnknown-derived class implements: they delegate to
// the owner.
#define DECLARE_IUNKNOWN                                                       \
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override { \
        return GetOwner()->QueryInterface(iid, object);                        \
    }                                                                          \
    STDMETHODIMP_(ULONG) AddRef() noexcept override {                          \
        return GetOwner()->AddRef();                                           \
    }                                                                          \
    STDMETHODIMP_(ULONG) Release() noexcept override {                         \
        return GetOwner()->Release();                                          \
    }

// Stores an interface pointer in *object with a reference; E_POINTER when object is null.
HRESULT GetInterface(LPUNKNOWN unknown, void** object);

// One class a server DLL offers.
class CFactoryTemplate {
public:
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;                       // called at load and unload; may be null
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;  // filter registration data; may be null

    BOOL IsClassID(REFCLSID clsid) const { return *m_ClsID == clsid; }
    CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* result) const {
        return m_lpfnNew(outer, result);
    }
};

// Defined by each server DLL.
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

// DllGetClassObject over g_Templates: CLASS_E_CLASSNOTAVAILABLE for a class not in the list,
// E_NOINTERFACE unless IID_IUnknown or IID_IClassFactory is asked for.
HRESULT FactoryGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept;
// DllCanUnloadNow: S_OK when no object and no server lock is alive, else S_FALSE.
HRESULT FactoryCanUnloadNow() noexcept;
// The DLL entry routine: records the module and runs the templates' init routines at process
// attach and detach.
BOOL DllEntryPoint(HINSTANCE instance, ULONG reason, LPVOID reserved) noexcept;
// The module DllEntryPoint recorded (null when it was not called).
extern HINSTANCE g_hInst;
