// The events the file source raises as the vendor's demultiplexer: a better duration (0x83ED)
// when the file's own was a guess, and an ASF file's pixel shape as the stream aspect (0x83EC).
#include "graph_test_support.h"

#include <evcode.h>
#include <nemar/viz_video.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace nemar::dshow_testing {
namespace {

// Three seconds of picture and tone in Matroska, ffmpeg's output options added.
bool MakeClip(const std::string& hostPath, const std::string& outputOptions) {
    std::string command =
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=s=160x120:r=25:d=3 -f lavfi -i "
        "sine=frequency=440:sample_rate=44100:duration=3 -c:v mpeg4 -c:a libmp3lame " +
        outputOptions;
    return std::system(command.c_str()) == 0;
}

// The parameters of every event of the code queued now, in order.
std::vector<LONG_PTR> EventsOf(IMediaEventEx* events, long wanted) {
    std::vector<LONG_PTR> found;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (events->GetEvent(&code, &p1, &p2, 0) == S_OK)
        if (code == wanted)
            found.push_back(p1);
    return found;
}

TEST(DemuxEvents, AGuessedDurationIsBetteredByReading) {
    MediaTestRoot root;
    const struct {
        const char* name;
        const char* options;  // with %s for the file
        bool guessed;
    } kFiles[] = {
        {"indexed.mkv", "\"%s\"", false},
        {"live.mkv", "-live 1 \"%s\"", true},                 // no duration at all
        {"piped.mkv", "-f matroska - > \"%s\"", true},       // a duration from the bit rate
    };
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = root.MediaHostPath(file.name);
        std::string options = file.options;
        options.replace(options.find("%s"), 2, path);
        ASSERT_TRUE(MakeClip(path, options));
        WavOutput out(root.Path() + "/out.wav");
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(file.name).c_str(), nullptr),
            S_OK);
        LONGLONG before = 0;
        ASSERT_EQ(graph.seeking->GetDuration(&before), S_OK);
        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        std::vector<LONG_PTR> durations = EventsOf(graph.events.Get(), EC_VIZ_DURATION);
        LONGLONG after = 0;
        ASSERT_EQ(graph.seeking->GetDuration(&after), S_OK);
        if (file.guessed) {
            EXPECT_GT(std::abs(before - 30000000), 5000000) << "the guess is off";
            ASSERT_FALSE(durations.empty());
            EXPECT_EQ(durations.back(), 3);
            EXPECT_NEAR(double(after), 30000000.0, 1000000.0);
        } else {
            EXPECT_TRUE(durations.empty());
            EXPECT_EQ(after, before);
        }
        graph.control->Stop();
    }
}

TEST(DemuxEvents, AnAsfPixelShapeIsTheStreamAspect) {
    MediaTestRoot root;
    const struct {
        const char* name;
        const char* video;
        std::vector<LONG_PTR> aspect;  // numerator, denominator; none when empty
    } kFiles[] = {
        {"wide.wmv", "-c:v wmv2 -aspect 16:9", {4, 3}},
        {"square.wmv", "-c:v wmv2", {}},
        {"wide.mkv", "-c:v mpeg4 -aspect 16:9", {}},  // the display size tells it there
    };
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = root.MediaHostPath(file.name);
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=s=320x240:r=25:d=1 " +
            std::string(file.video) + " \"" + path + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(file.name).c_str(), nullptr),
            S_OK);
        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        std::vector<LONG_PTR> aspect;
        while (graph.events->GetEvent(&code, &p1, &p2, 0) == S_OK)
            if (code == EC_VIZ_STREAM_ASPECT)
                aspect.insert(aspect.end(), {p1, p2});
        EXPECT_EQ(aspect, file.aspect);
        graph.control->Stop();
    }
}

}  // namespace
}  // namespace nemar::dshow_testing
