// Building chains: RenderFile opens the file's source and renders each of its output pins.
// Rendering a pin tries, in order, the filters already in the graph (in the order they were
// added: the tempo filter and the effects the players add), then a filter of this library that
// fits the pin's type (a decoder for compressed audio or video, the placeholder for video that
// no decoder takes, the audio renderer for PCM, the video renderer for RGB pictures); each
// candidate's own outputs are rendered in turn, and a candidate whose chain cannot be finished
// is disconnected (and removed, if it was added here) before the next is tried.
#include "filter_graph.h"

#include "audio_decoder.h"
#include "audio_renderer.h"
#include "ffmpeg_source.h"
#include "null_video_decoder.h"
#include "stream_types.h"
#include "video_decoder.h"
#include "video_renderer.h"

#include <nemar/trace.h>

#include <functional>

NEMAR_TRACE_CHANNEL(dshow);

namespace nemar::dshow {

namespace {

// Deeper chains than this are not built: it stops a loop of filters that accept each other.
constexpr int kMaxChainDepth = 12;

struct Candidate {
    const WCHAR* name;
    std::function<IBaseFilter*()> create;  // with one reference, or null
};

IBaseFilter* CreateRenderer(LPFNNewCOMObject create) {
    HRESULT hr = S_OK;
    CUnknown* created = create(nullptr, &hr);
    if (!created)
        return nullptr;
    IBaseFilter* filter = nullptr;
    created->NonDelegatingAddRef();
    created->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    created->NonDelegatingRelease();
    return filter;
}

// The library's filters that may take what an output pin gives.
std::vector<Candidate> CandidatesFor(IPin* output) {
    std::vector<Candidate> candidates;
    IEnumMediaTypes* types = nullptr;
    if (FAILED(output->EnumMediaTypes(&types)))
        return candidates;
    AM_MEDIA_TYPE* type = nullptr;
    bool compressedAudio = false, pcm = false, compressedVideo = false, rgb = false;
    while (types->Next(1, &type, nullptr) == S_OK) {
        bool compressed = type->subtype == MEDIASUBTYPE_NemarCompressed;
        if (type->majortype == MEDIATYPE_Audio) {
            compressedAudio |= compressed;
            pcm |= type->subtype == MEDIASUBTYPE_PCM;
        } else if (type->majortype == MEDIATYPE_Video) {
            compressedVideo |= compressed;
            rgb |= type->subtype == MEDIASUBTYPE_RGB32;
        }
        DeleteMediaType(type);
    }
    types->Release();
    if (compressedAudio)
        candidates.push_back({u"Audio Decoder", [] {
                                  AudioDecoder* decoder = AudioDecoder::Create();
                                  return decoder ? static_cast<IBaseFilter*>(decoder) : nullptr;
                              }});
    if (pcm)
        candidates.push_back(
            {u"Audio Renderer", [] { return CreateRenderer(AudioRenderer::CreateInstance); }});
    if (compressedVideo) {
        candidates.push_back({u"Video Decoder", [] {
                                  VideoDecoder* decoder = VideoDecoder::Create();
                                  return decoder ? static_cast<IBaseFilter*>(decoder) : nullptr;
                              }});
        // Tried after the decoder: video that no decoder takes ends in the placeholder.
        candidates.push_back({kVizNullVideoDecoderName,
                              [] { return CreateRenderer(NullVideoDecoder::CreateInstance); }});
    }
    if (rgb)
        candidates.push_back(
            {kVizVideoRendererName, [] { return CreateRenderer(VideoRenderer::CreateInstance); }});
    return candidates;
}

IBaseFilter* OwnerOf(IPin* pin) {
    PIN_INFO info{};
    if (FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    info.pFilter->Release();  // the graph holds it
    return info.pFilter;
}

bool IsConnected(IPin* pin) {
    IPin* other = nullptr;
    bool connected = pin->ConnectedTo(&other) == S_OK;
    if (other)
        other->Release();
    return connected;
}

std::vector<IPin*> PinsOf(IBaseFilter* filter, PIN_DIRECTION wanted, bool freeOnly) {
    std::vector<IPin*> found;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)))
        return found;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted &&
            !(freeOnly && IsConnected(pin)))
            found.push_back(pin);
        else
            pin->Release();
    }
    pins->Release();
    return found;
}

void ReleaseAll(std::vector<IPin*>& pins) {
    for (IPin* pin : pins)
        pin->Release();
    pins.clear();
}

// Breaks the chain below a pin: each filter downstream loses its connections from this pin on.
void DisconnectDownstream(IPin* output) {
    IPin* input = nullptr;
    if (output->ConnectedTo(&input) != S_OK)
        return;
    IBaseFilter* next = OwnerOf(input);
    output->Disconnect();
    input->Disconnect();
    input->Release();
    if (!next)
        return;
    std::vector<IPin*> outputs = PinsOf(next, PINDIR_OUTPUT, false);
    for (IPin* pin : outputs)
        DisconnectDownstream(pin);
    ReleaseAll(outputs);
}

}  // namespace

STDMETHODIMP FilterGraph::RenderFile(LPCWSTR file, LPCWSTR /*playList*/) noexcept try {
    if (!file)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    FfmpegSource* source = nullptr;
    HRESULT hr = FfmpegSource::Open(file, &source);
    if (FAILED(hr)) {
        NEMAR_TRACE("%s: 0x%08x", trace::DebugStr(file).c_str(), unsigned(hr));
        return hr;
    }
    IBaseFilter* sourceFilter = source;
    hr = AddFilter(sourceFilter, file);
    source->Release();
    if (FAILED(hr))
        return hr;

    std::size_t filtersBefore = m_filters.size();
    int rendered = 0, failed = 0;
    HRESULT firstError = VFW_E_CANNOT_RENDER;
    std::vector<IPin*> outputs = PinsOf(sourceFilter, PINDIR_OUTPUT, true);
    for (IPin* pin : outputs) {
        HRESULT pinResult = RenderPin(pin, 0);
        if (SUCCEEDED(pinResult)) {
            ++rendered;
        } else {
            ++failed;
            if (firstError == VFW_E_CANNOT_RENDER)
                firstError = pinResult;
        }
    }
    ReleaseAll(outputs);
    RemoveUnconnectedSince(filtersBefore);
    if (rendered == 0) {
        RemoveFilterLocked(sourceFilter);
        return firstError;
    }
    return failed ? VFW_S_PARTIAL_RENDER : S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP FilterGraph::RenderFile(BSTR file) noexcept {
    return RenderFile(static_cast<LPCWSTR>(file), nullptr);
}

STDMETHODIMP FilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR name,
                                          IBaseFilter** filter) noexcept {
    if (!file || !filter)
        return E_POINTER;
    *filter = nullptr;
    CAutoLock lock(&m_graphLock);
    FfmpegSource* source = nullptr;
    HRESULT hr = FfmpegSource::Open(file, &source);
    if (FAILED(hr))
        return hr;
    hr = AddFilter(source, name ? name : file);
    if (FAILED(hr)) {
        source->Release();
        return hr;
    }
    *filter = source;
    return S_OK;
}

STDMETHODIMP FilterGraph::AddSourceFilter(BSTR, IDispatch**) noexcept {
    NEMAR_FIXME("IMediaControl::AddSourceFilter is not provided");
    return E_NOTIMPL;
}

STDMETHODIMP FilterGraph::Render(IPin* output) noexcept try {
    if (!output)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return RenderPin(output, 0);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

STDMETHODIMP FilterGraph::Connect(IPin* output, IPin* input) noexcept try {
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(&m_graphLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (SUCCEEDED(output->Connect(input, nullptr)))
        return S_OK;
    return TryNewFilters(output, input, 0);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// Filters added by an attempt that was given up lie unconnected: they go.
void FilterGraph::RemoveUnconnectedSince(std::size_t firstIndex) {
    std::vector<IBaseFilter*> loose;
    for (std::size_t i = firstIndex; i < m_filters.size(); ++i) {
        std::vector<IPin*> inputs = PinsOf(m_filters[i].filter, PINDIR_INPUT, false);
        std::vector<IPin*> outputs = PinsOf(m_filters[i].filter, PINDIR_OUTPUT, false);
        bool connected = false;
        for (IPin* pin : inputs)
            connected |= IsConnected(pin);
        for (IPin* pin : outputs)
            connected |= IsConnected(pin);
        ReleaseAll(inputs);
        ReleaseAll(outputs);
        if (!connected)
            loose.push_back(m_filters[i].filter);
    }
    for (IBaseFilter* filter : loose)
        RemoveFilterLocked(filter);
}

HRESULT FilterGraph::RenderPin(IPin* output, int depth) {
    if (depth > kMaxChainDepth)
        return VFW_E_CANNOT_RENDER;
    IBaseFilter* owner = OwnerOf(output);
    std::vector<IBaseFilter*> existing;
    for (const Entry& entry : m_filters)
        if (entry.filter != owner)
            existing.push_back(entry.filter);
    for (IBaseFilter* filter : existing) {
        std::vector<IPin*> inputs = PinsOf(filter, PINDIR_INPUT, true);
        for (IPin* input : inputs) {
            if (FAILED(output->Connect(input, nullptr)))
                continue;
            if (SUCCEEDED(RenderOutputs(filter, depth + 1))) {
                ReleaseAll(inputs);
                return S_OK;
            }
            DisconnectDownstream(output);
        }
        ReleaseAll(inputs);
    }
    return TryNewFilters(output, nullptr, depth);
}

// A new filter of the library between output and input (input null: rendering, so the new
// filter's outputs are rendered instead).
HRESULT FilterGraph::TryNewFilters(IPin* output, IPin* input, int depth) {
    for (const Candidate& candidate : CandidatesFor(output)) {
        IBaseFilter* filter = candidate.create();
        if (!filter)
            continue;
        HRESULT hr = AddFilter(filter, candidate.name);
        filter->Release();  // the graph holds it now, or it goes
        if (FAILED(hr))
            continue;
        std::vector<IPin*> inputs = PinsOf(filter, PINDIR_INPUT, true);
        bool done = false;
        for (IPin* newInput : inputs) {
            if (done || FAILED(output->Connect(newInput, nullptr)))
                continue;
            if (input) {
                std::vector<IPin*> outputs = PinsOf(filter, PINDIR_OUTPUT, true);
                for (IPin* newOutput : outputs)
                    if (!done && SUCCEEDED(newOutput->Connect(input, nullptr)))
                        done = true;
                ReleaseAll(outputs);
            } else {
                done = SUCCEEDED(RenderOutputs(filter, depth + 1));
            }
            if (!done)
                DisconnectDownstream(output);
        }
        ReleaseAll(inputs);
        if (done)
            return S_OK;
        RemoveFilterLocked(filter);
    }
    return input ? VFW_E_CANNOT_CONNECT : VFW_E_CANNOT_RENDER;
}

// Every free output of the filter rendered (a filter without outputs is a renderer: done).
HRESULT FilterGraph::RenderOutputs(IBaseFilter* filter, int depth) {
    std::vector<IPin*> outputs = PinsOf(filter, PINDIR_OUTPUT, true);
    HRESULT result = S_OK;
    for (IPin* pin : outputs) {
        result = RenderPin(pin, depth);
        if (FAILED(result))
            break;
    }
    if (FAILED(result))
        for (IPin* pin : outputs)
            DisconnectDownstream(pin);
    ReleaseAll(outputs);
    return result;
}

}  // namespace nemar::dshow
