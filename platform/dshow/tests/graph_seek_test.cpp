// Seeking a graph with picture and sound over and over, as a player's previous, next and slider
// do: each pause, new position and run plays on from the new position at once, with sound or
// without. The source tells the graph's notify window once that its seekability is known.
#include "graph_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace nemar::dshow_testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr LONGLONG kHnsPerSecond = 10'000'000;

// Plays into a WAV at the pace a sound device takes the sound, for the life of the object.
class PacedWavOutput {
public:
    explicit PacedWavOutput(const std::string& hostPath) {
        setenv("NEMAR_AUDIO_OUT", hostPath.c_str(), 1);
        unsetenv("NEMAR_AUDIO_PACE");
    }
    ~PacedWavOutput() { unsetenv("NEMAR_AUDIO_OUT"); }
};

// Pause, move, run, and wait (bounded) until the position passes the target.
bool SeekAndPlay(Graph& graph, LONGLONG target, std::chrono::seconds limit) {
    if (graph.control->Pause() != S_OK)
        return false;
    LONGLONG position = target;
    if (graph.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                    AM_SEEKING_NoPositioning) != S_OK ||
        graph.control->Run() != S_OK)
        return false;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (graph.seeking->GetCurrentPosition(&position) == S_OK && position > target)
            return true;
    }
    return false;
}

TEST(GraphSeek, RepeatedSeeksOnVideoWithSoundPlayOnAtOnce) {
    MediaTestRoot root;
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=120", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=44100:duration=120", "-c:v", "mpeg4", "-g", "50", "-c:a",
         "aac"},
        root.MediaHostPath("clip.mp4")));
    PacedWavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.mp4").c_str(), nullptr),
        S_OK);
    // Forward by about seven seconds a round, back to the start after the end.
    for (int round = 0; round < 40; ++round) {
        const LONGLONG target = (round * 7 % 110) * kHnsPerSecond + round * 130'000;
        ASSERT_TRUE(SeekAndPlay(graph, target, std::chrono::seconds(3)))
            << "round " << round << " at " << target / 10'000 << " ms";
    }
    graph.control->Stop();
}

// Without sound the picture shown last tells where playback is: a player's time and its A-B
// marks read the position while the file plays, and after a seek.
TEST(GraphSeek, AFileWithoutSoundTellsItsPositionAsItPlays) {
    MediaTestRoot root;
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=20", "-c:v", "mpeg4", "-g", "25"},
        root.MediaHostPath("silent.mp4")));
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("silent.mp4").c_str(), nullptr),
        S_OK);
    // The video player adds an audio renderer nothing feeds as the pictures' clock.
    nemar::ComPtr<IBaseFilter> clock;
    ASSERT_EQ(CoCreateInstance(CLSID_AudioRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               clock.OutVoid()),
              S_OK);
    ASSERT_EQ(graph.builder->AddFilter(clock.Get(), u"clock"), S_OK);
    nemar::ComPtr<IReferenceClock> reference;
    ASSERT_EQ(clock.As(IID_IReferenceClock, &reference), S_OK);
    nemar::ComPtr<IMediaFilter> asFilter;
    ASSERT_EQ(graph.builder.As(IID_IMediaFilter, &asFilter), S_OK);
    ASSERT_EQ(asFilter->SetSyncSource(reference.Get()), S_OK);
    ASSERT_TRUE(SeekAndPlay(graph, kHnsPerSecond / 2, std::chrono::seconds(5)));
    ASSERT_TRUE(SeekAndPlay(graph, 12 * kHnsPerSecond, std::chrono::seconds(5)));
    LONGLONG position = 0;
    ASSERT_EQ(graph.seeking->GetCurrentPosition(&position), S_OK);
    EXPECT_LT(position, 14 * kHnsPerSecond) << "the position runs at the file's pace";
    graph.control->Stop();
}

TEST(GraphSeek, TheFirstStartPostsTheSeekableNoticeOnce) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("tone.wav"), "-c:a pcm_s16le", 0.5));
    WavOutput out(root.Path() + "/out.wav");
    TestWindow window(u"SeekableNoticeTest");
    Graph graph = Graph::RenderedFor(MediaTestRoot::MediaDevicePath("tone.wav"), window.Get());
    ASSERT_TRUE(graph.control);
    const UINT seekable = RegisterWindowMessageW(u"VIZ_CDK_DEMUX_UPDATE_SEEKABLE");
    ASSERT_NE(seekable, 0u);
    MSG message{};
    ASSERT_EQ(graph.control->Pause(), S_OK);
    EXPECT_TRUE(window.WaitFor(seekable, &message));
    EXPECT_EQ(message.lParam, 0);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    graph.control->Stop();
    ASSERT_EQ(graph.control->Pause(), S_OK);  // a second start of the same file
    graph.control->Stop();
    EXPECT_FALSE(PeekMessageW(&message, window.Get(), seekable, seekable, PM_REMOVE));
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (graph.events->GetEvent(&code, &p1, &p2, 0) == S_OK)
        EXPECT_LT(code, 0x8F00) << "a notice was queued as an event";
}

}  // namespace
}  // namespace nemar::dshow_testing
