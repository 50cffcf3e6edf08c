// The chip vendor's stand-ins on clips made by ffmpeg: the demultiplexer's answers for each
// container (type, FourCC, audio codec id, seekability, tracks, aspect, display size), the
// renderer under the vendor's name with its placement interfaces, and the placeholder decoder
// for video that no decoder takes.
#include "graph_test_support.h"

#include <nemar/media_streams.h>
#include <nemar/viz_video.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace nemar::dshow_testing {
namespace {

// The first character goes into the lowest byte, so "H264" becomes 0x34363248. The reference to an
// array of five accepts only literals of four characters and the terminator, and the BYTE casts
// keep a negative char from spreading its sign over the higher bytes.
unsigned FourCC(const char (&text)[5]) {
    return unsigned(BYTE(text[0])) | unsigned(BYTE(text[1])) << 8 | unsigned(BYTE(text[2])) << 16 |
           unsigned(BYTE(text[3])) << 24;
}

// The first filter of the graph that answers iid.
template <class T>
nemar::ComPtr<T> FindVendor(IGraphBuilder* graph, REFIID iid) {
    // The result stays empty when the enumeration fails or no filter answers, so callers assert it
    // before use.
    nemar::ComPtr<T> found;
    nemar::ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(filters.Out())))
        return found;
    nemar::ComPtr<IBaseFilter> filter;
    // The filters are asked one at a time in the enumerator's order, and the search stops at the
    // first that succeeds.
    while (filters->Next(1, filter.Out(), nullptr) == S_OK)
        if (SUCCEEDED(filter->QueryInterface(iid, found.OutVoid())))
            return found;
    return found;
}

struct Clip {
    const char* file;
    std::vector<std::string> arguments;  // inputs and codecs; ffmpeg adds the output
};

// The picture is joined ahead of the tone, which makes it ffmpeg's input 0 and the tone input 1.
// The -map options of the two-track clip rely on that order.
const std::vector<std::string> kPicture = {"-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=1"};
const std::vector<std::string> kTone = {"-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=44100:duration=1"};

// The parts keep their order, which matters to ffmpeg: inputs have to come before the codec
// options for the output.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(VizVideoFilters, DemultiplexerAnswersForEachContainer) {
    MediaTestRoot root;
    struct Case {
        Clip clip;
        int container;
        std::optional<unsigned> fourCC;  // none: any non-zero
        int audioCodec;
    };
    // The FourCC depends on the container as well as the codec: libx264 is H264 in Matroska but
    // avc1 in MP4. The audio id follows the codec, so mp3 is 85 in both Matroska and FLV. FLV and
    // MPEG-TS store no FourCC of their own, so for them any non-zero value will do.
    const Case cases[] = {
        {{"a.mkv", Join({kPicture, kTone, {"-c:v", "libx264", "-c:a", "libmp3lame"}})},
         kVizContainerMkv,
         FourCC("H264"),
         85},
        {{"a.mp4", Join({kPicture, kTone, {"-c:v", "libx264", "-c:a", "aac"}})},
         kVizContainerMp4,
         FourCC("avc1"),
         43712},
        {{"a.avi", Join({kPicture, kTone, {"-c:v", "mpeg4", "-tag:v", "XVID", "-c:a", "ac3"}})},
         kVizContainerAvi,
         FourCC("XVID"),
         8192},
        {{"a.wmv", Join({kPicture, kTone, {"-c:v", "wmv2", "-c:a", "wmav2"}})},
         kVizContainerAsf,
         FourCC("WMV2"),
         353},
        {{"a.flv", Join({kPicture, kTone, {"-c:v", "flv1", "-c:a", "libmp3lame"}})},
         kVizContainerFlv,
         std::nullopt,
         85},
        {{"a.ts", Join({kPicture, kTone, {"-c:v", "mpeg2video", "-c:a", "mp2"}})},
         kVizContainerTs,
         std::nullopt,
         80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.file);
        ASSERT_TRUE(
            nemar::testing::MakeWithFfmpeg(c.clip.arguments, root.MediaHostPath(c.clip.file)));
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(c.clip.file).c_str(), nullptr),
            S_OK);
        auto video = FindVendor<IVizVideoInfo>(graph.builder.Get(), IID_IVizVideoInfo);
        ASSERT_TRUE(video);
        VideoStreamInfo info{};
        ASSERT_EQ(video->GetVideoInfo(&info), S_OK);
        EXPECT_EQ(info.containerType, c.container);
        // An empty optional means that the exact code is left open, but the demultiplexer must
        // still report one.
        if (c.fourCC)
            EXPECT_EQ(info.fourCC, *c.fourCC) << std::hex << info.fourCC;
        else
            EXPECT_NE(info.fourCC, 0u);

        auto audio = FindVendor<IVizAudioInfo>(graph.builder.Get(), IID_IVizAudioInfo);
        ASSERT_TRUE(audio);
        AudioStreamInfo audioInfo{};
        ASSERT_EQ(audio->GetAudioInfo(&audioInfo), S_OK);
        EXPECT_EQ(audioInfo.codecId, c.audioCodec);
        // The tone is generated at 44100 Hz and no case asks for resampling, so the rate is the
        // same for each container.
        EXPECT_EQ(audioInfo.sampleRate, 44100);

        auto seekable = FindVendor<IVizSeekable>(graph.builder.Get(), IID_IVizSeekable);
        int canSeek = 0;
        ASSERT_TRUE(seekable);
        EXPECT_EQ(seekable->GetSeekable(&canSeek), S_OK);
        // Seekable is expected for the whole table, FLV included.
        EXPECT_EQ(canSeek, 1);
        auto bitRate = FindVendor<IVizBitRate>(graph.builder.Get(), IID_IVizBitRate);
        int bits = 0;
        ASSERT_TRUE(bitRate);
        EXPECT_EQ(bitRate->GetBitRate(&bits), S_OK);
        // The rate depends on the encoder, so only its being positive is checked.
        EXPECT_GT(bits, 0);

        nemar::ComPtr<IBaseFilter> renderer;
        ASSERT_EQ(graph.builder->FindFilterByName(kVizVideoRendererName, renderer.Out()), S_OK);
        // All three interfaces must come from the renderer found by name, not from just any filter
        // in the graph as FindVendor would allow.
        for (const IID* iid :
             {&IID_IVizRendererWindow, &IID_IVizRendererDestination, &IID_IVizFrameAccess}) {
            nemar::ComPtr<IUnknown> control;
            EXPECT_EQ(renderer->QueryInterface(*iid, control.OutVoid()), S_OK);
        }
    }
}

TEST(VizVideoFilters, AspectAsTheVendorReportsIt) {
    MediaTestRoot root;
    struct Case {
        Clip clip;
        int value, kind;
        int displayWidth, displayHeight;
    };
    // Where the aspect is reported depends on the container. MP4 packs the pixel ratio into the
    // value: 32 << 16 | 27 = 2097179 with kind 0. The MPEG-2 stream gives 3 with kind 2. Matroska
    // leaves the value at 0 and gives a display size instead: 160 * 4 / 3 = 213.3, cut to 213, by
    // 120. Square pixels leave everything at 0.
    const Case cases[] = {
        {{"sar.mp4", Join({kPicture, {"-vf", "setsar=32/27", "-c:v", "libx264"}})},
         32 << 16 | 27,
         0,
         0,
         0},
        {{"wide.ts", Join({kPicture, {"-vf", "setdar=16/9", "-c:v", "mpeg2video"}})}, 3, 2, 0, 0},
        {{"sar.mkv", Join({kPicture, {"-vf", "setsar=4/3", "-c:v", "libx264"}})}, 0, 0, 213, 120},
        {{"square.mp4", Join({kPicture, {"-c:v", "libx264"}})}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip.file);
        ASSERT_TRUE(
            nemar::testing::MakeWithFfmpeg(c.clip.arguments, root.MediaHostPath(c.clip.file)));
        Graph graph = Graph::Create();
        // Any success code is accepted here, so a partly rendered graph passes too; the test needs
        // only the demultiplexer's answers.
        ASSERT_TRUE(SUCCEEDED(graph.builder->RenderFile(
            MediaTestRoot::MediaDevicePath(c.clip.file).c_str(), nullptr)));
        // The starting -1 is none of the expected values, so a getter that leaves its output
        // untouched fails the comparison.
        int value = -1, kind = -1, width = -1, height = -1;
        auto aspect = FindVendor<IVizAspectValue>(graph.builder.Get(), IID_IVizAspectValue);
        auto aspectKind = FindVendor<IVizAspectKind>(graph.builder.Get(), IID_IVizAspectKind);
        auto display = FindVendor<IVizDisplaySize>(graph.builder.Get(), IID_IVizDisplaySize);
        ASSERT_TRUE(aspect && aspectKind && display);
        aspect->GetAspectValue(&value);
        aspectKind->GetAspectKind(&kind);
        display->GetDisplaySize(&width, &height);
        EXPECT_EQ(value, c.value);
        // The kind says how to read the value, so it is not compared when the value is 0.
        if (c.value) {
            EXPECT_EQ(kind, c.kind);
        }
        EXPECT_EQ(width, c.displayWidth);
        EXPECT_EQ(height, c.displayHeight);
    }
}

TEST(VizVideoFilters, TheChosenOfTwoAudioTracksIsHeard) {
    MediaTestRoot root;
    const std::string file = "two.mkv";
    // Without -map ffmpeg would keep just one audio stream. Input 0 is the picture, 1 the 440 Hz
    // tone and 2 the 880 Hz tone, so audio track 0 is the low tone and track 1 the high one.
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        Join({kPicture,
              kTone,
              {"-f", "lavfi", "-i", "sine=frequency=880:sample_rate=44100:duration=1", "-map",
               "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "libx264", "-c:a", "aac"}}),
        root.MediaHostPath(file)));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(file).c_str(), nullptr),
              S_OK);
    auto tracks = FindVendor<INemarAudioTracks>(graph.builder.Get(), IID_INemarAudioTracks);
    ASSERT_TRUE(tracks);
    int count = 0, current = -1;
    EXPECT_EQ(tracks->GetTrackCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tracks->GetCurrentTrack(&current), S_OK);
    EXPECT_EQ(current, 0);
    ASSERT_EQ(tracks->SelectTrack(1), S_OK);
    EXPECT_EQ(tracks->GetCurrentTrack(&current), S_OK);
    EXPECT_EQ(current, 1);
    auto audio = FindVendor<IVizAudioInfo>(graph.builder.Get(), IID_IVizAudioInfo);
    AudioStreamInfo info{};
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->GetAudioInfo(&info), S_OK);
    // Both tracks are AAC, so this id cannot tell them apart; only the pitch measured at the end
    // proves which one was played.
    EXPECT_EQ(info.codecId, 43712);
    // The switch is heard from the next position set, as the players seek after it.
    LONGLONG start = 0;
    ASSERT_EQ(graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                          AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    graph.control->Stop();
    // The graph is released before the recording is read, so that its audio renderer is done with
    // the file.
    graph = Graph();
    WavContents wav = ReadWav(out.Path());
    ASSERT_TRUE(wav.valid);
    // Three percent of 880 is 26.4 Hz, far too narrow for the 440 Hz of the first track to pass.
    EXPECT_NEAR(wav.DominantHz(), 880.0, 880.0 * 0.03);
}

TEST(VizVideoFilters, UndecodableVideoEndsInThePlaceholder) {
    MediaTestRoot root;
    const std::string file = "unknown.avi";
    ASSERT_TRUE(nemar::testing::MakeWithFfmpeg(
        Join({kPicture, kTone, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}}), root.MediaHostPath(file)));
    // The same pictures under a FourCC that no decoder knows: the AVI's two tags rewritten.
    std::string bytes;
    {
        // The block closes the input stream before the same file is opened for writing. Binary
        // mode keeps the bytes unchanged.
        std::ifstream in(root.MediaHostPath(file), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The new tag is as long as the old, so the sizes and offsets stored in the AVI stay valid.
    // The search goes on from the replaced place, and QQQQ matches neither tag, so the loop ends.
    for (const char* tag : {"FMP4", "fmp4"})
        for (auto at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at))
            bytes.replace(at, 4, "QQQQ");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before RenderFile opens it.
    std::ofstream(root.MediaHostPath(file), std::ios::binary) << bytes;
    Graph graph = Graph::Create();
    ASSERT_TRUE(SUCCEEDED(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(file).c_str(), nullptr)));
    nemar::ComPtr<IBaseFilter> placeholder, renderer;
    // The video branch must end in the placeholder, with no video renderer added to the graph
    // behind it.
    EXPECT_EQ(graph.builder->FindFilterByName(kVizNullVideoDecoderName, placeholder.Out()), S_OK);
    EXPECT_EQ(graph.builder->FindFilterByName(kVizVideoRendererName, renderer.Out()),
              VFW_E_NOT_FOUND);
}

}  // namespace
}  // namespace nemar::dshow_testing
