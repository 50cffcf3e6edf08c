// The kit's file contract: whole packets of one size from operation 2, a 512-byte header from
// operation 48 whose objects give the final size, duration and packet count, and a file that
// ffprobe and ffmpeg read back as the tone that went in.
#include <wma_encoder_kit.h>

#include <nemar/testing/child_process.h>
#include <nemar/testing/media_fixtures.h>
#include <nemar/testing/temp_folder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using nemar::testing::ReadWav;

// Drives the kit through its single entry point in the order a recorder must use: create, frames,
// finish, close. EncodeTone runs that whole sequence and keeps the header, the output sizes and
// the file length; one test compares the header fields with those figures, and another has ffprobe
// and ffmpeg read the file back. The last test passes bad records and expects negative results.
constexpr std::uint32_t kFrameSamples = 2048;
constexpr std::uint32_t kFrameBytes = kFrameSamples * 2 * 2;

// Kept at namespace scope because each settings record carries only a pointer to it, which must
// outlive the call that built the record.
WmaEncAllocator g_allocator{std::malloc, std::free,    std::memcpy,
                            std::memset, std::realloc, std::memmove};

// The frame size is a parameter so that a test can ask for one the encoder refuses. The closing
// 12000 is the output buffer size and matches the buffer EncodeTone allocates.
WmaEncSettings Settings(std::uint32_t samplesPerFrame = kFrameSamples) {
    return {&g_allocator, 44100, 2, 16, samplesPerFrame, 128000, 2000, 2000, 12000};
}

// Reads a little-endian value by starting at the highest byte and shifting down to the lowest:
// stored bytes 01 02 followed by six zeros give 0x0201.
std::uint64_t U64At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | bytes[offset + i];
    return v;
}

// Encodes `frames` frames of a 1 kHz stereo tone into `path` as the recorder does: 512 bytes
// reserved, the packets, the header over the reserved bytes.
struct Encoded {
    std::vector<std::uint8_t> header;
    // One entry per operation 2 call that returned output, so an entry may cover several packets.
    std::vector<std::uint32_t> packetSizes;
    // Counts the 512 header bytes as well as the packets, as the header's file size field does.
    std::uint64_t fileBytes = 0;
};

Encoded EncodeTone(const std::string& path, int frames) {
    Encoded result;
    void* encoder = nullptr;
    WmaEncSettings settings = Settings();
    EXPECT_EQ(WmaEncEntry(kWmaEncCreate, &encoder, &settings, nullptr), kWmaEncOk);
    // Zeros hold the header's place, so the first packet lands at offset 512 and nothing has to
    // move when the header is ready.
    std::vector<std::uint8_t> file(kWmaEncHeaderBytes, 0);
    std::vector<std::int16_t> pcm(kFrameSamples * 2);
    std::vector<std::uint8_t> out(12000);
    // Runs on across frames instead of restarting at zero; otherwise the sine would jump at each
    // frame boundary and the decoded tone would no longer be pure.
    long sample = 0;
    for (int f = 0; f < frames; ++f) {
        for (std::uint32_t i = 0; i < kFrameSamples; ++i, ++sample) {
            // One cycle takes 44.1 samples, and the peak of 12000 stays well inside the 16-bit
            // range.
            auto v = std::int16_t(12000 * std::sin(2 * M_PI * 1000.0 * sample / 44100));
            pcm[2 * i] = pcm[2 * i + 1] = v;
        }
        WmaEncInput input{pcm.data()};
        // Made anew for each frame, so length starts at 0 and the whole buffer is offered again;
        // the bytes of the previous call have already been copied to the file.
        WmaEncOutput output{out.data(), 0, std::uint32_t(out.size())};
        int r = WmaEncEntry(kWmaEncFrame, &encoder, &input, &output);
        // Both 0 and 1 are acceptable here, but only 0 means there are bytes to store.
        EXPECT_GE(r, 0);
        if (r == kWmaEncOk) {
            result.packetSizes.push_back(output.length);
            file.insert(file.end(), out.begin(), out.begin() + output.length);
        }
    }
    WmaEncOutput header{nullptr, 0, 0};
    EXPECT_EQ(WmaEncEntry(kWmaEncFinish, &encoder, nullptr, &header), kWmaEncOk);
    EXPECT_EQ(header.length, kWmaEncHeaderBytes);
    // The header is copied out before operation 3, because the buffer belongs to the encoder and
    // is gone once that closes.
    result.header.assign(header.buffer, header.buffer + header.length);
    std::copy(result.header.begin(), result.header.end(), file.begin());
    EXPECT_EQ(WmaEncEntry(kWmaEncClose, &encoder, nullptr, nullptr), kWmaEncOk);
    EXPECT_EQ(encoder, nullptr);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before another program reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    result.fileBytes = file.size();
    return result;
}

TEST(WmaEncoderKit, PacketsAreOneSizeAndTheHeaderHoldsTheFinalFigures) {
    nemar::testing::TempFolder folder;
    Encoded encoded = EncodeTone(folder.Path() + "/tone.wma", 100);
    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_FALSE(encoded.packetSizes.empty());
    // The first output is taken to be one packet; later outputs may hold several, but only whole
    // multiples of this size.
    std::uint32_t packetBytes = encoded.packetSizes.front();
    std::uint64_t packets = 0;
    for (std::uint32_t size : encoded.packetSizes) {
        ASSERT_EQ(size % packetBytes, 0u) << "a part of a packet was returned";
        packets += size / packetBytes;
    }
    // Header object: its size leaves exactly the data object's 50-byte head of the 512.
    EXPECT_EQ(U64At(encoded.header, 16), 512u - 50u);
    // File properties at 30: file size at +40, packets at +56, play duration at +64, packet
    // size at +92 and +96.
    EXPECT_EQ(U64At(encoded.header, 30 + 40), encoded.fileBytes);
    EXPECT_EQ(U64At(encoded.header, 30 + 56), packets);
    // Multiplies before dividing, as the encoder does, so the truncated results match exactly: 100
    // packets give 46439909 units of 100 ns, about 4.64 s.
    EXPECT_EQ(U64At(encoded.header, 30 + 64), packets * kFrameSamples * 10000000ull / 44100);
    // The data object's head closes the header: its packet count at 512 - 50 + 40.
    EXPECT_EQ(U64At(encoded.header, 512 - 50 + 40), packets);
    // The object's size follows its 16-byte GUID and covers its own 50-byte head plus the packets.
    EXPECT_EQ(U64At(encoded.header, 512 - 50 + 16), 50 + packets * packetBytes);
}

TEST(WmaEncoderKit, FfmpegReadsTheFileBackAsTheTone) {
    if (!nemar::testing::OnPath("ffprobe") || !nemar::testing::OnPath("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    nemar::testing::TempFolder folder;
    std::string wma = folder.Path() + "/tone.wma", wav = folder.Path() + "/tone.wav";
    EncodeTone(wma, 215);  // about 10 s
    // This output form prints plain key=value lines, which the searches below rely on.
    auto probe = nemar::testing::RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                             "format=duration:stream=codec_name", "-of",
                                             "default=nw=1", wma});
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    EXPECT_NE(probe.output.find("codec_name=wmav2"), std::string::npos) << probe.output;
    double seconds = std::atof(probe.output.substr(probe.output.find("duration=") + 9).c_str());
    // The tolerance is about two frames, each lasting roughly 46 ms.
    EXPECT_NEAR(seconds, 215 * 2048 / 44100.0, 0.1);
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg({"-i", wma}, wav));
    auto decoded = ReadWav(wav);
    ASSERT_TRUE(decoded.valid);
    EXPECT_NEAR(decoded.DominantHz(), 1000.0, 20.0);
    EXPECT_NEAR(decoded.Seconds(), 215 * 2048 / 44100.0, 0.2);
}

struct BadCall {
    const char* name;
    int operation;
    bool withEncoder;
};

TEST(WmaEncoderKit, RefusesBadRecords) {
    // 1000 samples is not the encoder's own frame length, so creation fails only after the codec
    // has been opened.
    WmaEncSettings wrongFrame = Settings(1000);
    void* encoder = nullptr;
    EXPECT_LT(WmaEncEntry(kWmaEncCreate, &encoder, &wrongFrame, nullptr), 0);
    EXPECT_EQ(encoder, nullptr);
    EXPECT_LT(WmaEncEntry(kWmaEncCreate, &encoder, nullptr, nullptr), 0);
    // The handle is still null after the failed creations, which makes this a call without an
    // encoder.
    EXPECT_LT(WmaEncEntry(kWmaEncFrame, &encoder, nullptr, nullptr), 0) << "no encoder";
    EXPECT_LT(WmaEncEntry(kWmaEncCreate, nullptr, nullptr, nullptr), 0);

    WmaEncSettings settings = Settings();
    // A working encoder is needed from here on, so that the refusals below come from the records
    // and not from a missing handle.
    ASSERT_EQ(WmaEncEntry(kWmaEncCreate, &encoder, &settings, nullptr), kWmaEncOk);
    std::vector<std::int16_t> pcm(kFrameSamples * 2, 0);
    // Smaller than the 28 bytes of packet overhead alone, so no packet can fit.
    std::uint8_t tiny[16];
    WmaEncInput input{pcm.data()};
    WmaEncOutput small{tiny, 0, sizeof tiny};
    EXPECT_EQ(WmaEncEntry(kWmaEncFrame, &encoder, &input, &small), kWmaEncOutputFull);
    EXPECT_LT(WmaEncEntry(kWmaEncFrame, &encoder, &input, nullptr), 0);
    // Closing must still succeed after refused frames.
    EXPECT_EQ(WmaEncEntry(kWmaEncClose, &encoder, nullptr, nullptr), kWmaEncOk);
}

}  // namespace
