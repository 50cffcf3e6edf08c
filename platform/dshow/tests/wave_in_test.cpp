// waveIn as the recorder drives it: two buffers handed back and forth through MM_WIM_DATA at
// its window, fed from the WAV file NEMAR_AUDIO_IN names; the call rules; pacing.
#include "graph_test_support.h"

#include <mmsystem.h>
#include <nemar/driver_contract.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

namespace nemar::dshow_testing {
namespace {

// Points waveIn at a WAV file for the life of the object.
class WavInput {
public:
    // The variables belong to the whole process, so the object must exist before waveInOpen runs.
    // With realTime true the pace variable is left as it is, and the device then keeps the speed
    // of the clock; the other tests pass false so that buffers fill without waiting.
    WavInput(const std::string& hostPath, bool realTime) {
        setenv("NEMAR_AUDIO_IN", hostPath.c_str(), 1);
        if (!realTime)
            setenv("NEMAR_AUDIO_PACE", "none", 1);
    }
    // Both variables are removed rather than set back to earlier values, so when one of these
    // objects ends inside another's life, the outer one's settings go too.
    ~WavInput() {
        unsetenv("NEMAR_AUDIO_IN");
        unsetenv("NEMAR_AUDIO_PACE");
    }
};

// The recorder's capture format.
WAVEFORMATEX CaptureFormat(WORD channels = 2, DWORD rate = 44100, WORD bits = 16) {
    // The block and byte rates are derived from the arguments, so a caller who changes one
    // argument still gets a consistent format. The defaults give 2 * 16 / 8 = 4 bytes a block and
    // 44100 * 4 = 176400 bytes a second, the figures the buffer sizes in these tests rest on.
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = WORD(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// A header and the memory it points at, kept together. The header holds a raw pointer into the
// vector, so the bytes must not be resized, and the object must outlive its time in the device's
// queue. A copy's header would still point at the first object's bytes.
struct Buffer {
    std::vector<char> bytes;
    WAVEHDR header{};
    explicit Buffer(std::size_t size) : bytes(size) {
        header.lpData = bytes.data();
        header.dwBufferLength = DWORD(size);
        header.dwLoops = 1;
    }
};

// Copies the bytes instead of casting the pointer, which avoids reading chars through another
// type. An odd last byte is dropped by the division.
std::vector<std::int16_t> AsSamples(const std::vector<char>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The samples are compared one for one with the file's, which works only because the file needs no
// conversion to the capture format. Half a second is 88200 bytes, so the loop takes six buffers of
// 16384, and the sixth holds the last 6280 bytes of the file.
TEST(WaveIn, RecorderLoopCapturesTheFileInOrder) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("voice.wav"), "-c:a pcm_s16le", 0.5));
    WavContents file = ReadWav(root.MediaHostPath("voice.wav"));
    ASSERT_TRUE(file.valid);
    WavInput input(root.MediaHostPath("voice.wav"), false);
    TestWindow recorder(u"WaveInTest");

    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    ASSERT_EQ(waveInOpen(&waveIn, WAVE_MAPPER, &format, DWORD_PTR(recorder.Get()), 0,
                         CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    MSG message{};
    // The open message is taken off first, and it carries the new handle in wParam, as the close
    // message does at the end.
    ASSERT_TRUE(recorder.WaitFor(MM_WIM_OPEN, &message));
    EXPECT_EQ(message.wParam, WPARAM(waveIn));

    // With two buffers one stays queued while the other is being copied, so the capture has
    // somewhere to go on writing.
    Buffer buffers[2] = {Buffer(16384), Buffer(16384)};
    for (Buffer& buffer : buffers) {
        ASSERT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(waveInStart(waveIn), MMSYSERR_NOERROR);

    // Copy each buffer and give it back, as the recorder does, until the file is captured.
    std::vector<char> captured;
    const std::size_t fileBytes = file.samples.size() * 2;
    int expected = 0;
    // The loop ends on the bytes captured and not on a message, as the device goes on filling
    // buffers after the file has run out.
    while (captured.size() < fileBytes) {
        ASSERT_TRUE(recorder.WaitFor(MM_WIM_DATA, &message));
        auto* header = reinterpret_cast<WAVEHDR*>(message.lParam);
        ASSERT_EQ(header, &buffers[expected].header);  // in the order they were added
        // Flips between 0 and 1, so the next message must bring the other buffer.
        expected ^= 1;
        // A returned buffer is done and out of the queue but still prepared, which is why it can
        // be added again below without another prepare call.
        EXPECT_EQ(header->dwFlags & (WHDR_DONE | WHDR_INQUEUE | WHDR_PREPARED),
                  DWORD(WHDR_DONE | WHDR_PREPARED));
        // Holds for the last buffer too: it comes back full although the file ends inside it.
        EXPECT_EQ(header->dwBytesRecorded, 16384u);
        captured.insert(captured.end(), header->lpData, header->lpData + header->dwBytesRecorded);
        ASSERT_EQ(waveInAddBuffer(waveIn, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    std::vector<std::int16_t> samples = AsSamples(captured);
    // Cuts off what was captured past the end of the file: six buffers hold 49152 samples, of
    // which the file accounts for 44100.
    samples.resize(file.samples.size());
    EXPECT_EQ(samples, file.samples);

    // Reset hands both buffers back; then the input closes.
    ASSERT_EQ(waveInClose(waveIn), WAVERR_STILLPLAYING);
    // The refused close has to leave the handle valid, or this call would fail.
    ASSERT_EQ(waveInReset(waveIn), MMSYSERR_NOERROR);
    // Neither the order nor the byte counts are checked here, only that two messages arrive and
    // each header is marked done.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(recorder.WaitFor(MM_WIM_DATA, &message));
        EXPECT_TRUE(reinterpret_cast<WAVEHDR*>(message.lParam)->dwFlags & WHDR_DONE);
    }
    ASSERT_EQ(waveInClose(waveIn), MMSYSERR_NOERROR);
    ASSERT_TRUE(recorder.WaitFor(MM_WIM_CLOSE, &message));
    EXPECT_EQ(message.wParam, WPARAM(waveIn));
    // Once closed, the handle is refused by each call that is given it, a second close included.
    EXPECT_EQ(waveInAddBuffer(waveIn, &buffers[0].header, sizeof(WAVEHDR)),
              MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInUnprepareHeader(waveIn, &buffers[0].header, sizeof(WAVEHDR)),
              MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(waveIn), MMSYSERR_INVALHANDLE);
}

TEST(WaveIn, OpenRefusals) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("voice.wav"), "-c:a pcm_s16le", 0.1));
    WavInput input(root.MediaHostPath("voice.wav"), false);
    TestWindow window(u"WaveInRefusals");

    // Each of these three formats is right but for one field, so a refusal can only come from that
    // field. Here a block of 3 bytes stands against the 4 that two 16-bit channels need.
    WAVEFORMATEX unevenBlock = CaptureFormat();
    unevenBlock.nBlockAlign = 3;
    WAVEFORMATEX wrongRate = CaptureFormat();
    // Equal to the sample rate, where 44100 blocks of 4 bytes make 176400.
    wrongRate.nAvgBytesPerSec = 44100;
    WAVEFORMATEX adpcm = CaptureFormat();
    adpcm.wFormatTag = WAVE_FORMAT_ADPCM;
    // Each row departs from an acceptable open in one respect. The 24-bit and 3-channel formats
    // come from CaptureFormat with matching block and byte rates, so it is the depth or the
    // channel count that is refused.
    const struct {
        const char* what;
        UINT device;
        WAVEFORMATEX format;
        DWORD flags;
        MMRESULT result;
    } kCases[] = {
        {"24-bit", WAVE_MAPPER, CaptureFormat(2, 44100, 24), CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"3 channels", WAVE_MAPPER, CaptureFormat(3), CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"block align", WAVE_MAPPER, unevenBlock, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"byte rate", WAVE_MAPPER, wrongRate, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"not PCM", WAVE_MAPPER, adpcm, CALLBACK_WINDOW, WAVERR_BADFORMAT},
        {"device 1", 1, CaptureFormat(), CALLBACK_WINDOW, MMSYSERR_BADDEVICEID},
        {"function callback", 0, CaptureFormat(), CALLBACK_FUNCTION, MMSYSERR_NOTSUPPORTED},
        {"event callback", 0, CaptureFormat(), CALLBACK_EVENT, MMSYSERR_NOTSUPPORTED},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        // Starts as a non-null value, so finding null afterwards proves that the failed open
        // cleared it.
        HWAVEIN waveIn = reinterpret_cast<HWAVEIN>(1);
        EXPECT_EQ(waveInOpen(&waveIn, test.device, &test.format, DWORD_PTR(window.Get()), 0,
                             test.flags),
                  test.result);
        EXPECT_EQ(waveIn, nullptr);
    }

    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    EXPECT_EQ(waveInOpen(&waveIn, 0, nullptr, 0, 0, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInOpen(&waveIn, 0, &format, DWORD_PTR(0x1234), 0, CALLBACK_WINDOW),
              MMSYSERR_INVALPARAM);  // not a window
    // A query only asks whether the format would be taken: it needs no handle or window, and
    // leaves nothing to close.
    EXPECT_EQ(waveInOpen(nullptr, 0, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
    // One byte a block and 8000 bytes a second.
    WAVEFORMATEX smallest = CaptureFormat(1, 8000, 8);
    EXPECT_EQ(waveInOpen(nullptr, 0, &smallest, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);

    // A file that is not there, or not a WAV, is no input device.
    for (const char* bad : {"missing.wav", "voice.txt"}) {
        SCOPED_TRACE(bad);
        // Written anew on each pass, while missing.wav is never made. The format and the callback
        // flag are valid in both passes, so the refusal comes from the input file alone.
        std::FILE* text = std::fopen(root.MediaHostPath("voice.txt").c_str(), "w");
        std::fputs("not audio", text);
        std::fclose(text);
        WavInput badInput(root.MediaHostPath(bad), false);
        EXPECT_EQ(waveInOpen(&waveIn, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
        EXPECT_EQ(waveIn, nullptr);
    }
}

// The capture is never started, so nothing can fill the queued buffer. That makes the refusals
// below certain and the byte count after the reset exactly zero.
TEST(WaveIn, HeaderRules) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("voice.wav"), "-c:a pcm_s16le", 0.1));
    WavInput input(root.MediaHostPath("voice.wav"), false);
    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    ASSERT_EQ(waveInOpen(&waveIn, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);

    // Three bytes cannot hold even one 4-byte block. Such a buffer may be prepared, and is refused
    // only when it is added.
    Buffer buffer(4096), tiny(3);
    EXPECT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    // One byte short of the structure's size is enough for a refusal.
    EXPECT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR) - 1),
              MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(waveIn, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(waveIn, &tiny.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(waveIn, &tiny.header, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_TRUE(buffer.header.dwFlags & WHDR_INQUEUE);
    // A queued buffer can be neither added twice nor unprepared, and it holds the close back as
    // well.
    EXPECT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)),
              WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInClose(waveIn), WAVERR_STILLPLAYING);

    // Without a window the buffers still come back, marked done.
    ASSERT_EQ(waveInReset(waveIn), MMSYSERR_NOERROR);
    EXPECT_EQ(buffer.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_DONE));
    EXPECT_EQ(buffer.header.dwBytesRecorded, 0u);
    EXPECT_EQ(waveInUnprepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_FALSE(buffer.header.dwFlags & WHDR_PREPARED);
    // The tiny buffer is still prepared at this point, yet the close succeeds: what blocks it is a
    // queued buffer, not a prepared one.
    EXPECT_EQ(waveInClose(waveIn), MMSYSERR_NOERROR);
}

TEST(WaveIn, ConvertsTheFileToTheCaptureFormat) {
    MediaTestRoot root;
    // Differs from the capture format in depth, channels and rate at once, so all three
    // conversions are exercised.
    ASSERT_TRUE(MakeTone(root.MediaHostPath("mono.wav"), "-c:a pcm_u8", 0.5, 440.0, 1, 22050));
    WavInput input(root.MediaHostPath("mono.wav"), false);
    TestWindow recorder(u"WaveInConvert");
    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    ASSERT_EQ(waveInOpen(&waveIn, 0, &format, DWORD_PTR(recorder.Get()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    // 176400 / 2 = 88200 bytes, so a single buffer takes the whole tone.
    Buffer buffer(format.nAvgBytesPerSec / 2);  // the file's half second, converted
    ASSERT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(waveIn), MMSYSERR_NOERROR);
    MSG message{};
    ASSERT_TRUE(recorder.WaitFor(MM_WIM_DATA, &message));

    // Filled in by hand so that the captured samples can be measured with the helpers made for WAV
    // files.
    WavContents captured;
    captured.valid = true;
    captured.channels = 2;
    captured.sampleRate = 44100;
    captured.bitsPerSample = 16;
    captured.samples = AsSamples(buffer.bytes);
    // Allows 8.8 Hz either way. Samples passed on without changing the rate would play twice as
    // fast and measure about 880 Hz.
    EXPECT_NEAR(captured.DominantHz(), 440.0, 440.0 * 0.02);
    // An eighth of full scale is 4096, so 3000 leaves room for conversion losses. Both channels
    // are checked because the one channel of the file has to reach each of them.
    EXPECT_GT(captured.Peak(0), 3000);  // ffmpeg's tone peaks at 1/8 of full scale
    EXPECT_GT(captured.Peak(1), 3000);
    waveInReset(waveIn);
    waveInUnprepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR));
    EXPECT_EQ(waveInClose(waveIn), MMSYSERR_NOERROR);
}

// In real time a buffer holds no more than the time since the start, and stopping hands back
// the one being filled with what it holds.
TEST(WaveIn, RealTimeCaptureAndStop) {
    using Clock = std::chrono::steady_clock;
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("voice.wav"), "-c:a pcm_s16le", 0.2));
    WavContents file = ReadWav(root.MediaHostPath("voice.wav"));
    WavInput input(root.MediaHostPath("voice.wav"), true);
    TestWindow recorder(u"WaveInRealTime");
    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    ASSERT_EQ(waveInOpen(&waveIn, 0, &format, DWORD_PTR(recorder.Get()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    Buffer buffer(format.nAvgBytesPerSec);  // a second: far more than the wait below
    ASSERT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);

    // Taken before the start, and the elapsed time after the stop, so the measured span covers the
    // whole capture and can serve as an upper bound.
    Clock::time_point started = Clock::now();
    ASSERT_EQ(waveInStart(waveIn), MMSYSERR_NOERROR);
    MSG message{};
    EXPECT_FALSE(recorder.WaitFor(MM_WIM_DATA, &message, 300));  // still filling
    // Stopping hands back only a buffer that holds something, and on a loaded host the capture
    // thread may not have run yet: wait until it has (the count only grows).
    ASSERT_TRUE(nemar::testing::Eventually([&] {
        // The capture thread writes this count while the test polls it, so it is read atomically;
        // a plain read would be a data race.
        return std::atomic_ref<DWORD>(buffer.header.dwBytesRecorded).load() > 0;
    }));
    ASSERT_EQ(waveInStop(waveIn), MMSYSERR_NOERROR);
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_TRUE(recorder.WaitFor(MM_WIM_DATA, &message));

    DWORD recorded = buffer.header.dwBytesRecorded;
    EXPECT_GT(recorded, 0u);
    // The extra block allows for rounding. With 0.35 s elapsed the limit is 61740 + 4 bytes.
    EXPECT_LE(recorded, DWORD(elapsed * format.nAvgBytesPerSec) + format.nBlockAlign);
    // A stop must not cut a block in half, which would leave the channels uneven.
    EXPECT_EQ(recorded % format.nBlockAlign, 0u);
    // The file first, then silence.
    std::vector<std::int16_t> samples = AsSamples(buffer.bytes);
    // Drops the part of the buffer that was never filled.
    samples.resize(recorded / 2);
    std::vector<std::int16_t> expected = file.samples;
    // Cuts or pads as needed. The file has 17640 samples, so 0.3 s of capture, 26460 samples, is
    // expected to end in 8820 zeros.
    expected.resize(samples.size(), 0);
    EXPECT_EQ(samples, expected);
    waveInUnprepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR));
    // No reset is needed first: the stop has already returned the only buffer.
    EXPECT_EQ(waveInClose(waveIn), MMSYSERR_NOERROR);
}

// SPK1:'s microphone input switch: on in a fresh device; while a program has it off, waveIn
// delivers silence in place of what the source captures.
class WaveInSwitchTest : public nemar::testing::DeviceTest {};

TEST_F(WaveInSwitchTest, CaptureIsSilentWhileTheMicrophoneInputIsOff) {
    ASSERT_TRUE(InstallFromImage("Windows/libnemar_media.so"));
    host::HardwareReply state{};
    // The hardware state is read before and after the request, so the silence below is tied to a
    // switch that is known to have moved.
    ASSERT_EQ(nemar::testing::ReadHardware(&state), 0u);
    EXPECT_EQ(state.micInputOn, 1u);
    DWORD off = SPK_MIC_OFF;
    ASSERT_TRUE(nemar::testing::DriverRequest(u"SPK1:", IOCTL_SPK_MIC_INPUT, &off, sizeof off));
    ASSERT_EQ(nemar::testing::ReadHardware(&state), 0u);
    EXPECT_EQ(state.micInputOn, 0u);

    std::string tone = HostPath("\\voice.wav");
    ASSERT_TRUE(MakeTone(tone, "-c:a pcm_s16le", 0.5));
    WavInput input(tone, false);
    TestWindow recorder(u"WaveInSwitched");
    WAVEFORMATEX format = CaptureFormat();
    HWAVEIN waveIn = nullptr;
    ASSERT_EQ(waveInOpen(&waveIn, 0, &format, DWORD_PTR(recorder.Get()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    // About 93 ms, well inside the half-second tone, so zeros in it cannot be the silence after
    // the file's end.
    Buffer buffer(16384);
    ASSERT_EQ(waveInPrepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(waveIn, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(waveIn), MMSYSERR_NOERROR);
    MSG message{};
    ASSERT_TRUE(recorder.WaitFor(MM_WIM_DATA, &message));
    // Switching the input off does not hold back the data: the buffer still arrives full.
    EXPECT_EQ(buffer.header.dwBytesRecorded, 16384u);
    std::vector<std::int16_t> samples = AsSamples(buffer.bytes);
    EXPECT_EQ(samples, std::vector<std::int16_t>(samples.size(), 0));
    ASSERT_EQ(waveInReset(waveIn), MMSYSERR_NOERROR);
    waveInUnprepareHeader(waveIn, &buffer.header, sizeof(WAVEHDR));
    EXPECT_EQ(waveInClose(waveIn), MMSYSERR_NOERROR);
}

}  // namespace
}  // namespace nemar::dshow_testing
