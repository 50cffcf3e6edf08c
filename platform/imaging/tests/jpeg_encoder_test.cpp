// The JPEG encoder's sink: rows a source pushes top-down and full-width are compressed as they
// come and make the same file, byte for byte, as the picture gathered whole; a picture begun
// and not finished leaves no file, and an existing file keeps its content until a new one is
// whole.
#include "imaging_test_pictures.h"

#include <fileapi.h>
#include <objidl.h>

#include <algorithm>
#include <string>

namespace {

using namespace imaging_test;
using nemar::testing::ByteVector;
using nemar::testing::ImagingTestRoot;

constexpr UINT kRowOrder = SinkFlagsTopDown | SinkFlagsFullWidth;
constexpr UINT kAnyOrder = 0;

// A picture with detail everywhere (a fixed pseudo-random pattern), so the file is large and
// any row out of place changes it.
struct TestPicture {
    UINT width, height;
    std::vector<std::uint32_t> pixels;

    TestPicture(UINT w, UINT h) : width(w), height(h), pixels(std::size_t(w) * h) {
        std::uint32_t seed = 12345;
        for (std::uint32_t& pixel : pixels) {
            seed = seed * 1103515245 + 12345;
            pixel = seed >> 8;
        }
    }
    BitmapData Part(const RECT& part) const {
        return {UINT(part.right - part.left),
                UINT(part.bottom - part.top),
                INT(width * 4),
                PixelFormat32bppRGB,
                const_cast<std::uint32_t*>(&pixels[std::size_t(part.top) * width + part.left]),
                0};
    }
    RECT Rows(UINT top, UINT bottom) const { return {0, LONG(top), LONG(width), LONG(bottom)}; }
    // Full-width bands of `rows` rows, top to bottom.
    std::vector<RECT> Bands(UINT rows) const {
        std::vector<RECT> bands;
        for (UINT top = 0; top < height; top += rows)
            bands.push_back(Rows(top, std::min(top + rows, height)));
        return bands;
    }
};

class JpegEncoderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_root.Factory(), nullptr); }

    // The file's encoder and its sink, begun on the picture with the source's flags.
    struct Begun {
        ComPtr<IImageEncoder> encoder;
        ComPtr<IImageSink> sink;
    };
    Begun Begin(IImageEncoder* made, const TestPicture& picture, UINT flags) {
        Begun begun{ComPtr<IImageEncoder>::Adopt(made), {}};
        EXPECT_EQ(begun.encoder->GetEncodeSink(begun.sink.Out()), S_OK);
        ImageInfo info{};
        info.RawDataFormat = ImageFormatMemoryBMP;
        info.PixelFormat = PixelFormat32bppRGB;
        info.Width = picture.width;
        info.Height = picture.height;
        info.Flags = flags;
        EXPECT_EQ(begun.sink->BeginSink(&info, nullptr), S_OK);
        EXPECT_EQ(begun.sink->SetPalette(nullptr), S_OK);
        return begun;
    }
    Begun BeginFile(const std::string& name, const TestPicture& picture, UINT flags) {
        IImageEncoder* encoder = nullptr;
        const std::u16string path = ImagingTestRoot::PictureDevicePath(name);
        EXPECT_EQ(Factory()->CreateImageEncoderToFile(&JpegClsid(), path.c_str(), &encoder), S_OK);
        return Begin(encoder, picture, flags);
    }
    static void Push(IImageSink* sink, const TestPicture& picture, const std::vector<RECT>& parts) {
        for (const RECT& part : parts) {
            const BitmapData data = picture.Part(part);
            EXPECT_EQ(sink->PushPixelData(&part, &data, TRUE), S_OK) << "rows " << part.top;
        }
    }
    static void End(const Begun& begun) {
        EXPECT_EQ(begun.sink->EndSink(S_OK), S_OK);
        EXPECT_EQ(begun.encoder->TerminateEncoder(), S_OK);
    }
    // The file the parts make, pushed with the flags; empty when there is none.
    ByteVector Encode(const std::string& name, const TestPicture& picture, UINT flags,
                      const std::vector<RECT>& parts) {
        Begun begun = BeginFile(name, picture, flags);
        Push(begun.sink.Get(), picture, parts);
        End(begun);
        return Contents(name);
    }
    ByteVector Contents(const std::string& name) {
        return Exists(name) ? nemar::testing::ReadBytes(m_root.PictureHostPath(name))
                            : ByteVector{};
    }
    static bool Exists(const std::string& name) {
        return GetFileAttributesW(ImagingTestRoot::PictureDevicePath(name).c_str()) !=
               INVALID_FILE_ATTRIBUTES;
    }
    IImagingFactory* Factory() { return m_root.Factory(); }
    const CLSID& JpegClsid() {
        if (m_jpeg == CLSID{}) {
            UINT count = 0;
            ImageCodecInfo* encoders = nullptr;
            EXPECT_EQ(Factory()->GetInstalledEncoders(&count, &encoders), S_OK);
            if (count > 0)
                m_jpeg = encoders[0].Clsid;
            CoTaskMemFree(encoders);
        }
        return m_jpeg;
    }

    ImagingTestRoot m_root;
    CLSID m_jpeg{};
};

// Each way of pushing gives the file of the same parts gathered into the whole picture first;
// rows never pushed are black in both.
TEST_F(JpegEncoderTest, RowsAsTheyComeMakeTheFileOfTheGatheredPicture) {
    const TestPicture odd(65, 37), frame(1280, 720);
    struct Case {
        const char* name;
        const TestPicture& picture;
        std::vector<RECT> parts;
    };
    const Case cases[] = {
        {"one push", odd, odd.Bands(37)},
        {"bands of 16", odd, odd.Bands(16)},
        {"bands of 7", odd, odd.Bands(7)},
        {"one row at a time", odd, odd.Bands(1)},
        {"rows skipped", odd, {odd.Rows(0, 9), odd.Rows(20, 37)}},
        {"the last rows never pushed", odd, {odd.Rows(0, 30)}},
        {"a frame in bands of 16", frame, frame.Bands(16)},
    };
    for (const Case& c : cases) {
        const ByteVector gathered = Encode("gathered.jpg", c.picture, kAnyOrder, c.parts);
        const ByteVector rows = Encode("rows.jpg", c.picture, kRowOrder, c.parts);
        ASSERT_GT(gathered.size(), 600u) << c.name;
        EXPECT_TRUE(rows == gathered)
            << c.name << ": " << rows.size() << " bytes against " << gathered.size();
        DeleteFileW(ImagingTestRoot::PictureDevicePath("gathered.jpg").c_str());
        DeleteFileW(ImagingTestRoot::PictureDevicePath("rows.jpg").c_str());
    }
}

// A stream gets the bytes the file gets.
TEST_F(JpegEncoderTest, AStreamGetsTheFileBytes) {
    const TestPicture picture(65, 37);
    const ByteVector file = Encode("file.jpg", picture, kRowOrder, picture.Bands(16));
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
    IImageEncoder* encoder = nullptr;
    ASSERT_EQ(Factory()->CreateImageEncoderToStream(&JpegClsid(), stream.Get(), &encoder), S_OK);
    Begun begun = Begin(encoder, picture, kRowOrder);
    Push(begun.sink.Get(), picture, picture.Bands(16));
    End(begun);

    ULARGE_INTEGER size{};
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &size), S_OK);
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    ByteVector streamed(std::size_t(size.QuadPart));
    ULONG read = 0;
    ASSERT_EQ(stream->Read(streamed.data(), ULONG(streamed.size()), &read), S_OK);
    EXPECT_EQ(read, streamed.size());
    EXPECT_TRUE(streamed == file) << streamed.size() << " bytes against " << file.size();
}

// Half a frame is on its way to the file when the picture fails: the file goes.
TEST_F(JpegEncoderTest, APictureNotFinishedLeavesNoFile) {
    const TestPicture picture(1280, 720);
    struct Case {
        const char* name;
        RECT badPush;  // pushed after the first half; empty for none
        bool endSink;  // EndSink(E_FAIL), or the encoder terminated while the sink is begun
    };
    const Case cases[] = {
        {"the source gives up", {}, true},
        {"rows pushed again", picture.Rows(352, 368), true},
        {"a part narrower than the rows", {0, 360, 640, 376}, true},
        {"terminated before the end", {}, false},
    };
    for (const Case& c : cases) {
        Begun begun = BeginFile("unfinished.jpg", picture, kRowOrder);
        Push(begun.sink.Get(), picture, {picture.Rows(0, 360)});
        EXPECT_TRUE(Exists("unfinished.jpg")) << c.name << ": written as the rows come";
        if (c.badPush.bottom > 0) {
            const BitmapData data = picture.Part(c.badPush);
            EXPECT_EQ(begun.sink->PushPixelData(&c.badPush, &data, TRUE), E_INVALIDARG) << c.name;
        }
        if (c.endSink) {
            EXPECT_EQ(begun.sink->EndSink(E_FAIL), S_OK) << c.name;
        }
        EXPECT_EQ(begun.encoder->TerminateEncoder(), S_OK) << c.name;
        EXPECT_FALSE(Exists("unfinished.jpg")) << c.name;
    }
}

// Over an existing file the new picture lands only whole: a failed one leaves the old bytes.
TEST_F(JpegEncoderTest, AnExistingFileIsReplacedOnlyByAWholePicture) {
    const TestPicture picture(320, 240);
    const ByteVector expected = Encode("new.jpg", picture, kRowOrder, picture.Bands(16));
    const ByteVector old = {'o', 'l', 'd'};
    ASSERT_TRUE(nemar::testing::WriteBytes(m_root.PictureHostPath("old.jpg"), old));

    Begun failed = BeginFile("old.jpg", picture, kRowOrder);
    Push(failed.sink.Get(), picture, {picture.Rows(0, 120)});
    EXPECT_EQ(failed.sink->EndSink(E_FAIL), S_OK);
    EXPECT_EQ(Contents("old.jpg"), old);

    EXPECT_EQ(Encode("old.jpg", picture, kRowOrder, picture.Bands(16)), expected);
}

}  // namespace
