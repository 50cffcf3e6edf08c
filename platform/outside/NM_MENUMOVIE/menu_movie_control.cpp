// The menu control's COM face (see menu_movie_control.h): creation, interfaces, the dispatch
// operations and the in-place hosting calls.
#include "menu_movie_control.h"

#include "dispatch_arguments.h"
#include "movie_loader.h"

#include <nemar/com_object.h>
#include <nemar/com_ptr.h>
#include <nemar/menu_control.h>
#include <nemar/trace.h>
#include <oleauto.h>
#include <windows.h>

#include <algorithm>
#include <new>

// Lets a COM host drive the menu by dispatch calls and place its window. Invoke finds the
// operation in kOperations, checks the argument count and passes it to InvokeOperation, which
// reads the arguments and changes the model, the motion or the playing state. Each change of the
// playing state is followed by SyncTimer. The window comes and goes separately through DoVerb,
// Close and InPlaceDeactivate, so operations must also work while there is none.
NEMAR_TRACE_CHANNEL(menumovie);

namespace menu_movie {
namespace {

namespace mc = nemar::menu_control;

// The operations by dispatch id, with their names and how many arguments they take.
struct Operation {
    DISPID id;
    const WCHAR* name;
    UINT arguments;
};
// Name lookup, id lookup and the argument check all read this table. A new operation needs a row
// here and a case in InvokeOperation.
constexpr Operation kOperations[] = {
    {mc::kPlay, mc::kPlayName, 0},
    {mc::kStop, mc::kStopName, 0},
    {mc::kIsPlaying, mc::kIsPlayingName, 0},
    {mc::kLoadMovie, mc::kLoadMovieName, 2},
    {mc::kSetVariable, mc::kSetVariableName, 2},
    {mc::kGetVariable, mc::kGetVariableName, 1},
    {mc::kPause, mc::kPauseName, 0},
};

const Operation* FindOperation(DISPID id) {
    for (const Operation& operation : kOperations)
        if (operation.id == id) return &operation;
    return nullptr;
}

HRESULT ReturnString(VARIANT* result, const std::u16string& text) {
    // A null result means the caller does not want the value, which is no error.
    if (!result) return S_OK;
    result->vt = VT_BSTR;
    // The length is passed so that text with embedded nulls stays whole. The caller owns the
    // string and frees it.
    result->bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

// The enumeration of the control's connection points: there is one. Made with the creator's
// reference.
class PointEnumerator final
    : public nemar::ComObject<nemar::Implements<IEnumConnectionPoints, IID_IEnumConnectionPoints>> {
public:
    PointEnumerator(IConnectionPoint* point, ULONG position) : m_point(point), m_position(position) {}

    STDMETHODIMP Next(ULONG count, IConnectionPoint** points, ULONG* fetched) noexcept override {
        // The count given may go unreported only when at most one point is asked for, since the
        // return code then tells it.
        if (!points || (count > 1 && !fetched)) return E_POINTER;
        ULONG given = 0;
        if (count > 0 && m_position == 0) {
            points[0] = m_point.Get();
            // The reference belongs to the caller.
            points[0]->AddRef();
            m_position = 1;
            given = 1;
        }
        if (fetched) *fetched = given;
        // Asking for two from the start gives one point and S_FALSE; asking for none is S_OK.
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) noexcept override {
        // Skip(5) from the start moves to 1 and answers S_FALSE, so the position never passes the
        // end.
        ULONG left = 1 - m_position;
        m_position += std::min(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() noexcept override {
        m_position = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumConnectionPoints** copy) noexcept override {
        // The copy starts at the same position, and its first reference goes to the caller.
        if (!copy) return E_POINTER;
        *copy = new (std::nothrow) PointEnumerator(m_point.Get(), m_position);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    nemar::ComPtr<IConnectionPoint> m_point;
    // 0 while the one point is still to be given, 1 after it.
    ULONG m_position;
};

}  // namespace

CUnknown* CALLBACK MenuMovieControl::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    auto* control = new (std::nothrow) MenuMovieControl(outer, result);
    // Without an object no constructor ran to report the failure, so it is set here.
    if (!control && result) *result = E_OUTOFMEMORY;
    return control;
}

MenuMovieControl::MenuMovieControl(LPUNKNOWN outer, HRESULT* result)
    : CUnknown(u"Menu Movie Control", outer, result) {}

MenuMovieControl::~MenuMovieControl() {
    // The window goes first, while the event connections and the site are still held.
    DestroyStageWindow();
    m_events.DropAll();
    // The site is a plain pointer holding one reference, taken in SetClientSite, so it is released
    // by hand.
    if (m_site) m_site->Release();
}

STDMETHODIMP MenuMovieControl::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    if (iid == IID_IDispatch) return GetInterface(static_cast<IDispatch*>(this), object);
    if (iid == IID_IOleObject) return GetInterface(static_cast<IOleObject*>(this), object);
    // IOleWindow is the base of IOleInPlaceObject, so one pointer serves both. The casts pick one
    // base, as IUnknown is reached through several.
    if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
        return GetInterface(static_cast<IOleInPlaceObject*>(this), object);
    if (iid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

// ---- IDispatch ----

STDMETHODIMP MenuMovieControl::GetTypeInfoCount(UINT* count) noexcept {
    if (!count) return E_POINTER;
    *count = 0;  // no type library: callers go by the names and ids of the contract
    return S_OK;
}

STDMETHODIMP MenuMovieControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP MenuMovieControl::GetIDsOfNames(REFIID iid, WCHAR** names, UINT count, LCID,
                                             DISPID* ids) noexcept {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Only the member's own name is known; any further names (its parameters) are not.
    HRESULT answer = S_OK;
    // Each id starts as unknown, so names that are not matched need no further handling.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // The comparison ignores case, as Automation callers expect of member names.
    if (names[0])
        for (const Operation& operation : kOperations)
            if (_wcsicmp(names[0], operation.name) == 0) ids[0] = operation.id;
    // With a known member and a parameter name, ids[0] is still filled in although the call
    // answers DISP_E_UNKNOWNNAME.
    if (ids[0] == DISPID_UNKNOWN || count > 1) answer = DISP_E_UNKNOWNNAME;
    return answer;
}

STDMETHODIMP MenuMovieControl::Invoke(DISPID member, REFIID iid, LCID, WORD, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO*, UINT* argumentError) noexcept {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    const Operation* operation = FindOperation(member);
    if (!operation) return DISP_E_MEMBERNOTFOUND;
    HRESULT counted = CheckArgumentCount(params, operation->arguments);
    if (FAILED(counted)) return counted;
    // Initialised, not cleared: the caller may pass uninitialised memory, and clearing would free
    // whatever it seemed to hold. Operations that return nothing leave it empty.
    if (result) VariantInit(result);
    // The host may release its last reference from inside an event the operation raises.
    AddRef();
    // This is the answer if bad_alloc is caught below; the exception must not cross the COM
    // boundary.
    HRESULT answer = E_OUTOFMEMORY;
    try {
        answer = InvokeOperation(member, params, result, argumentError);
    } catch (const std::bad_alloc&) {
    }
    // This may destroy the control, so only the local answer is used after it.
    Release();
    return answer;
}

HRESULT MenuMovieControl::InvokeOperation(DISPID member, DISPPARAMS* params, VARIANT* result,
                                          UINT* argumentError) {
    std::u16string first, second;
    long long layer = 0;
    HRESULT read = S_OK;
    switch (member) {
    case mc::kPlay:
        Play();
        return S_OK;
    case mc::kStop:
        Stop();
        return S_OK;
    case mc::kPause:
        Pause();
        return S_OK;
    case mc::kIsPlaying:
        if (result) {
            result->vt = VT_BOOL;
            // VARIANT_TRUE is -1, not 1, so a plain C++ true would not compare equal to it.
            result->boolVal = m_playing ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    case mc::kLoadMovie:
        // Both arguments are read before anything changes, so a bad one leaves the current movie
        // as it is.
        if (FAILED(read = IntegerArgument(*params, 0, &layer, argumentError)) ||
            FAILED(read = StringArgument(*params, 1, &first, argumentError)))
            return read;
        if (layer != 0) {
            // Only the base layer exists: the menu is one movie.
            NEMAR_FIXME("movie layer %lld not provided; only layer 0", layer);
            // Answers success so that the host carries on; the movie in layer 0 stays.
            return S_OK;
        }
        LoadMovie(first);
        return S_OK;
    case mc::kSetVariable:
        if (FAILED(read = StringArgument(*params, 0, &first, argumentError)) ||
            FAILED(read = StringArgument(*params, 1, &second, argumentError)))
            return read;
        SetVariable(first, second);
        return S_OK;
    case mc::kGetVariable:
        if (FAILED(read = StringArgument(*params, 0, &first, argumentError))) return read;
        return ReturnString(result, GetVariable(first));
    // Reached only by an id that has a row in kOperations but no case here.
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// ---- the operations ----

void MenuMovieControl::Play() {
    m_playing = true;
    SyncTimer();
}

// Stop rewinds: the movie starts again from its first frame when played next.
void MenuMovieControl::Stop() {
    m_playing = false;
    m_motion.Rewind();
    SyncTimer();
    Redraw();
}

// Unlike Stop, this keeps the motion where it is, so Play goes on from the same frame and nothing
// needs drawing again.
void MenuMovieControl::Pause() {
    m_playing = false;
    SyncTimer();
}

// Loads and plays. The movie's questions to the host ("SETVALUE") go out from the window's
// queue, not from inside this call: the host may still be setting itself up around it.
void MenuMovieControl::LoadMovie(const std::u16string& url) {
    // The namespace is needed: a bare LoadMovie would find this method instead of the free
    // function.
    m_model.Load(menu_movie::LoadMovie(url));
    m_fonts.Clear();
    m_motion.Rewind();
    // A press begun on the old menu is forgotten, as the same slot may now hold another entry.
    m_pressedSlot = -1;
    m_fingerDown = false;
    // Sent along with the posted message, so one left in the queue by an earlier movie can be told
    // from this one's.
    ++m_generation;
    // Without a window nothing is posted, and this flag alone records that the questions are still
    // due.
    m_questionsPending = m_model.Loaded();
    if (m_questionsPending && m_window)
        PostMessageW(m_window, kMovieLoadedMessage, m_generation, 0);
    m_playing = true;
    SyncTimer();
    Redraw();
}

void MenuMovieControl::SetVariable(const std::u16string& name, const std::u16string& value) {
    int screen = m_model.Current();
    m_model.SetVariable(name, value);
    // When the variable moved the menu to another screen, a slide still running belongs to the old
    // change; ending it puts the new page in place at once.
    if (m_model.Current() != screen) m_motion.Settle();
    Redraw();
}

std::u16string MenuMovieControl::GetVariable(const std::u16string& name) const {
    return m_model.Variable(name);
}

// ---- IOleObject, IOleInPlaceObject ----

STDMETHODIMP MenuMovieControl::SetClientSite(IOleClientSite* site) noexcept {
    // Taken before the old site is released: if the host sets the same site again, releasing first
    // could drop its last reference.
    if (site) site->AddRef();
    if (m_site) m_site->Release();
    m_site = site;
    return S_OK;
}

STDMETHODIMP MenuMovieControl::GetClientSite(IOleClientSite** site) noexcept {
    if (!site) return E_POINTER;
    *site = m_site;
    // The caller gets its own reference; with no site set it gets null and S_OK.
    if (m_site) m_site->AddRef();
    return S_OK;
}

STDMETHODIMP MenuMovieControl::Close(DWORD) noexcept {
    // The save option is ignored. The model and the site stay, so DoVerb can make the window
    // again.
    DestroyStageWindow();
    return S_OK;
}

STDMETHODIMP MenuMovieControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                      LPCRECT rect) noexcept {
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
        // A null site keeps the one already set.
        if (site && site != m_site) SetClientSite(site);
        // A window that exists is reused: it moves only if a rectangle is given, and the parent is
        // not looked at.
        if (m_window) {
            if (rect) SetObjectRects(rect, rect);
            ShowWindow(m_window, SW_SHOW);
            return S_OK;
        }
        // Making the window needs both, so a first activation without them fails.
        if (!parent || !rect) return E_INVALIDARG;
        return CreateStageWindow(parent, *rect);
    case OLEIVERB_HIDE:
        // Hiding keeps the window for the next show; with none there is nothing to hide and the
        // answer is still S_OK.
        if (m_window) ShowWindow(m_window, SW_HIDE);
        return S_OK;
    default:
        return OLEOBJ_E_INVALIDVERB;
    }
}

STDMETHODIMP MenuMovieControl::GetUserClassID(CLSID* clsid) noexcept {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_MenuControl;
    return S_OK;
}

STDMETHODIMP MenuMovieControl::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
}

STDMETHODIMP MenuMovieControl::InPlaceDeactivate() noexcept {
    DestroyStageWindow();
    return S_OK;
}

STDMETHODIMP MenuMovieControl::SetObjectRects(LPCRECT position, LPCRECT) noexcept {
    // Only the position is used; the clip rectangle is ignored. MoveWindow wants a size, hence the
    // differences of the edges.
    if (!position) return E_POINTER;
    if (!m_window) return OLE_E_NOT_INPLACEACTIVE;
    MoveWindow(m_window, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
    return S_OK;
}

// ---- IConnectionPointContainer ----

STDMETHODIMP MenuMovieControl::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
    if (!points) return E_POINTER;
    *points = new (std::nothrow) PointEnumerator(&m_events, 0);
    return *points ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP MenuMovieControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept {
    if (!point) return E_POINTER;
    *point = nullptr;
    // The out pointer is already null here, so a caller asking for another event interface is not
    // left with a stale one.
    if (iid != DIID_MenuControlEvents) return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // This reference is the caller's to release.
    m_events.AddRef();
    return S_OK;
}

}  // namespace menu_movie
