// A 720p H.264 file through the graph into the video layer with no clock: the graph decodes,
// converts and shows each picture as soon as it comes, so its frames per second are what the
// pipeline can give. Beside it, in alternating rounds (bench_side_by_side.h), the yardstick
// `ffmpeg -v error -i FILE -f null -`, which only decodes. The ratio (yardstick time over ours)
// is our frame rate over ffmpeg's.
#include "bench_side_by_side.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/in_process_device.h>
#include <nemar/testing/media_fixtures.h>

#include <control.h>
#include <dshow.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using nemar::testing::MediaTestRoot;

constexpr int kSeconds = 10;
constexpr int kFramesPerSecond = 25;
constexpr int kFrames = kSeconds * kFramesPerSecond;

// The device root with its devicehost and the clip, made once for the run.
class VideoBench {
public:
    static VideoBench& Get() {
        static VideoBench bench;
        return bench;
    }
    bool Ready() const { return m_ready; }
    std::string HostPath() const { return m_root.MediaHostPath("clip.mp4"); }

private:
    VideoBench() : m_device(m_root.Path()) {
        m_ready = m_device.Start() == 0 &&
                  nemar::testing::MakeWithFfmpeg(
                      {"-f", "lavfi", "-i",
                       "testsrc2=s=1280x720:r=" + std::to_string(kFramesPerSecond) +
                           ":d=" + std::to_string(kSeconds),
                       "-c:v", "libx264", "-pix_fmt", "yuv420p", "-preset", "fast"},
                      HostPath());
    }

    MediaTestRoot m_root;
    nemar::testing::InProcessDevice m_device;
    bool m_ready = false;
};

// Renders the clip, sets no clock and plays it to its end.
bool PlayWithoutClock() {
    nemar::ComPtr<IGraphBuilder> graph;
    if (CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         graph.OutVoid()) != S_OK ||
        graph->RenderFile(MediaTestRoot::MediaDevicePath("clip.mp4").c_str(), nullptr) != S_OK)
        return false;
    nemar::ComPtr<IMediaFilter> filter;
    nemar::ComPtr<IMediaControl> control;
    nemar::ComPtr<IMediaEvent> events;
    if (graph.As(IID_IMediaFilter, &filter) != S_OK ||
        graph.As(IID_IMediaControl, &control) != S_OK ||
        graph.As(IID_IMediaEvent, &events) != S_OK || filter->SetSyncSource(nullptr) != S_OK ||
        FAILED(control->Run()))
        return false;
    long code = 0;
    const bool completed = events->WaitForCompletion(60000, &code) == S_OK && code == EC_COMPLETE;
    control->Stop();
    return completed;
}

bool FfmpegDecode(const std::string& hostPath) {
    const std::string command =
        "ffmpeg -nostdin -v error -i \"" + hostPath + "\" -f null - >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void BM_VideoGraphWithoutClockBesideFfmpeg(benchmark::State& state) {
    VideoBench& bench = VideoBench::Get();
    if (!bench.Ready()) {
        state.SkipWithError("no device root or clip");
        return;
    }
    bench::RunSideBySide(state, PlayWithoutClock, [&] { return FfmpegDecode(bench.HostPath()); });
    state.counters["frames"] = kFrames;
    state.counters["fps"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VideoGraphWithoutClockBesideFfmpeg)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
