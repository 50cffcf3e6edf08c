// Bases for the fake graph's interfaces that the media control calls only a few methods of:
// every method here answers E_NOTIMPL, and the fake overrides what it answers. IUnknown is
// left to the class that derives.
#pragma once

#include <control.h>
#include <nemar/dispatch_stubs.h>
#include <strmif.h>

namespace cinora_testing {

// Every method but put_Visible.
class StubVideoWindow : public IVideoWindow {
public:
    // IVideoWindow derives from IDispatch, whose four methods are pure virtual as well. No
    // override of them is written out below, so this macro has to supply them. put_Visible and the
    // IUnknown methods stay pure, so the class can't be created by itself.
    NEMAR_DISPATCH_NOT_PROVIDED
    STDMETHODIMP put_Caption(BSTR) noexcept override { return E_NOTIMPL; }
    // Here and in the other getters the out parameter is neither checked nor written. A caller
    // that ignores the HRESULT goes on with whatever its variable held before, and on this path
    // there is no BSTR to free.
    STDMETHODIMP get_Caption(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowStyle(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowStyle(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowStyleEx(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowStyleEx(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_AutoShow(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_AutoShow(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_WindowState(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_WindowState(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_BackgroundPalette(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_BackgroundPalette(long*) noexcept override { return E_NOTIMPL; }
    // The setter is left for the deriving class but the getter is stubbed, so code that reads
    // visibility back gets a failure unless the fake overrides this too.
    STDMETHODIMP get_Visible(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Owner(OAHWND) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Owner(OAHWND*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_MessageDrain(OAHWND) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_MessageDrain(OAHWND*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_BorderColor(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_BorderColor(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreenMode(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreenMode(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetWindowForeground(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP NotifyOwnerMessage(OAHWND, long, LONG_PTR, LONG_PTR) noexcept override {
        return E_NOTIMPL;
    }
    // Moving the window in one call fails just like put_Left, put_Top, put_Width and put_Height
    // above. A fake that has to accept a placement must override whichever of these routes the
    // code under test takes.
    STDMETHODIMP SetWindowPosition(long, long, long, long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetWindowPosition(long*, long*, long*, long*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetMinIdealImageSize(long*, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxIdealImageSize(long*, long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetRestorePosition(long*, long*, long*, long*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP HideCursor(long) noexcept override { return E_NOTIMPL; }
    // The answer would come through the pointer, which stays unwritten, so the failure code must
    // not be read as "the cursor is shown".
    STDMETHODIMP IsCursorHidden(long*) noexcept override { return E_NOTIMPL; }
};

// Every method but get_AvgTimePerFrame, GetVideoSize and SetDestinationPosition.
class StubBasicVideo : public IBasicVideo {
public:
    // IBasicVideo is an IDispatch interface too and needs the same macro. The noexcept on the
    // methods binds the fake as well: an override in a derived class must also be noexcept, or it
    // doesn't compile.
    NEMAR_DISPATCH_NOT_PROVIDED
    STDMETHODIMP get_BitRate(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_BitErrorRate(long*) noexcept override { return E_NOTIMPL; }
    // Width and height fail when asked for one by one. The picture size is expected through
    // GetVideoSize, which is left pure, so code changed to use these two getters would get no size
    // from this base.
    STDMETHODIMP get_VideoWidth(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_VideoHeight(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceLeft(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceLeft(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceWidth(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceWidth(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceTop(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceTop(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_SourceHeight(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_SourceHeight(long*) noexcept override { return E_NOTIMPL; }
    // The four single destination setters fail, while SetDestinationPosition is left pure for the
    // fake. Placing the picture edge by edge would therefore need new overrides before a test
    // could see it.
    STDMETHODIMP put_DestinationLeft(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationLeft(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationWidth(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationWidth(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationTop(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationTop(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_DestinationHeight(long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_DestinationHeight(long*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetSourcePosition(long, long, long, long) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetSourcePosition(long*, long*, long*, long*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetDefaultSourcePosition() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetDestinationPosition(long*, long*, long*, long*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetDefaultDestinationPosition() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoPaletteEntries(long, long, long*, long*) noexcept override {
        return E_NOTIMPL;
    }
    // DirectShow callers usually call this twice, first with a null buffer to learn the size. Here
    // the first call already fails and leaves the size unwritten, so no buffer may be allocated
    // from it.
    STDMETHODIMP GetCurrentImage(long*, long*) noexcept override { return E_NOTIMPL; }
    // This method and the next have no out parameter: DirectShow answers them with S_OK or
    // S_FALSE. E_NOTIMPL is neither, so a caller that compares with S_OK takes it as "not the
    // default".
    STDMETHODIMP IsUsingDefaultSource() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingDefaultDestination() noexcept override { return E_NOTIMPL; }
};

// Every method but ConnectedTo.
class StubPin : public IPin {
public:
    // IPin derives straight from IUnknown, so no dispatch macro is needed here. ConnectedTo and
    // the IUnknown methods remain pure and must come from the deriving class.
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Disconnect() noexcept override { return E_NOTIMPL; }
    // The media type is left as the caller had it. After this failure its format block must not be
    // freed, because nothing was allocated for it.
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE*) noexcept override { return E_NOTIMPL; }
    // On success a caller has to release the filter pointer inside PIN_INFO. Nothing is filled in
    // here, so there is no reference to release.
    STDMETHODIMP QueryPinInfo(PIN_INFO*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryDirection(PIN_DIRECTION*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryId(LPWSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes**) noexcept override { return E_NOTIMPL; }
    // E_NOTIMPL has a meaning of its own for this method: in DirectShow it says that each input
    // pin of the filter connects to each output pin. Code that walks a graph may take it as that
    // answer instead of as an error.
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP BeginFlush() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP EndFlush() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) noexcept override {
        return E_NOTIMPL;
    }
};

}  // namespace cinora_testing
