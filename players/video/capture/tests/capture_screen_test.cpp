// The capture of the shown frame on a test device: a renderer stand-in hands out three planes
// placed in the emulated codec memory, CaptureScreen maps, converts and encodes them through
// the device's imaging component, and the file read back matches the frame within JPEG error.
// The frame goes to the encoder in bands and makes the file the whole picture makes. An
// unaligned plane, a missing frame, a missing encoder or a disk that fills midway leave no
// file; two captures in the same second keep both files.
#include "capture/capture_file_name.h"
#include "capture/capture_screen.h"
#include "capture/jpeg_file_encoder.h"
#include "capture/video_capture.h"
#include "capture/yuv_conversion.h"

#include "device/physical_memory.h"

#include <imagingapi.h>
#include <objbase.h>
#include <vfwmsgs.h>

#include <nemar/com_ptr.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/file_size_limit.h>
#include <nemar/testing/picture_fixtures.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <vector>

namespace cinora {
namespace {

using nemar::ComPtr;

// The video area of the codec memory (CODEC_BASE - VIRTUAL_OFFSET + 0x1700000).
constexpr DWORD kPlanesBase = 0x46000000 + 0x1700000;
constexpr DWORD kChromaOffset = 0x100000;

// A renderer's frame access that answers one fixed frame, or fails; with a gate, only once the
// gate (an event) is set.
class FakeFrameAccess final : public IVizFrameAccess {
public:
    explicit FakeFrameAccess(RendererFrameInfo frame, HRESULT result = S_OK, HANDLE gate = nullptr)
        : m_frame(frame), m_result(result), m_gate(gate) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (iid != IID_IUnknown && iid != IID_IVizFrameAccess)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IVizFrameAccess*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() noexcept override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP GetFrame(VizFrameInfo* info, DWORD) noexcept override {
        if (m_gate)
            WaitForSingleObject(m_gate, INFINITE);
        *info = m_frame;
        return m_result;
    }

private:
    std::atomic<ULONG> m_references{1};
    RendererFrameInfo m_frame;
    HRESULT m_result;
    HANDLE m_gate;
};

ComPtr<IVizFrameAccess> FrameAccessOf(RendererFrameInfo frame, HRESULT result = S_OK,
                                      HANDLE gate = nullptr) {
    return ComPtr<IVizFrameAccess>::Adopt(new FakeFrameAccess(frame, result, gate));
}

class CaptureScreenTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        std::filesystem::create_directories(HostPath("\\NAND\\Media\\Recordings\\Video Capture"));
    }
    void TearDown() override {
        if (m_planes)
            UnmapPhysical(m_planes);
        CoFreeUnusedLibraries();
        CoUninitialize();
        DeviceTest::TearDown();
    }
    void InstallEncoder() { ASSERT_TRUE(InstallFromImage("Windows/libnemar_imaging.so")); }

    // A frame of four coloured quarters (grey, red, green, blue) written into codec memory.
    RendererFrameInfo PlaceFrame(int width, int height) {
        m_planes = static_cast<std::uint8_t*>(MapPhysical(kPlanesBase, 3 * kChromaOffset));
        EXPECT_NE(m_planes, nullptr);
        const ChromaSize chroma = ChromaOf(width, height);
        struct Quarter {
            std::uint8_t y, u, v;
        };
        const Quarter quarters[4] = {{126, 128, 128}, {81, 90, 240}, {145, 54, 34}, {41, 240, 110}};
        auto quarterOf = [&](int x, int y, int w, int h) {
            return quarters[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
        };
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                m_planes[j * width + i] = quarterOf(2 * (i / 2), 2 * (j / 2), width, height).y;
        for (int j = 0; j < chroma.height; ++j)
            for (int i = 0; i < chroma.width; ++i) {
                const Quarter q = quarterOf(2 * i, 2 * j, width, height);
                m_planes[kChromaOffset + j * chroma.width + i] = q.u;
                m_planes[2 * kChromaOffset + j * chroma.width + i] = q.v;
            }
        return {kPlanesBase, kPlanesBase + kChromaOffset, kPlanesBase + 2 * kChromaOffset,
                width, height, 0, {}};
    }

    // Luma with detail everywhere (a fixed pseudo-random pattern) over the placed frame, so
    // its file is large and any row out of place changes it.
    void AddLumaDetail(int width, int height) {
        std::uint32_t seed = 4321;
        for (int p = 0; p < width * height; ++p) {
            seed = seed * 1103515245 + 12345;
            m_planes[p] = std::uint8_t(16 + (seed >> 16) % 220);
        }
    }

    bool Exists(const std::u16string& devicePath) {
        return GetFileAttributesW(devicePath.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The bytes of a file in the capture folder.
    nemar::testing::ByteVector Contents(const std::string& name) {
        return nemar::testing::ReadBytes(
            HostPath("\\NAND\\Media\\Recordings\\Video Capture\\" + name));
    }

    std::uint8_t* m_planes = nullptr;
};

// The file decodes to the frame: each quarter's centre within JPEG error of its colour.
TEST_F(CaptureScreenTest, TheFileShowsTheFrame) {
    InstallEncoder();
    const int width = 65, height = 37;  // odd sizes: the chroma planes are 33 x 19
    const std::u16string path = std::u16string(kCaptureFolder) + u"frame.jpg";
    ASSERT_TRUE(CaptureScreen(FrameAccessOf(PlaceFrame(width, height)).Get(), path.c_str()));

    ComPtr<IImagingFactory> factory;
    ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IImagingFactory, factory.OutVoid()),
              S_OK);
    ComPtr<IImage> image;
    ASSERT_EQ(factory->CreateImageFromFile(path.c_str(), image.Out()), S_OK);
    ComPtr<IBitmapImage> bitmap;
    ASSERT_EQ(factory->CreateBitmapFromImage(image.Get(), 0, 0, PixelFormat32bppRGB,
                                             InterpolationHintDefault, bitmap.Out()),
              S_OK);
    BitmapData data{};
    ASSERT_EQ(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data), S_OK);
    ASSERT_EQ(data.Width, UINT(width));
    ASSERT_EQ(data.Height, UINT(height));
    struct Probe {
        const char* name;
        int x, y;
        int r, g, b;
    };
    const Probe probes[] = {{"grey", 16, 9, 128, 128, 128},
                            {"red", 48, 9, 255, 0, 0},
                            {"green", 16, 28, 0, 255, 0},
                            {"blue", 48, 28, 0, 0, 255}};
    for (const Probe& p : probes) {
        const auto* pixel = static_cast<const std::uint8_t*>(data.Scan0) + p.y * data.Stride + p.x * 4;
        EXPECT_NEAR(pixel[2], p.r, 12) << p.name;
        EXPECT_NEAR(pixel[1], p.g, 12) << p.name;
        EXPECT_NEAR(pixel[0], p.b, 12) << p.name;
    }
    bitmap->UnlockBits(&data);
}

// The capture converts and pushes the frame a band of rows at a time; its file is the one the
// whole converted picture makes, byte for byte.
TEST_F(CaptureScreenTest, BandsMakeTheFileOfTheWholePicture) {
    InstallEncoder();
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{65, 37}, Size{1280, 720}, Size{7, 3}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const RendererFrameInfo frame = PlaceFrame(size.width, size.height);
        AddLumaDetail(size.width, size.height);
        const std::u16string banded = std::u16string(kCaptureFolder) + u"banded.jpg";
        const std::u16string whole = std::u16string(kCaptureFolder) + u"whole.jpg";
        ASSERT_TRUE(CaptureScreen(FrameAccessOf(frame).Get(), banded.c_str()));

        std::vector<BYTE> pixels(std::size_t(size.width) * size.height * 4);
        ConvertYuv420ToBgrx(m_planes, m_planes + kChromaOffset, m_planes + 2 * kChromaOffset,
                            size.width, size.height, pixels.data());
        ASSERT_TRUE(EncodeJpeg(pixels.data(), whole.c_str(), size.width, size.height));
        const nemar::testing::ByteVector expected = Contents("whole.jpg");
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(Contents("banded.jpg") == expected);

        DeleteFileW(banded.c_str());
        DeleteFileW(whole.c_str());
        UnmapPhysical(m_planes);
        m_planes = nullptr;
    }
}

// The disk fills while the frame is being written: the capture fails and leaves no file.
TEST_F(CaptureScreenTest, ADiskFullMidwayLeavesNoFile) {
    InstallEncoder();
    const RendererFrameInfo frame = PlaceFrame(1280, 720);
    AddLumaDetail(1280, 720);
    const std::u16string path = std::u16string(kCaptureFolder) + u"full.jpg";
    {
        // Room for the first blocks the encoder writes, not for the frame's whole file.
        nemar::testing::FileSizeLimit disk(96 * 1024);
        ASSERT_TRUE(disk.Set());
        EXPECT_FALSE(CaptureScreen(FrameAccessOf(frame).Get(), path.c_str()));
    }
    EXPECT_FALSE(Exists(path));
    ASSERT_TRUE(CaptureScreen(FrameAccessOf(frame).Get(), path.c_str()));
    EXPECT_GT(Contents("full.jpg").size(), 96u * 1024) << "the frame's file outgrows the room";
}

TEST_F(CaptureScreenTest, FailuresLeaveNoFile) {
    struct Case {
        const char* name;
        bool encoder;
        DWORD yOffset;
        HRESULT frameResult;
        int width;
    };
    // The device has no imaging component until the first case with an encoder.
    const Case cases[] = {
        {"no encoder", false, 0, S_OK, 64},
        {"an unaligned plane", true, 0x800, S_OK, 64},
        {"no frame in time", true, 0, VFW_E_TIMEOUT, 64},
        {"an impossible size", true, 0, S_OK, 100000},
    };
    for (const Case& c : cases) {
        if (c.encoder)
            InstallEncoder();
        RendererFrameInfo frame = PlaceFrame(64, 32);
        UnmapPhysical(m_planes);
        m_planes = nullptr;
        frame.yAddress += c.yOffset;
        frame.width = c.width;
        const std::u16string path = std::u16string(kCaptureFolder) + u"none.jpg";
        EXPECT_FALSE(CaptureScreen(FrameAccessOf(frame, c.frameResult).Get(), path.c_str()))
            << c.name;
        EXPECT_FALSE(Exists(path)) << c.name;
    }
    EXPECT_FALSE(CaptureScreen(nullptr, u"\\NAND\\x.jpg"));
}

// Two presses in the same second: the second file gets " (1)" and the first stays.
TEST_F(CaptureScreenTest, TwoCapturesInOneSecondKeepBothFiles) {
    InstallEncoder();
    const RendererFrameInfo frame = PlaceFrame(32, 16);
    SYSTEMTIME time{2026, 12, 5, 18, 7, 5, 9, 0};
    const std::u16string stem = CaptureStem(time);
    EXPECT_EQ(stem, u"20261218070509");
    VideoCapture capture;
    std::vector<std::u16string> written;
    std::mutex lock;
    for (int press = 0; press < 2; ++press) {
        const std::u16string path = UniqueCapturePath(kCaptureFolder, stem);
        HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ASSERT_TRUE(capture.Start(FrameAccessOf(frame, S_OK, gate), path,
                                  [&](bool ok, const std::u16string& p) {
                                      std::lock_guard guard(lock);
                                      if (ok)
                                          written.push_back(p);
                                  }));
        // While the renderer has not answered, the capture runs: one at a time.
        EXPECT_TRUE(capture.Busy());
        EXPECT_FALSE(capture.Start(FrameAccessOf(frame), path, nullptr));
        SetEvent(gate);
        ASSERT_TRUE(capture.WaitForEnd(nemar::testing::kLongWaitMs));
        EXPECT_FALSE(capture.Busy());
        CloseHandle(gate);
    }
    const std::vector<std::u16string> expected = {
        std::u16string(kCaptureFolder) + u"20261218070509.jpg",
        std::u16string(kCaptureFolder) + u"20261218070509 (1).jpg"};
    EXPECT_EQ(written, expected);
    for (const auto& path : expected)
        EXPECT_TRUE(Exists(path));
}

}  // namespace
}  // namespace cinora
