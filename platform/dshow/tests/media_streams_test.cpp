// What the file source tells of a file beyond its pins: every audio stream with a switch
// between them (heard in the WAV the renderer writes), the container's tags and attached
// cover, and the graph's rate pacing a video-only graph.
#include "graph_test_support.h"

#include <nemar/media_streams.h>
#include <nemar/utf.h>

#include <evcode.h>
#include <oleauto.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

namespace nemar::dshow_testing {
namespace {

using nemar::testing::MakeWithFfmpeg;

// The first filter of the graph that answers the interface.
template <class Interface>
nemar::ComPtr<Interface> FindInGraph(const Graph& graph, REFIID iid) {
    // Empty when the enumeration fails or no filter answers. A match holds a reference of its own,
    // so releasing the filter and the enumerator does not end it.
    nemar::ComPtr<Interface> found;
    IEnumFilters* filters = nullptr;
    if (FAILED(graph.builder->EnumFilters(&filters)))
        return found;
    IBaseFilter* filter = nullptr;
    // found is tested before Next, so once a filter has answered no further one is fetched, which
    // would need a release of its own.
    while (!found && filters->Next(1, &filter, nullptr) == S_OK) {
        filter->QueryInterface(iid, found.OutVoid());
        filter->Release();
    }
    filters->Release();
    return found;
}

// A graph that rendered the media file `name` (with a test failure when it did not).
Graph Rendered(const std::string& name) {
    // EXPECT does not stop the test, so the graph comes back even when rendering failed; callers
    // notice when the interface they look for is absent or playing fails.
    Graph graph = Graph::Create();
    EXPECT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(name).c_str(), nullptr),
              S_OK);
    return graph;
}

// Two audio streams of different codecs: a 440 Hz tone in MP3, then an 880 Hz one in FLAC.
bool MakeTwoTrackFile(const std::string& hostPath) {
    // The order of the two -map options fixes the indexes the tests rely on: 440 Hz is track 0 and
    // 880 Hz is track 1.
    return MakeWithFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1",
                           "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=44100:duration=1",
                           "-map", "0", "-map", "1", "-c:a:0", "libmp3lame", "-c:a:1", "flac"},
                          hostPath);
}

// Each case plays a fresh graph into the WAV and judges the switch by the tone that was written,
// so a track index that changes without the sound following it fails.
TEST(MediaStreams, TheAudioTrackSwitchChangesTheToneHeard) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTwoTrackFile(root.MediaHostPath("two.mkv")));
    struct Case {
        const char* name;
        int track;  // -1: left as the file opens
        double hz;
    };
    const Case kCases[] = {{"the file's first track", -1, 440.0},
                           {"the second track", 1, 880.0},
                           {"the first track chosen again", 0, 440.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WavOutput out(root.Path() + "/out.wav");
        Graph graph = Rendered("two.mkv");
        auto tracks = FindInGraph<INemarAudioTracks>(graph, IID_INemarAudioTracks);
        ASSERT_TRUE(tracks);
        int count = 0, current = -1;
        ASSERT_EQ(tracks->GetTrackCount(&count), S_OK);
        EXPECT_EQ(count, 2);
        // As the players switch: paused, switch, then seek to where they were.
        ASSERT_EQ(graph.control->Pause(), S_OK);
        // Track 0 is current from the start, so choosing it at once would prove nothing. Going to
        // track 1 first makes the return a real switch.
        if (c.track == 0) {
            ASSERT_EQ(tracks->SelectTrack(1), S_OK);  // away first, then back
        }
        if (c.track >= 0) {
            ASSERT_EQ(tracks->SelectTrack(c.track), S_OK);
        }
        // With -1 nothing was selected, and the file is expected to open on track 0.
        ASSERT_EQ(tracks->GetCurrentTrack(&current), S_OK);
        EXPECT_EQ(current, c.track < 0 ? 0 : c.track);
        // Going back to 0 after the switch lets the whole second be heard from the chosen track;
        // the length check below depends on it.
        LONGLONG start = 0;
        ASSERT_EQ(graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                              AM_SEEKING_NoPositioning),
                  S_OK);
        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        graph.control->Stop();
        // Both the track interface and the graph are let go before the WAV is read, so that no
        // reference of the test's keeps a filter alive meanwhile.
        tracks.Reset();
        graph = Graph();
        WavContents wav = ReadWav(out.Path());
        ASSERT_TRUE(wav.valid);
        // Two percent allows 431.2 to 448.8 Hz for the first tone and 862.4 to 897.6 Hz for the
        // second, so neither can pass for the other.
        EXPECT_NEAR(wav.DominantHz(), c.hz, c.hz * 0.02);
        EXPECT_NEAR(wav.Seconds(), 1.0, 0.1);
    }
}

TEST(MediaStreams, TrackIndexesOutsideTheFileAreRefused) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTwoTrackFile(root.MediaHostPath("two.mkv")));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Rendered("two.mkv");
    auto tracks = FindInGraph<INemarAudioTracks>(graph, IID_INemarAudioTracks);
    ASSERT_TRUE(tracks);
    // The file has tracks 0 and 1, so these are the nearest indexes on either side. The -1 of the
    // switch test is only a marker there and is not passed to SelectTrack.
    for (int index : {-1, 2})
        EXPECT_EQ(tracks->SelectTrack(index), E_INVALIDARG) << index;
    // Starting from -1 shows that the call wrote the 0, and the 0 shows that the refused
    // selections left the current track alone.
    int current = -1;
    ASSERT_EQ(tracks->GetCurrentTrack(&current), S_OK);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(tracks->GetTrackCount(nullptr), E_POINTER);
}

std::vector<BYTE> FileBytes(const std::string& hostPath) {
    // Binary mode keeps the bytes as they are on disk, which the comparison with the cover needs.
    // A file that cannot be opened gives an empty vector.
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MediaStreams, TagsAndTheAttachedCover) {
    MediaTestRoot root;
    const std::string cover = root.MediaHostPath("cover.png");
    ASSERT_TRUE(MakeWithFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=32x32:d=1", "-frames:v", "1"},
                               cover));
    // Copying the video stream instead of encoding it again keeps the PNG's bytes, so the cover
    // can be compared with cover.png byte for byte. The title ends in the UTF-8 bytes C3 BC, which
    // must come back as the single UTF-16 unit 00FC.
    ASSERT_TRUE(MakeWithFfmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-i", cover, "-map", "0", "-map",
         "1", "-c:a", "libmp3lame", "-c:v", "copy", "-id3v2_version", "3", "-metadata",
         "title=Wassertropfen \xC3\xBC", "-metadata", "artist=Nemar", "-disposition:v",
         "attached_pic"},
        root.MediaHostPath("tagged.mp3")));
    Graph graph = Rendered("tagged.mp3");
    auto tags = FindInGraph<INemarMediaTags>(graph, IID_INemarMediaTags);
    ASSERT_TRUE(tags);

    struct Case {
        const char16_t* name;
        HRESULT result;
        const char16_t* value;
    };
    // The artist was written under a lower-case key and is asked for in capitals, so names must
    // match regardless of case. A tag the file lacks is S_FALSE with a null value, not an error.
    const Case kCases[] = {{u"title", S_OK, u"Wassertropfen \u00FC"},
                           {u"ARTIST", S_OK, u"Nemar"},
                           {u"album", S_FALSE, nullptr}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name));
        BSTR value = nullptr;
        EXPECT_EQ(tags->GetTag(c.name, &value), c.result);
        EXPECT_EQ(value ? std::u16string(value) : std::u16string(),
                  c.value ? std::u16string(c.value) : std::u16string());
        // The caller owns the string it was given; SysFreeString accepts the null of the missing
        // tag.
        SysFreeString(value);
    }

    const std::vector<BYTE> expected = FileBytes(cover);
    DWORD size = 0;
    // A null buffer asks for the size alone.
    ASSERT_EQ(tags->GetCover(nullptr, &size), S_OK);
    ASSERT_EQ(size, expected.size());
    // One byte too few is the tightest failing case. The call must refuse it and put the full size
    // in small, so that a caller can grow its buffer and ask again, as the next lines do.
    std::vector<BYTE> bytes(size - 1);
    DWORD small = DWORD(bytes.size());
    EXPECT_EQ(tags->GetCover(bytes.data(), &small), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small, size);
    bytes.resize(size);
    ASSERT_EQ(tags->GetCover(bytes.data(), &size), S_OK);
    EXPECT_EQ(bytes, expected);
}

TEST(MediaStreams, AFileWithoutCoverOrTagsSaysSo) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("plain.wav"), "-c:a pcm_s16le", 0.2));
    Graph graph = Rendered("plain.wav");
    auto tags = FindInGraph<INemarMediaTags>(graph, IID_INemarMediaTags);
    ASSERT_TRUE(tags);
    // The 99 makes sure that the 0 expected below was written by the call.
    DWORD size = 99;
    EXPECT_EQ(tags->GetCover(nullptr, &size), S_FALSE);
    EXPECT_EQ(size, 0u);
    BSTR value = nullptr;
    EXPECT_EQ(tags->GetTag(u"title", &value), S_FALSE);
    EXPECT_EQ(value, nullptr);
}

// Plays a video-only graph to its end at a rate; the time from Run to the end. No filter of
// such a graph offers a clock: the graph's own clock, the host's monotonic clock, paces it.
LONGLONG PlayTimeAtRate(const std::u16string& devicePath, double rate) {
    TestWindow owner(u"RateOwner", WS_POPUP | WS_VISIBLE, 160, 120);
    Graph graph = Graph::Create();
    EXPECT_EQ(graph.builder->RenderFile(devicePath.c_str(), nullptr), S_OK);
    // The rate is set before the graph leaves the stopped state, so the whole file plays at it.
    EXPECT_EQ(graph.seeking->SetRate(rate), S_OK);
    // Pausing first keeps the change from stopped to paused out of the measured time, and the
    // graph is expected to have a clock by then although none was set here.
    EXPECT_EQ(graph.control->Pause(), S_OK);
    nemar::ComPtr<IMediaFilter> filter;
    nemar::ComPtr<IReferenceClock> clock;
    EXPECT_EQ(graph.builder.As(IID_IMediaFilter, &filter), S_OK);
    EXPECT_EQ(filter->GetSyncSource(clock.Out()), S_OK);
    EXPECT_TRUE(clock);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    auto ended = std::chrono::steady_clock::now();
    graph.control->Stop();
    // Microseconds times ten are the 100 ns units of reference time: 2 s is 2,000,000
    // microseconds, or 20,000,000 units.
    return std::chrono::duration_cast<std::chrono::microseconds>(ended - started).count() * 10;
}

TEST(MediaStreams, SetRateTwoHalvesAVideoOnlyGraphsTime) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeWithFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=2", "-c:v",
                                "mpeg4"},
                               root.MediaHostPath("silent.avi")));
    const std::u16string path = MediaTestRoot::MediaDevicePath("silent.avi");
    LONGLONG normal = PlayTimeAtRate(path, 1.0);
    LONGLONG twice = PlayTimeAtRate(path, 2.0);
    // The floor is 1.5 s. Without it two unpaced runs, both very short, could by chance give a
    // fitting ratio.
    ASSERT_GT(normal, 15'000'000);  // about the file's 2 s: the pictures were paced
    // Anything from 0.4 to 0.6 passes, which leaves room for a fixed start-up cost: 0.1 s on both
    // runs gives 1.1 / 2.1, about 0.52. Dividing by 10000 turns the 100 ns units into milliseconds
    // for the message.
    EXPECT_NEAR(double(twice) / double(normal), 0.5, 0.1)
        << "1.0: " << normal / 10000 << " ms, 2.0: " << twice / 10000 << " ms";
}

// A program that sets no clock at all has its pictures shown as fast as they are decoded.
TEST(MediaStreams, WithoutAClockAVideoOnlyGraphRendersAsFastAsSamplesCome) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeWithFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=4", "-c:v",
                                "mpeg4"},
                               root.MediaHostPath("silent.avi")));
    TestWindow owner(u"ClocklessOwner", WS_POPUP | WS_VISIBLE, 160, 120);
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("silent.avi").c_str(), nullptr),
        S_OK);
    nemar::ComPtr<IMediaFilter> filter;
    ASSERT_EQ(graph.builder.As(IID_IMediaFilter, &filter), S_OK);
    // Setting a null clock is not the same as setting none: PlayTimeAtRate never calls this and
    // still finds a clock. It has to come before PlayToEnd runs the graph.
    ASSERT_EQ(filter->SetSyncSource(nullptr), S_OK);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    auto took = std::chrono::steady_clock::now() - started;
    graph.control->Stop();
    // The limit is half the file's length, so paced playback cannot meet it while a slow machine
    // still has time to decode the 100 pictures.
    EXPECT_LT(took, std::chrono::seconds(2)) << "the file's 4 s were paced";
}

}  // namespace
}  // namespace nemar::dshow_testing
