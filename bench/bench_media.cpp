// Media beside yardsticks doing the same work in the same process, in alternating rounds
// (bench_side_by_side.h):
// - the tempo filter: 30 s of 44.1 kHz stereo PCM pushed through pacetone in the decoder's
//   8192-frame samples at 50, 150 and 200 percent, beside SoundTouch called directly on the same
//   PCM with the filter's settings (quick seek, anti-alias filter, 40/15/8 ms), converting 16-bit
//   samples to its float samples and back as the filter must;
// - decoding: 5-minute MP3, FLAC, Ogg Vorbis and AAC files played through the graph into the
//   renderer's WAV file, beside a plain libavformat/libavcodec/libswresample loop writing the
//   same 16-bit PCM to a file.
// Besides the ratios, each reports the audio's real-time factor through our code.
#include "bench_side_by_side.h"
#include "media/tempo_pitch.h"
#include "tempo_settings.h"

#include <dshow.h>
#include <nemar/com_ptr.h>
#include <nemar/device_env.h>
#include <nemar/device_registry.h>
#include <nemar/testing/dshow_test_filters.h>
#include <nemar/testing/temp_folder.h>

#include <benchmark/benchmark.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libavutil/channel_layout.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// ---- The tempo filter beside SoundTouch ----

constexpr double kTempoSeconds = 30.0;
constexpr unsigned kRate = 44100;
constexpr unsigned kChannels = 2;
constexpr unsigned kFramesPerSample = 8192;  // what the graph's audio decoder delivers

// The chord of the media files as 16-bit stereo PCM.
const std::vector<std::int16_t>& TempoInput() {
    static const std::vector<std::int16_t> pcm = [] {
        std::vector<std::int16_t> samples(std::size_t(kTempoSeconds * kRate) * kChannels);
        for (std::size_t i = 0; i < samples.size() / kChannels; ++i) {
            double t = double(i) / kRate;
            double left = 0.3 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 330 * t) +
                          0.1 * std::sin(2 * M_PI * 440 * t);
            double right = 0.3 * std::sin(2 * M_PI * 223 * t) + 0.2 * std::sin(2 * M_PI * 331 * t);
            samples[i * 2] = std::int16_t(std::lrint(left * 32767));
            samples[i * 2 + 1] = std::int16_t(std::lrint(right * 32767));
        }
        return samples;
    }();
    return pcm;
}

// The input cut into the decoder's samples once, so that the rounds time the filter and not
// the making of its input (the yardstick reads the PCM in place).
const std::vector<nemar::testing::PushedSample>& TempoSamples() {
    static const std::vector<nemar::testing::PushedSample> samples = [] {
        const std::vector<std::int16_t>& pcm = TempoInput();
        std::vector<nemar::testing::PushedSample> cut;
        for (std::size_t at = 0; at < pcm.size(); at += kFramesPerSample * kChannels) {
            std::size_t count = std::min<std::size_t>(kFramesPerSample * kChannels, pcm.size() - at);
            cut.emplace_back().bytes.assign(reinterpret_cast<const BYTE*>(pcm.data() + at),
                                            reinterpret_cast<const BYTE*>(pcm.data() + at + count));
        }
        return cut;
    }();
    return samples;
}

// Source, tempo filter and sink in a row, the filter made by class id from pacetone.dll.
// Pushes the input in the decoder's sample size; the frames that came out, or -1 on failure.
long long PushThroughTempoFilter(ULONG tempo) {
    using nemar::testing::TestSink;
    using nemar::testing::TestSource;
    nemar::testing::EventRecorder events;
    ComPtr<TestSource> source(
        new TestSource({nemar::testing::PcmType(kChannels, kRate)}, kFramesPerSample * 4, 4));
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
    ComPtr<IBaseFilter> filter;
    ComPtr<ITempoPitch> control;
    if (FAILED(CoCreateInstance(CLSID_TempoPitchFilter, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IBaseFilter, filter.OutVoid())) ||
        FAILED(filter.As(IID_ITempoPitch, &control)))
        return -1;
    source->JoinFilterGraph(&events, u"source");
    filter->JoinFilterGraph(&events, u"tempo");
    sink->JoinFilterGraph(&events, u"sink");
    ComPtr<IPin> input, output;
    long long frames = -1;
    if (SUCCEEDED(filter->FindPin(u"Input", input.Out())) &&
        SUCCEEDED(filter->FindPin(u"Output", output.Out())) &&
        source->Pin()->Connect(input.Get(), nullptr) == S_OK &&
        output->Connect(sink->Pin(), nullptr) == S_OK && control->SetTempo(tempo) == S_OK &&
        SUCCEEDED(sink->Pause()) && SUCCEEDED(filter->Pause()) && SUCCEEDED(source->Pause())) {
        bool ok = true;
        for (const nemar::testing::PushedSample& sample : TempoSamples())
            ok = ok && source->Push(sample) == S_OK;
        if (ok)
            frames = static_cast<long long>(sink->ReceivedBytes() / (2 * kChannels));
    }
    source->Stop();
    filter->Stop();
    sink->Stop();
    input.Reset();
    output.Reset();
    nemar::dshow::DisconnectAllPins(filter.Get());
    source->JoinFilterGraph(nullptr, nullptr);
    filter->JoinFilterGraph(nullptr, nullptr);
    sink->JoinFilterGraph(nullptr, nullptr);
    return frames;
}

// The yardstick: SoundTouch with the filter's settings on the same PCM in the same batches,
// each batch converted to float on the way in and every ready frame back to 16 bits on the
// way out, kept as a sink keeps them.
long long StretchWithSoundTouch(ULONG tempo) {
    soundtouch::SoundTouch stretcher;
    stretcher.setChannels(kChannels);
    stretcher.setSampleRate(kRate);
    pacetone::ApplyStretchSettings(stretcher);
    stretcher.setTempo(float(tempo) / 100.0f);
    const std::vector<std::int16_t>& pcm = TempoInput();
    std::vector<float> in(kFramesPerSample * kChannels), out(2 * kFramesPerSample * kChannels);
    std::vector<std::vector<std::int16_t>> kept;
    long long frames = 0;
    for (std::size_t at = 0; at < pcm.size(); at += kFramesPerSample * kChannels) {
        std::size_t count = std::min<std::size_t>(kFramesPerSample * kChannels, pcm.size() - at);
        for (std::size_t i = 0; i < count; ++i)
            in[i] = float(pcm[at + i]) * (1.0f / 32768.0f);
        stretcher.putSamples(in.data(), unsigned(count / kChannels));
        unsigned got = stretcher.receiveSamples(out.data(), 2 * kFramesPerSample);
        std::vector<std::int16_t> block(std::size_t(got) * kChannels);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = std::int16_t(std::lrint(std::clamp(out[i] * 32768.0f, -32768.0f, 32767.0f)));
        kept.push_back(std::move(block));
        frames += got;
    }
    return frames;
}

void BM_TempoFilterBesideSoundTouch(benchmark::State& state) {
    ULONG tempo = ULONG(state.range(0));
    if (!BenchRoot::Get().Ready()) {
        state.SkipWithError("no bench root");
        return;
    }
    long long ourFrames = 0, theirFrames = 0;
    bench::RunSideBySide(
        state, [&] { return (ourFrames = PushThroughTempoFilter(tempo)) > 0; },
        [&] { return (theirFrames = StretchWithSoundTouch(tempo)) > 0; });
    state.counters["rtf"] = kTempoSeconds / (state.counters["ours_ms"] / 1e3);
    state.counters["frames_over_yardstick"] = double(ourFrames) / double(theirFrames);
}
BENCHMARK(BM_TempoFilterBesideSoundTouch)
    ->Arg(50)
    ->Arg(150)
    ->Arg(200)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Decoding beside a plain FFmpeg loop ----

// The yardstick: the file's first audio stream decoded and converted to interleaved 16-bit PCM
// at its own rate and channel count, written to a file: what the graph does into its WAV.
bool DecodeWithFfmpeg(const std::string& path, const std::string& outputPath) {
    av_log_set_level(AV_LOG_ERROR);  // as quiet as the graph's source
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return false;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> formatOwner(
        format, [](AVFormatContext* f) { avformat_close_input(&f); });
    if (avformat_find_stream_info(format, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0)
        return false;
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> context(
        avcodec_alloc_context3(codec), [](AVCodecContext* c) { avcodec_free_context(&c); });
    if (!context ||
        avcodec_parameters_to_context(context.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0)
        return false;
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &context->ch_layout, AV_SAMPLE_FMT_S16,
                            context->sample_rate, &context->ch_layout, context->sample_fmt,
                            context->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
        swr_free(&resampler);
        return false;
    }
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> resamplerOwner(
        resampler, [](SwrContext* r) { swr_free(&r); });
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(outputPath.c_str(), "wb"), std::fclose);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<std::int16_t> pcm;
    bool ok = out && packet && frame;
    auto drain = [&] {
        while (avcodec_receive_frame(context.get(), frame) == 0) {
            pcm.resize(std::size_t(frame->nb_samples) * context->ch_layout.nb_channels);
            auto* target = reinterpret_cast<std::uint8_t*>(pcm.data());
            int got = swr_convert(resampler, &target, frame->nb_samples,
                                  const_cast<const std::uint8_t**>(frame->extended_data),
                                  frame->nb_samples);
            if (got > 0)
                std::fwrite(pcm.data(), 2 * context->ch_layout.nb_channels, std::size_t(got),
                            out.get());
        }
    };
    while (ok && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context.get(), packet) == 0)
            drain();
        av_packet_unref(packet);
    }
    avcodec_send_packet(context.get(), nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    return ok;
}

void BM_DecodeBesideFfmpegLoop(benchmark::State& state) {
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
    bench::RunSideBySide(
        state, [&] { return PlayThroughGraph(file.name, 0) > 0; },
        [&] { return DecodeWithFfmpeg(root.Media(file.name), root.Output() + ".ffmpeg.pcm"); });
    state.counters["rtf"] = kSeconds / (state.counters["ours_ms"] / 1e3);
}
BENCHMARK(BM_DecodeBesideFfmpegLoop)
    ->DenseRange(0, 3)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
