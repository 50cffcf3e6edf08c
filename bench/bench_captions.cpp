// The video player's caption load (the file read into text, parsed into two language tracks
// with colour markup) on a 2 MB two-language SAMI file, beside the yardstick
// `ffmpeg -v error -i FILE -f srt -`, which reads the same file and writes it out as SRT, in
// alternating rounds (bench_side_by_side.h). A second benchmark times the parse alone.
#include "bench_side_by_side.h"

#include "captions/caption_ctrl.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr size_t kFileBytes = 2 * 1024 * 1024;
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);

// A SAMI file of about kFileBytes: a cue every 2 s in Korean and English, two lines each,
// one word coloured by name and one by value.
std::string MakeSami() {
    std::string text =
        "<SAMI>\r\n<HEAD><TITLE>bench</TITLE><STYLE TYPE=\"text/css\"><!--\r\n"
        ".KRCC { Name:Korean; lang:ko-KR; }\r\n.ENCC { Name:English; lang:en-US; }\r\n"
        "--></STYLE></HEAD>\r\n<BODY>\r\n";
    for (int i = 0; text.size() < kFileBytes; ++i) {
        const std::string n = std::to_string(i);
        text += "<SYNC Start=" + std::to_string(i * 2000) + "><P Class=KRCC>" + n +
                "번째 <font color=\"yellow\">자막</font>입니다<br>두 번째 줄&nbsp;\r\n"
                "<P Class=ENCC>Caption number " + n +
                ", <font color=#ffcc00>coloured</font> words<br>and a &quot;second&quot; line\r\n";
    }
    return text + "</BODY>\r\n</SAMI>\r\n";
}

// The device root with \NAND\bench.smi, made once for the run.
class CaptionBench {
public:
    static CaptionBench& Get() {
        static CaptionBench bench;
        return bench;
    }
    const std::string& HostFile() const { return m_hostFile; }
    const std::u16string& Text() const { return m_text; }

private:
    CaptionBench() {
        std::filesystem::create_directories(m_root.HostPath("\\NAND"));
        m_hostFile = m_root.HostPath("\\NAND\\bench.smi");
        const std::string sami = MakeSami();
        std::ofstream(m_hostFile, std::ios::binary) << sami;
        m_text = nemar::Utf8ToUtf16(sami);
    }
    nemar::testing::TempDeviceRoot m_root{"bench-captions"};
    std::string m_hostFile;
    std::u16string m_text;
};

bool LoadCaptions() {
    CCaptionCtrl control(kEnglish);
    return control.Load(u"\\NAND\\bench.avi") && control.TrackCount() == 2;
}

void BM_CaptionLoadBesideFfmpeg(benchmark::State& state) {
    const std::string command =
        "ffmpeg -nostdin -v error -i \"" + CaptionBench::Get().HostFile() + "\" -f srt - >/dev/null";
    bench::RunSideBySide(state, LoadCaptions, [&] { return std::system(command.c_str()) == 0; });
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CaptionLoadBesideFfmpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CaptionParse(benchmark::State& state) {
    const std::u16string& text = CaptionBench::Get().Text();
    for (auto _ : state) {
        CCaptionCtrl control(kEnglish);
        if (!control.ParseCaption(text)) {
            state.SkipWithError("the parse failed");
            return;
        }
        benchmark::DoNotOptimize(control.TrackCount());
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_CaptionParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
