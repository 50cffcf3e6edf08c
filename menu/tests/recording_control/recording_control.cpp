// The recording stand-in control (see recording_control.h).
#include "recording_control.h"

#include <combase.h>
#include <nemar/com_object.h>
#include <nemar/com_registration.h>
#include <nemar/menu_control.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>

#include <map>
#include <new>

namespace {

using namespace nemar::menu_control;

// Stands in for the movie control in a DLL that COM loads into the test process. The host sets a
// site, advises a sink and activates the object, which creates a child window; Invoke then logs
// each call and keeps a playing flag and a map of variables. In the other direction, the probe or
// a button-up on the window raises events to the advised sinks. Tests reach the newest instance
// through the exported RecordingControlProbeOf. State is kept without locks, in line with the
// Apartment registration.
constexpr WCHAR kWindowClass[] = u"RecordingMenuControl";

class RecordingControl;
// Points to the instance constructed last and holds no reference. It goes back to null when that
// instance dies, even if an older one is still alive.
RecordingControl* g_newest = nullptr;

// Gives the text of one argument for the call log. A null BSTR counts as an empty string, as is
// usual in COM, a VT_I4 is written in decimal, and a type not listed here shows as "?".
std::u16string ArgumentText(const VARIANT& v) {
    switch (v.vt) {
        case VT_BSTR: return v.bstrVal ? std::u16string(v.bstrVal) : std::u16string();
        case VT_I2: return u"i" + std::u16string(1, static_cast<char16_t>(u'0' + v.iVal % 10));
        case VT_I4: {
            std::string digits = std::to_string(v.lVal);
            return std::u16string(digits.begin(), digits.end());
        }
        case VT_BOOL: return v.boolVal ? u"true" : u"false";
        default: return u"?";
    }
}

// One object plays the embedded control, the connection point container and its single connection
// point, so all of them share one reference count. The probe is a plain C++ base that
// QueryInterface does not hand out.
class RecordingControl final : public CUnknown,
                               public IOleObject,
                               public IOleInPlaceObject,
                               public IDispatch,
                               public IConnectionPointContainer,
                               public IConnectionPoint,
                               public RecordingControlProbe {
public:
    explicit RecordingControl(LPUNKNOWN outer) : CUnknown(u"RecordingControl", outer) {
        g_newest = this;
    }
    ~RecordingControl() override {
        // The check keeps the death of an older control from hiding a newer one.
        if (g_newest == this)
            g_newest = nullptr;
        // The window goes first, so that no message can reach an object whose members are being
        // released.
        DestroyOwnWindow();
        for (auto& [cookie, sink] : m_sinks)
            sink->Release();
        if (m_site)
            m_site->Release();
    }

    // Runs out of memory without throwing: the caller sees a null return and the code in result.
    // On success result is left as it was.
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result) {
        auto* control = new (std::nothrow) RecordingControl(outer);
        if (!control)
            *result = E_OUTOFMEMORY;
        return control;
    }

    DECLARE_IUNKNOWN

    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override {
        // Several bases derive from IUnknown, so each answer is cast to the exact interface asked
        // for. IOleWindow is served by IOleInPlaceObject, which derives from it.
        if (iid == IID_IOleObject)
            return GetInterface(static_cast<IOleObject*>(this), object);
        if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
            return GetInterface(static_cast<IOleInPlaceObject*>(this), object);
        if (iid == IID_IDispatch)
            return GetInterface(static_cast<IDispatch*>(this), object);
        if (iid == IID_IConnectionPointContainer)
            return GetInterface(static_cast<IConnectionPointContainer*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }

    // IOleObject.
    STDMETHODIMP SetClientSite(IOleClientSite* site) noexcept override {
        // The new site gets its reference before the old one loses its own, so setting the same
        // site twice cannot drop the last reference in between. A null site just releases the held
        // one.
        if (site)
            site->AddRef();
        if (m_site)
            m_site->Release();
        m_site = site;
        return S_OK;
    }
    // The caller gets a reference of its own and has to release it. With no site set, the result
    // is null and still S_OK.
    STDMETHODIMP GetClientSite(IOleClientSite** site) noexcept override {
        if (!site)
            return E_POINTER;
        *site = m_site;
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) noexcept override { return S_OK; }
    STDMETHODIMP Close(DWORD) noexcept override {
        DestroyOwnWindow();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) noexcept override { return E_NOTIMPL; }
    // Activation creates the window, and only the in-place and show verbs are accepted. Once a
    // window exists, a further call succeeds at once, before parent and rectangle are looked at.
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent,
                        LPCRECT rect) noexcept override {
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW)
            return OLEOBJ_E_INVALIDVERB;
        if (m_window)
            return S_OK;
        if (!parent || !rect)
            return E_INVALIDARG;
        RegisterWindowClass();
        // The rectangle is kept as the host gave it. Right and bottom are edges, so 0 to 801 makes
        // a window 801 wide.
        m_rect = *rect;
        m_window = CreateWindowExW(0, kWindowClass, u"", WS_CHILD | WS_VISIBLE, rect->left,
                                   rect->top, rect->right - rect->left, rect->bottom - rect->top,
                                   parent, nullptr, nullptr, nullptr);
        if (!m_window)
            return E_FAIL;
        // Stored only after creation, so messages sent from within CreateWindowExW find no object
        // in WindowProc and are not recorded.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return S_OK;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Update() noexcept override { return S_OK; }
    STDMETHODIMP IsUpToDate() noexcept override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) noexcept override {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_MenuControl;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) noexcept override { return E_NOTIMPL; }
    // IOleObject and IConnectionPoint declare this method with the same signature, so one body
    // serves both. Sinks come only from the connection point's Advise, as the other Advise is
    // refused. The reference is released before the entry goes; an unknown cookie changes nothing.
    STDMETHODIMP Unadvise(DWORD cookie) noexcept override {
        auto it = m_sinks.find(cookie);
        if (it == m_sinks.end())
            return CONNECT_E_NOCONNECTION;
        it->second->Release();
        m_sinks.erase(it);
        return S_OK;
    }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) noexcept override {
        if (status)
            *status = 0;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) noexcept override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject.
    STDMETHODIMP GetWindow(HWND* window) noexcept override {
        if (!window)
            return E_POINTER;
        *window = m_window;
        // Before activation and after the window is destroyed, the caller gets a null handle
        // together with E_FAIL.
        return m_window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() noexcept override {
        DestroyOwnWindow();
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() noexcept override { return S_OK; }
    // Only the recorded rectangle changes, and the window stays where DoVerb put it. The clip
    // rectangle is ignored, and a null position keeps the old value.
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) noexcept override {
        if (position)
            m_rect = *position;
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() noexcept override { return E_NOTIMPL; }

    // IDispatch: every call is recorded; the operations keep the state the host can read back.
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        if (count)
            *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    // Names are not resolved, so a host has to call by the fixed dispatch ids.
    STDMETHODIMP GetIDsOfNames(REFIID, WCHAR**, UINT, LCID, DISPID*) noexcept override {
        return E_NOTIMPL;
    }
    // Logs the call before acting on it, so a call with an unknown id or a wrong number of
    // arguments is in the log although it returns an error.
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) noexcept override {
        std::vector<std::u16string> args;
        // DISPPARAMS holds the arguments last to first. Walking down from cArgs restores the order
        // of the call: with the address in slot 0 and the number 0 in slot 1, the log reads
        // "0|address". Null params count as no arguments.
        for (UINT i = params ? params->cArgs : 0; i > 0; --i)
            args.push_back(ArgumentText(params->rgvarg[i - 1]));
        std::u16string joined;
        for (size_t i = 0; i < args.size(); ++i)
            joined += (i ? u"|" : u"") + args[i];
        m_calls.push_back({dispid, joined});
        // Emptied up front, so operations without a value and failing calls leave VT_EMPTY behind.
        if (result)
            VariantInit(result);
        switch (dispid) {
            case kPlay: m_playing = true; return S_OK;
            case kStop:
            case kPause: m_playing = false; return S_OK;
            case kIsPlaying:
                if (result) {
                    result->vt = VT_BOOL;
                    result->boolVal = m_playing ? VARIANT_TRUE : VARIANT_FALSE;
                }
                return S_OK;
            case kLoadMovie:
                if (args.size() != 2)
                    return DISP_E_BADPARAMCOUNT;
                // The bare prefix names no file and stands for unloading, so it ends playback.
                // Whether a named file exists is not checked.
                m_playing = args[1] != kUrlPrefix;
                return S_OK;
            case kSetVariable:
                if (args.size() != 2)
                    return DISP_E_BADPARAMCOUNT;
                m_variables[args[0]] = args[1];
                return S_OK;
            case kGetVariable:
                if (args.size() != 1)
                    return DISP_E_BADPARAMCOUNT;
                if (result) {
                    result->vt = VT_BSTR;
                    // A name never set gets an empty entry here and reads as an empty string. The
                    // new BSTR belongs to the caller, who frees it by clearing the result.
                    result->bstrVal = SysAllocString(m_variables[args[0]].c_str());
                }
                return S_OK;
            default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IConnectionPointContainer: one point, enumerated as a one-element list.
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
    // The object is its own connection point, so the AddRef on itself is the reference that goes
    // with the returned pointer. For another interface the pointer stays null.
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (iid != DIID_MenuControlEvents)
            return CONNECT_E_NOCONNECTION;
        *point = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }

    // IConnectionPoint.
    STDMETHODIMP GetConnectionInterface(IID* iid) noexcept override {
        if (!iid)
            return E_POINTER;
        *iid = DIID_MenuControlEvents;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** c) noexcept override {
        if (!c)
            return E_POINTER;
        *c = static_cast<IConnectionPointContainer*>(this);
        AddRef();
        return S_OK;
    }
    // The sink must answer for the event interface itself, not just for IDispatch. The reference
    // from QueryInterface is kept in m_sinks until Unadvise or the destructor releases it. Cookies
    // count up from 1, and the cookie is written only on success.
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) noexcept override {
        if (!sink || !cookie)
            return E_POINTER;
        IDispatch* dispatch = nullptr;
        if (FAILED(sink->QueryInterface(DIID_MenuControlEvents,
                                        reinterpret_cast<void**>(&dispatch))) ||
            !dispatch)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        m_sinks[*cookie] = dispatch;
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) noexcept override { return E_NOTIMPL; }

    // The probe.
    std::vector<RecordedCall> Calls() const override { return m_calls; }
    void ClearCalls() override { m_calls.clear(); }
    void RaiseCommand(const WCHAR* command, const WCHAR* argument) override {
        // Arguments go last to first, so the command sits in slot 1 and its word in slot 0. Both
        // strings are freed here after the sinks have returned, so a sink that wants to keep one
        // has to copy it.
        VARIANT args[2];
        args[1].vt = VT_BSTR;
        args[1].bstrVal = SysAllocString(command);
        args[0].vt = VT_BSTR;
        args[0].bstrVal = SysAllocString(argument);
        Raise(kEventCommand, args, 2);
        SysFreeString(args[0].bstrVal);
        SysFreeString(args[1].bstrVal);
    }
    void RaiseEvent(DISPID dispid) override { Raise(dispid, nullptr, 0); }
    // A null or empty word turns the raising of commands by taps off.
    void SetTapWord(const WCHAR* word) override { m_tapWord = word ? word : u""; }
    HWND Window() const override { return m_window; }
    RECT Rectangle() const override { return m_rect; }
    bool Playing() const override { return m_playing; }
    std::u16string Variable(const WCHAR* name) const override {
        // Looks the name up without adding it, unlike the kGetVariable call. An unset variable and
        // an empty one look the same to the test.
        auto it = m_variables.find(name);
        return it == m_variables.end() ? std::u16string() : it->second;
    }
    void SetMovieVariable(const WCHAR* name, const WCHAR* value) override {
        // Goes straight into the map that kGetVariable reads and leaves the call log untouched.
        m_variables[name] = value;
    }
    int AdvisedSinks() const override { return static_cast<int>(m_sinks.size()); }
    std::vector<UINT> WindowMessages() const override { return m_windowMessages; }

private:
    void Raise(DISPID dispid, VARIANT* args, UINT count) {
        // A copy: a handler may unadvise while the event runs.
        std::vector<IDispatch*> sinks;
        for (auto& [cookie, sink] : m_sinks) {
            // Each copied pointer carries its own reference, so a sink that an earlier handler
            // unadvises still exists at its turn and still gets this event.
            sink->AddRef();
            sinks.push_back(sink);
        }
        DISPPARAMS params{args, nullptr, count, 0};
        for (IDispatch* sink : sinks) {
            sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                         nullptr);
            sink->Release();
        }
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until DoVerb has stored the object and again once DestroyOwnWindow has cleared it;
        // such messages only get the default handling.
        auto* self = reinterpret_cast<RecordingControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message >= WM_KEYFIRST && message <= WM_KEYLAST)
            self->m_windowMessages.push_back(message);
        if (self && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
            self->m_windowMessages.push_back(message);
            // Only the button-up raises the word, so a tap of down and up gives one command. The
            // message is logged first, and it still goes on to DefWindowProcW afterwards.
            if (message == WM_LBUTTONUP && !self->m_tapWord.empty())
                self->RaiseCommand(kCommandRun, self->m_tapWord.c_str());
        }
        if (message == WM_ERASEBKGND)
            return 1;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static void RegisterWindowClass() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &WindowProc;
        wc.lpszClassName = kWindowClass;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassW(&wc);  // a second registration fails harmlessly
    }

    // Reached from Close, InPlaceDeactivate and the destructor, so it has to bear being called
    // repeatedly. IsWindow covers a child that was already destroyed along with its parent.
    void DestroyOwnWindow() {
        if (m_window && IsWindow(m_window)) {
            // Cut off before the destruction, so the messages it sends are not handled by this
            // object any more.
            SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
            DestroyWindow(m_window);
        }
        m_window = nullptr;
    }

    IOleClientSite* m_site = nullptr;
    HWND m_window = nullptr;
    RECT m_rect{};
    bool m_playing = false;
    std::map<std::u16string, std::u16string> m_variables;
    std::map<DWORD, IDispatch*> m_sinks;
    DWORD m_lastCookie = 0;
    std::vector<RecordedCall> m_calls;
    std::u16string m_tapWord;
    std::vector<UINT> m_windowMessages;
};

// The one-element enumeration of the container's points, made with the creator's reference.
class PointList final
    : public nemar::ComObject<nemar::Implements<IEnumConnectionPoints, IID_IEnumConnectionPoints>> {
public:
    // The reference keeps the control alive for as long as a host holds the list, even if it has
    // released everything else.
    explicit PointList(IConnectionPoint* point) : m_point(point) { m_point->AddRef(); }
    ~PointList() override { m_point->Release(); }
    STDMETHODIMP Next(ULONG count, IConnectionPoint** points, ULONG* fetched) noexcept override {
        ULONG given = 0;
        // Asking for one gives the point and S_OK, and asking again gives none and S_FALSE. Asking
        // for two on a fresh list gives one and S_FALSE, with the count in fetched. The caller
        // owns the reference added here.
        if (count > 0 && m_next == 0) {
            points[0] = m_point;
            m_point->AddRef();
            given = 1;
            m_next = 1;
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) noexcept override {
        m_next += count;
        return m_next <= 1 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() noexcept override {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumConnectionPoints**) noexcept override { return E_NOTIMPL; }

private:
    IConnectionPoint* m_point;
    ULONG m_next = 0;
};

// Defined outside the class because it needs the complete PointList. The caller receives the list
// with its first reference and has to release it.
STDMETHODIMP RecordingControl::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
    if (!points)
        return E_POINTER;
    *points = new (std::nothrow) PointList(static_cast<IConnectionPoint*>(this));
    return *points ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

CFactoryTemplate g_Templates[] = {
    {u"Recording menu control", &CLSID_MenuControl, RecordingControl::CreateInstance, nullptr,
     nullptr},
};
// Has to equal the number of rows in g_Templates.
int g_cTemplates = 1;

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() noexcept {
    return FactoryCanUnloadNow();
}

extern "C" HRESULT DllRegisterServer() noexcept {
    // The address of a global in this DLL identifies the module, so the path registered is that of
    // the DLL holding this code. An empty path ends in an error before anything is registered.
    std::u16string path = nemar::com::ModuleDevicePath(reinterpret_cast<const void*>(&g_Templates));
    if (path.empty())
        return SELFREG_E_CLASS;
    return nemar::com::RegisterInprocServer(CLSID_MenuControl, u"Recording menu control",
                                            path.c_str(), u"Apartment");
}

// The fixture finds this by name, which extern "C" keeps undecorated. The pointer carries no
// reference: it is null when no control lives and must not be used after the control is gone.
extern "C" RecordingControlProbe* RecordingControlProbeOf() {
    return g_newest;
}
