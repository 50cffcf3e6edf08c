// A fake filter graph and fake effect filters for the media control's tests: every call the
// control makes on them is written to one shared log ("tempo 150", "rate 1", "seek 50000000",
// "volume -10000", "eq step 2", "effect init") and the graph answers what the test set up
// (render result, duration, position, a video renderer, queued events).
#pragma once

#include "graph_factory.h"

#include <nemar/testing/fake_graph_core.h>

#include <string>
#include <vector>

namespace tunora_testing {

struct GraphScript : nemar::testing::FakeGraphScript {
    HRESULT renderResult = S_OK;
    bool holdsVideo = false;
};

class FakeGraphFactory final : public tunora::GraphFactory {
public:
    HRESULT CreateGraph(IGraphBuilder** graph) override;
    HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                      IBaseFilter** filter) override;

    GraphScript script;
    std::vector<std::string> log;
    // The class id whose filter add fails, with this error.
    const CLSID* failingFilter = nullptr;
    HRESULT failure = E_FAIL;
    int graphsMade = 0;

    // The log lines that start with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const;
};

}  // namespace tunora_testing
