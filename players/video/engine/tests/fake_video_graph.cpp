// The fake graph and the vendor's filters: reference counting, the answers from the script,
// and the log.
#include "fake_video_graph.h"

#include "graph_stubs.h"

#include "media/tempo_pitch.h"

#include <dshow.h>
#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <nemar/com_ptr.h>
#include <nemar/media_streams.h>

#include <algorithm>
#include <cstring>

namespace cinora_testing {

namespace {

// Plays a filter graph from a script and records the calls that tests look for as text lines in a
// shared log. CreateGraph makes the graph, RenderFile fills it with filters by role, and each
// filter answers only the interfaces its role and the script allow. Script and log are held by
// reference throughout, so a test can change an answer while the graph lives, and both must
// outlive the graph and its filters. References are counted as in COM: a new object starts with
// one for its receiver, and pointers handed out again get another.
std::string Narrow(const WCHAR* text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += char(*text);
    return narrow;
}

// Joins the numbers with single spaces and none at the ends: {0, 0, 800, 480} gives "0 0 800 480".
// Tests compare these texts, so the spacing matters.
std::string Words(std::initializer_list<long> values) {
    std::string text;
    for (long value : values)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

using nemar::testing::FakeFilterCore;
using nemar::testing::FakeGraphCore;
using nemar::testing::FakeRefCounted;

// For an object just made: its first reference passes to the caller, so nothing is added here. An
// object that already has an owner needs Add() instead.
HRESULT Give(IUnknown* answer, void** object) {
    *object = answer;
    return S_OK;
}

// Serves as both ends of a connection. The speed code asks for the input pin and then for its
// partner, and this pin names itself as the partner.
class ConnectedPin final : public FakeRefCounted, public StubPin {
public:
    NEMAR_FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID, void** object) noexcept override {
        *object = nullptr;
        // No interface is answered, not even IUnknown; the pin is of use only through the pointer
        // FindPin gives.
        return E_NOINTERFACE;
    }
    STDMETHODIMP ConnectedTo(IPin** pin) noexcept override {
        // The partner pointer is a second reference that the caller releases separately from the
        // pin itself.
        Add();
        *pin = this;
        return S_OK;
    }
};

// Picks the filter's interfaces and, for AudioRenderer, its class id.
enum class Role { Demux, Renderer, NullDecoder, Tempo, AudioRenderer };

// One class for every filter of the graph; the role says which interfaces it answers.
class FakeFilter final : public FakeFilterCore,
                         public INemarAudioTracks,
                         public IVizVideoInfo,
                         public IVizAudioInfo,
                         public IVizDisplaySize,
                         public IVizSeekable,
                         public IVizBitRate,
                         public IVizAspectValue,
                         public IVizAspectKind,
                         public IVizGmcFlag,
                         public IVizWeightedPredictionFlag,
                         public IVizRendererWindow,
                         public IVizRendererDestination,
                         public IVizFrameAccess,
                         public ITempoPitch,
                         public IReferenceClock {
public:
    // Only audio renderers carry CLSID_AudioRender, because ChooseTrackClock counts filters by
    // that class id. The other roles have CLSID_NULL and are passed over.
    FakeFilter(Role role, const WCHAR* name, VideoScript& script, std::vector<std::string>& log)
        : FakeFilterCore(role == Role::AudioRenderer ? CLSID_AudioRender : CLSID_NULL, name),
          m_role(role),
          m_script(script),
          m_log(log) {}
    NEMAR_FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        *object = nullptr;
        // The class inherits IUnknown along many paths, so the cast has to name one. IBaseFilter
        // is used for all three ids, which gives IUnknown one fixed address.
        if (iid == IID_IUnknown || iid == IID_IBaseFilter || iid == IID_IMediaFilter)
            *object = static_cast<IBaseFilter*>(this);
        else if (m_role == Role::Demux)
            return DemuxInterface(iid, object);
        else if (m_role == Role::Renderer && iid == IID_IVizRendererWindow)
            *object = static_cast<IVizRendererWindow*>(this);
        else if (m_role == Role::Renderer && iid == IID_IVizRendererDestination)
            *object = static_cast<IVizRendererDestination*>(this);
        else if (m_role == Role::Renderer && iid == IID_IVizFrameAccess)
            *object = static_cast<IVizFrameAccess*>(this);
        else if (m_role == Role::Tempo && iid == IID_ITempoPitch)
            *object = static_cast<ITempoPitch*>(this);
        else if (m_role == Role::AudioRenderer && iid == IID_IReferenceClock)
            *object = static_cast<IReferenceClock*>(this);
        else
            return E_NOINTERFACE;
        // Reached by the branches that set the pointer above. The demultiplexer's branch returns
        // earlier and counts its own reference.
        Add();
        return S_OK;
    }

    // IBaseFilter: the tempo filter's input pin is connected when audio flows through it.
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) noexcept override {
        *pin = nullptr;
        // The pin exists only on a tempo filter the script calls connected. Otherwise
        // SetPlaybackSpeed finds no input and turns to the graph's rate. The string_view compares
        // the characters, not the pointers.
        if (m_role != Role::Tempo || !m_script.tempoConnected ||
            std::u16string_view(id) != u"Input")
            return VFW_E_NOT_FOUND;
        *pin = new ConnectedPin;
        return S_OK;
    }

    // INemarAudioTracks.
    STDMETHODIMP GetTrackCount(int* count) noexcept override {
        *count = m_script.trackCount;
        return S_OK;
    }
    // Index and result are scripted apart, so VFW_E_NOT_CONNECTED can come with an index and lead
    // ProcessAudioTrack to its warning.
    STDMETHODIMP GetCurrentTrack(int* index) noexcept override {
        *index = m_script.currentTrack;
        return m_script.currentTrackResult;
    }
    STDMETHODIMP SelectTrack(int index) noexcept override {
        // Logged before the result is looked at, so a refused selection leaves a line too.
        m_log.push_back("select " + std::to_string(index));
        // A success is written back to the script, where later GetCurrentTrack calls and the test
        // itself read it. A failure keeps the old track.
        if (SUCCEEDED(m_script.selectResult))
            m_script.currentTrack = index;
        return m_script.selectResult;
    }

    // The demultiplexer's records.
    STDMETHODIMP GetVideoInfo(VideoStreamInfo* info) noexcept override {
        *info = *m_script.videoInfo;
        return S_OK;
    }
    // Reads the optional without a check: DemuxInterface hands this interface out only while the
    // script holds a record. The video record and the display size depend on the same rule.
    STDMETHODIMP GetAudioInfo(AudioStreamInfo* info) noexcept override {
        *info = *m_script.audioInfo;
        return S_OK;
    }
    STDMETHODIMP GetDisplaySize(int* width, int* height) noexcept override {
        *width = m_script.displaySize->first;
        *height = m_script.displaySize->second;
        return S_OK;
    }

    // The demultiplexer's single values, when the script gives them.
    STDMETHODIMP GetSeekable(int* value) noexcept override {
        return Value(m_script.seekable, value);
    }
    STDMETHODIMP GetBitRate(int* value) noexcept override { return Value(m_script.bitRate, value); }
    STDMETHODIMP GetAspectValue(int* value) noexcept override {
        return Value(m_script.aspectValue, value);
    }
    STDMETHODIMP GetAspectKind(int* value) noexcept override {
        return Value(m_script.aspectKind, value);
    }
    // This flag and the next are answered for every demultiplexer, always as not used, and have no
    // script entry.
    STDMETHODIMP GetGmc(BYTE* used) noexcept override {
        *used = 0;
        return S_OK;
    }
    STDMETHODIMP GetWeightedPrediction(BYTE* used) noexcept override {
        *used = 0;
        return S_OK;
    }

    // The renderer's placement and frame.
    STDMETHODIMP Reserved3() noexcept override { return E_NOTIMPL; }
    // The reserved methods have to exist for the class to be instantiable; an error makes an
    // unexpected call visible to its caller.
    STDMETHODIMP Reserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() noexcept override { return E_NOTIMPL; }
    // The line holds the enable word, then x, y, width and height.
    STDMETHODIMP SetWindowPlacement(VizPlacement placement) noexcept override {
        m_log.push_back("window " + Placement(placement));
        return S_OK;
    }
    STDMETHODIMP SetDestinationPlacement(VizPlacement placement) noexcept override {
        m_log.push_back("destination " + Placement(placement));
        return S_OK;
    }
    // No frame is ever available here.
    STDMETHODIMP GetFrame(VizFrameInfo*, DWORD) noexcept override { return E_NOTIMPL; }

    // Only logged. The line shows that a speed change went through the tempo filter and not
    // through the graph's rate.
    STDMETHODIMP SetTempo(ULONG percent) noexcept override {
        m_log.push_back("tempo " + std::to_string(percent));
        return S_OK;
    }

    // IReferenceClock.
    STDMETHODIMP GetTime(REFERENCE_TIME* time) noexcept override {
        *time = 0;
        return S_OK;
    }
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) noexcept override {
        // The clock only has to be one that can be set on the graph; it never signals a time.
        return E_NOTIMPL;
    }
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE,
                                DWORD_PTR*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Unadvise(DWORD_PTR) noexcept override { return E_NOTIMPL; }

private:
    // Succeeds even without a scripted value and then gives 0. Whether a question counts as
    // answered is decided in DemuxInterface, before this is reached.
    static HRESULT Value(const std::optional<int>& scripted, int* value) {
        *value = scripted.value_or(0);
        return S_OK;
    }

    // Answers from a table of interface, availability and pointer. An interface missing from the
    // table and one the script leaves out look the same to the caller.
    HRESULT DemuxInterface(REFIID iid, void** object) {
        // The pointer is cast from the exact interface before it is held as IUnknown, so its
        // address is already the right one to hand out for that id.
        struct Single {
            const IID* iid;
            bool answered;
            IUnknown* as;
        };
        // Built anew for each query, so a script changed in between takes effect at once. bool()
        // asks whether a value is present, not what it is: a scripted seekable of 0 is still
        // answered. Audio tracks need a count above 0, otherwise ProcessAudioTrack finds no track
        // interface and stops early.
        const Single singles[] = {
            {&IID_IVizSeekable, bool(m_script.seekable), static_cast<IVizSeekable*>(this)},
            {&IID_IVizBitRate, bool(m_script.bitRate), static_cast<IVizBitRate*>(this)},
            {&IID_IVizAspectValue, bool(m_script.aspectValue), static_cast<IVizAspectValue*>(this)},
            {&IID_IVizAspectKind, bool(m_script.aspectKind), static_cast<IVizAspectKind*>(this)},
            {&IID_IVizGmcFlag, true, static_cast<IVizGmcFlag*>(this)},
            {&IID_IVizWeightedPredictionFlag, true, static_cast<IVizWeightedPredictionFlag*>(this)},
            {&IID_INemarAudioTracks, m_script.trackCount > 0,
             static_cast<INemarAudioTracks*>(this)},
            {&IID_IVizVideoInfo, bool(m_script.videoInfo), static_cast<IVizVideoInfo*>(this)},
            {&IID_IVizAudioInfo, bool(m_script.audioInfo), static_cast<IVizAudioInfo*>(this)},
            {&IID_IVizDisplaySize, bool(m_script.displaySize), static_cast<IVizDisplaySize*>(this)},
        };
        for (const Single& single : singles) {
            if (iid != *single.iid)
                continue;
            // This refusal is what brings out the defaults in the media control, such as aspect
            // value 0 and kind -1.
            if (!single.answered)
                return E_NOINTERFACE;
            *object = single.as;
            Add();
            return S_OK;
        }
        return E_NOINTERFACE;
    }

    // Each non-zero reserved word adds " !", so two of them end the line in " ! !". An exact
    // comparison in a test then fails on stray data without a check of its own.
    static std::string Placement(const VizPlacement& placement) {
        std::string text = Words(
            {long(placement.enable), placement.x, placement.y, placement.width, placement.height});
        for (std::uint32_t word : placement.reserved)
            if (word != 0)
                text += " !";
        return text;
    }

    Role m_role;
    // A reference, not a copy: SelectTrack writes through it, and a test's later changes are seen
    // by filters that already exist.
    VideoScript& m_script;
    std::vector<std::string>& m_log;
};

using Filters = std::vector<nemar::ComPtr<FakeFilter>>;

// Walks a copy of the filter list taken at creation. The copy holds references, so a filter
// removed from the graph meanwhile stays valid and is still listed.
class FakeEnumFilters final : public FakeRefCounted, public IEnumFilters {
public:
    explicit FakeEnumFilters(const Filters& filters) : m_filters(filters) {}
    NEMAR_FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID, void** object) noexcept override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Gives one filter per call whatever count is asked for, which suits callers that ask for one.
    // The fetched count may be null, as it is in ChooseTrackClock.
    STDMETHODIMP Next(ULONG, IBaseFilter** filter, ULONG* fetched) noexcept override {
        if (fetched)
            *fetched = 0;
        // S_FALSE marks the end and leaves the filter pointer as it was.
        if (m_next >= m_filters.size())
            return S_FALSE;
        *filter = m_filters[m_next++].Get();
        (*filter)->AddRef();
        if (fetched)
            *fetched = 1;
        return S_OK;
    }
    STDMETHODIMP Skip(ULONG) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reset() noexcept override {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFilters**) noexcept override { return E_NOTIMPL; }

private:
    Filters m_filters;
    std::size_t m_next = 0;
};

// The graph's IMediaFilter, on an object of its own: its Stop, Pause, Run and GetState would
// otherwise meet IMediaControl's on the graph.
class GraphClockSetter final : public FakeRefCounted, public IMediaFilter {
public:
    explicit GraphClockSetter(std::vector<std::string>& log) : m_log(log) {}
    NEMAR_FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID, void** object) noexcept override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetClassID(CLSID* clsid) noexcept override {
        *clsid = CLSID_FilterGraph;
        return S_OK;
    }
    STDMETHODIMP Stop() noexcept override { return S_OK; }
    STDMETHODIMP Pause() noexcept override { return S_OK; }
    STDMETHODIMP Run(REFERENCE_TIME) noexcept override { return S_OK; }
    STDMETHODIMP GetState(DWORD, FILTER_STATE*) noexcept override { return E_NOTIMPL; }
    // Finds the filter behind the clock by asking the clock for IBaseFilter, so the log names the
    // chosen filter. For a null clock, or one without a filter, the zeroed info leaves the name
    // empty.
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) noexcept override {
        nemar::ComPtr<IBaseFilter> filter;
        FILTER_INFO info{};
        if (clock && SUCCEEDED(clock->QueryInterface(IID_IBaseFilter, filter.OutVoid())))
            filter->QueryFilterInfo(&info);
        m_log.push_back("clock " + Narrow(info.achName));
        return S_OK;
    }
    STDMETHODIMP GetSyncSource(IReferenceClock**) noexcept override { return E_NOTIMPL; }

private:
    std::vector<std::string>& m_log;
};

// The graph: the core's control, events, seeking and volume, the filters RenderFile puts in
// by the script, and the picture's size and place.
class FakeGraph final : public FakeGraphCore, public StubBasicVideo, public StubVideoWindow {
public:
    // The core gets the same script, and the graph keeps its own reference to reach the video
    // fields.
    FakeGraph(VideoScript& script, std::vector<std::string>& log)
        : FakeGraphCore(script, log), m_video(script) {}
    NEMAR_FAKE_UNKNOWN
    NEMAR_DISPATCH_NOT_PROVIDED
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        *object = nullptr;
        // Returns at once because the new object already carries the caller's reference; the Add()
        // below would count the graph instead.
        if (iid == IID_IMediaFilter)
            return Give(new GraphClockSetter(m_log), object);
        if (iid == IID_IBasicVideo)
            *object = static_cast<IBasicVideo*>(this);
        else if (iid == IID_IVideoWindow)
            *object = static_cast<IVideoWindow*>(this);
        else
            return FakeGraphCore::QueryInterface(iid, object);
        // Counts the two interfaces answered here. Others go to the core's QueryInterface, whose
        // result is returned as it is.
        Add();
        return S_OK;
    }

    // IGraphBuilder: the filters.
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) noexcept override {
        m_log.push_back("add " + Narrow(name));
        // Put in front because a filter graph lists its newest filter first, and ChooseTrackClock
        // relies on that order. The cast requires that nothing but a FakeFilter is ever added. The
        // graph takes a reference of its own and the caller keeps the one it had.
        m_filters.insert(m_filters.begin(),
                         nemar::ComPtr<FakeFilter>(static_cast<FakeFilter*>(filter)));
        return S_OK;
    }
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) noexcept override {
        // Matches by address, so another filter with the same name is not removed by mistake.
        auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                  [&](const auto& held) { return held.Get() == filter; });
        if (found == m_filters.end())
            return VFW_E_NOT_FOUND;
        // Erasing drops the graph's reference; the filter lives on if the caller still holds one.
        m_filters.erase(found);
        return S_OK;
    }
    STDMETHODIMP EnumFilters(IEnumFilters** filters) noexcept override {
        *filters = new FakeEnumFilters(m_filters);
        return S_OK;
    }
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) noexcept override {
        *filter = nullptr;
        // The first filter with the name wins and gets a reference for the caller. When none
        // matches, the pointer stays null.
        for (const auto& held : m_filters)
            if (held->Name() == name) {
                *filter = held.Get();
                (*filter)->AddRef();
                return S_OK;
            }
        return VFW_E_NOT_FOUND;
    }
    STDMETHODIMP RenderFile(LPCWSTR, LPCWSTR) noexcept override {
        // Logged before the scripted result, so a failed attempt counts as a render too.
        m_log.push_back("render");
        // A failure leaves the graph without rendered filters.
        if (FAILED(m_video.renderResult))
            return m_video.renderResult;
        AddRendered(Role::Demux, u"Source");
        if (m_video.renderer)
            AddRendered(Role::Renderer, kVizVideoRendererName);
        if (m_video.nullDecoder)
            AddRendered(Role::NullDecoder, kVizNullVideoDecoderName);
        // The renderers are appended in order, 0 first. With two tracks ChooseTrackClock counts
        // down from 2, so "Audio Renderer 0" is number 1 and "Audio Renderer 1" is number 0, the
        // one chosen for track 0.
        for (int i = 0; i < m_video.audioRenderers; ++i) {
            std::u16string name = u"Audio Renderer ";
            // One character holds the number, so the names are digits for up to ten renderers.
            name += char16_t(u'0' + i);
            AddRendered(Role::AudioRenderer, name.c_str());
        }
        // The scripted value and not S_OK, so a success code with a special meaning also reaches
        // the caller.
        return m_video.renderResult;
    }
    // The overload that takes a BSTR is refused; files are rendered through the two-argument one.
    STDMETHODIMP RenderFile(BSTR) noexcept override { return E_NOTIMPL; }

    // IBasicVideo and IVideoWindow: the picture's size and place.
    STDMETHODIMP get_AvgTimePerFrame(REFTIME* time) noexcept override {
        *time = m_video.perFrame;
        return S_OK;
    }
    STDMETHODIMP GetVideoSize(long* width, long* height) noexcept override {
        *width = m_video.width;
        *height = m_video.height;
        return S_OK;
    }
    // The word "position" sets this apart from the vendor renderer's "destination" lines. A
    // 1280x720 picture fitted into 800x480 gives "position 0 15 800 450".
    STDMETHODIMP SetDestinationPosition(long x, long y, long width, long height) noexcept override {
        m_log.push_back("position " + Words({x, y, width, height}));
        return S_OK;
    }
    STDMETHODIMP put_Visible(long visible) noexcept override {
        m_log.push_back("visible " + std::to_string(visible));
        return S_OK;
    }

private:
    // Appends, unlike AddFilter, so rendered filters keep the order RenderFile makes them in.
    // Adopt takes over the new filter's first reference, which makes the graph its only owner.
    void AddRendered(Role role, const WCHAR* name) {
        m_filters.push_back(
            nemar::ComPtr<FakeFilter>::Adopt(new FakeFilter(role, name, m_video, m_log)));
    }

    VideoScript& m_video;
    Filters m_filters;
};

}  // namespace

HRESULT FakeVideoServices::CreateGraph(IGraphBuilder** graph) {
    // Lets a test tell a newly built graph from one that is used again.
    ++graphsMade;
    *graph = new FakeGraph(script, log);
    return S_OK;
}

HRESULT FakeVideoServices::AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                                     IBaseFilter** filter) {
    *filter = nullptr;
    // Checked after the output is cleared, so a failing call leaves a null filter.
    if (!graph)
        return E_POINTER;
    // Any class id other than the tempo filter's gives an audio renderer, which is what
    // AddClockRenderer asks for.
    Role role = Role::AudioRenderer;
    if (clsid == CLSID_TempoPitchFilter) {
        // The error COM gives for a class that is not registered. Nothing is made or added to the
        // graph.
        if (!tempoAvailable)
            return REGDB_E_CLASSNOTREG;
        role = Role::Tempo;
    }
    *filter = new FakeFilter(role, name, script, log);
    // The graph adds its own reference and writes the "add" line; the reference from the creation
    // stays with the caller.
    graph->AddFilter(*filter, name);
    return S_OK;
}

// The prefix picks one kind of line from the shared log, for example "clock " or "tempo ".
std::vector<std::string> FakeVideoServices::Calls(const std::string& prefix) const {
    return nemar::testing::LinesStartingWith(log, prefix);
}

}  // namespace cinora_testing
