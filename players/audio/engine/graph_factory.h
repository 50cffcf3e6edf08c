// Where the media control gets its graph and its filters: the device's COM classes by default;
// tests give a factory of their own that hands out a fake graph and fake filters.
#pragma once

#include <dshow.h>

namespace tunora {

class GraphFactory {
public:
    virtual ~GraphFactory() = default;
    // A new filter graph manager with one reference for the caller, or the creation's error.
    virtual HRESULT CreateGraph(IGraphBuilder** graph) = 0;
    // AddFilterByCLSID's contract (media/graph_helpers.h).
    virtual HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                              IBaseFilter** filter) = 0;
};

// CoCreateInstance of CLSID_FilterGraph and AddFilterByCLSID.
GraphFactory& ComGraphFactory();

}  // namespace tunora
