// The factory's behaviour beyond reading formats: drawing a part given in 0.01 mm, metadata
// items, the JPEG encoder, bitmaps of other sizes, the bitmap operations, several threads at
// once, and hostile files.
#include "imaging_test_pictures.h"

#include <nemar/testing/dib_dc.h>
#include <nemar/testing/picture_fixtures.h>
#include <objidl.h>

#include <functional>
#include <map>
#include <thread>

namespace {

using namespace imaging_test;
using nemar::testing::ByteVector;
using nemar::testing::ExifTag;
using nemar::testing::ImagingTestRoot;

// Runs the imaging factory through its COM interfaces and compares the pixels, tags and error
// codes that come back. Most tests go from encoded bytes to an image, from there to a bitmap, and
// read that with PixelsOf; the fixture's helpers wrap these steps and report a failing call.
// Images made from a buffer read it in place, so the buffer has to outlive them: either the test
// holds it as a local or the fixture keeps it in m_keep. SetUp stops a test early when there is no
// factory.
class ImagingComponentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_root.Factory(), nullptr); }
    IImagingFactory* Factory() { return m_root.Factory(); }

    // Uses EXPECT because ASSERT works only in functions returning void. The caller must keep
    // `bytes` alive and unchanged while it uses the image.
    ComPtr<IImage> ImageOf(const ByteVector& bytes) {
        ComPtr<IImage> image;
        EXPECT_EQ(Factory()->CreateImageFromBuffer(bytes.data(), UINT(bytes.size()),
                                                   BufferDisposalFlagNone, image.Out()),
                  S_OK);
        return image;
    }
    ComPtr<IImage> Quarters(const char* name) {
        EXPECT_TRUE(nemar::testing::MakeWithImageMagick(QuartersArguments(),
                                                        m_root.PictureHostPath(name)));
        // The image borrows this buffer, so a local one would be freed while the returned image
        // still reads it.
        m_keep.push_back(nemar::testing::ReadBytes(m_root.PictureHostPath(name)));
        return ImageOf(m_keep.back());
    }
    ComPtr<IBitmapImage> BitmapOf(IImage* image, UINT w = 0, UINT h = 0) {
        ComPtr<IBitmapImage> bitmap;
        EXPECT_EQ(Factory()->CreateBitmapFromImage(image, w, h, PixelFormatDontCare,
                                                   InterpolationHintAveraging, bitmap.Out()),
                  S_OK);
        return bitmap;
    }

    ImagingTestRoot m_root;
    std::vector<ByteVector> m_keep;  // buffers the borrowed images read
};

// A 0.01 mm source rectangle with its y axis running up from the bottom edge draws that part:
// at 96 dpi one pixel is 2540 / 96 = 26.46 units; the picture is 8 x 6 pixels.
TEST_F(ImagingComponentTest, DrawTakesItsSourceInHundredthsOfMillimetresFromTheBottom) {
    ComPtr<IImage> image = Quarters("q.png");
    // The cuts fall almost on whole pixels: 106 * 96 / 2540 = 4.006 columns and 79 * 96 / 2540 =
    // 2.99 rows, so each part holds one quarter of a single colour. With y running up, 0 to 79 is
    // the lower three rows and 79 to 159 the upper three.
    struct Case {
        const char* part;
        RECT src;  // left, "top" (lower y), right, "bottom" (higher y)
        std::uint32_t colour;
    } cases[] = {
        {"bottom-left quarter", {0, 0, 106, 79}, kQuarters[2]},
        {"top-left quarter", {0, 79, 106, 159}, kQuarters[0]},
        {"top-right quarter", {106, 79, 212, 159}, kQuarters[1]},
        {"bottom-right quarter", {106, 0, 212, 79}, kQuarters[3]},
    };
    for (const Case& c : cases) {
        // A fresh surface for each part, so a draw that paints nothing cannot pass on the pixels
        // of the one before.
        nemar::testing::DibDc dc(20, 10, 0x123456);
        RECT dst{2, 2, 18, 8};
        ASSERT_EQ(image->Draw(dc.Dc(), &dst, &c.src), S_OK) << c.part;
        // dst covers x 2 to 17 and y 2 to 7: (10, 5) is near its middle, (2, 2) is its first pixel
        // and (1, 1) lies just outside.
        EXPECT_EQ(dc.At(10, 5), c.colour) << c.part;
        EXPECT_EQ(dc.At(2, 2), c.colour) << c.part;
        EXPECT_EQ(dc.At(1, 1), 0x123456u) << c.part << ": outside dst untouched";
    }
    // Without a source rectangle the whole picture is drawn, here at twice its 8 x 6 size. Drawn
    // upside down, the two corners probed would show quarters 3 and 0 instead of 1 and 2.
    nemar::testing::DibDc dc(16, 12);
    RECT whole{0, 0, 16, 12};
    ASSERT_EQ(image->Draw(dc.Dc(), &whole, nullptr), S_OK);
    EXPECT_EQ(dc.At(15, 0), kQuarters[1]);
    EXPECT_EQ(dc.At(0, 11), kQuarters[2]);
}

TEST_F(ImagingComponentTest, PropertiesGiveTheWritersTagsLittleEndian) {
    // The same tags are written in either byte order and the checks do not change, so values from
    // a big-endian block must come back swapped.
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian block" : "little-endian block");
        ByteVector jpeg = nemar::testing::WithExif(
            nemar::testing::MakeJpeg(32, 24),
            {ExifTag::Short(0x0112, 6), ExifTag::Ascii(0x010F, "Nemar"),
             ExifTag::Rational(0x829A, 1, 250), ExifTag::Rational(0x9204, -2, 3, true),
             ExifTag::Undefined(0x9101, {1, 2, 3, 0})},
            bigEndian);
        // The stream needs a movable block. TRUE passes ownership to it, so the block is freed at
        // the stream's last release and not by the test.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, jpeg.size());
        std::memcpy(GlobalLock(block), jpeg.data(), jpeg.size());
        GlobalUnlock(block);
        ComPtr<IStream> stream;
        ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, stream.Out()), S_OK);
        ComPtr<IImageDecoder> decoder;
        ASSERT_EQ(Factory()->CreateImageDecoder(stream.Get(), DecoderInitFlagBuiltIn1st,
                                                decoder.Out()),
                  S_OK);

        UINT size = 0;
        // The size has to hold the value as well as the PropertyItem, so it is asked for first and
        // used for both the buffer and the call that fills it.
        ASSERT_EQ(decoder->GetPropertyItemSize(0x0112, &size), S_OK);
        std::vector<std::uint8_t> buffer(size);
        auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
        ASSERT_EQ(decoder->GetPropertyItem(0x0112, size, item), S_OK);
        EXPECT_EQ(item->type, PropertyTagTypeShort);
        EXPECT_EQ(*static_cast<std::uint16_t*>(item->value), 6);
        // 0x0110 is not among the tags written above, so the lookup must fail rather than give an
        // empty item.
        EXPECT_EQ(decoder->GetPropertyItemSize(0x0110, &size), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));

        UINT bytes = 0, count = 0;
        ASSERT_EQ(decoder->GetPropertySize(&bytes, &count), S_OK);
        // At least the five tags written here; the decoder may list more.
        ASSERT_GE(count, 5u);
        std::vector<std::uint8_t> all(bytes);
        auto* items = reinterpret_cast<PropertyItem*>(all.data());
        ASSERT_EQ(decoder->GetAllPropertyItems(bytes, count, items), S_OK);
        // One byte less than the reported size is refused. The checks below read `all` after this
        // call, so it must also leave the items already there intact.
        EXPECT_EQ(decoder->GetAllPropertyItems(bytes - 1, count, items), E_INVALIDARG);
        std::map<PROPID, const PropertyItem*> byId;
        for (UINT i = 0; i < count; ++i) {
            byId[items[i].id] = &items[i];
            auto* value = static_cast<std::uint8_t*>(items[i].value);
            // A value has to lie within the caller's buffer; a pointer to memory elsewhere would
            // fail here. Items of length 0 are let through whatever their pointer.
            EXPECT_TRUE(items[i].length == 0 ||
                        (value >= all.data() && value + items[i].length <= all.data() + bytes));
        }
        ASSERT_TRUE(byId.count(0x010F) && byId.count(0x829A) && byId.count(0x9204) &&
                    byId.count(0x9101));
        // The comparison reads up to a zero, so the text must come with its terminator.
        EXPECT_STREQ(static_cast<const char*>(byId[0x010F]->value), "Nemar");
        auto* exposure = static_cast<const std::uint32_t*>(byId[0x829A]->value);
        EXPECT_EQ(exposure[0], 1u);
        EXPECT_EQ(exposure[1], 250u);
        // Read as signed, since -2 taken as unsigned would be 4294967294.
        auto* bias = static_cast<const std::int32_t*>(byId[0x9204]->value);
        EXPECT_EQ(bias[0], -2);
        EXPECT_EQ(byId[0x9204]->type, PropertyTagTypeSRational);
        EXPECT_EQ(static_cast<const std::uint8_t*>(byId[0x9101]->value)[1], 2);
    }
}

TEST_F(ImagingComponentTest, JpegEncodedAndDecodedBackMatchesWithinJpegError) {
    UINT count = 0;
    ImageCodecInfo* encoders = nullptr;
    ASSERT_EQ(Factory()->GetInstalledEncoders(&count, &encoders), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::u16string(encoders[0].MimeType), u"image/jpeg");
    // Copied out before the array is freed; the factory allocates that array and the caller
    // releases it.
    const CLSID jpegEncoder = encoders[0].Clsid;
    CoTaskMemFree(encoders);

    // A 64 x 48 picture of soft gradients, pushed as cinora pushes a frame.
    std::vector<std::uint32_t> frame(64 * 48);
    // Red is x * 4, at most 252, and green is y * 5, at most 235, so neither spills into the next
    // channel. Pixel (10, 20) is 0x286480, at index 20 * 64 + 10 = 1290.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            frame[y * 64 + x] = std::uint32_t(x * 4) << 16 | std::uint32_t(y * 5) << 8 | 0x80;
    const std::u16string path = ImagingTestRoot::PictureDevicePath("captured.jpg");
    {
        // The enclosing block releases encoder and sink before the file is read back. The order
        // inside it matters: BeginSink announces size and format, the pixels follow, and EndSink
        // comes before TerminateEncoder.
        ComPtr<IImageEncoder> encoder;
        ASSERT_EQ(Factory()->CreateImageEncoderToFile(&jpegEncoder, path.c_str(), encoder.Out()),
                  S_OK);
        ComPtr<IImageSink> sink;
        ASSERT_EQ(encoder->GetEncodeSink(sink.Out()), S_OK);
        ImageInfo info{};
        info.RawDataFormat = ImageFormatMemoryBMP;
        info.PixelFormat = PixelFormat32bppRGB;
        info.Width = 64;
        info.Height = 48;
        info.Flags = SinkFlagsTopDown | SinkFlagsFullWidth;
        ASSERT_EQ(sink->BeginSink(&info, nullptr), S_OK);
        ASSERT_EQ(sink->SetPalette(nullptr), S_OK);
        // Rows are 64 * 4 = 256 bytes apart. One push carries all 48 of them, so its last argument
        // marks it as the final one.
        BitmapData data{64, 48, 64 * 4, PixelFormat32bppRGB, frame.data(), 0};
        RECT all{0, 0, 64, 48};
        ASSERT_EQ(sink->PushPixelData(&all, &data, TRUE), S_OK);
        ASSERT_EQ(sink->EndSink(S_OK), S_OK);
        ASSERT_EQ(encoder->TerminateEncoder(), S_OK);
    }
    ComPtr<IImage> image;
    ASSERT_EQ(Factory()->CreateImageFromFile(path.c_str(), image.Out()), S_OK);
    auto pixels = PixelsOf(BitmapOf(image.Get()).Get());
    // Asserted, because the loop below uses one index for both arrays.
    ASSERT_EQ(pixels.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
        ASSERT_TRUE(Near(pixels[i], frame[i], 12)) << "pixel " << i;
}

// Bitmaps of other sizes: 0 x 0 is the picture's own size; a JPEG is shrunk in the DCT first
// and the rest averaged, so a uniform picture stays uniform at any size.
TEST_F(ImagingComponentTest, BitmapsAtOtherSizes) {
    ByteVector jpeg = nemar::testing::MakeJpeg(400, 300);
    ComPtr<IImage> image = ImageOf(jpeg);
    // 87 x 57 divides neither side evenly (400 / 87 is about 4.6), 800 x 600 enlarges, and 400 x 1
    // keeps one axis while collapsing the other.
    struct Case { UINT w, h; LONG cx, cy; } cases[] = {
        {0, 0, 400, 300}, {87, 57, 87, 57}, {800, 600, 800, 600}, {1, 1, 1, 1}, {400, 1, 400, 1}};
    for (const Case& c : cases) {
        SIZE size{};
        ASSERT_EQ(BitmapOf(image.Get(), c.w, c.h)->GetSize(&size), S_OK);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
    }
    // The picture's own size is meant only when both sides are 0; a single 0 is an error.
    ComPtr<IBitmapImage> none;
    EXPECT_EQ(Factory()->CreateBitmapFromImage(image.Get(), 0, 10, PixelFormatDontCare,
                                               InterpolationHintAveraging, none.Out()),
              E_INVALIDARG);
    // One pixel of the four quarters is their mean.
    ComPtr<IImage> quarters = Quarters("avg.png");
    // The one output pixel covers all 48 source pixels, 12 from each quarter; the tolerance of 1
    // leaves room for rounding.
    auto one = PixelsOf(BitmapOf(quarters.Get(), 1, 1).Get());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Near(one[0], 0x808080, 1)) << std::hex << one[0];
}

// Quarter turns, flips and cuts on a 2 x 3 picture of six colours, pixel for pixel.
TEST_F(ImagingComponentTest, BitmapOperationsArePixelExact) {
    ComPtr<IBitmapImage> bitmap;
    ASSERT_EQ(Factory()->CreateNewBitmap(2, 3, PixelFormat32bppRGB, bitmap.Out()), S_OK);
    BitmapData data{};
    ASSERT_EQ(bitmap->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &data), S_OK);
    // A second lock while the first is held must fail and leave `data` usable, since the loop
    // below writes through it.
    EXPECT_EQ(bitmap->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &data), E_FAIL);
    for (int i = 0; i < 6; ++i) {  // 0xA 0xB / 0xC 0xD / 0xE 0xF
        std::uint32_t value = 0xA + i;
        // Steps rows by Stride, which need not equal 2 * 4 bytes: i = 3 is row 1, column 1, so 0xD
        // goes to offset Stride + 4.
        std::memcpy(static_cast<std::uint8_t*>(data.Scan0) + (i / 2) * data.Stride + (i % 2) * 4,
                    &value, 4);
    }
    ASSERT_EQ(bitmap->UnlockBits(&data), S_OK);
    ComPtr<IBasicBitmapOps> ops;
    ASSERT_EQ(bitmap.As(IID_IBasicBitmapOps, &ops), S_OK);

    // Positive angles turn clockwise: at 90 the left column read upwards, 0xE 0xC 0xA, becomes the
    // top row, and at -90 the right column read downwards, 0xB 0xD 0xF, does.
    struct Case {
        const char* what;
        std::function<HRESULT(IBitmapImage**)> op;
        LONG cx, cy;
        // Row by row from the top, cx * cy values.
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        {"rotate 90", [&](IBitmapImage** o) { return ops->Rotate(90, InterpolationHintNearestNeighbor, o); },
         3, 2, {0xE, 0xC, 0xA, 0xF, 0xD, 0xB}},
        {"rotate -90", [&](IBitmapImage** o) { return ops->Rotate(-90, InterpolationHintNearestNeighbor, o); },
         3, 2, {0xB, 0xD, 0xF, 0xA, 0xC, 0xE}},
        {"rotate 180", [&](IBitmapImage** o) { return ops->Rotate(180, InterpolationHintNearestNeighbor, o); },
         2, 3, {0xF, 0xE, 0xD, 0xC, 0xB, 0xA}},
        {"flip x", [&](IBitmapImage** o) { return ops->Flip(TRUE, FALSE, o); },
         2, 3, {0xB, 0xA, 0xD, 0xC, 0xF, 0xE}},
        {"flip y", [&](IBitmapImage** o) { return ops->Flip(FALSE, TRUE, o); },
         2, 3, {0xE, 0xF, 0xC, 0xD, 0xA, 0xB}},
        {"clone bottom row", [&](IBitmapImage** o) { RECT r{0, 2, 2, 3}; return ops->Clone(&r, o, FALSE); },
         2, 1, {0xE, 0xF}},
        {"resize same", [&](IBitmapImage** o) { return ops->Resize(2, 3, PixelFormatDontCare, InterpolationHintAveraging, o); },
         2, 3, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF}},
    };
    for (const Case& c : cases) {
        ComPtr<IBitmapImage> out;
        ASSERT_EQ(c.op(out.Out()), S_OK) << c.what;
        SIZE size{};
        out->GetSize(&size);
        EXPECT_EQ(size.cx, c.cx) << c.what;
        EXPECT_EQ(size.cy, c.cy) << c.what;
        EXPECT_EQ(PixelsOf(out.Get()), c.pixels) << c.what;
    }
    ComPtr<IBitmapImage> out;
    EXPECT_EQ(ops->Rotate(45, InterpolationHintNearestNeighbor, out.Out()), E_NOTIMPL);
    // Right and bottom are exclusive, so 3 reaches one column past the width of 2. Such a cut is
    // refused, not clipped.
    RECT outside{0, 0, 3, 3};
    EXPECT_EQ(ops->Clone(&outside, out.Out(), FALSE), E_INVALIDARG);
}

TEST_F(ImagingComponentTest, ThreeThreadsDecodeAtOnce) {
    const ByteVector jpeg = nemar::testing::MakeJpeg(640, 480);
    // Decoded before any thread starts, as the result the threads must match.
    auto expected = PixelsOf(BitmapOf(ImageOf(jpeg).Get(), 160, 120).Get());
    // One slot per thread, made up front, so the writers touch separate elements and need no lock.
    // The factory and the jpeg buffer are shared.
    std::vector<std::vector<std::uint32_t>> results(3);
    // Each thread gets t by value, because the loop goes on changing it. The other captures are
    // references, which hold since the threads are joined before these locals end.
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                ComPtr<IImage> image;
                ComPtr<IBitmapImage> bitmap;
                if (Factory()->CreateImageFromBuffer(jpeg.data(), UINT(jpeg.size()),
                                                     BufferDisposalFlagNone, image.Out()) != S_OK ||
                    Factory()->CreateBitmapFromImage(image.Get(), 160, 120, PixelFormatDontCare,
                                                     InterpolationHintAveraging,
                                                     bitmap.Out()) != S_OK)
                    return;
                results[t] = PixelsOf(bitmap.Get());
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(results[t], expected) << "thread " << t;
}

// Damaged and hostile files fail cleanly: no image, or an image that gives no bitmap.
TEST_F(ImagingComponentTest, HostileFilesFailCleanly) {
    const ByteVector jpeg = nemar::testing::MakeJpeg(64, 48);
    // The header claims 30000 x 30000 pixels of 3 bytes, about 2.7 GB, with 3 bytes behind it.
    nemar::testing::BmpSpec huge;
    huge.width = 30000;
    huge.height = 30000;
    huge.bitCount = 24;
    huge.pixels = {1, 2, 3};
    ByteVector png(33, 0);
    const std::uint8_t pngStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                     'I', 'H', 'D', 'R', 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 8, 2};
    // Fills the first 26 bytes; the other 7 stay zero.
    std::memcpy(png.data(), pngStart, sizeof pngStart);
    struct Case {
        const char* what;
        ByteVector bytes;
    } cases[] = {
        {"truncated JPEG", ByteVector(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
        {"JPEG header only", ByteVector(jpeg.begin(), jpeg.begin() + 4)},
        {"PNG of 2^31 columns", png},
        {"BMP of 30000 x 30000 with 3 bytes", nemar::testing::MakeBmp(huge)},
        {"PPM shorter than its header", ByteVector{'P', '6', '\n', '9', ' ', '9', '\n', '2', '5', '5', '\n', 1, 2}},
        {"icon pointing past the end", ByteVector{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0xFF, 0, 0, 22, 0, 0, 0}},
        {"TIFF header only", ByteVector{'I', 'I', 42, 0, 8, 0, 0, 0}},
        {"GIF header only", ByteVector{'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0}},
        {"random bytes", ByteVector{0x12, 0x34, 0x56, 0x78, 0x9A}},
    };
    for (const Case& c : cases) {
        ComPtr<IImage> image;
        HRESULT made = Factory()->CreateImageFromBuffer(c.bytes.data(), UINT(c.bytes.size()),
                                                        BufferDisposalFlagNone, image.Out());
        // Refusal may come at either stage. When no codec or no facts are found, creation fails
        // and the pointer must stay null; when the header reads well enough to give an image, the
        // conversion has to fail.
        if (FAILED(made)) {
            EXPECT_FALSE(image) << c.what;
            continue;
        }
        ComPtr<IBitmapImage> bitmap;
        HRESULT converted = Factory()->CreateBitmapFromImage(
            image.Get(), 16, 16, PixelFormatDontCare, InterpolationHintAveraging, bitmap.Out());
        // A truncated JPEG decodes what it has, as the device shows a half-loaded photo.
        if (std::string(c.what) != "truncated JPEG") {
            EXPECT_TRUE(FAILED(converted)) << c.what;
        }
    }
}

TEST_F(ImagingComponentTest, StreamOnHGlobalReadsWritesAndSeeks) {
    ComPtr<IStream> stream;
    // With no block passed in, the stream allocates its own and frees it at the last release.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
    ULONG done = 0;
    ASSERT_EQ(stream->Write("abcdef", 6, &done), S_OK);
    EXPECT_EQ(done, 6u);
    LARGE_INTEGER move{};
    move.QuadPart = 2;
    ULARGE_INTEGER at{};
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &at), S_OK);
    char text[8] = {};
    // Only 4 of the 6 bytes remain after offset 2. A short read still returns S_OK, so the count
    // is what tells them apart; the zeroed array supplies the terminator.
    ASSERT_EQ(stream->Read(text, 8, &done), S_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_STREQ(text, "cdef");
    // 6 - 7 = -1 would lie before the start of the stream.
    move.QuadPart = -7;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), STG_E_INVALIDFUNCTION);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 6u);
    HGLOBAL block = nullptr;
    // The handle still belongs to the stream, so it is unlocked here but not freed.
    ASSERT_EQ(GetHGlobalFromStream(stream.Get(), &block), S_OK);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "abcdef", 6), 0);
    GlobalUnlock(block);
}

}  // namespace
