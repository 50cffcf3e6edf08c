// The fake graph and filters over the shared core: the answers from the script, and the log.
#include "fake_graph.h"

#include "media/tempo_pitch.h"

#include <audio_effect.h>
#include <nemar/viz_equaliser.h>
#include <evcode.h>

#include <string_view>

namespace tunora_testing {

namespace {

using nemar::testing::FakeFilterCore;
using nemar::testing::FakeGraphCore;

// A filter with no pins that answers one control interface; all three are on one class.
class FakeFilter final : public FakeFilterCore,
                         public ITempoPitch,
                         public IAudioEffect,
                         public IVizEqualiser {
public:
    // The class id decides which control interface this filter admits to. The log is held by
    // reference, so the factory that owns it must outlive the graphs and filters it hands out.
    FakeFilter(const CLSID& clsid, std::vector<std::string>& log)
        : FakeFilterCore(clsid, u""), m_clsid(clsid), m_log(log) {}
    NEMAR_FAKE_UNKNOWN
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        // Both ids yield the same pointer, as COM identity demands. The cast has to name one base,
        // since the object inherits IUnknown along several paths. Each control interface below
        // also needs the matching class id, so asking the wrong filter fails as it would with
        // separate classes.
        if (iid == IID_IUnknown || iid == IID_IBaseFilter)
            *object = static_cast<IBaseFilter*>(this);
        else if (iid == IID_ITempoPitch && m_clsid == CLSID_TempoPitchFilter)
            *object = static_cast<ITempoPitch*>(this);
        else if (iid == IID_IAudioEffect && m_clsid == CLSID_AudioEffect)
            *object = static_cast<IAudioEffect*>(this);
        else if (iid == IID_IVizEqualiser && m_clsid == CLSID_VizEqualiser)
            *object = static_cast<IVizEqualiser*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Reached only when an interface was handed out, so a refused query leaves the reference
        // count alone.
        Add();
        return S_OK;
    }
    STDMETHODIMP SetTempo(ULONG percent) noexcept override {
        m_log.push_back("tempo " + std::to_string(percent));
        return S_OK;
    }
    // The calls answered with E_NOTIMPL write no log line, so a test cannot see them in the log.
    STDMETHODIMP GetEffectParams(int*, int*, int*, int*, int*, int*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Reserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitSonafx() noexcept override {
        m_log.push_back("effect init");
        return S_OK;
    }
    STDMETHODIMP Reserved6() noexcept override { return E_NOTIMPL; }
    // The numbers are logged in parameter order: bbe 1, reverb 2 and mode 3 with the rest 0 gives
    // "effect 0 1 0 0 2 3".
    STDMETHODIMP SetEffectParams(int mpe, int bbe, int m3b, int threeDs, int reverb,
                                 int mode) noexcept override {
        m_log.push_back("effect " + std::to_string(mpe) + " " + std::to_string(bbe) + " " +
                        std::to_string(m3b) + " " + std::to_string(threeDs) + " " +
                        std::to_string(reverb) + " " + std::to_string(mode));
        return S_OK;
    }
    STDMETHODIMP GetBlock(EqualiserBlock*) noexcept override { return E_NOTIMPL; }
    // Only the on word and the first band's gain reach the log; a change in another band alone
    // leaves the line the same.
    STDMETHODIMP SetBlock(EqualiserBlock block) noexcept override {
        m_log.push_back("eq block " + std::to_string(block.words[0]) + " " +
                        std::to_string(block.words[kEqualiserGainWord]));
        return S_OK;
    }
    STDMETHODIMP SetStep(int step) noexcept override {
        m_log.push_back("eq step " + std::to_string(step));
        return S_OK;
    }

private:
    CLSID m_clsid;
    std::vector<std::string>& m_log;
};

// The graph: the core's control, events and seeking, and a video renderer when the script
// holds video.
class FakeGraph final : public FakeGraphCore {
public:
    // The same script goes to the core, which knows the shared part, and to m_audio for the render
    // result and the video flag. Both are references, so a test can still change the answers after
    // the graph is made.
    FakeGraph(GraphScript& script, std::vector<std::string>& log)
        : FakeGraphCore(script, log), m_audio(script) {}

    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) noexcept override { return S_OK; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) noexcept override { return S_OK; }
    STDMETHODIMP EnumFilters(IEnumFilters**) noexcept override { return E_NOTIMPL; }
    // The renderer is found only under this exact name. It carries CLSID_NULL, so it answers as a
    // plain filter and offers none of the three control interfaces.
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) noexcept override {
        *filter = nullptr;
        if (!m_audio.holdsVideo || std::u16string_view(name) != u"VIZ Video Renderer")
            return VFW_E_NOT_FOUND;
        *filter = new FakeFilter(CLSID_NULL, m_log);
        return S_OK;
    }
    STDMETHODIMP RenderFile(LPCWSTR, LPCWSTR) noexcept override {
        // Logged before the scripted result is returned, so a failing render leaves its line too.
        m_log.push_back("render");
        return m_audio.renderResult;
    }

private:
    GraphScript& m_audio;
};

}  // namespace

HRESULT FakeGraphFactory::CreateGraph(IGraphBuilder** graph) {
    // Counted per call, which lets a test tell a rebuilt graph from one used again.
    ++graphsMade;
    *graph = new FakeGraph(script, log);
    return S_OK;
}

HRESULT FakeGraphFactory::AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR,
                                    IBaseFilter** filter) {
    *filter = nullptr;
    // A null graph is reported before the scripted failure is looked at. The graph is only tested,
    // not called: the new filter goes to the caller alone.
    if (!graph)
        return E_POINTER;
    // Compared by value, so just the chosen class id fails, with a null filter, while the others
    // are still made.
    if (failingFilter && *failingFilter == clsid)
        return failure;
    *filter = new FakeFilter(clsid, log);
    return S_OK;
}

// The prefix can span several kinds of call: "effect" returns the "effect init" line as well as
// the lines with values.
std::vector<std::string> FakeGraphFactory::Calls(const std::string& prefix) const {
    return nemar::testing::LinesStartingWith(log, prefix);
}

}  // namespace tunora_testing
