// Tone files, WAV reading and the media test root of media_fixtures.h.
#include <nemar/testing/media_fixtures.h>

#include <nemar/testing/child_process.h>

#include <nemar/device_registry.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nemar::testing {

// Makes sound and video files with ffmpeg, reads WAV files back for measuring, and prepares a
// device root holding the media library. MakeTone and MakeSizeChangingVideo only build argument
// lists; MakeWithFfmpeg runs them and reports success. ReadWav fills a WavContents, and its valid
// flag tells whether the samples behind Seconds, DominantHz and Peak were read. MediaTestRoot
// imports the registry and installs the library first, then loads further servers through
// RegisterServer and keeps their handles until it is destroyed.
bool MakeTone(const std::string& hostPath, const std::string& encoderArgs, double seconds,
              double hz, int channels, int sampleRate) {
    std::ostringstream sine;
    sine << "sine=frequency=" << hz << ":sample_rate=" << sampleRate << ":duration=" << seconds;
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", sine.str(), "-ac",
                                          std::to_string(channels)};
    // Split at white space alone, without any quoting, so a single encoder argument cannot contain
    // a space.
    std::istringstream encoder(encoderArgs);
    for (std::string word; encoder >> word;)
        arguments.push_back(word);
    return MakeWithFfmpeg(arguments, hostPath);
}

bool MakeWithFfmpeg(const std::vector<std::string>& arguments, const std::string& hostPath) {
    // -y replaces an existing file without asking, and -nostdin keeps ffmpeg from reading the
    // test's input. The output path must come last, after the options that apply to it.
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(hostPath);
    ProgramResult made = RunProgram(argv);
    if (made.exitCode != 0)
        std::fprintf(stderr, "ffmpeg: %s", made.output.c_str());
    return made.exitCode == 0;
}

// Encodes two one-second clips and joins their bytes, which MPEG transport streams allow. The
// second clip's timestamps are shifted by one second, so the joined file's time runs on across the
// size change.
bool MakeSizeChangingVideo(const std::string& hostPath, const std::string& firstSize,
                           const std::string& secondSize) {
    const std::string parts[] = {hostPath + ".1.ts", hostPath + ".2.ts"};
    const std::string sizes[] = {firstSize, secondSize};
    bool made = true;
    for (int i = 0; i < 2 && made; ++i)
        made = MakeWithFfmpeg({"-f", "lavfi", "-i", "testsrc=s=" + sizes[i] + ":r=25:d=1",
                               "-c:v", "libx264", "-pix_fmt", "yuv420p", "-output_ts_offset",
                               std::to_string(i)},
                              parts[i]);
    if (made) {
        std::ofstream joined(hostPath, std::ios::binary);
        std::ifstream first(parts[0], std::ios::binary), second(parts[1], std::ios::binary);
        // Inserting a stream buffer that yields no bytes sets failbit, so an empty or unreadable
        // part makes the result false.
        joined << first.rdbuf() << second.rdbuf();
        made = bool(joined);
    }
    // Runs after a failure too; removing a part that was never made is not an error.
    for (const std::string& part : parts)
        std::filesystem::remove(part);
    return made;
}

namespace {

// Built byte by byte, so neither the host's byte order nor alignment matters: 44 AC 00 00 gives
// 44100.
std::uint32_t Le32(const unsigned char* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

std::uint16_t Le16(const unsigned char* at) {
    return std::uint16_t(at[0] | at[1] << 8);
}

}  // namespace

// Each failure returns with valid still false, though the format fields may already be filled by
// then.
WavContents ReadWav(const std::string& hostPath) {
    WavContents wav;
    std::ifstream in(hostPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wav;
    // Chunks one after another, each padded to an even size; ffmpeg's files carry a LIST chunk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t size = Le32(chunk + 4);
        std::size_t body = at + 8;
        // Compared by subtraction, so a huge size cannot wrap a sum; the loop condition guarantees
        // that body is within the file.
        if (size > bytes.size() - body)
            return wav;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            // Offsets count from the chunk's start, 8 bytes before its body: channels at body + 2,
            // rate at body + 4, bits at body + 14.
            wav.channels = Le16(chunk + 10);
            wav.sampleRate = int(Le32(chunk + 12));
            wav.bitsPerSample = Le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the data, since reading ends at the first data
            // chunk.
            if (wav.channels == 0 || wav.sampleRate == 0)
                return wav;
            // Samples are taken as 16-bit units, and an odd last byte is dropped: 5 bytes give 2
            // samples.
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), bytes.data() + body, wav.samples.size() * 2);
            wav.valid = true;
            return wav;
        }
        at = body + size + size % 2;
    }
    return wav;
}

// Samples are interleaved, so 88200 of them in 2 channels at 44100 Hz are 44100 frames, or 1
// second.
double WavContents::Seconds() const {
    return channels && sampleRate ? double(samples.size() / std::size_t(channels)) / sampleRate
                                  : 0.0;
}

// Measures the pitch of the first channel from its upward crossings, leaving out the first and
// last tenth of the sound.
double WavContents::DominantHz() const {
    std::size_t frames = channels ? samples.size() / std::size_t(channels) : 0;
    std::size_t first = frames / 10, last = frames - frames / 10;
    int crossings = 0;
    std::size_t firstCrossing = 0, lastCrossing = 0;
    bool below = true;
    for (std::size_t i = first; i < last; ++i) {
        int value = samples[i * std::size_t(channels)];
        // A little hysteresis, so noise at zero does not count twice.
        if (below && value > 200) {
            below = false;
            if (crossings == 0)
                firstCrossing = i;
            lastCrossing = i;
            ++crossings;
        } else if (!below && value < -200) {
            below = true;
        }
    }
    // Silence, or a tone that never passes 200, ends here; one crossing alone spans no time to
    // divide by.
    if (crossings < 2)
        return 0.0;
    // N crossings enclose N - 1 periods: 101 crossings over 10000 frames at 44100 Hz give 100 *
    // 44100 / 10000 = 441 Hz.
    return double(crossings - 1) * sampleRate / double(lastCrossing - firstCrossing);
}

// Steps through one channel of the interleaved samples. Widening to int first lets -32768 count as
// 32768.
int WavContents::Peak(int channel) const {
    int peak = 0;
    for (std::size_t i = std::size_t(channel); i < samples.size(); i += std::size_t(channels))
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

MediaTestRoot::MediaTestRoot() {
    EXPECT_EQ(nemar::ImportModelRegistry("K1", "en"), ERROR_SUCCESS);
    m_root.InstallDll(NEMAR_MEDIA_LIBRARY, "libnemar_media.so");
    std::filesystem::create_directories(m_root.Path() + "/NAND/Media");
}

// The body runs before the members are destroyed, so the servers are closed while m_root still
// exists.
MediaTestRoot::~MediaTestRoot() {
    for (void* server : m_servers)
        dlclose(server);
}

bool MediaTestRoot::RegisterServer(const std::string& hostFile, const std::string& deviceName) {
    InstallDll(hostFile, deviceName);
    void* server = dlopen((m_root.Path() + "/Windows/" + deviceName).c_str(), RTLD_NOW);
    if (!server)
        return false;
    // Kept before the entry point is looked up, so the destructor closes the server even when
    // registration fails.
    m_servers.push_back(server);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(dlsym(server, "DllRegisterServer"));
    return registerServer && registerServer() == S_OK;
}

std::string MediaTestRoot::MediaHostPath(const std::string& name) const {
    return m_root.Path() + "/NAND/Media/" + name;
}

// Names the same file as MediaHostPath, but as device code sees it.
std::u16string MediaTestRoot::MediaDevicePath(const std::string& name) {
    return u"\\NAND\\Media\\" + Utf8ToUtf16(name);
}

}  // namespace nemar::testing
