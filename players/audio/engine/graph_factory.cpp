// The graph factory over the device's registered COM classes.
#include "graph_factory.h"

#include "media/graph_helpers.h"

#include <objbase.h>

namespace tunora {

namespace {

// Forwards both steps of graph making to COM: the filter graph manager is created in-process and
// each filter goes through the shared helper. The object holds no state, so one static instance,
// built on first use, serves every caller.
class ComFactory final : public GraphFactory {
public:
    HRESULT CreateGraph(IGraphBuilder** graph) override {
        return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(graph));
    }
    HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                      IBaseFilter** filter) override {
        return media::AddFilterByCLSID(graph, clsid, name, filter);
    }
};

}  // namespace

GraphFactory& ComGraphFactory() {
    static ComFactory factory;
    return factory;
}

}  // namespace tunora
