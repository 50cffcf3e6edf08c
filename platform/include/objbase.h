// objbase.h: the COM library calls (folder: platform/com). In-process servers only: a class is
// found under HKCR\CLSID\{clsid}\InprocServer32, whose default value names the DLL by device
// path or bare name; the DLL's DllGetClassObject makes the object.
#pragma once

#include <guiddef.h>
#include <unknwn.h>
#include <windef.h>
#include <winerror.h>

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

// CoInitializeEx models. Every thread shares the process's one multithreaded apartment; the
// model a thread asks for is recorded and otherwise changes nothing.
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL \
    (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// S_OK for a thread's first call, S_FALSE for each further one (each still needs its
// CoUninitialize); E_INVALIDARG for a non-null reserved pointer or unknown flags.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// Balances one CoInitializeEx of this thread; an unbalanced call does nothing.
void CoUninitialize();

// Creates an object of a registered class. CO_E_NOTINITIALIZED when no thread of the process
// has initialised COM; REGDB_E_CLASSNOTREG when the class is not registered or the context has
// no in-process server; REGDB_E_READREGDB when its InprocServer32 value is not a path;
// CO_E_DLLNOTFOUND when the DLL does not load; CO_E_ERRORINDLL when it has no
// DllGetClassObject; otherwise the class factory's answer. *object is null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID iid,
                         LPVOID* object);
// The class factory (or other interface) of a registered class, failing as CoCreateInstance.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID iid,
                         LPVOID* object);
// Unloads the servers whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Task memory: CoTaskMemFree(NULL) does nothing; CoTaskMemRealloc follows realloc.
LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);

// "{D55B523E-6720-4A92-804F-4F95AC658A52}": 39 characters with the terminator, upper-case hex.
// Returns the characters written with the terminator, or 0 when maxChars is below 39.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int maxChars);
// Parses the braced form (either case). CO_E_CLASSSTRING for anything else (*clsid zeroed).
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

// The exports of an in-process server.
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)();
