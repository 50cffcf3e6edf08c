// Media through the platform's filter graph, beside the Debian tools that do the same job on
// the same files in the same run:
// - the tempo filter: a 5-minute 44.1 kHz stereo WAV played through pacetone at 50, 150 and
//   200 percent into the renderer's WAV file, beside `soundstretch IN OUT -tempo=...`;
// - decoding: 5-minute MP3, FLAC, Ogg Vorbis and AAC files through the graph into the WAV
//   file, beside `ffmpeg -v error -i FILE -f null -`.
// Each reports the audio's real-time factor (seconds of audio per second of wall time) and,
// for the yardstick, the ratio of its time to ours (above 1: we are faster), in wall time and
// in CPU time (user + system of all threads; steadier than wall time on a loaded machine).
#include "media/tempo_pitch.h"

#include <dshow.h>
#include <nemar/com_ptr.h>
#include <nemar/device_env.h>
#include <nemar/device_registry.h>
#include <nemar/testing/temp_folder.h>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nemar::ComPtr;

constexpr double kSeconds = 300.0;

// A device root with the model registry, the media library and pacetone registered, and the
// bench's media in \NAND\Media. Made once for the whole run.
class BenchRoot {
public:
    static BenchRoot& Get() {
        static BenchRoot root;
        return root;
    }
    bool Ready() const { return m_ready; }
    std::string Media(const std::string& name) const { return m_root + "/NAND/Media/" + name; }
    std::string Output() const { return m_root + "/out.wav"; }

    // Makes a 5-minute file once: a chord of three tones in stereo.
    bool EnsureMedia(const std::string& name, const std::string& encoder) {
        if (fs::exists(Media(name)))
            return true;
        std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i "
            "\"aevalsrc=0.3*sin(2*PI*220*t)+0.2*sin(2*PI*330*t)"
            "+0.1*sin(2*PI*440*t)|0.3*sin(2*PI*223*t)+0.2*sin(2*PI*331*t):s=44100:d=" +
            std::to_string(int(kSeconds)) + "\" " + encoder + " \"" + Media(name) + "\"";
        return std::system(command.c_str()) == 0;
    }

private:
    BenchRoot() : m_folder("nemar-bench-media"), m_root(m_folder.Path()) {
        if (m_root.empty())
            return;
        fs::create_directories(m_root + "/Windows");
        fs::create_directories(m_root + "/NAND/Media");
        fs::copy_file(NEMAR_BENCH_MEDIA_LIBRARY, m_root + "/Windows/libnemar_media.so");
        fs::copy_file(NEMAR_BENCH_PACETONE, m_root + "/Windows/pacetone.dll");
        nemar::SetDeviceEnvironment(m_root, "");
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (nemar::ImportModelRegistry("K1", "en") != ERROR_SUCCESS)
            return;
        void* pacetone = dlopen((m_root + "/Windows/pacetone.dll").c_str(), RTLD_NOW);
        auto registerServer =
            pacetone ? reinterpret_cast<HRESULT (*)()>(dlsym(pacetone, "DllRegisterServer"))
                     : nullptr;
        m_ready = registerServer && registerServer() == S_OK;
        setenv("NEMAR_AUDIO_OUT", Output().c_str(), 1);
        setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
    nemar::testing::TempFolder m_folder;
    std::string m_root;
    bool m_ready = false;
};

std::u16string DevicePath(const std::string& name) {
    std::u16string path = u"\\NAND\\Media\\";
    for (char c : name)
        path += char16_t(c);
    return path;
}

// Plays one file through a new graph, with the tempo filter at tempo when tempo is not 0.
// The wall time it took, in seconds, or a negative value when it failed.
double PlayThroughGraph(const std::string& name, ULONG tempo) {
    auto started = Clock::now();
    ComPtr<IGraphBuilder> graph;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                graph.OutVoid())))
        return -1;
    if (tempo) {
        ComPtr<IBaseFilter> filter;
        ComPtr<ITempoPitch> control;
        if (FAILED(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IBaseFilter, filter.OutVoid())) ||
            FAILED(graph->AddFilter(filter.Get(), kTempoPitchFilterName)) ||
            FAILED(filter.As(IID_ITempoPitch, &control)) || FAILED(control->SetTempo(tempo)))
            return -1;
    }
    if (graph->RenderFile(DevicePath(name).c_str(), nullptr) != S_OK)
        return -1;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    graph.As(IID_IMediaControl, &control);
    graph.As(IID_IMediaEventEx, &events);
    long code = 0;
    if (FAILED(control->Run()) || events->WaitForCompletion(600000, &code) != S_OK ||
        code != EC_COMPLETE)
        return -1;
    control->Stop();
    graph.Reset();  // closes the WAV
    return std::chrono::duration<double>(Clock::now() - started).count();
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double RunCommand(const std::string& command) {
    auto started = Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// Wall and CPU seconds of our graph and of the yardstick command over all iterations.
struct Totals {
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
};

// One iteration: the graph, then the command; false when the graph failed.
bool Measure(benchmark::State& state, const std::string& name, ULONG tempo,
             const std::string& command, Totals& totals) {
    double cpu = CpuSeconds(RUSAGE_SELF);
    double seconds = PlayThroughGraph(name, tempo);
    if (seconds < 0)
        return false;
    totals.oursCpu += CpuSeconds(RUSAGE_SELF) - cpu;
    state.SetIterationTime(seconds);
    totals.ours += seconds;
    cpu = CpuSeconds(RUSAGE_CHILDREN);
    totals.theirs += RunCommand(command);
    totals.theirsCpu += CpuSeconds(RUSAGE_CHILDREN) - cpu;
    return true;
}

void Report(benchmark::State& state, const Totals& totals) {
    double n = double(state.iterations());
    state.counters["rtf"] = kSeconds * n / totals.ours;
    state.counters["yardstick_rtf"] = kSeconds * n / totals.theirs;
    state.counters["yardstick_over_ours"] = totals.theirs / totals.ours;
    state.counters["cpu_yardstick_over_ours"] = totals.theirsCpu / totals.oursCpu;
}

void BM_TempoFilter(benchmark::State& state) {
    BenchRoot& root = BenchRoot::Get();
    ULONG tempo = ULONG(state.range(0));
    if (!root.Ready() || !root.EnsureMedia("tempo.wav", "-c:a pcm_s16le")) {
        state.SkipWithError("no bench root or media");
        return;
    }
    // soundstretch takes the change in percent: 150 % is +50, 50 % is -50.
    std::string stretch = "soundstretch \"" + root.Media("tempo.wav") + "\" \"" + root.Output() +
                          ".soundstretch.wav\" -tempo=" + std::to_string(int(tempo) - 100) +
                          " >/dev/null 2>&1";
    Totals totals;
    for (auto _ : state) {
        if (!Measure(state, "tempo.wav", tempo, stretch, totals)) {
            state.SkipWithError("the graph failed");
            return;
        }
    }
    Report(state, totals);
}
BENCHMARK(BM_TempoFilter)
    ->Arg(50)
    ->Arg(150)
    ->Arg(200)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DecodeToWav(benchmark::State& state) {
    static const struct {
        const char* name;
        const char* encoder;
    } kFiles[] = {
        {"music.mp3", "-c:a libmp3lame -b:a 192k"},
        {"music.flac", "-c:a flac"},
        {"music.ogg", "-c:a libvorbis -q:a 5"},
        {"music.m4a", "-c:a aac -b:a 192k"},
    };
    const auto& file = kFiles[state.range(0)];
    state.SetLabel(file.name);
    BenchRoot& root = BenchRoot::Get();
    if (!root.Ready() || !root.EnsureMedia(file.name, file.encoder)) {
        state.SkipWithError("no bench root or media");
        return;
    }
    std::string ffmpeg = "ffmpeg -v error -i \"" + root.Media(file.name) + "\" -f null -";
    Totals totals;
    for (auto _ : state) {
        if (!Measure(state, file.name, 0, ffmpeg, totals)) {
            state.SkipWithError("the graph failed");
            return;
        }
    }
    Report(state, totals);
}
BENCHMARK(BM_DecodeToWav)
    ->DenseRange(0, 3)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
