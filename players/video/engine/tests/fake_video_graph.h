// A fake filter graph with the chip vendor's filters for the video media control's tests.
// The script says what the graph and its filters answer (render result, picture size, the
// demultiplexer's facts, audio tracks, whether audio reaches the tempo filter, queued events);
// every call that changes something is written to one log ("tempo 150", "rate 150",
// "seek 1200000000", "window 1 56 28 388 256", "destination 94 28 312 256", "clock ...").
#pragma once

#include "media_services.h"

#include <nemar/testing/fake_graph_core.h>
#include <nemar/viz_video.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cinora_testing {

struct VideoScript : nemar::testing::FakeGraphScript {
    HRESULT renderResult = S_OK;
    bool renderer = true;      // "VIZ Video Renderer" is in the graph
    bool nullDecoder = false;  // "VIZ NullVideoDec Filter" is in the graph
    long width = 640, height = 360;
    double perFrame = 0.04;              // seconds, IBasicVideo::get_AvgTimePerFrame
    // The demultiplexer's audio tracks; with no tracks it has no track interface at all.
    int trackCount = 1;
    int currentTrack = 0;
    HRESULT currentTrackResult = S_OK;
    HRESULT selectResult = S_OK;
    bool tempoConnected = true;  // audio flows through the tempo filter
    int audioRenderers = 1;      // filters of class CLSID_AudioRender after rendering
    std::optional<VideoStreamInfo> videoInfo;
    std::optional<AudioStreamInfo> audioInfo;
    std::optional<int> bitRate, seekable, aspectValue, aspectKind;
    std::optional<std::pair<int, int>> displaySize;
};

class FakeVideoServices final : public cinora::MediaServices {
public:
    HRESULT CreateGraph(IGraphBuilder** graph) override;
    HRESULT AddFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name,
                      IBaseFilter** filter) override;
    void ShowWarning(HWND, int stringId) override { warnings.push_back(stringId); }
    DWORD ModelCapabilities() override { return capabilities; }

    VideoScript script;
    DWORD capabilities = 0;
    bool tempoAvailable = true;
    std::vector<std::string> log;
    std::vector<int> warnings;
    int graphsMade = 0;

    // The log lines that start with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const;
};

}  // namespace cinora_testing
