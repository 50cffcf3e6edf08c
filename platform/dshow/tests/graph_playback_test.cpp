// The filter graph from CoCreateInstance to the WAV the audio renderer writes: rendering files
// of every audio format the players meet, the filters it builds, events, seeking, volume and
// the failures of RenderFile.
#include "graph_test_support.h"

#include <evcode.h>
#include <mmsystem.h>
#include <windows.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <fstream>

namespace nemar::dshow_testing {
namespace {

// Drives whole graphs through the COM interfaces a player uses and judges them by return codes,
// events and the WAV that comes out. A typical test makes a tone under a MediaTestRoot, names the
// output with WavOutput, then renders the file and plays it with PlayToEnd. Where the WAV is
// checked, the Graph is emptied first, because the file is complete only when the renderer has
// gone.
TEST(GraphPlayback, RendersEachAudioFormatToTheEnd) {
    MediaTestRoot root;
    const struct {
        const char* file;
        const char* encoder;
    } kFormats[] = {
        {"tone.mp3", "-c:a libmp3lame -b:a 128k"},
        {"tone.flac", "-c:a flac"},
        {"tone.wav", "-c:a pcm_s16le"},
        {"tone.ogg", "-c:a libvorbis"},
        {"tone.m4a", "-c:a aac -b:a 128k"},
        {"tone.wma", "-c:a wmav2 -b:a 128k"},
        {"tone.wv", "-c:a wavpack"},
        {"tone.tta", "-c:a tta"},
        {"tone96k.flac", "-c:a flac -ar 96000"},
        {"tone51.flac", "-c:a flac -ac 6"},
    };
    // A new graph for each format keeps one format's filters out of the next; the WAV path is the
    // same each time, so it is read within the round.
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format.file);
        ASSERT_TRUE(MakeTone(root.MediaHostPath(format.file), format.encoder, 2.0));
        WavOutput out(root.Path() + "/out.wav");
        Graph graph = Graph::Create();
        ASSERT_TRUE(graph.builder);
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(format.file).c_str(), nullptr),
            S_OK);
        LONGLONG duration = 0;
        ASSERT_EQ(graph.seeking->GetDuration(&duration), S_OK);
        // Durations are in 100-ns units, so two seconds is 20000000. The tolerance leaves room for
        // formats whose duration is not exact to the sample.
        EXPECT_NEAR(double(duration) / 1e7, 2.0, 0.1);
        EXPECT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        graph.control->Stop();
        graph = Graph();  // the renderer goes, and with it the WAV is closed
        WavContents wav = ReadWav(out.Path());
        ASSERT_TRUE(wav.valid);
        // The last two inputs put these limits to the test: six channels must be mixed down to at
        // most two, and 96000 Hz brought down to at most 48000.
        EXPECT_LE(wav.channels, 2);
        EXPECT_LE(wav.sampleRate, 48000);
        EXPECT_NEAR(wav.Seconds(), 2.0, 0.06);
        // The band is 431.2 to 448.8 Hz. It catches a wrong rate that the ear of a length check
        // might miss: 96 kHz samples labelled as 48 kHz would sound at 220 Hz.
        EXPECT_NEAR(wav.DominantHz(), 440.0, 440.0 * 0.02);
    }
}

TEST(GraphPlayback, BuildsSourceDecoderAndRenderer) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.mp3"), "-c:a libmp3lame", 1.0));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    std::u16string path = MediaTestRoot::MediaDevicePath("a.mp3");
    ASSERT_EQ(graph.builder->RenderFile(path.c_str(), nullptr), S_OK);

    nemar::ComPtr<IEnumFilters> filters;
    ASSERT_EQ(graph.builder->EnumFilters(filters.Out()), S_OK);
    std::vector<std::u16string> names;
    IBaseFilter* filter = nullptr;
    // Next hands over one filter with a reference and returns something other than S_OK at the end
    // of the list.
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        FILTER_INFO info{};
        filter->QueryFilterInfo(&info);
        names.push_back(info.achName);
        EXPECT_NE(info.pGraph, nullptr);
        // QueryFilterInfo adds a reference to the graph it reports; unless it is released, the
        // graph would outlive its Graph object.
        if (info.pGraph)
            info.pGraph->Release();
        filter->Release();
    }
    // The names are compared in order as well, source first and renderer last. The source filter
    // goes by the path it was given.
    const std::vector<std::u16string> expected = {path, u"Audio Decoder", u"Audio Renderer"};
    EXPECT_EQ(names, expected);

    nemar::ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(graph.builder->FindFilterByName(u"Audio Renderer", renderer.Out()), S_OK);
    CLSID clsid{};
    renderer->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_AudioRender);
    // A file with sound alone must not bring a video renderer into the graph.
    EXPECT_EQ(graph.builder->FindFilterByName(u"VIZ Video Renderer", renderer.Out()),
              VFW_E_NOT_FOUND);
}

TEST(GraphPlayback, RenderFileFailures) {
    MediaTestRoot root;
    {
        // The inner block closes the stream, so the bytes are on disk before a graph opens the
        // file.
        std::ofstream garbage(root.MediaHostPath("noise.mp3"), std::ios::binary);
        // A fixed pattern instead of random bytes, so each run sees the same file: it begins 0,
        // 138, 25 and repeats after 251 bytes.
        for (int i = 0; i < 4096; ++i)
            garbage.put(char(i * 7919 % 251));
    }
    std::ofstream(root.MediaHostPath("empty.wav")).close();
    const struct {
        const char* what;
        std::u16string path;
        HRESULT expected;
    } kCases[] = {
        {"missing", MediaTestRoot::MediaDevicePath("absent.mp3"),
         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"outside the root", u"\\..\\..\\etc\\passwd", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"not media", MediaTestRoot::MediaDevicePath("noise.mp3"), VFW_E_UNKNOWN_FILE_TYPE},
        {"empty", MediaTestRoot::MediaDevicePath("empty.wav"), VFW_E_UNKNOWN_FILE_TYPE},
    };
    // A path that climbs out of the root gets the same answer as an absent file, while a file that
    // exists but cannot be recognised, even an empty one, gets a different one.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Graph graph = Graph::Create();
        EXPECT_EQ(graph.builder->RenderFile(c.path.c_str(), nullptr), c.expected);
        nemar::ComPtr<IEnumFilters> filters;
        ASSERT_EQ(graph.builder->EnumFilters(filters.Out()), S_OK);
        IBaseFilter* left = nullptr;
        // S_FALSE on the first request means the graph is empty: whatever RenderFile added before
        // it failed must have been taken out again.
        EXPECT_EQ(filters->Next(1, &left, nullptr), S_FALSE) << "a failed render leaves filters";
    }
    Graph graph = Graph::Create();
    EXPECT_EQ(graph.builder->RenderFile(nullptr, nullptr), E_POINTER);
}

TEST(GraphPlayback, EventsQueueOneCompletion) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.wav"), "-c:a pcm_s16le", 0.5));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.wav").c_str(), nullptr),
              S_OK);
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // With a timeout of 0, E_ABORT means an empty queue, so rendering alone has raised no event.
    EXPECT_EQ(graph.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_EQ(graph.events->WaitForCompletion(0, &code), VFW_E_WRONG_STATE);  // not running
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    // PlayToEnd leaves the completion in the queue, so it can still be fetched here.
    ASSERT_EQ(graph.events->GetEvent(&code, &p1, &p2, 1000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // The first parameter of EC_COMPLETE is the HRESULT of the playback.
    EXPECT_EQ(p1, S_OK);
    EXPECT_EQ(graph.events->FreeEventParams(code, p1, p2), S_OK);
    EXPECT_EQ(graph.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);  // only one

    OAEVENT handle = 0;
    EXPECT_EQ(graph.events->GetEventHandle(&handle), S_OK);
    EXPECT_NE(handle, 0);
    // The one flag defined is AM_MEDIAEVENT_NONOTIFY, with the value 1, so 2 must be refused.
    EXPECT_EQ(graph.events->SetNotifyFlags(2), E_INVALIDARG);
}

TEST(GraphPlayback, NotifyWindowHearsOfEachEvent) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.wav"), "-c:a pcm_s16le", 0.3));
    WavOutput out(root.Path() + "/out.wav");
    TestWindow notified(u"GraphNotifyTest");
    HWND window = notified.Get();
    ASSERT_NE(window, nullptr);

    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.wav").c_str(), nullptr),
              S_OK);
    const long kGraphEvent = 6025;  // the players' WM_GRAPH_EVENT
    // The last argument is the caller's own value, which must come back unchanged as lParam.
    ASSERT_EQ(graph.events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kGraphEvent, 77),
              S_OK);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    MSG message{};  // the window also hears the source's registered notices: not looked at
    // The message number is both the lower and upper bound of the filter, so other messages stay
    // in the queue untouched.
    ASSERT_TRUE(PeekMessageW(&message, window, kGraphEvent, kGraphEvent, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(kGraphEvent));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.lParam, 77);
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // The message merely announces the event; the event itself still waits in the queue.
    EXPECT_EQ(graph.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);

    // Window 0 (as the players' Close sets) stops the messages.
    ASSERT_EQ(graph.events->SetNotifyWindow(0, 0, 0), S_OK);
    graph.control->Stop();
    LONGLONG start = 0;
    // The first run left the position at the end, so go back to the start to have something to
    // play. Stop flags of 0 mean no positioning, which is why the stop pointer may be null.
    graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    EXPECT_FALSE(PeekMessageW(&message, window, kGraphEvent, kGraphEvent, PM_REMOVE));
}

TEST(GraphPlayback, StateChangesAreImmediate) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.flac"), "-c:a flac", 1.0));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.flac").c_str(), nullptr),
              S_OK);
    // The steps include going to Run straight from Stopped, as well as by way of Paused.
    const struct {
        HRESULT (STDMETHODCALLTYPE IMediaControl::*change)();
        OAFilterState expected;
    } kSteps[] = {
        {&IMediaControl::Pause, State_Paused}, {&IMediaControl::Run, State_Running},
        {&IMediaControl::Pause, State_Paused}, {&IMediaControl::Stop, State_Stopped},
        {&IMediaControl::Run, State_Running},  {&IMediaControl::Stop, State_Stopped},
    };
    for (const auto& step : kSteps) {
        ASSERT_EQ((graph.control.Get()->*step.change)(), S_OK);
        // No filter state has the value -1, so a GetState that wrote nothing would fail the
        // comparison.
        OAFilterState state = -1;
        // S_OK within 1 ms shows the change is complete; a change still under way would be
        // reported with VFW_S_STATE_INTERMEDIATE.
        EXPECT_EQ(graph.control->GetState(1, &state), S_OK);
        EXPECT_EQ(state, step.expected);
    }
    // While running, the graph's filters and connections do not change.
    ASSERT_EQ(graph.control->Run(), S_OK);
    EXPECT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.flac").c_str(), nullptr),
              VFW_E_NOT_STOPPED);
    graph.control->Stop();
}

TEST(GraphPlayback, StartPositionAndStopPosition) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.mp3"), "-c:a libmp3lame", 3.0));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.mp3").c_str(), nullptr),
              S_OK);
    LONGLONG start = 10000000, stop = 25000000;  // 1.0 s to 2.5 s
    // AM_SEEKING_ReturnTime has the position written back into start, which the next check reads.
    ASSERT_EQ(
        graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning | AM_SEEKING_ReturnTime,
                                    &stop, AM_SEEKING_AbsolutePositioning),
        S_OK);
    EXPECT_EQ(start, 10000000);
    LONGLONG current = 0;
    ASSERT_EQ(graph.seeking->GetCurrentPosition(&current), S_OK);
    // The new position shows at once, before the graph has run.
    EXPECT_EQ(current, 10000000);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    ASSERT_EQ(graph.seeking->GetCurrentPosition(&current), S_OK);
    // Playback must end at the stop position, not at the file's end of 3.0 s.
    EXPECT_NEAR(double(current) / 1e7, 2.5, 0.05);
    graph = Graph();
    WavContents wav = ReadWav(out.Path());
    ASSERT_TRUE(wav.valid);
    // From 1.0 s to 2.5 s leaves 1.5 s of sound. A start or stop that was ignored would give 2.5 s
    // or 2.0 s.
    EXPECT_NEAR(wav.Seconds(), 1.5, 0.05);
}

TEST(GraphPlayback, SeekClampsToTheFile) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.wav"), "-c:a pcm_s16le", 1.0));
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.wav").c_str(), nullptr),
              S_OK);
    const struct {
        LONGLONG asked, expected;
    } kCases[] = {{-50000000, 0}, {5000000, 5000000}, {990000000, 10000000}};
    for (const auto& c : kCases) {
        LONGLONG position = c.asked;
        ASSERT_EQ(graph.seeking->SetPositions(
                      &position, AM_SEEKING_AbsolutePositioning | AM_SEEKING_ReturnTime, nullptr,
                      AM_SEEKING_NoPositioning),
                  S_OK);
        EXPECT_EQ(position, c.expected);
    }
    // A null position is an error when the flags ask for positioning.
    EXPECT_EQ(graph.seeking->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr, 0),
              E_POINTER);
    double rate = 0;
    EXPECT_EQ(graph.seeking->SetRate(1.5), S_OK);
    EXPECT_EQ(graph.seeking->GetRate(&rate), S_OK);
    EXPECT_EQ(rate, 1.5);
    // A refused rate of zero is the lower limit tested; 1.5 above is accepted and read back
    // exactly.
    EXPECT_EQ(graph.seeking->SetRate(0.0), E_INVALIDARG);
}

TEST(GraphPlayback, VolumeAndBalanceReachTheWav) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.wav"), "-c:a pcm_s16le", 0.5));
    // Volume and balance are in hundredths of a decibel, so -10000 is silence, and a negative
    // balance turns down the right side. The master volume holds the left channel in the low word
    // and the right in the high word, so 0x0000FFFF silences the right.
    const struct {
        const char* what;
        long volume, balance;
        DWORD master;
        bool leftAudible, rightAudible;
    } kCases[] = {
        {"full", 0, 0, 0xFFFFFFFF, true, true},
        {"muted", -10000, 0, 0xFFFFFFFF, false, false},
        {"left only", 0, -10000, 0xFFFFFFFF, true, false},
        {"right only", 0, 10000, 0xFFFFFFFF, false, true},
        {"master right off", 0, 0, 0x0000FFFF, true, false},
        {"master at a quarter", 0, 0, 0x40004000, false, false},
    };
    // Taken from the first case, which must therefore stay the one with everything at full volume;
    // the later cases are measured against it.
    int fullPeak = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WavOutput out(root.Path() + "/out.wav");
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.wav").c_str(), nullptr),
            S_OK);
        ASSERT_EQ(waveOutSetVolume(nullptr, c.master), MMSYSERR_NOERROR);
        ASSERT_EQ(graph.audio->put_Volume(c.volume), S_OK);
        ASSERT_EQ(graph.audio->put_Balance(c.balance), S_OK);
        // Starts at a value outside the volume range, so that a get_Volume that wrote nothing is
        // noticed.
        long volume = 1;
        EXPECT_EQ(graph.audio->get_Volume(&volume), S_OK);
        EXPECT_EQ(volume, c.volume);
        // Volume ends at 0 and balance at 10000, so both values are one too high. Refusing them
        // must not disturb the settings made above, since the peaks below are still checked
        // against the case.
        EXPECT_EQ(graph.audio->put_Volume(1), E_INVALIDARG);
        EXPECT_EQ(graph.audio->put_Balance(10001), E_INVALIDARG);
        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        graph = Graph();
        WavContents wav = ReadWav(out.Path());
        ASSERT_TRUE(wav.valid);
        if (fullPeak == 0)
            fullPeak = wav.Peak(0);
        // Audible here means above half of the full peak. A master of 0x4000 out of 0xFFFF is
        // about a quarter, so that case counts as inaudible on both sides though it is not silent.
        EXPECT_EQ(wav.Peak(0) > fullPeak / 2, c.leftAudible);
        EXPECT_EQ(wav.Peak(1) > fullPeak / 2, c.rightAudible);
    }
    // The master volume outlives the graphs, so put it back to full for the tests that follow.
    waveOutSetVolume(nullptr, 0xFFFFFFFF);
}

TEST(GraphPlayback, BasicAudioWithoutRendererIsNotProvided) {
    MediaTestRoot root;
    Graph graph = Graph::Create();
    // The graph offers its audio interface even when empty, but without a renderer there is
    // nothing to take the volume.
    EXPECT_EQ(graph.audio->put_Volume(0), E_NOTIMPL);
}

}  // namespace
}  // namespace nemar::dshow_testing
