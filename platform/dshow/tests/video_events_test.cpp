// The events the video decoder and renderer raise on real graphs: EC_VIDEOFRAMEREADY when the
// pictures change size mid-stream (the output follows the new size), the vendor's
// sample-fetch failure when the renderer's buffers go while it runs (never at a stop), and no
// first-data notice for a seek into the middle of a GOP.
#include "graph_test_support.h"

#include <evcode.h>
#include <nemar/viz_video.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nemar::dshow_testing {
namespace {

using nemar::testing::MakeWithFfmpeg;

// H.264 test picture of the given size in MPEG-TS, a key frame every keyInterval pictures.
bool MakeTestPicture(const std::string& hostPath, const std::string& size, double seconds,
                     int keyInterval = 25) {
    return MakeWithFfmpeg({"-f", "lavfi", "-i",
                           "testsrc=s=" + size + ":r=25:d=" + std::to_string(seconds), "-c:v",
                           "libx264", "-g", std::to_string(keyInterval), "-pix_fmt", "yuv420p"},
                          hostPath);
}

// A graph with three seconds of 160x120 H.264 rendered; empty when it cannot be made.
Graph ThreeSecondClip(const MediaTestRoot& root) {
    if (!MakeTestPicture(root.MediaHostPath("clip.ts"), "160x120", 3))
        return {};
    Graph graph = Graph::Create();
    if (graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.ts").c_str(), nullptr) !=
        S_OK)
        return {};
    return graph;
}

// How often each event code is queued now.
std::map<long, int> CountEvents(IMediaEventEx* events) {
    std::map<long, int> counts;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (events->GetEvent(&code, &p1, &p2, 0) == S_OK)
        ++counts[code];
    return counts;
}

// Waits for an event of the code (other events are dropped); its first parameter, or none.
std::optional<LONG_PTR> WaitForEvent(IMediaEventEx* events, long wanted,
                                     long timeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (std::chrono::steady_clock::now() < deadline)
        if (events->GetEvent(&code, &p1, &p2, 100) == S_OK && code == wanted)
            return p1;
    return std::nullopt;
}

TEST(VideoEvents, APictureSizeChangeIsFollowedAndAnnounced) {
    MediaTestRoot root;
    ASSERT_TRUE(nemar::testing::MakeSizeChangingVideo(root.MediaHostPath("sizes.ts"), "160x120",
                                                       "320x240"));
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("sizes.ts").c_str(), nullptr),
        S_OK);
    nemar::ComPtr<IBasicVideo> video;
    ASSERT_EQ(graph.builder.As(IID_IBasicVideo, &video), S_OK);
    long width = 0, height = 0;
    ASSERT_EQ(video->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);

    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    std::map<long, int> events = CountEvents(graph.events.Get());
    EXPECT_EQ(events[EC_VIDEOFRAMEREADY], 2) << "the first picture and the first larger one";
    EXPECT_EQ(events[EC_VIZ_FIRST_FRAME_DRAWN], 1);
    EXPECT_EQ(events[EC_VIZ_SAMPLE_FAIL], 0);
    ASSERT_EQ(video->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    long bytes = 0;
    ASSERT_EQ(video->GetCurrentImage(&bytes, nullptr), S_OK);
    EXPECT_EQ(bytes, long(sizeof(BITMAPINFOHEADER)) + 320 * 240 * 4) << "drawn at its own size";
    graph.control->Stop();
}

// The decoder asks the renderer's allocator for each picture's buffer: gone while the renderer
// runs, that is the vendor's sample-fetch failure with the allocator's answer.
TEST(VideoEvents, BuffersGoneWhileRunningAreASampleFailure) {
    MediaTestRoot root;
    Graph graph = ThreeSecondClip(root);
    ASSERT_TRUE(graph.control);
    nemar::ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(graph.builder->FindFilterByName(kVizVideoRendererName, renderer.Out()), S_OK);
    nemar::ComPtr<IPin> input;
    ASSERT_EQ(renderer->FindPin(u"Input", input.Out()), S_OK);
    nemar::ComPtr<IMemInputPin> memory;
    ASSERT_EQ(input.As(IID_IMemInputPin, &memory), S_OK);
    nemar::ComPtr<IMemAllocator> allocator;
    ASSERT_EQ(memory->GetAllocator(allocator.Out()), S_OK);

    ASSERT_EQ(graph.control->Run(), S_OK);
    ASSERT_EQ(WaitForEvent(graph.events.Get(), EC_VIDEOFRAMEREADY), LONG_PTR(0));
    ASSERT_EQ(allocator->Decommit(), S_OK);
    EXPECT_EQ(WaitForEvent(graph.events.Get(), EC_VIZ_SAMPLE_FAIL), LONG_PTR(VFW_E_NOT_COMMITTED));
    graph.control->Stop();
}

// A stop decommits the same buffers, renderer first: that is no failure.
TEST(VideoEvents, StoppingIsNoSampleFailure) {
    MediaTestRoot root;
    Graph graph = ThreeSecondClip(root);
    ASSERT_TRUE(graph.control);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(graph.control->Run(), S_OK);
        ASSERT_EQ(WaitForEvent(graph.events.Get(), EC_VIDEOFRAMEREADY), LONG_PTR(0));
        ASSERT_EQ(graph.control->Stop(), S_OK);
        EXPECT_EQ(CountEvents(graph.events.Get())[EC_VIZ_SAMPLE_FAIL], 0);
    }
}

// A stream that played and then fails packet after packet (every picture after the first
// second damaged) has given up: the decoder raises the vendor's decoding error with FFmpeg's.
TEST(VideoEvents, AStreamThatFailsForLongGivesUp) {
    MediaTestRoot root;
    const std::string path = root.MediaHostPath("clip.avi");
    ASSERT_TRUE(MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=4", "-c:v", "mpeg4", "-g", "5"}, path));
    ASSERT_TRUE(DamageVideoChunks(path, 25, 100));
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.avi").c_str(), nullptr),
        S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    ASSERT_EQ(WaitForEvent(graph.events.Get(), EC_VIDEOFRAMEREADY), LONG_PTR(0));
    std::optional<LONG_PTR> error = WaitForEvent(graph.events.Get(), EC_VIZ_DECODE_ERROR);
    ASSERT_TRUE(error.has_value());
    EXPECT_LT(*error, 0);
    graph.control->Stop();
}

// MPEG-TS seeks land on any picture, here a P picture two seconds into a four-second GOP: the
// decoder takes the pictures before the next key frame without a picture out and without
// refusing them, so no first-data notice goes out and the stream plays on from the key frame.
TEST(VideoEvents, ASeekIntoAGopIsNoFirstDataFailure) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTestPicture(root.MediaHostPath("gop.ts"), "160x120", 5, 100));
    TestWindow window(u"MidGopSeekTest");
    Graph graph = Graph::RenderedFor(MediaTestRoot::MediaDevicePath("gop.ts"), window.Get());
    ASSERT_TRUE(graph.control);
    ASSERT_EQ(graph.control->Pause(), S_OK);
    LONGLONG position = 20000000;
    ASSERT_EQ(graph.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                          AM_SEEKING_NoPositioning),
              S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    const UINT firstDataFail = RegisterWindowMessageW(u"VIZ_CDK_DEMUX_FIRST_DATA_FAIL");
    // The window's messages run until the end of the stream is posted (6025 with EC_COMPLETE
    // queued), each checked on the way.
    MSG message{};
    bool complete = false, noticed = false;
    while (!complete && window.WaitFor(6025, &message)) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (graph.events->GetEvent(&code, &p1, &p2, 0) == S_OK)
            complete |= code == EC_COMPLETE;
        MSG other{};
        while (PeekMessageW(&other, window.Get(), firstDataFail, firstDataFail, PM_REMOVE))
            noticed = true;
    }
    EXPECT_TRUE(complete);
    EXPECT_FALSE(noticed);
    graph.control->Stop();
}

}  // namespace
}  // namespace nemar::dshow_testing
