// Hosting one ActiveX control: creation, in-place activation, events and closing.
#include "control_site.h"

#include "window_map.h"

#include <nemar/trace.h>
#include <oleauto.h>

#include <algorithm>
#include <mutex>
#include <vector>

// Hosts an ActiveX control inside a CWnd. CWnd::CreateControl builds a site, which creates the
// control, activates it in the parent's window, binds the control's window to the wrapper and
// advises the event sink. Events then arrive at the sink's Invoke and go to the parent's OnEvent
// under the control's id. The sites also stand in one list behind a mutex, through which
// CloseAllIn finds those of a closing parent. Close undoes the set-up and may run on a half-built
// or already closed site.
NEMAR_TRACE_CHANNEL(mfc);

namespace {

std::mutex& SitesLock() {
    static std::mutex lock;
    return lock;
}
std::vector<COleControlSite*>& Sites() {
    static std::vector<COleControlSite*> sites;
    return sites;
}

template <class T>
void ReleaseInto(T*& pointer) {
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

}  // namespace

COleControlSite::COleControlSite(CWnd* wrapper, HWND parent, UINT id)
    : ComObject(0), m_wrapper(wrapper), m_parent(parent), m_id(id) {
    std::lock_guard lock(SitesLock());
    Sites().push_back(this);
}

COleControlSite::~COleControlSite() {
    // Runs before the lock is taken: closing calls into the control, and code that came back to
    // make or destroy another site would block on this non-recursive mutex.
    Close();
    std::lock_guard lock(SitesLock());
    std::erase(Sites(), this);
}

HRESULT COleControlSite::CreateControl(REFCLSID clsid, DWORD style, const RECT& rect) {
    // Stored before activation, because the control asks for its rectangles through
    // GetWindowContext while DoVerb is still running.
    m_rect = rect;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_object));
    if (FAILED(hr) || !m_object) {
        NEMAR_WARN("the control cannot be created: 0x%08X", static_cast<unsigned>(hr));
        m_object = nullptr;
        // A success code with no object is turned into a failure, so the caller cannot take it for
        // a working control.
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    // The client site goes in before the verb, since the control reaches its in-place site through
    // it. From here each step runs only if the one before succeeded, and the first failure code is
    // kept.
    hr = m_object->SetClientSite(static_cast<IOleClientSite*>(this));
    if (SUCCEEDED(hr))
        hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                              static_cast<IOleClientSite*>(this), 0, m_parent, &m_rect);
    if (SUCCEEDED(hr))
        hr = m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlace));
    HWND window = nullptr;
    if (SUCCEEDED(hr) && m_inPlace)
        hr = m_inPlace->GetWindow(&window);
    if (SUCCEEDED(hr) && (!window || !IsWindow(window)))
        hr = E_FAIL;
    if (FAILED(hr)) {
        NEMAR_WARN("the control does not activate in place: 0x%08X", static_cast<unsigned>(hr));
        Close();
        return hr;
    }
    // The window was made by the control, so it gets its child id only here; GetDlgItem on the
    // parent finds it by this id.
    SetWindowLongPtrW(window, GWLP_ID, static_cast<LONG_PTR>(m_id));
    if (!m_wrapper->SubclassWindow(window)) {
        Close();
        return E_FAIL;
    }
    // WS_VISIBLE is the one bit of the style used here: activation may show the window, so a
    // control meant to start hidden is hidden afterwards.
    if (!(style & WS_VISIBLE))
        ::ShowWindow(window, SW_HIDE);
    // The result is not checked: a control without IDispatch is still hosted, and
    // GetControlDispatch then returns null.
    m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));
    AdviseEvents();
    return S_OK;
}

// The control's events point is the first its container enumerates.
void COleControlSite::AdviseEvents() {
    IConnectionPointContainer* container = nullptr;
    if (FAILED(m_object->QueryInterface(IID_IConnectionPointContainer,
                                        reinterpret_cast<void**>(&container))) ||
        !container)
        return;
    IEnumConnectionPoints* points = nullptr;
    if (SUCCEEDED(container->EnumConnectionPoints(&points)) && points) {
        IConnectionPoint* point = nullptr;
        ULONG fetched = 0;
        if (points->Next(1, &point, &fetched) == S_OK && fetched == 1 && point) {
            IID iid{};
            // The sink must know this interface before Advise, because the connection point asks
            // the sink for it during that call.
            if (SUCCEEDED(point->GetConnectionInterface(&iid)))
                m_sink.eventsIid = iid;
            if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(&m_sink), &m_cookie)))
                m_eventsPoint = point;
            else
                point->Release();
        }
        points->Release();
    }
    container->Release();
    if (!m_eventsPoint)
        NEMAR_WARN("the control raises no events this host can sink");
}

void COleControlSite::Close() {
    if (m_eventsPoint) {
        // Events are cut off first, so the control cannot raise one into the sink while it is
        // being closed.
        m_eventsPoint->Unadvise(m_cookie);
        ReleaseInto(m_eventsPoint);
        m_cookie = 0;
    }
    ReleaseInto(m_dispatch);
    ReleaseInto(m_inPlace);
    if (m_object) {
        // The member is emptied before the calls into the control, so a nested Close finds no
        // object and does not close it twice.
        IOleObject* object = std::exchange(m_object, nullptr);
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        object->Release();
    }
    // A window the control left behind runs on its own procedure again.
    if (m_wrapper->m_hWnd)
        m_wrapper->UnsubclassWindow();
}

STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept {
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** container) noexcept {
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::GetWindow(HWND* window) noexcept {
    if (!window)
        return E_POINTER;
    *window = m_parent;
    return S_OK;
}

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO frameInfo) noexcept {
    if (frame)
        *frame = nullptr;
    if (document)
        *document = nullptr;
    if (position)
        *position = m_rect;
    if (clip)
        *clip = m_rect;
    if (frameInfo) {
        frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = nemar::mfc::TopLevelOf(m_parent);
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT position) noexcept {
    if (!position)
        return E_POINTER;
    m_rect = *position;
    // During activation this pointer is still null; the new rectangle is then only stored, and
    // later GetWindowContext calls return it.
    if (m_inPlace)
        m_inPlace->SetObjectRects(&m_rect, &m_rect);
    return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::QueryInterface(REFIID iid, void** object) noexcept {
    // A control's own events interface is answered with the sink's IDispatch, as events arrive
    // through Invoke. Other interface ids go to the base unchanged.
    return ComObject::QueryInterface(iid == eventsIid ? IID_IDispatch : iid, object);
}

STDMETHODIMP COleControlSite::EventSink::GetTypeInfoCount(UINT* count) noexcept {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::EventSink::GetIDsOfNames(REFIID, WCHAR**, UINT, LCID,
                                                       DISPID*) noexcept {
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::EventSink::Invoke(DISPID dispid, REFIID, LCID, WORD,
                                                DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                                UINT*) noexcept {
    if (result)
        VariantInit(result);
    // The parent is looked up by its window at each event: its object may be gone.
    CWnd* parent = CWnd::FromHandlePermanent(site->m_parent);
    if (!parent)
        return S_OK;
    // Gives handlers an empty argument list instead of null when the control passes no parameters.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    parent->OnEvent(site->m_id, dispid, params ? params : &none);
    return S_OK;
}

void COleControlSite::CloseAllIn(HWND parent) {
    std::vector<CWnd*> wrappers;
    {
        std::lock_guard lock(SitesLock());
        for (COleControlSite* site : Sites()) {
            if (site->m_parent == parent)
                wrappers.push_back(site->m_wrapper);
        }
    }
    // Done after the lock is released: each reset destroys a site, whose destructor takes the same
    // lock and erases from the list walked above.
    for (CWnd* wrapper : wrappers)
        wrapper->m_pCtrlSite.reset();
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id) {
    if (m_hWnd || m_pCtrlSite || !parent || !parent->m_hWnd)
        return FALSE;
    // The wrapper takes the site over only after full success; on failure the local pointer
    // destroys it, and the wrapper can be used for another attempt.
    auto site = std::make_unique<COleControlSite>(this, parent->m_hWnd, id);
    if (FAILED(site->CreateControl(clsid, style, rect)))
        return FALSE;
    m_pCtrlSite = std::move(site);
    return TRUE;
}

IDispatch* CWnd::GetControlDispatch() const {
    // The pointer is lent without an added reference and is valid only until the site closes; a
    // caller that keeps it must call AddRef.
    return m_pCtrlSite ? m_pCtrlSite->Dispatch() : nullptr;
}
