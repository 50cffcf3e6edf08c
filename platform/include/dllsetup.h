// dllsetup.h: a filter DLL's registration data and the routine that writes it (folder:
// platform/dshow/base).
//
// DllRegisterServer calls AMovieDllRegisterServer2(TRUE): each class of g_Templates is
// registered as an in-process server of this DLL, and each template with filter data also
// as a filter: HKCR\Filter\{clsid} names it, and HKCR\CLSID\{clsid} gets "Merit" and a Pins
// key with each pin's flags and media types. FALSE removes all of it.
#pragma once

#include <windef.h>
#include <guiddef.h>

struct REGPINTYPES {
    const CLSID* clsMajorType;
    const CLSID* clsMinorType;
};
typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;

struct REGFILTERPINS {
    const WCHAR* strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    const WCHAR* strConnectsToPin;
    UINT nMediaTypes;
    const REGPINTYPES* lpMediaType;
};
typedef REGFILTERPINS AMOVIESETUP_PIN;

struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};

#define MERIT_PREFERRED 0x800000
#define MERIT_NORMAL 0x600000
#define MERIT_UNLIKELY 0x400000
#define MERIT_DO_NOT_USE 0x200000
#define MERIT_SW_COMPRESSOR 0x100000
#define MERIT_HW_COMPRESSOR 0x100050

HRESULT AMovieDllRegisterServer2(BOOL doRegister) noexcept;

// The entry points of a filter DLL whose classes are g_Templates, each handed to the base
// classes: DllRegisterServer, DllUnregisterServer, DllGetClassObject, DllCanUnloadNow and
// DllMain. Written once in the file that holds the DLL's exports (which includes <streams.h>).
#define NEMAR_FILTER_DLL_EXPORTS                                                          \
    extern "C" HRESULT DllRegisterServer() noexcept {                                    \
        return AMovieDllRegisterServer2(TRUE);                                           \
    }                                                                                    \
    extern "C" HRESULT DllUnregisterServer() noexcept {                                  \
        return AMovieDllRegisterServer2(FALSE);                                          \
    }                                                                                    \
    extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept { \
        return FactoryGetClassObject(clsid, iid, object);                                \
    }                                                                                    \
    extern "C" HRESULT DllCanUnloadNow() noexcept {                                      \
        return FactoryCanUnloadNow();                                                    \
    }                                                                                    \
    extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept { \
        return DllEntryPoint(instance, reason, reserved);                                \
    }
