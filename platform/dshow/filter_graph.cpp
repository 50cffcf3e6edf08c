// FilterGraph: creation, the interfaces it answers, and the filter list with its enumerator
// and direct connections.
#include "filter_graph.h"

#include "graph_internal.h"

#include <nemar/com_object.h>
#include <nemar/trace.h>
#include <synchapi.h>
#include <handleapi.h>
#include <uuids.h>

#include <algorithm>
#include <cstdio>
#include <new>

// Holds the graph's filters as a list of pointer and unique name, with one reference per entry,
// and guards that list with m_graphLock. AddFilter joins a filter to the graph before listing it.
// RemoveFilterLocked undoes this for both RemoveFilter and the destructor, so a filter leaves by
// the same steps either way. Enumerators work on a copy of the list and stay usable while filters
// come and go. FiltersWith finds the filters that answer an interface by asking each one in the
// list.
NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// Enumerates a snapshot of the graph's filters, in the order they were added.
class FilterEnumerator final : public ComObject<Implements<IEnumFilters, IID_IEnumFilters>> {
public:
    // Takes one reference per filter in the copied list, which the destructor gives back, so a
    // filter removed from the graph stays alive while an enumerator still lists it.
    explicit FilterEnumerator(std::vector<IBaseFilter*> filters, std::size_t position = 0)
        : m_filters(std::move(filters)), m_position(position) {
        for (IBaseFilter* filter : m_filters)
            filter->AddRef();
    }
    ~FilterEnumerator() override {
        for (IBaseFilter* filter : m_filters)
            filter->Release();
    }
    // Each pointer handed out carries its own reference for the caller to release. With two
    // filters left, Next(3) fills two slots, sets fetched to 2 and returns S_FALSE; the third slot
    // is left untouched.
    STDMETHODIMP Next(ULONG count, IBaseFilter** filters, ULONG* fetched) noexcept override {
        if (!filters || (count > 1 && !fetched))
            return E_POINTER;
        ULONG got = 0;
        for (; got < count && m_position < m_filters.size(); ++got) {
            filters[got] = m_filters[m_position++];
            filters[got]->AddRef();
        }
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) noexcept override {
        // The step is clamped to what is left, so the position never passes the end: with two
        // filters left, Skip(5) moves by two and returns S_FALSE.
        std::size_t left = m_filters.size() - m_position;
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() noexcept override {
        m_position = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFilters** clone) noexcept override {
        // The clone starts at the current position, not at the beginning, and takes its own
        // references through the constructor.
        if (!clone)
            return E_POINTER;
        *clone = new (std::nothrow) FilterEnumerator(m_filters, m_position);
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<IBaseFilter*> m_filters;
    std::size_t m_position;
};

bool SameName(const std::u16string& a, LPCWSTR b) {
    return b && a == b;
}

}  // namespace

CUnknown* CALLBACK FilterGraph::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    auto* graph = new (std::nothrow) FilterGraph(outer);
    // The constructor cannot return a failure, so a missing event is detected here. The destructor
    // copes with such a half-built graph because it tests the handle before closing it.
    if (!graph || !graph->m_eventHandle) {
        delete graph;
        *result = E_OUTOFMEMORY;
        return nullptr;
    }
    return graph;
}

FilterGraph::FilterGraph(LPUNKNOWN outer) : CUnknown(u"Filter Graph", outer) {
    // Manual-reset and initially unsignalled: it stays set until reset explicitly, however many
    // waits it satisfies.
    m_eventHandle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

FilterGraph::~FilterGraph() {
    {
        CAutoLock lock(&m_graphLock);
        StopLocked();
        // Filters go from the last added to the first, after the graph has stopped and before the
        // clocks are released, since each removal also makes the filter drop its sync source.
        while (!m_filters.empty())
            RemoveFilterLocked(m_filters.back().filter);
    }
    if (m_clock)
        m_clock->Release();
    if (m_systemClock)
        m_systemClock->Release();
    if (m_eventHandle)
        CloseHandle(m_eventHandle);
}

STDMETHODIMP FilterGraph::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IGraphBuilder || iid == IID_IFilterGraph)
        return GetInterface(static_cast<IGraphBuilder*>(this), object);
    // IDispatch is a base of several of the interfaces here, so one of them must be picked for the
    // cast; it is answered through IMediaControl.
    if (iid == IID_IMediaControl || iid == IID_IDispatch)
        return GetInterface(static_cast<IMediaControl*>(this), object);
    if (iid == IID_IMediaEventEx || iid == IID_IMediaEvent)
        return GetInterface(static_cast<IMediaEventEx*>(this), object);
    if (iid == IID_IMediaEventSink)
        return GetInterface(static_cast<IMediaEventSink*>(this), object);
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (iid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    if (iid == IID_IBasicAudio)
        return GetInterface(static_cast<IBasicAudio*>(this), object);
    if (iid == IID_IVideoWindow)
        return GetInterface(static_cast<IVideoWindow*>(this), object);
    if (iid == IID_IBasicVideo)
        return GetInterface(static_cast<IBasicVideo*>(this), object);
    if (iid == IID_IMediaFilter || iid == IID_IPersist)
        return GetInterface(static_cast<IMediaFilter*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) noexcept try {
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    // Adding the same filter object twice is an error, whatever name is given. A different filter
    // under a taken name is accepted and renamed below.
    for (const Entry& entry : m_filters)
        if (entry.filter == filter)
            return VFW_E_DUPLICATE_NAME;
    std::u16string unique = name && *name ? name : u"Filter";
    HRESULT result = S_OK;
    // The suffix is put on the original name each time, not on the last attempt. Adding three
    // filters as "Decoder" gives "Decoder", "Decoder 0001" and "Decoder 0002", the last two with
    // VFW_S_DUPLICATE_NAME, which is a success code. Unnamed filters are numbered the same way
    // from "Filter".
    for (int suffix = 1; std::any_of(m_filters.begin(), m_filters.end(),
                                     [&](const Entry& e) { return e.name == unique; });
         ++suffix) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), " %04d", suffix);
        unique = (name && *name ? std::u16string(name) : u"Filter");
        for (const char* d = digits; *d; ++d)
            unique += char16_t(*d);
        result = VFW_S_DUPLICATE_NAME;
    }
    // A filter that refuses to join is neither referenced nor listed, so nothing needs undoing.
    HRESULT hr = filter->JoinFilterGraph(
        static_cast<IFilterGraph*>(static_cast<IGraphBuilder*>(this)), unique.c_str());
    if (FAILED(hr))
        return hr;
    filter->AddRef();
    m_filters.push_back({filter, unique});
    // A filter added after the clock was chosen would otherwise miss that choice.
    if (m_clockChosen)
        filter->SetSyncSource(m_clock);  // none at all when the program chose none
    return result;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP FilterGraph::RemoveFilter(IBaseFilter* filter) noexcept {
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    auto found = std::find_if(m_filters.begin(), m_filters.end(),
                              [&](const Entry& e) { return e.filter == filter; });
    if (found == m_filters.end())
        return VFW_E_NOT_FOUND;
    RemoveFilterLocked(filter);
    return S_OK;
}

// Stops the filter if the graph runs, breaks every connection of its pins (both ends), and
// lets it leave the graph.
void FilterGraph::RemoveFilterLocked(IBaseFilter* filter) {
    // The caller must hold m_graphLock. A filter that is not listed is ignored here; RemoveFilter
    // checks first so that it can report it.
    auto found = std::find_if(m_filters.begin(), m_filters.end(),
                              [&](const Entry& e) { return e.filter == filter; });
    if (found == m_filters.end())
        return;
    if (m_state != State_Stopped)
        filter->Stop();
    DisconnectAllPins(filter);
    filter->SetSyncSource(nullptr);
    filter->JoinFilterGraph(nullptr, nullptr);
    m_filters.erase(found);
    // The list's reference goes last because it may be the final one, and every call above needs
    // the filter alive.
    filter->Release();
}

STDMETHODIMP FilterGraph::EnumFilters(IEnumFilters** filters) noexcept try {
    if (!filters)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    std::vector<IBaseFilter*> snapshot;
    for (const Entry& entry : m_filters)
        snapshot.push_back(entry.filter);
    *filters = new (std::nothrow) FilterEnumerator(std::move(snapshot));
    return *filters ? S_OK : E_OUTOFMEMORY;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP FilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) noexcept {
    if (!name || !filter)
        return E_POINTER;
    *filter = nullptr;
    CAutoLock lock(&m_graphLock);
    for (const Entry& entry : m_filters) {
        if (SameName(entry.name, name)) {
            *filter = entry.filter;
            entry.filter->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP FilterGraph::ConnectDirect(IPin* output, IPin* input,
                                        const AM_MEDIA_TYPE* type) noexcept {
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    // Connections change only while the graph is stopped; Disconnect applies the same rule.
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return output->Connect(input, type);
}

STDMETHODIMP FilterGraph::Reconnect(IPin* pin) noexcept {
    NEMAR_FIXME("Reconnect is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::Disconnect(IPin* pin) noexcept {
    if (!pin)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Breaks this pin's end only. The caller must disconnect the other pin as well, unlike
    // RemoveFilterLocked, which handles both ends.
    return pin->Disconnect();
}

STDMETHODIMP FilterGraph::GetClassID(CLSID* clsid) noexcept {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_FilterGraph;
    return S_OK;
}

template <class Interface>
std::vector<Interface*> FilterGraph::FiltersWith(REFIID iid) {
    // The pointers come in the order the filters were added, each with a reference from
    // QueryInterface that the caller must release. The iid must belong to Interface, because the
    // cast hides a mismatch from the compiler. No lock is taken here.
    std::vector<Interface*> found;
    for (const Entry& entry : m_filters) {
        Interface* pointer = nullptr;
        if (SUCCEEDED(entry.filter->QueryInterface(iid, reinterpret_cast<void**>(&pointer))))
            found.push_back(pointer);
    }
    return found;
}

// The template's body is in this source file, so other source files can link only to the
// instantiations listed here; a further interface type needs its own line.
template std::vector<INemarGraphSource*> FilterGraph::FiltersWith(REFIID);
template std::vector<INemarGraphRenderer*> FilterGraph::FiltersWith(REFIID);
template std::vector<IBasicAudio*> FilterGraph::FiltersWith(REFIID);
template std::vector<IReferenceClock*> FilterGraph::FiltersWith(REFIID);
template std::vector<IVideoWindow*> FilterGraph::FiltersWith(REFIID);
template std::vector<IBasicVideo*> FilterGraph::FiltersWith(REFIID);
template std::vector<IUnknown*> FilterGraph::FiltersWith(REFIID);

}  // namespace nemar::dshow
