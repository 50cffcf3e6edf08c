// The menu control: the COM object the main-menu host creates by class id. It plays a menu
// movie (our own description, see menu_description.h) in a child window of the host: the host
// drives it through IDispatch (Play, Stop, IsPlaying, LoadMovie, SetVariable, GetVariable,
// Pause), places it through IOleObject/IOleInPlaceObject, and hears taps through the dispatch
// event raised at its one connection point. Everything runs on the host window's thread.
//
// The COM methods live in menu_movie_control.cpp; the window (painting, timer, touches) in
// menu_control_window.cpp.
#pragma once

#include "event_point.h"
#include "menu_fonts.h"
#include "menu_model.h"
#include "menu_motion.h"

#include <combase.h>
#include <oaidl.h>
#include <ocidl.h>
#include <oleidl.h>
#include <winuser.h>

#include <string>

namespace menu_movie {

// The control's window: its class, the frame timer and the note a loaded movie leaves in the
// window's queue (wParam: the load it belongs to).
inline constexpr WCHAR kStageWindowClass[] = u"NemarMenuMovieStage";
inline constexpr UINT_PTR kFrameTimer = 1;
inline constexpr UINT kMovieLoadedMessage = WM_APP + 0x4D4D;

class MenuMovieControl : public CUnknown,
                         public IDispatch,
                         public IOleObject,
                         public IOleInPlaceObject,
                         public IConnectionPointContainer {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~MenuMovieControl() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) noexcept override;

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) noexcept override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, WCHAR** names, UINT count, LCID locale,
                               DISPID* ids) noexcept override;
    STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) noexcept override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) noexcept override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) noexcept override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) noexcept override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) noexcept override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                        LPCRECT rect) noexcept override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Update() noexcept override { return S_OK; }
    STDMETHODIMP IsUpToDate() noexcept override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) noexcept override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) noexcept override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) noexcept override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() noexcept override;
    STDMETHODIMP UIDeactivate() noexcept override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) noexcept override;
    STDMETHODIMP ReactivateAndUndo() noexcept override { return E_NOTIMPL; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override;

private:
    MenuMovieControl(LPUNKNOWN outer, HRESULT* result);

    // The operations behind the dispatch ids.
    void Play();
    void Stop();
    void Pause();
    void LoadMovie(const std::u16string& url);
    void SetVariable(const std::u16string& name, const std::u16string& value);
    std::u16string GetVariable(const std::u16string& name) const;
    HRESULT InvokeOperation(DISPID member, DISPPARAMS* params, VARIANT* result,
                            UINT* argumentError);

    // The window (menu_control_window.cpp).
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HRESULT CreateStageWindow(HWND parent, const RECT& rect);
    void DestroyStageWindow();
    void OnPaint();
    void OnFrame();
    void OnPress(POINT point);
    void OnRelease(POINT point);
    void OnMovieLoaded(unsigned generation);
    void TurnPage(int direction);
    void SyncTimer();
    void Redraw();

    EventPoint m_events{this};
    IOleClientSite* m_site = nullptr;  // one reference while set
    HWND m_window = nullptr;
    HBITMAP m_stage = nullptr;  // the frame painted off screen, kept while the window lives
    MenuModel m_model;
    MenuMotion m_motion;
    MenuFonts m_fonts;  // kept from frame to frame, made anew for each movie
    bool m_playing = false;
    bool m_timerRunning = false;
    unsigned m_generation = 0;       // counts LoadMovie calls: a stale "loaded" note is dropped
    bool m_questionsPending = false;  // a movie loaded before the window existed
    POINT m_downPoint{};
    int m_pressedSlot = -1;
    bool m_fingerDown = false;
};

}  // namespace menu_movie
