// Tag reading speed: files per second over a generated corpus of 2,000 music files of ten
// formats, read by the player's tag readers (through the device path, as the player opens a
// file, and through a host stream) and by TagLib reading the same files, the same four texts
// and the audio properties. The corpus is laid in a temporary device root at start: tones the
// ffmpeg tool encodes once per format, under ID3, APE and other tags of our writers.
#include "support/ape_writer.h"
#include "support/encoded_media.h"
#include "support/id3_writer.h"

#include "tags/byte_source.h"
#include "tags/tag_info.h"
#include "tags/tag_reader_factory.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tunora::testing;

// Lays out a corpus of music files once, then times three readers over it. Each format is encoded
// to one base file, and the corpus repeats those bases in turn, giving the MP3 copies fresh tags.
// ReadCorpus is the shared loop: it splits the files between the benchmark's threads and calls the
// given reader on each file of its share. The readers return a number made from what they found,
// whose purpose is to keep the work from being optimised away. The corpus is built on first use,
// before the timed loop starts.
constexpr int kCorpusFiles = 2000;

struct CorpusFile {
    // The same file under its two names: one for host streams and TagLib, one for the device's
    // file calls.
    std::string hostPath;
    std::u16string devicePath;
};

// One encoded tone per format: ffmpeg options and extension. APE and Musepack, which the tool
// cannot encode, get our headers with the tone's bytes behind them.
struct Format {
    const char* options;
    const char* extension;
};
// MP3 appears twice, at a constant and at a variable bit rate. The empty options belong to the two
// formats that Base assembles by hand.
const Format kFormats[] = {
    {"-c:a libmp3lame -b:a 128k -id3v2_version 3", "mp3"},
    {"-c:a libmp3lame -q:a 4", "mp3"},
    {"-c:a aac -b:a 128k -f ipod", "m4a"},
    {"-c:a flac", "flac"},
    {"-c:a libvorbis -q:a 3", "ogg"},
    {"-c:a wmav2 -b:a 128k", "wma"},
    {"-c:a wavpack -sample_fmt s16p", "wv"},
    {"-c:a tta -sample_fmt s16", "tta"},
    {"-c:a pcm_s16le -ar 22050 -ac 1", "wav"},
    {"", "ape"},
    {"", "mpc"},
};

class Corpus {
public:
    Corpus() : m_device("nemar-bench-tags"), m_root(m_device.Path()) {
        // Without a root the file list stays empty, which ReadCorpus reports as an error.
        if (m_root.empty())
            return;
        fs::create_directories(fs::path(m_root) / "NAND" / "Music");
        std::vector<std::pair<std::string, Bytes>> bases;
        // A format that fails to encode is left out, and the others share its files.
        for (const Format& f : kFormats)
            if (auto bytes = Base(f))
                bases.emplace_back(f.extension, std::move(*bytes));
        for (int i = 0; i < kCorpusFiles && !bases.empty(); ++i) {
            // Formats alternate file by file instead of lying in blocks. With 11 bases, file 13
            // gets base 13 % 11 = 2, the m4a.
            const auto& [extension, base] = bases[i % bases.size()];
            Bytes bytes = extension == "mp3" ? Retag(base, i) : base;
            std::string name = "track" + std::to_string(i) + "." + extension;
            fs::path host = fs::path(m_root) / "NAND" / "Music" / name;
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(host, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            m_files.push_back({host.string(), nemar::Utf8ToUtf16("\\NAND\\Music\\" + name)});
        }
    }
    const std::vector<CorpusFile>& Files() const { return m_files; }

private:
    static std::optional<Bytes> Base(const Format& f) {
        const std::string tags = " -metadata title=Tone -metadata artist=Maker -metadata "
                                 "album=Set -metadata genre=Ambient";
        Bytes apeTag = ApeTag({{"Title", AsciiBytes("Tone")}, {"Artist", AsciiBytes("Maker")},
                               {"Album", AsciiBytes("Set")}, {"Genre", AsciiBytes("Ambient")}});
        std::string extension = f.extension;
        // Raw samples stand behind the header in place of coded audio, and the APE tag goes last,
        // at the end of the file. This serves reading tags and headers, not decoding.
        if (extension == "ape" || extension == "mpc") {
            auto tone = EncodeTone(5.0, "-c:a pcm_s16le -f s16le", "raw");
            if (!tone)
                return std::nullopt;
            Bytes header = extension == "ape" ? MacHeader(3990, 2, 44100, 294912, 1000, 1)
                                              : MpcHeader(7, 190, 0);
            return Concat({header, *tone, apeTag});
        }
        // The format's options follow the common -ac 2, so the wav entry's own -ac 1 wins, as
        // ffmpeg takes the last of a repeated option.
        return EncodeTone(5.0, std::string("-ac 2 ") + f.options + tags, f.extension);
    }

    // The MP3 with an ID3v2 tag of its own in front (titles differ, each with a small picture).
    static Bytes Retag(const Bytes& base, int index) {
        size_t audio = 0;
        // Skips the tag ffmpeg wrote, so the file doesn't end up with two. An ID3v2 size has seven
        // bits per byte and leaves out the 10-byte header: size bytes 0, 0, 2, 1 give 2 * 128 + 1
        // = 257, and the audio starts at 267. With no tag in front, audio stays 0 and the base is
        // kept whole.
        if (base.size() > 10 && base[0] == 'I' && base[1] == 'D' && base[2] == '3')
            audio = 10 + ((base[6] << 21) | (base[7] << 14) | (base[8] << 7) | base[9]);
        std::u16string title = u"Track " + nemar::Utf8ToUtf16(std::to_string(index));
        // Odd files get version 3 and even ones version 4, and the texts mix encodings, so several
        // decoding paths are timed.
        Bytes tag = Id3v2Writer(index % 2 ? 3 : 4)
                        .Text("TIT2", Id3Encoding::Utf16Bom, title)
                        .Text("TPE1", Id3Encoding::Utf8, u"Maker")
                        .Text("TALB", Id3Encoding::Ansi, u"Set")
                        .Text("TCON", Id3Encoding::Ansi, u"(26)")
                        .Frame("APIC", Id3PictureData(false, Id3Encoding::Ansi, "image/jpeg", 3,
                                                      u"", Bytes(8 * 1024, 0x5A)))
                        .Padding(1024)
                        .Build();
        return Concat({tag, std::span<const BYTE>(base).subspan(audio)});
    }

    // Must stay the first member: m_root is initialised from its path, and the directory has to
    // outlive the file list.
    nemar::testing::TempDeviceRoot m_device;
    std::string m_root;
    std::vector<CorpusFile> m_files;
};

const Corpus& TheCorpus() {
    // A local static is initialised once even when several threads arrive together; the others
    // wait until it is built.
    static Corpus corpus;
    return corpus;
}

// Each thread reads its share of the corpus per iteration.
template <class ReadOne>
void ReadCorpus(benchmark::State& state, ReadOne readOne) {
    const auto& files = TheCorpus().Files();
    if (files.empty()) {
        state.SkipWithError("no corpus (is ffmpeg installed?)");
        return;
    }
    size_t read = 0;
    std::uint64_t checksum = 0;
    for (auto _ : state) {
        // Threads take interleaved shares that don't overlap. With 8 threads, thread 2 reads files
        // 2, 10, 18 and so on.
        for (size_t i = state.thread_index(); i < files.size(); i += state.threads()) {
            checksum += readOne(files[i]);
            ++read;
        }
    }
    benchmark::DoNotOptimize(checksum);
    // Counts this thread's files; the library adds the threads up for the rate.
    state.SetItemsProcessed(std::int64_t(read));
}

// Touches texts and audio properties alike. The sum is not a check of correctness.
std::uint64_t Checksum(const tunora::TagInfo& info) {
    return info.title[0] + info.artist[0] + info.album[0] + info.genre[0] + info.durationSec +
           info.bitRateBps + info.sampleRateHz + info.channels + info.pictureCount;
}

void BM_TunoraByDevicePath(benchmark::State& state) {
    ReadCorpus(state, [](const CorpusFile& file) {
        tunora::TagInfo info{};
        tunora::CreateTagReader(file.devicePath.c_str(), &info);
        // Taken before the pictures are freed, while pictureCount is still as the reader left it.
        // Freeing is part of the timed work.
        std::uint64_t sum = Checksum(info);
        tunora::FreeTagPictures(&info);
        return sum;
    });
}

void BM_TunoraByHostStream(benchmark::State& state) {
    ReadCorpus(state, [](const CorpusFile& file) {
        std::uint64_t sum = 0;
        if (FILE* stream = std::fopen(file.hostPath.c_str(), "rb")) {
            tunora::StdioByteSource source(stream);
            tunora::TagInfo info{};
            tunora::ReadTagInfo(file.devicePath.c_str(), source, &info);
            sum = Checksum(info);
            tunora::FreeTagPictures(&info);
            std::fclose(stream);
        }
        return sum;
    });
}

void BM_TagLib(benchmark::State& state) {
    ReadCorpus(state, [](const CorpusFile& file) {
        // The second argument asks for the audio properties too, so TagLib also does that part of
        // the work.
        TagLib::FileRef ref(file.hostPath.c_str(), true, TagLib::AudioProperties::Average);
        std::uint64_t sum = 0;
        if (!ref.isNull() && ref.tag()) {
            const TagLib::Tag* tag = ref.tag();
            sum += tag->title().size() + tag->artist().size() + tag->album().size() +
                   tag->genre().size();
        }
        if (!ref.isNull() && ref.audioProperties()) {
            const TagLib::AudioProperties* p = ref.audioProperties();
            // Units differ from ours, as TagLib gives the bit rate in kilobits, so the sums of the
            // two libraries can't be compared.
            sum += p->lengthInSeconds() + p->bitrate() + p->sampleRate() + p->channels();
        }
        return sum;
    });
}

// Rates come from wall-clock time, which is what shows the gain of eight threads over one.
BENCHMARK(BM_TunoraByDevicePath)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TunoraByHostStream)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLib)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
