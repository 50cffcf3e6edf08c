// The tempo filter between a test source and a recording sink: the types it accepts and offers,
// its buffers, the tempo bounds, byte-exact pass-through at 100 percent, stretching, and format
// changes in the middle of a stream.
#include "tempo_chain.h"

#include <nemar/testing/dshow_test_filters.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace pacetone::testing {
namespace {

using nemar::testing::PcmType;
using nemar::testing::ReceivedSample;
using nemar::testing::WaveFormatOf;

// Checks the tempo filter from the outside, by querying its pins and by pushing samples through a
// TempoChain and reading what the sink recorded. Tests of types and buffers look at the connection
// alone, while streaming tests pause the chain first and then push. Where old audio must vanish, a
// loud tone is followed by silence, so that a nonzero sample afterwards can only be a leftover.
// DecideBufferSize is also called directly, with an allocator whose answers the test controls.
TEST(TempoFilter, AnswersItsInterfacesAndPins) {
    ComPtr<IBaseFilter> filter = MakeTempoFilter();
    ASSERT_TRUE(filter);
    ComPtr<ITempoPitch> control;
    EXPECT_EQ(filter.As(IID_ITempoPitch, &control), S_OK);
    CLSID clsid{};
    EXPECT_EQ(filter->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TempoPitchFilter);

    ComPtr<IEnumPins> pins;
    ASSERT_EQ(filter->EnumPins(pins.Out()), S_OK);
    IPin* found[3] = {};
    ULONG fetched = 0;
    // Asking for three when two are expected makes S_FALSE together with a count of 2 prove that
    // there is no third pin.
    EXPECT_EQ(pins->Next(3, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    const struct {
        const WCHAR* name;
        PIN_DIRECTION direction;
    } kPins[] = {{u"Input", PINDIR_INPUT}, {u"Output", PINDIR_OUTPUT}};
    for (int i = 0; i < 2; ++i) {
        PIN_INFO info{};
        ASSERT_EQ(found[i]->QueryPinInfo(&info), S_OK);
        EXPECT_EQ(std::u16string(info.achName), kPins[i].name);
        EXPECT_EQ(info.dir, kPins[i].direction);
        // QueryPinInfo returns the filter with an added reference, and Next does the same for each
        // pin, so both are given back here.
        info.pFilter->Release();
        found[i]->Release();
    }
}

TEST(TempoFilter, SetTempoAcceptsFiftyToTwoHundred) {
    ComPtr<IBaseFilter> filter = MakeTempoFilter();
    ComPtr<ITempoPitch> control;
    ASSERT_EQ(filter.As(IID_ITempoPitch, &control), S_OK);
    // Both ends of the range are inclusive, so each is paired with its nearest refused neighbour:
    // 49 with 50, and 201 with 200.
    const struct {
        ULONG percent;
        HRESULT expected;
    } kCases[] = {{0, E_FAIL}, {49, E_FAIL},  {50, S_OK},          {100, S_OK},
                  {200, S_OK}, {201, E_FAIL}, {0xFFFFFFFF, E_FAIL}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(control->SetTempo(c.percent), c.expected);
    }
}

TEST(TempoFilter, RefusedTempoKeepsTheOldOne) {
    // A refused tempo leaves 100 in force: the audio still passes byte for byte.
    TempoChain chain(PcmType(2, 44100));
    ASSERT_TRUE(chain.Connected());
    EXPECT_EQ(chain.SetTempo(49), E_FAIL);
    EXPECT_EQ(chain.SetTempo(201), E_FAIL);
    ASSERT_EQ(chain.Pause(), S_OK);
    std::vector<std::int16_t> tone = Tone(512, 2, 440, 44100);
    ASSERT_EQ(chain.Push(tone), S_OK);
    std::vector<ReceivedSample> got = chain.Sink().Received();
    ASSERT_EQ(got.size(), 1u);
    // The sizes must match before memcmp, which reads as many bytes from the tone as were
    // received.
    ASSERT_EQ(got[0].bytes.size(), tone.size() * 2);
    EXPECT_EQ(std::memcmp(got[0].bytes.data(), tone.data(), got[0].bytes.size()), 0);
}

TEST(TempoFilter, InputTypeTable) {
    CMediaType mp3 = PcmType(2, 44100);
    mp3.SetSubtype(&MEDIASUBTYPE_MP3);
    CMediaType video = PcmType(2, 44100);
    video.SetType(&MEDIATYPE_Video);
    CMediaType noFormat = PcmType(2, 44100);
    // This case loses both the format type and the block. missingBlock below keeps the format type
    // and loses only the block, so the two refusals are tested apart.
    noFormat.SetFormatType(&FORMAT_None);
    noFormat.ResetFormatBuffer();
    CMediaType missingBlock = PcmType(2, 44100);
    missingBlock.ResetFormatBuffer();
    CMediaType shortBlock = PcmType(2, 44100);
    // Twelve bytes are too few even for the 16-byte PCMWAVEFORMAT.
    shortBlock.ReallocFormatBuffer(12);
    CMediaType sixteenByteBlock = PcmType(1, 22050);
    // Sixteen bytes leave out only cbSize, the last field of WAVEFORMATEX, and such a block is
    // accepted.
    sixteenByteBlock.ReallocFormatBuffer(16);

    const struct {
        const char* what;
        CMediaType type;
        HRESULT expected;
    } kCases[] = {
        {"stereo 44100", PcmType(2, 44100), S_OK},
        {"mono 8000", PcmType(1, 8000), S_OK},
        {"stereo 48000", PcmType(2, 48000), S_OK},
        {"16-byte PCMWAVEFORMAT", sixteenByteBlock, S_OK},
        {"6 channels", PcmType(6, 44100), E_INVALIDARG},
        {"no channels", PcmType(0, 44100), E_INVALIDARG},
        {"48001 Hz", PcmType(2, 48001), E_INVALIDARG},
        {"96000 Hz", PcmType(2, 96000), E_INVALIDARG},
        {"0 Hz", PcmType(2, 0), E_INVALIDARG},
        {"8-bit", PcmType(2, 44100, 8), E_INVALIDARG},
        {"24-bit", PcmType(2, 44100, 24), E_INVALIDARG},
        {"32-bit", PcmType(2, 44100, 32), E_INVALIDARG},
        {"MP3 subtype", mp3, E_FAIL},
        {"video major type", video, E_FAIL},
        {"no WAVEFORMATEX format type", noFormat, E_INVALIDARG},
        {"format type without a block", missingBlock, E_INVALIDARG},
        {"12-byte block", shortBlock, E_INVALIDARG},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ComPtr<IBaseFilter> filter = MakeTempoFilter();
        ComPtr<IPin> input = FindPin(filter.Get(), u"Input");
        // QueryAccept answers only yes or no: E_FAIL and E_INVALIDARG in the table both show up
        // here as S_FALSE.
        EXPECT_EQ(input->QueryAccept(&c.type), c.expected == S_OK ? S_OK : S_FALSE);
        // Through a connection the code itself comes back.
        TempoChain chain(c.type);
        if (c.expected == S_OK)
            EXPECT_TRUE(chain.Connected());
        else
            EXPECT_FALSE(chain.Connected());
    }
}

TEST(TempoFilter, RefusedTypeKeepsTheStoredFormat) {
    TempoChain chain(PcmType(2, 44100));
    ASSERT_TRUE(chain.Connected());
    ComPtr<IPin> input = FindPin(chain.Tempo(), u"Input");
    CMediaType sixChannels = PcmType(6, 44100);
    // The query must have no side effect: the six-channel type may not replace the 44100 Hz stereo
    // format agreed at connection.
    EXPECT_EQ(input->QueryAccept(&sixChannels), S_FALSE);
    ASSERT_EQ(chain.Pause(), S_OK);
    ASSERT_EQ(chain.Push(Tone(256, 2, 440, 44100)), S_OK);
    std::vector<ReceivedSample> got = chain.Sink().Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].typeChange.has_value());  // still 44100 stereo: no change announced
}

TEST(TempoFilter, CheckTransformComparesMajorTypesOnly) {
    TempoChain chain(PcmType(2, 44100));
    ASSERT_TRUE(chain.Connected());
    ComPtr<IPin> output = FindPin(chain.Tempo(), u"Output");
    // Differs from the connected type in channels, rate and bit depth, and shares only the audio
    // major type.
    CMediaType mono8k = PcmType(1, 8000, 8);
    CMediaType video = PcmType(2, 44100);
    video.SetType(&MEDIATYPE_Video);
    EXPECT_EQ(output->QueryAccept(&mono8k), S_OK);  // subtype and format are not compared
    EXPECT_EQ(output->QueryAccept(&video), S_FALSE);
}

TEST(TempoFilter, OffersTheInputTypeWithDoubledSampleSize) {
    ComPtr<IBaseFilter> unconnected = MakeTempoFilter();
    ComPtr<IEnumMediaTypes> none;
    ASSERT_EQ(FindPin(unconnected.Get(), u"Output")->EnumMediaTypes(none.Out()), S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    EXPECT_EQ(none->Next(1, &type, &fetched), S_FALSE);  // nothing before the input connects

    TempoChain chain(PcmType(2, 44100));
    ASSERT_TRUE(chain.Connected());
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(FindPin(chain.Tempo(), u"Output")->EnumMediaTypes(types.Out()), S_OK);
    ASSERT_EQ(types->Next(1, &type, &fetched), S_OK);
    EXPECT_EQ(type->majortype, MEDIATYPE_Audio);
    EXPECT_EQ(type->subtype, MEDIASUBTYPE_PCM);
    EXPECT_EQ(type->lSampleSize, 8u);  // 4-byte frames, doubled
    EXPECT_EQ(WaveFormatOf(*type).nSamplesPerSec, 44100u);
    // Next hands over an allocated type that the caller must delete.
    DeleteMediaType(type);
    EXPECT_EQ(types->Next(1, &type, &fetched), S_FALSE);  // position 1: no more
    EXPECT_EQ(fetched, 0u);
}

TEST(TempoFilter, DecideBufferSizeDoublesTheInputBuffers) {
    const struct {
        long inputBytes;
        long inputCount;
    } kCases[] = {{4096, 4}, {1, 1}, {44100, 8}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.inputBytes);
        // The source's buffers become the input's allocator; the sink gets twice their size.
        CMediaType type = PcmType(2, 44100);
        TempoChain chain(type, c.inputBytes, c.inputCount);
        ASSERT_TRUE(chain.Connected());
        ComPtr<IMemInputPin> sinkInput;
        ASSERT_EQ(chain.Sink().Pin()->QueryInterface(IID_IMemInputPin, sinkInput.OutVoid()), S_OK);
        ComPtr<IMemAllocator> allocator;
        ASSERT_EQ(sinkInput->GetAllocator(allocator.Out()), S_OK);
        ALLOCATOR_PROPERTIES props{};
        ASSERT_EQ(allocator->GetProperties(&props), S_OK);
        // Twice the input size is the most a sample can need: at 50 percent, the slowest tempo
        // allowed, each input frame becomes two. A 4096-byte input buffer gives 8192, and the
        // buffer count stays the same.
        EXPECT_EQ(props.cbBuffer, 2 * c.inputBytes);
        EXPECT_EQ(props.cBuffers, c.inputCount);
    }
}

// An allocator that grants less than it is asked for.
class StingyAllocator : public IMemAllocator {
public:
    // Answers every interface id with itself and adds no reference, which fits the fixed counts
    // below.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        *object = this;
        return S_OK;
    }
    // The object lives on the test's stack, so the counts are constants and Release never deletes
    // it.
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    // Records the request, then grants it less the configured shortfall. The grant is filled in
    // even when result is an error, so a refusal can be tested with sizes that are otherwise
    // sufficient.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request,
                               ALLOCATOR_PROPERTIES* actual) noexcept override {
        requested = *request;
        *actual = *request;
        actual->cbBuffer -= shortBytes;
        actual->cBuffers -= shortBuffers;
        return result;
    }
    // Only SetProperties is scripted. The remaining methods answer E_NOTIMPL, and the granted case
    // still has to return S_OK.
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Commit() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Decommit() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetBuffer(IMediaSample**, REFERENCE_TIME*, REFERENCE_TIME*,
                           DWORD) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP ReleaseBuffer(IMediaSample*) noexcept override { return E_NOTIMPL; }

    ALLOCATOR_PROPERTIES requested{};
    long shortBytes = 0;
    long shortBuffers = 0;
    HRESULT result = S_OK;
};

TEST(TempoFilter, DecideBufferSizeRefusesLessThanAskedFor) {
    TempoChain chain(PcmType(2, 44100), 1000);
    ASSERT_TRUE(chain.Connected());
    // Reach the filter object behind the interface to call DecideBufferSize directly.
    TempoPitchFilter* tempo = static_cast<TempoPitchFilter*>(chain.Tempo());
    // A shortfall of one is enough to refuse: 1999 bytes when 2000 were asked for, or one buffer
    // fewer. In the last case the grant is complete, and the allocator's own error must come back
    // unchanged.
    const struct {
        const char* what;
        long shortBytes, shortBuffers;
        HRESULT setResult, expected;
    } kCases[] = {
        {"granted", 0, 0, S_OK, S_OK},
        {"smaller buffers", 1, 0, S_OK, E_FAIL},
        {"fewer buffers", 0, 1, S_OK, E_FAIL},
        {"allocator error", 0, 0, VFW_E_ALREADY_COMMITTED, VFW_E_ALREADY_COMMITTED},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        StingyAllocator allocator;
        allocator.shortBytes = c.shortBytes;
        allocator.shortBuffers = c.shortBuffers;
        allocator.result = c.setResult;
        // The fields are count, size, alignment and prefix. The filter has to fill in the size, 2
        // * 1000 = 2000, and keep the alignment of 1 that it was given.
        ALLOCATOR_PROPERTIES asked{0, 0, 1, 0};
        EXPECT_EQ(tempo->DecideBufferSize(&allocator, &asked), c.expected);
        EXPECT_EQ(allocator.requested.cbBuffer, 2000);
        EXPECT_EQ(allocator.requested.cbAlign, 1);
    }
    // Without an input connection there is no input allocator to take sizes from, so the call is
    // refused before any size can be worked out.
    ComPtr<IBaseFilter> unconnected = MakeTempoFilter();
    StingyAllocator allocator;
    ALLOCATOR_PROPERTIES asked{0, 0, 1, 0};
    EXPECT_EQ(
        static_cast<TempoPitchFilter*>(unconnected.Get())->DecideBufferSize(&allocator, &asked),
        E_UNEXPECTED);
}

TEST(TempoFilter, HundredPercentIsByteIdenticalWithTimesAndFlags) {
    TempoChain chain(PcmType(2, 44100), 8192);
    ASSERT_TRUE(chain.Connected());
    ASSERT_EQ(chain.Pause(), S_OK);
    std::mt19937 random(20240601u);  // fixed seed: a failure repeats
    std::vector<PushedSample> pushed;
    for (int i = 0; i < 6; ++i) {
        PushedSample sample;
        // Gives 1 to 8191 bytes, which fits the 8192-byte buffer. Lengths that are not whole
        // 4-byte frames show that pass-through does not round to frames.
        sample.bytes.resize(std::size_t(1 + random() % 8191));  // odd lengths too
        for (BYTE& b : sample.bytes)
            b = BYTE(random());
        // Times, media times and flags follow different patterns over the six samples, so each
        // occurs both present and absent and a mix-up between them shows. Sample 2, for instance,
        // has a media time but no time.
        if (i != 2)
            sample.time =
                std::make_pair(REFERENCE_TIME(i) * 100000, REFERENCE_TIME(i + 1) * 100000);
        if (i % 2 == 0)
            sample.mediaTime = std::make_pair(LONGLONG(i), LONGLONG(i + 1));
        sample.syncPoint = i % 2 == 1;
        sample.preroll = i == 3;
        sample.discontinuity = i == 0;
        pushed.push_back(sample);
        ASSERT_EQ(chain.Source().Push(sample), S_OK);
    }
    std::vector<ReceivedSample> got = chain.Sink().Received();
    ASSERT_EQ(got.size(), pushed.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].bytes, pushed[i].bytes);
        EXPECT_EQ(got[i].timeResult == S_OK, pushed[i].time.has_value());
        // Start and stop mean nothing for a sample pushed without times, so they are compared only
        // when times were set.
        if (pushed[i].time) {
            EXPECT_EQ(got[i].start, pushed[i].time->first);
            EXPECT_EQ(got[i].stop, pushed[i].time->second);
        }
        EXPECT_EQ(got[i].mediaTimeResult == S_OK, pushed[i].mediaTime.has_value());
        EXPECT_EQ(got[i].syncPoint, pushed[i].syncPoint);
        EXPECT_EQ(got[i].preroll, pushed[i].preroll);
        EXPECT_EQ(got[i].discontinuity, pushed[i].discontinuity);
        EXPECT_FALSE(got[i].typeChange.has_value());
    }
}

// Frames out for frames in over a long run, and per sample never more than twice the input.
TEST(TempoFilter, StretchesToTheTempoWithinEachSampleBudget) {
    // The ratio is 100 / percent: 150 gives 0.667 output frames per input frame, and 50 gives 2.
    const struct {
        ULONG percent;
        double expectedRatio;  // output frames per input frame
    } kCases[] = {{50, 2.0}, {75, 1.0 / 0.75}, {150, 1.0 / 1.5}, {200, 0.5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.percent);
        TempoChain chain(PcmType(2, 44100), 4096);
        ASSERT_TRUE(chain.Connected());
        ASSERT_EQ(chain.SetTempo(c.percent), S_OK);
        ASSERT_EQ(chain.Pause(), S_OK);
        // 1024 stereo frames of 4 bytes fill the 4096-byte source buffer exactly.
        const std::size_t framesPerSample = 1024;
        const int samples = 400;  // about 9 s of audio
        for (int i = 0; i < samples; ++i)
            ASSERT_EQ(chain.Push(Tone(framesPerSample, 2, 440, 44100, i * framesPerSample)), S_OK);
        std::vector<ReceivedSample> got = chain.Sink().Received();
        ASSERT_EQ(got.size(), std::size_t(samples));  // one output sample per input, empty or not
        std::size_t outFrames = 0;
        for (const ReceivedSample& sample : got) {
            EXPECT_LE(sample.bytes.size() / 4, 2 * framesPerSample);
            outFrames += sample.bytes.size() / 4;
        }
        double ratio = double(outFrames) / double(samples * framesPerSample);
        // The stretcher holds back up to a few tens of milliseconds of audio.
        EXPECT_NEAR(ratio, c.expectedRatio, 0.02 * c.expectedRatio);
    }
}

TEST(TempoFilter, FormatChangeMidStreamAnnouncesPcmAndDropsOldAudio) {
    TempoChain chain(PcmType(2, 44100), 8192);
    ASSERT_TRUE(chain.Connected());
    ASSERT_EQ(chain.SetTempo(150), S_OK);
    ASSERT_EQ(chain.Pause(), S_OK);
    for (int i = 0; i < 4; ++i)  // loud stereo audio, part of it left inside the stretcher
        ASSERT_EQ(chain.Push(Tone(1024, 2, 440, 44100, i * 1024)), S_OK);
    // Doubles as the index of the first sample received after the change.
    std::size_t before = chain.Sink().Received().size();

    CMediaType mono = PcmType(1, 22050);
    std::vector<std::int16_t> silence(2048, 0);
    ASSERT_EQ(chain.Push(silence, &mono), S_OK);
    // Only the first push carried the new type, and it stays in force for these. Together the 21
    // pushes are 43008 mono frames, nearly two seconds, enough to drive out audio left in the
    // stretcher.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(chain.Push(silence), S_OK);

    std::vector<ReceivedSample> got = chain.Sink().Received();
    ASSERT_GT(got.size(), before);
    const ReceivedSample& first = got[before];
    ASSERT_TRUE(first.typeChange.has_value());
    EXPECT_EQ(first.typeChange->majortype, MEDIATYPE_Audio);
    EXPECT_EQ(first.typeChange->subtype, MEDIASUBTYPE_PCM);
    WAVEFORMATEX format = WaveFormatOf(*first.typeChange);
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.nBlockAlign, 2);
    // 22050 frames of 2 bytes each. The derived fields must be recomputed for mono and not carried
    // over from stereo.
    EXPECT_EQ(format.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(format.cbSize, 0);
    std::size_t audible = 0;
    for (std::size_t i = before; i < got.size(); ++i) {
        // The type belongs on the first sample after the change and on no later one.
        EXPECT_EQ(i == before, got[i].typeChange.has_value());
        for (std::size_t b = 0; b + 1 < got[i].bytes.size(); b += 2) {
            std::int16_t s;
            std::memcpy(&s, &got[i].bytes[b], 2);
            audible += s != 0;
        }
    }
    EXPECT_EQ(audible, 0u) << "stereo audio from before the change came out after it";
}

TEST(TempoFilter, RefusedTypeChangeAbortsTheStream) {
    TempoChain chain(PcmType(2, 44100), 8192);
    ASSERT_TRUE(chain.Connected());
    ASSERT_EQ(chain.Pause(), S_OK);
    CMediaType surround = PcmType(6, 44100);
    // The source gets this code back, while the event below carries a different one. The sample
    // itself is not delivered, but the sink receives an end of stream so that it does not wait for
    // more data.
    EXPECT_EQ(chain.Push(Tone(256, 2, 440, 44100), &surround), VFW_E_INVALIDMEDIATYPE);
    EXPECT_TRUE(chain.Sink().Received().empty());
    EXPECT_EQ(chain.Sink().EndOfStreams(), 1);
    std::vector<nemar::testing::RecordedEvent> events = chain.Events().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, EC_ERRORABORT);
    EXPECT_EQ(events[0].param1, VFW_E_TYPE_NOT_ACCEPTED);
}

TEST(TempoFilter, TempoChangeWhilePlayingDropsBufferedAudio) {
    TempoChain chain(PcmType(1, 44100), 8192);
    ASSERT_TRUE(chain.Connected());
    // The slow tempo is set before streaming, so the tone pushed next goes through the stretcher
    // and not through the pass-through path.
    ASSERT_EQ(chain.SetTempo(50), S_OK);
    ASSERT_EQ(chain.Pause(), S_OK);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(chain.Push(Tone(2048, 1, 440, 44100, i * 2048)), S_OK);
    std::size_t before = chain.Sink().Received().size();
    ASSERT_EQ(chain.SetTempo(200), S_OK);
    std::vector<std::int16_t> silence(2048, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(chain.Push(silence), S_OK);
    std::vector<ReceivedSample> got = chain.Sink().Received();
    for (std::size_t i = before; i < got.size(); ++i)
        for (std::size_t b = 0; b + 1 < got[i].bytes.size(); b += 2)
            ASSERT_EQ(got[i].bytes[b] | got[i].bytes[b + 1], 0)
                << "audio of the old tempo came out after the change";
}

TEST(TempoFilter, EndOfStreamAndStopPassDownstream) {
    TempoChain chain(PcmType(2, 44100));
    ASSERT_TRUE(chain.Connected());
    ASSERT_EQ(chain.Pause(), S_OK);
    EXPECT_EQ(chain.Source().PushEndOfStream(), S_OK);
    EXPECT_EQ(chain.Sink().EndOfStreams(), 1);
    chain.Stop();
    // Stopping decommits the allocators, so a late push fails for want of a buffer.
    EXPECT_EQ(chain.Push(Tone(16, 2, 440, 44100)), VFW_E_NOT_COMMITTED);
}

}  // namespace
}  // namespace pacetone::testing
