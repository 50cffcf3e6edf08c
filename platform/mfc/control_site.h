// The container side of one hosted ActiveX control: the client and in-place site the control
// talks to, the event sink advised at the control's events point, and the control's interfaces.
// The site belongs to the CWnd bound to the control's window; the control's references to the
// site and the sink do not keep them alive (Close takes them back first).
#pragma once

#include <afxwin.h>
#include <nemar/com_object.h>
#include <ocidl.h>
#include <oleidl.h>

class COleControlSite final
    : public nemar::ComObject<
          nemar::Implements<IOleClientSite, IID_IOleClientSite>,
          nemar::Implements<IOleInPlaceSite, IID_IOleInPlaceSite, IID_IOleWindow>> {
public:
    COleControlSite(CWnd* wrapper, HWND parent, UINT id);
    ~COleControlSite() override;
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control, activates it in place at rect in the parent, binds its window to the
    // wrapper as child `id` and advises the sink. Leaves nothing behind when it fails.
    HRESULT CreateControl(REFCLSID clsid, DWORD style, const RECT& rect);
    // Unadvises, closes the control (which destroys its window) and releases it.
    void Close();

    // Closes every control hosted in this parent window (at its WM_DESTROY).
    static void CloseAllIn(HWND parent);

    IDispatch* Dispatch() const { return m_dispatch; }
    HWND Parent() const { return m_parent; }
    UINT Id() const { return m_id; }

    // IOleClientSite.
    STDMETHODIMP SaveObject() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept override;
    STDMETHODIMP GetContainer(IOleContainer** container) noexcept override;
    STDMETHODIMP ShowObject() noexcept override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() noexcept override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite.
    STDMETHODIMP GetWindow(HWND* window) noexcept override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() noexcept override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() noexcept override { return S_OK; }
    STDMETHODIMP OnUIActivate() noexcept override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO frameInfo) noexcept override;
    STDMETHODIMP Scroll(SIZE) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() noexcept override { return S_OK; }
    STDMETHODIMP DiscardUndoState() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT position) noexcept override;

private:
    // The IDispatch advised at the control's events point: each event goes to the parent
    // window's event sink map.
    struct EventSink final : nemar::ComObject<nemar::Implements<IDispatch, IID_IDispatch>> {
        COleControlSite* site;
        IID eventsIid = IID_IDispatch;
        explicit EventSink(COleControlSite* s) : ComObject(0), site(s) {}
        void LastReleased() noexcept override {}  // a member of the site
        // Also answers the control's events interface (eventsIid).
        STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;
        STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override;
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override;
        STDMETHODIMP GetIDsOfNames(REFIID, WCHAR**, UINT, LCID, DISPID*) noexcept override;
        STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO*, UINT*) noexcept override;
    };

    // The CWnd owns the site: the control's references do not keep it alive.
    void LastReleased() noexcept override {}
    void AdviseEvents();

    CWnd* m_wrapper;
    HWND m_parent;
    UINT m_id;
    RECT m_rect{};
    EventSink m_sink{this};
    IOleObject* m_object = nullptr;
    IOleInPlaceObject* m_inPlace = nullptr;
    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_eventsPoint = nullptr;
    DWORD m_cookie = 0;
};
