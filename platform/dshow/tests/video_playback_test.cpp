// Video through the filter graph: the containers and codecs the video player meets are decoded
// and drawn into the owner window at the destination rectangle, or without an owner shown in
// the video layer through the key colour; the graph answers IBasicVideo and IVideoWindow
// through its video renderer.
#include "graph_test_support.h"

#include <nemar/testing/in_process_device.h>
#include <nemar/testing/panel_probe.h>
#include <nemar/testing/screenshot.h>
#include <nemar/testing/window_peer.h>

#include <evcode.h>
#include <nemar/viz_video.h>
#include <oleauto.h>
#include <pkfuncs.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace nemar::dshow_testing {
namespace {

// A top-level window for the picture, black to begin with.
class OwnerWindow {
public:
    // The 200x200 client area is painted black so that a red pixel read later was drawn by the
    // renderer and not left over from the screen. The window already exists here, because the
    // member initialiser of m_window runs before the constructor's body.
    OwnerWindow() {
        HDC dc = GetDC(Get());
        RECT all = {0, 0, 200, 200};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(Get(), dc);
    }
    HWND Get() const { return m_window.Get(); }
    // GetPixel answers CLR_INVALID for a point outside the clipping region. All its colour bytes
    // read as 255, so IsRed turns it down on green and blue and a covered window does not pass as
    // red.
    COLORREF Pixel(int x, int y) const {
        HDC dc = GetDC(Get());
        COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(Get(), dc);
        return color;
    }

private:
    TestWindow m_window{u"VideoOwnerTest", WS_POPUP | WS_VISIBLE, 200, 200};
};

// The clips are pure red (255, 0, 0), but lossy codecs and the conversion from YUV shift it a
// little, so each channel has some slack. Black and the key colour 0x100010 both fail on their low
// red value.
bool IsRed(COLORREF color) {
    return GetRValue(color) > 200 && GetGValue(color) < 60 && GetBValue(color) < 60;
}

// A second of red picture at 160x120 and 25 frames a second, with a tone when audioArgs says.
bool MakeRedVideo(const std::string& hostPath, const std::string& videoArgs,
                  const std::string& audioArgs) {
    // -nostdin keeps ffmpeg from reading the test's input, and -y lets it replace an existing file
    // without asking.
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=160x120:r=25:d=1";
    // The tone is a second input and has to stand before the codec options, which ffmpeg applies
    // to the output that follows them. With empty audioArgs neither the input nor a codec is
    // added, so the file has no audio stream at all.
    if (!audioArgs.empty())
        command += " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1";
    command += " " + videoArgs + " " + audioArgs + " \"" + hostPath + "\"";
    return std::system(command.c_str()) == 0;
}

// Each clip goes the whole way: rendered, asked for size and frame time while stopped, placed in
// the owner window, played, then judged by pixels and queued events.
TEST(VideoPlayback, ContainersAndCodecsOfTheVideoPlayer) {
    MediaTestRoot root;
    const struct {
        const char* file;
        const char* video;
        const char* audio;
    } kFiles[] = {
        {"clip.mp4", "-c:v mpeg4", "-c:a aac"},
        {"clip.avi", "-c:v msmpeg4v2", "-c:a libmp3lame"},
        {"clip.wmv", "-c:v wmv2", "-c:a wmav2"},
        {"clip.mkv", "-c:v mpeg4", "-c:a flac"},
        {"clip.flv", "-c:v flv1", "-c:a libmp3lame -ar 44100"},
        {"silent.avi", "-c:v mpeg4", ""},
    };
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.file);
        ASSERT_TRUE(MakeRedVideo(root.MediaHostPath(file.file), file.video, file.audio));
        // The sound output and the window are declared before the graph. Locals are destroyed in
        // reverse order, so the graph goes first and never outlives the window it draws into.
        WavOutput out(root.Path() + "/out.wav");
        OwnerWindow window;
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath(file.file).c_str(), nullptr),
            S_OK);
        nemar::ComPtr<IBasicVideo> video;
        nemar::ComPtr<IVideoWindow> videoWindow;
        ASSERT_EQ(graph.builder.As(IID_IBasicVideo, &video), S_OK);
        ASSERT_EQ(graph.builder.As(IID_IVideoWindow, &videoWindow), S_OK);
        long width = 0, height = 0;
        ASSERT_EQ(video->GetVideoSize(&width, &height), S_OK);
        EXPECT_EQ(width, 160);
        EXPECT_EQ(height, 120);
        REFTIME frameTime = 0;
        ASSERT_EQ(video->get_AvgTimePerFrame(&frameTime), S_OK);
        // REFTIME counts seconds: 25 frames a second make 1 / 25 = 0.04.
        EXPECT_NEAR(frameTime, 0.04, 0.001);
        ASSERT_EQ(videoWindow->put_Owner(reinterpret_cast<OAHWND>(window.Get())), S_OK);
        // Left 20, top 30, width 80 and height 60 cover x 20 to 99 and y 30 to 89. The checks
        // below take the two opposite corners inside, and the pixels at x 19 and x 100 just
        // outside. Owner and position are set before the play so that the pictures land there.
        ASSERT_EQ(videoWindow->SetWindowPosition(20, 30, 80, 60), S_OK);

        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        EXPECT_TRUE(IsRed(window.Pixel(20, 30)));
        EXPECT_TRUE(IsRed(window.Pixel(99, 89)));
        EXPECT_FALSE(IsRed(window.Pixel(19, 30)));  // outside the destination
        EXPECT_FALSE(IsRed(window.Pixel(100, 30)));

        // With a timeout of 0 GetEvent does not wait, so the loop ends once the queue is empty.
        // Both events must still be queued after PlayToEnd has seen the completion.
        bool frameReady = false, firstDrawn = false;
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (graph.events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            frameReady |= code == EC_VIDEOFRAMEREADY;
            firstDrawn |= code == EC_VIZ_FIRST_FRAME_DRAWN;
        }
        EXPECT_TRUE(frameReady);
        EXPECT_TRUE(firstDrawn);
        graph.control->Stop();
    }
}

// The rectangle calls are tested on the stopped graph, the image after a full play but before the
// stop.
TEST(VideoPlayback, CurrentImageAndRectangles) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeRedVideo(root.MediaHostPath("clip.mp4"), "-c:v mpeg4", "-c:a aac"));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.mp4").c_str(), nullptr),
        S_OK);
    nemar::ComPtr<IBasicVideo> video;
    ASSERT_EQ(graph.builder.As(IID_IBasicVideo, &video), S_OK);
    long size = 0;
    EXPECT_EQ(video->GetCurrentImage(&size, nullptr), VFW_E_NOT_PAUSED);  // nothing shown yet
    EXPECT_EQ(video->IsUsingDefaultDestination(), S_OK);
    // A destination of zero width is refused.
    EXPECT_EQ(video->SetDestinationPosition(0, 0, 0, 10), E_INVALIDARG);
    // Left 100 plus width 100 reaches 200, past the picture's 160 columns.
    EXPECT_EQ(video->SetSourcePosition(100, 0, 100, 10), E_INVALIDARG);  // past the picture
    EXPECT_EQ(video->SetSourcePosition(0, 0, 80, 60), S_OK);
    EXPECT_EQ(video->IsUsingDefaultSource(), S_FALSE);
    long left = -1, top = -1, width = 0, height = 0;
    EXPECT_EQ(video->GetSourcePosition(&left, &top, &width, &height), S_OK);
    EXPECT_EQ(width, 80);
    // Setting the width alone works against the left edge already set: 0 + 160 just fits the
    // picture.
    EXPECT_EQ(video->put_SourceWidth(160), S_OK);
    EXPECT_EQ(video->get_SourceWidth(&width), S_OK);
    EXPECT_EQ(width, 160);

    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    // A null buffer asks only for the size needed, and the second call below fills a buffer of
    // that size.
    ASSERT_EQ(video->GetCurrentImage(&size, nullptr), S_OK);
    // The source height was set to 60 and not put back, yet the image holds the whole picture: a
    // 40-byte header and 160 * 120 * 4 = 76800 bytes of pixels, 76840 together.
    EXPECT_EQ(size, long(sizeof(BITMAPINFOHEADER) + 160 * 120 * 4));
    // Elements of long give the header suitable alignment, and the extra one covers any remainder
    // of the division, so the buffer is never shorter than size.
    std::vector<long> image(std::size_t(size) / sizeof(long) + 1);
    ASSERT_EQ(video->GetCurrentImage(&size, image.data()), S_OK);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(image.data());
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof(header));
    EXPECT_EQ(header.biWidth, 160);
    EXPECT_EQ(header.biHeight, 120);
    // A 32-bit image has no colour table here, so the pixels follow the header directly. The clip
    // is one colour, so it does not matter which row comes first.
    const BYTE* pixel = bytes + sizeof(header);  // blue, green, red
    EXPECT_GT(pixel[2], 200);
    EXPECT_LT(pixel[0], 60);
    graph.control->Stop();
}

TEST(VideoPlayback, WithoutAnOwnerThePictureShowsThroughTheKeyColour) {
    MediaTestRoot root;
    nemar::testing::InProcessDevice device(root.Path());
    ASSERT_EQ(device.Start(), 0u);
    ASSERT_TRUE(MakeRedVideo(root.MediaHostPath("clip.mp4"), "-c:v mpeg4", ""));
    // The key colour is painted by a separate process. Its answer "shown" is awaited before the
    // graph is built, so the screenshot cannot be taken ahead of the key window.
    nemar::testing::PeerProcess player("NemarPeer", "player");
    player.Command("show 0 0 400 300 100010");  // the key colour, as a player paints it
    ASSERT_EQ(player.ReadLine(), "shown");
    {
        // The inner block destroys the graph while the player's window stays up. The check after
        // it can then tell that the key colour is back where the video was.
        Graph graph = Graph::Create();
        ASSERT_EQ(
            graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.mp4").c_str(), nullptr),
            S_OK);
        nemar::ComPtr<IVideoWindow> videoWindow;
        ASSERT_EQ(graph.builder.As(IID_IVideoWindow, &videoWindow), S_OK);
        // The picture covers x 100 to 259 and y 50 to 169, inside the 400x300 key window, so the
        // neighbours at x 99 and x 260 must still show the key.
        ASSERT_EQ(videoWindow->SetWindowPosition(100, 50, 160, 120), S_OK);  // on the screen
        ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
        auto shot = nemar::testing::TakeScreenshot(root.Path());
        ASSERT_TRUE(shot);
        // The screenshot keeps red in the high byte and a COLORREF keeps it in the low one, so the
        // channels are repacked before IsRed: 0x00FF0000 becomes RGB(255, 0, 0).
        auto red = [&](int x, int y) {
            const std::uint32_t p = shot->At(x, y);  // 0x00RRGGBB
            return IsRed(RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
        };
        EXPECT_TRUE(red(100, 50));
        EXPECT_TRUE(red(259, 169));
        EXPECT_EQ(shot->At(99, 50), 0x100010u);  // the key beyond the video's window
        EXPECT_EQ(shot->At(260, 169), 0x100010u);
        graph.control->Stop();
    }
    // The renderer is gone, and its picture with it.
    EXPECT_TRUE(nemar::testing::PanelShows(root.Path(), {{100, 50, 0x100010}}));
}

// The frame access hands the shown picture to the capture as 4:2:0 planes at page-aligned
// emulated physical addresses: mapped, they hold the red of the clip in BT.601 limited range.
TEST(VideoPlayback, TheFrameAccessGivesTheShownPictureAsPlanes) {
    MediaTestRoot root;
    nemar::testing::InProcessDevice device(root.Path());
    ASSERT_EQ(device.Start(), 0u);
    ASSERT_TRUE(MakeRedVideo(root.MediaHostPath("clip.mp4"), "-c:v mpeg4", ""));
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.mp4").c_str(), nullptr),
              S_OK);
    nemar::ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(graph.builder->FindFilterByName(kVizVideoRendererName, renderer.Out()), S_OK);
    nemar::ComPtr<IVizFrameAccess> frames;
    ASSERT_EQ(renderer.As(IID_IVizFrameAccess, &frames), S_OK);
    VizFrameInfo info{};
    // The second argument is the longest wait in milliseconds; without a picture the call ends in
    // a timeout instead of blocking.
    EXPECT_EQ(frames->GetFrame(&info, 10), VFW_E_TIMEOUT);  // nothing shown yet
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    ASSERT_EQ(frames->GetFrame(&info, 1000), S_OK);
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    struct Plane {
        const char* name;
        DWORD address, bytes;
        int expected;
    };
    // Red (255, 0, 0) in limited-range BT.601 gives Y = 16 + 65 = 81, U = 128 - 38 = 90 and V =
    // 128 + 112 = 240. 4:2:0 halves the chroma both ways, so U and V have 80 * 60 = 4800 bytes
    // each against 19200 for Y.
    const Plane planes[] = {{"Y", info.yAddress, 160 * 120, 81},
                            {"U", info.uAddress, 80 * 60, 90},
                            {"V", info.vAddress, 80 * 60, 240}};
    for (const Plane& plane : planes) {
        SCOPED_TRACE(plane.name);
        EXPECT_EQ(plane.address % 4096, 0u);
        // The range is only reserved, not committed: the mapping request below puts the plane's
        // memory behind it.
        void* reserved = VirtualAlloc(nullptr, plane.bytes, MEM_RESERVE, PAGE_NOACCESS);
        // The request takes the physical address divided by 256. An address aligned to 4096 has
        // its low eight bits clear, so the shift loses nothing.
        MAP_PHYSICAL_REQUEST request{plane.address >> 8, reserved, plane.bytes};
        ASSERT_TRUE(KernelIoControl(IOCTL_HAL_MAP_PHYSICAL, &request, sizeof request, nullptr, 0,
                                    nullptr));
        const auto* bytes = static_cast<const std::uint8_t*>(reserved);
        EXPECT_NEAR(bytes[0], plane.expected, 6);
        // The last byte shows that the mapping reaches to the plane's full length.
        EXPECT_NEAR(bytes[plane.bytes - 1], plane.expected, 6);
        // MEM_RELEASE needs a size of 0 and gives back the whole reservation.
        VirtualFree(reserved, 0, MEM_RELEASE);
    }
    EXPECT_EQ(frames->GetFrame(nullptr, 0), E_POINTER);
    graph.control->Stop();
}

// The graph itself hands out both interfaces even without a video renderer, and only the calls on
// them fail. A caller therefore learns that there is no video from a method's result, not from the
// query.
TEST(VideoPlayback, WithoutVideoTheVideoInterfacesHaveNoRenderer) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeTone(root.MediaHostPath("a.mp3"), "-c:a libmp3lame", 0.5));
    Graph graph = Graph::Create();
    ASSERT_EQ(graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("a.mp3").c_str(), nullptr),
              S_OK);
    nemar::ComPtr<IVideoWindow> videoWindow;
    nemar::ComPtr<IBasicVideo> video;
    ASSERT_EQ(graph.builder.As(IID_IVideoWindow, &videoWindow), S_OK);
    ASSERT_EQ(graph.builder.As(IID_IBasicVideo, &video), S_OK);
    EXPECT_EQ(videoWindow->put_Visible(OAFALSE), E_NOINTERFACE);
    long width = 0, height = 0;
    EXPECT_EQ(video->GetVideoSize(&width, &height), E_NOINTERFACE);
}

// FLV files carry no index, so they cannot seek: playing from the start again reopens them.
TEST(VideoPlayback, UnindexedFilePlaysAgainFromTheStart) {
    MediaTestRoot root;
    ASSERT_TRUE(
        MakeRedVideo(root.MediaHostPath("clip.flv"), "-c:v flv1", "-c:a libmp3lame -ar 44100"));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.flv").c_str(), nullptr),
        S_OK);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    // The graph is stopped before the position is set back to 0, so the second play starts from a
    // stopped graph at the beginning.
    ASSERT_EQ(graph.control->Stop(), S_OK);
    LONGLONG start = 0;
    ASSERT_EQ(graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                          AM_SEEKING_NoPositioning),
              S_OK);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    graph.control->Stop();
    // Dropping the graph releases the audio renderer before its WAV file is read.
    graph = Graph();
    WavContents wav = ReadWav(out.Path());  // one renderer: both plays in one file
    ASSERT_TRUE(wav.valid);
    // Each play gives one second of tone; had the second one stayed silent, the file would hold
    // about 1.0.
    EXPECT_NEAR(wav.Seconds(), 2.0, 0.15);
}

TEST(VideoPlayback, SeekingAVideoStillCompletes) {
    MediaTestRoot root;
    ASSERT_TRUE(MakeRedVideo(root.MediaHostPath("clip.mkv"), "-c:v mpeg4 -g 10", "-c:a flac"));
    WavOutput out(root.Path() + "/out.wav");
    Graph graph = Graph::Create();
    ASSERT_EQ(
        graph.builder->RenderFile(MediaTestRoot::MediaDevicePath("clip.mkv").c_str(), nullptr),
        S_OK);
    // A paused graph may already have queued data from the start. None of it may be heard after
    // the seek, or the recording would be longer than the half second expected.
    ASSERT_EQ(graph.control->Pause(), S_OK);
    // Positions count 100-nanosecond units, so 5000000 is 0.5 s. With a key frame every 10
    // pictures (0.4 s) the target lies between the key frames at 0.4 s and 0.8 s, while the sound
    // must still start at 0.5 s.
    LONGLONG position = 5000000;
    ASSERT_EQ(graph.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                          AM_SEEKING_NoPositioning),
              S_OK);
    ASSERT_EQ(graph.PlayToEnd(), EC_COMPLETE);
    graph.control->Stop();
    graph = Graph();
    WavContents wav = ReadWav(out.Path());
    ASSERT_TRUE(wav.valid);
    EXPECT_NEAR(wav.Seconds(), 0.5, 0.06);
}

// A first picture the decoder refuses is told to the notify window as the vendor's first-data
// notice for video (lParam 1); the stream goes on.
TEST(VideoPlayback, ADamagedFirstPictureIsNoticed) {
    MediaTestRoot root;
    const std::string path = root.MediaHostPath("clip.avi");
    ASSERT_TRUE(MakeRedVideo(path, "-c:v mpeg4 -g 5", ""));
    // Only the first picture is damaged. With -g 5 the next key frame comes at the latest five
    // pictures, or 0.2 s, in, where decoding can take up again.
    ASSERT_TRUE(DamageVideoChunks(path, 0, 1));
    TestWindow window(u"FirstDataNoticeTest");
    Graph graph = Graph::RenderedFor(MediaTestRoot::MediaDevicePath("clip.avi"), window.Get());
    ASSERT_TRUE(graph.control);
    // RegisterWindowMessageW gives the same number for the same string in every caller, so the
    // name alone ties the test to the sender.
    const UINT firstDataFail = RegisterWindowMessageW(u"VIZ_CDK_DEMUX_FIRST_DATA_FAIL");
    MSG message{};
    ASSERT_EQ(graph.control->Run(), S_OK);
    ASSERT_TRUE(window.WaitFor(firstDataFail, &message));
    EXPECT_EQ(message.lParam, 1);
    long code = 0;
    // The notice is not fatal: the same run must still reach EC_COMPLETE within 20 seconds.
    EXPECT_EQ(graph.events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    graph.control->Stop();
}

}  // namespace
}  // namespace nemar::dshow_testing
