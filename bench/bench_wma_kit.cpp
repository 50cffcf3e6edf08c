// The recorder's WMA encoder kit against the ffmpeg tool: a 10-minute stereo 44.1 kHz WAV
// encoded to WMA at 128 kbit/s, by the kit frame by frame into a file as the recorder writes
// it (512 bytes reserved, the packets, the header over the reserved bytes) and by
// `ffmpeg -i in.wav -c:a wmav2 -b:a 128k out.wma`. The counter speed_vs_ffmpeg is the tool's
// time over the kit's (1.0: as fast; above: faster).
#include <wma_encoder_kit.h>

#include <nemar/testing/child_process.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/temp_folder.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Must match duration=600 in the ffmpeg arguments below, since the length check and x_realtime
// both derive from it.
constexpr double kSeconds = 600.0;
// Counted per channel, so one stereo frame takes 4096 interleaved values.
constexpr std::size_t kFrameSamples = 2048;

// The input and the folder that also receives both encoders' output. ok stays false unless the WAV
// was made and is long enough.
struct Corpus {
    nemar::testing::TempFolder folder{"bench-wma"};
    std::string wav;
    std::vector<std::int16_t> samples;  // interleaved stereo
    bool ok = false;
};

// Makes the input on the first call and returns the same object afterwards. The second static
// exists only so that its initializer runs once; a failed attempt is not repeated, and callers see
// it through ok.
Corpus& TheCorpus() {
    static Corpus c;
    static bool made = [] {
        c.wav = c.folder.Path() + "/in.wav";
        if (!nemar::testing::MakeWithFfmpeg(
                {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=600", "-f",
                 "lavfi", "-i",
                 "anoisesrc=color=pink:amplitude=0.1:sample_rate=44100:"
                 "duration=600",
                 "-filter_complex", "[0][1]amerge=inputs=2", "-ac", "2", "-c:a", "pcm_s16le"},
                c.wav))
            return false;
        c.samples = nemar::testing::ReadWav(c.wav).samples;
        // A full input has 600 * 44100 * 2 = 52,920,000 values. One percent may be missing, so
        // 52,390,800 are enough.
        c.ok = c.samples.size() >= std::size_t(kSeconds * 44100 * 2 * 0.99);
        return true;
    }();
    (void)made;
    return c;
}

// Filled by position, so the order of the functions must follow the struct's. The settings carry
// its address, and static storage keeps that valid for the encoder's whole life.
WmaEncAllocator g_allocator{std::malloc, std::free,    std::memcpy,
                            std::memset, std::realloc, std::memmove};

// One encoding as the recorder does it; false when the kit fails.
bool EncodeWithKit(const std::vector<std::int16_t>& samples, const std::string& out) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file)
        return false;
    // Closes the file on every return path below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    WmaEncSettings settings{&g_allocator, 44100, 2, 16, kFrameSamples, 128000, 2000, 2000, 12000};
    void* encoder = nullptr;
    if (WmaEncEntry(kWmaEncCreate, &encoder, &settings, nullptr) < 0)
        return false;
    // The header comes only from the finish call, so its space is filled with zeros first and the
    // packets start right behind it.
    static const std::uint8_t kReserved[kWmaEncHeaderBytes] = {};
    std::fwrite(kReserved, 1, sizeof kReserved, file);
    std::vector<std::uint8_t> buffer(12000);
    bool ok = true;
    // Steps by 4096 values and takes whole frames only, so the encoder never reads past the end.
    // From 52,920,000 values it encodes 12,919 frames and leaves the last 3,776 values out.
    for (std::size_t at = 0; ok && at + kFrameSamples * 2 <= samples.size();
         at += kFrameSamples * 2) {
        WmaEncInput in{samples.data() + at};
        WmaEncOutput output{buffer.data(), 0, std::uint32_t(buffer.size())};
        int result = WmaEncEntry(kWmaEncFrame, &encoder, &in, &output);
        ok = result >= 0;
        // A result that is not negative but differs from kWmaEncOk is no failure; it just gives
        // nothing to write for this frame.
        if (result == kWmaEncOk)
            std::fwrite(buffer.data(), 1, output.length, file);
    }
    WmaEncOutput header{nullptr, 0, 0};
    // The call gets no buffer from here: the kit supplies the header's pointer and length. The
    // header is written before the close call below, while the encoder still exists.
    if (ok && WmaEncEntry(kWmaEncFinish, &encoder, nullptr, &header) == kWmaEncOk) {
        std::fseek(file, 0, SEEK_SET);
        std::fwrite(header.buffer, 1, header.length, file);
    }
    WmaEncEntry(kWmaEncClose, &encoder, nullptr, nullptr);
    return ok;
}

// Wall time of the whole tool run, including process start and reading the WAV. -y lets later
// iterations overwrite the same output file. A failed run gives 0.
double FfmpegSeconds(const Corpus& corpus) {
    auto start = Clock::now();
    auto result = nemar::testing::RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i",
                                              corpus.wav, "-c:a", "wmav2", "-b:a", "128k",
                                              corpus.folder.Path() + "/ffmpeg.wma"});
    if (result.exitCode != 0)
        return 0;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_KitEncodesTenMinutes(benchmark::State& state) {
    Corpus& corpus = TheCorpus();
    if (!corpus.ok) {
        state.SkipWithError("no input (is ffmpeg installed?)");
        return;
    }
    double kitSeconds = 0, ffmpegSeconds = 0;
    // Each iteration runs the kit and then the tool, so both totals cover the same number of runs.
    for (auto _ : state) {
        auto start = Clock::now();
        if (!EncodeWithKit(corpus.samples, corpus.folder.Path() + "/kit.wma")) {
            state.SkipWithError("the kit failed");
            return;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // With UseManualTime this value is the reported time. It includes creating and writing the
        // file, as the tool's time does.
        state.SetIterationTime(seconds);
        kitSeconds += seconds;
        // Keeps the tool's run out of the library's own timers.
        state.PauseTiming();
        ffmpegSeconds += FfmpegSeconds(corpus);
        state.ResumeTiming();
    }
    state.counters["kit_s"] = kitSeconds / double(state.iterations());
    state.counters["ffmpeg_s"] = ffmpegSeconds / double(state.iterations());
    state.counters["speed_vs_ffmpeg"] = kitSeconds > 0 ? ffmpegSeconds / kitSeconds : 0;
    // Seconds of audio encoded per second of work: three iterations taking 6 s in total give 600 *
    // 3 / 6 = 300.
    state.counters["x_realtime"] = kSeconds * double(state.iterations()) / kitSeconds;
}
// A fixed count keeps the library from choosing its own number of these long iterations.
BENCHMARK(BM_KitEncodesTenMinutes)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
