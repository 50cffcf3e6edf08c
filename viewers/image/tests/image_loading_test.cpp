// Loading files into picture objects: sizes for opening, thumbnails and slides, the EXIF
// orientation, and the own reader's fallback for palette BMPs.
#include "engine_test_root.h"

namespace {

using namespace engine_test;
using nemar::testing::ExifTag;
using pictora::CPhotoImage;

// Pictures are written into the test root and loaded by device path, with Load for opening and
// thumbnails and LoadForView for slides. The checks then read the object's fields: m_info for the
// size after fitting, m_sourceInfo for the file's own size, and the orientation and metadata taken
// from EXIF. Jpeg adds an EXIF block of two items, the orientation and a text, unless the
// orientation is 0. Palette BMPs, failed loads and, at the end, the previews of DNG files are
// covered as well.
class LoadingTest : public EngineTest {
protected:
    std::u16string Jpeg(const std::string& name, int w, int h, int orientation = 0) {
        ByteVector jpeg = nemar::testing::MakeJpeg(w, h);
        if (orientation)
            jpeg = nemar::testing::WithExif(jpeg, {ExifTag::Short(0x0112, WORD(orientation)),
                                                   ExifTag::Ascii(0x010F, "Nemar")});
        return Put(name, jpeg);
    }
};

TEST_F(LoadingTest, OpeningKeepsTheSizeAndEveryMetadataItem) {
    const std::u16string path = Jpeg("open.jpg", 1200, 900, 6);
    CPhotoImage object;
    ASSERT_TRUE(object.Load(path.c_str(), 0, 0, 0, 0, 1));
    EXPECT_EQ(object.m_info.Width, 1200u);
    EXPECT_EQ(object.m_info.Height, 900u);
    EXPECT_EQ(object.m_sourceInfo.Width, 1200u);
    EXPECT_EQ(object.m_orientation, 6u);
    EXPECT_EQ(object.m_propertyCount, 2u);
    // An inch is 2540 hundredths of a millimetre, so this is the width of a pixel in that unit:
    // 26.46 at 96 dpi, for example.
    EXPECT_NEAR(object.m_hmPerPixelX, 2540.0 / object.m_info.Xdpi, 1e-9);
    EXPECT_GT(object.m_fileSize, 0u);
    // A file without the item gets orientation 1, also after a picture that had one.
    const std::u16string plain = Jpeg("plain.jpg", 64, 48);
    // The same object is loaded again on purpose: the 6 of the first file must not survive.
    ASSERT_TRUE(object.Load(plain.c_str(), 0, 0, 0, 0, 1));
    EXPECT_EQ(object.m_orientation, 1u);
}

TEST_F(LoadingTest, BoxesOfThumbnailsAndSlides) {
    // Fitting keeps the aspect ratio and cuts fractions: 400 x 300 in 87 x 57 gives 57 x 4/3 = 76
    // wide, and 60 x 40 gives 85.5, cut to 85. Orientation 6 swaps the box to 480 x 800 before
    // fitting, so 1600 x 1200 becomes 480 x 360; orientation 3 is a half turn and needs no swap.
    // Auto-rotate swaps the box for the portrait picture too: 480 wide, 480 x 4/3 = 640 high.
    struct Case {
        const char* what;
        int w, h, orientation;
        bool forView;
        UINT boxW, boxH;
        BYTE exifFirst, autoRotate, stretch;
        UINT wantW, wantH;
    } cases[] = {
        {"thumbnail of a 4:3 picture", 400, 300, 0, false, 87, 57, 0, 0, 0, 76, 57},
        {"thumbnail of a small picture, enlarged", 60, 40, 0, false, 87, 57, 0, 0, 0, 85, 57},
        {"slide of orientation 6 in a turned box", 1600, 1200, 6, true, 800, 480, 1, 0, 0, 480, 360},
        {"slide of orientation 3 keeps the box", 1600, 1200, 3, true, 800, 480, 1, 0, 0, 640, 480},
        {"portrait slide with auto-rotate", 300, 400, 0, true, 800, 480, 0, 1, 0, 480, 640},
        {"stretched slide fills the box", 400, 300, 0, true, 800, 480, 0, 0, 1, 800, 480},
    };
    for (const Case& c : cases) {
        const std::u16string path = Jpeg("box.jpg", c.w, c.h, c.orientation);
        CPhotoImage object;
        BOOL loaded = c.forView ? object.LoadForView(path.c_str(), 0, c.boxW, c.boxH, c.exifFirst,
                                                     c.autoRotate, c.stretch)
                                : object.Load(path.c_str(), 0, c.boxW, c.boxH, 1, 0);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(object.m_info.Width, c.wantW) << c.what;
        EXPECT_EQ(object.m_info.Height, c.wantH) << c.what;
    }
}

// A slide prepared with the EXIF orientation first keeps the whole metadata block, so that
// ApplyExifOrientation turns it as it turns an opened file.
TEST_F(LoadingTest, SlidesWithExifFirstKeepTheirMetadataForTurning) {
    const std::u16string path = Jpeg("turn.jpg", 160, 120, 6);
    CPhotoImage object;
    ASSERT_TRUE(object.LoadForView(path.c_str(), 0, 800, 480, 1, 0, 0));
    EXPECT_EQ(object.m_orientation, 6u);
    ASSERT_NE(object.m_properties, nullptr);
    EXPECT_EQ(object.m_info.Width, 480u);  // fitted into the turned box, 480 x 800
    EXPECT_EQ(object.m_info.Height, 360u);
    // The load has fitted the picture but not turned it. The quarter turn swaps its sides, and the
    // resulting 360 x 480 fits the 800 x 480 box as it was asked for.
    ASSERT_TRUE(object.ApplyExifOrientation(TRUE));
    EXPECT_EQ(object.m_info.Width, 360u);
    EXPECT_EQ(object.m_info.Height, 480u);
}

TEST_F(LoadingTest, PaletteBmpsGoThroughTheOwnReaderAtFullSize) {
    // ImageMagick is told to write a palette and the version 3 header, so that the file takes the
    // path of the own reader.
    const std::u16string path = Make("palette.bmp", {"-size", "30x20", "xc:red", "-type",
                                                     "Palette", "-define", "bmp:format=bmp3"});
    CPhotoImage object;
    // Fitted into this box the picture would be 85 x 57; the 30 x 20 below shows that the box is
    // not applied on this path.
    ASSERT_TRUE(object.Load(path.c_str(), 0, 87, 57, 1, 0));
    EXPECT_EQ(object.m_info.Width, 30u);
    EXPECT_EQ(object.m_info.Height, 20u);
    EXPECT_EQ(PixelsOf(object)[0], 0xFF0000u);
}

TEST_F(LoadingTest, FailuresLeaveTheObjectEmptyWithTheirTrace) {
    // An empty trace means that the output must not contain "Fail" at all: a missing file and a
    // raw file without a preview fail silently.
    struct Case {
        const char* what;
        std::u16string path;
        int kind;
        const char* trace;
    } cases[] = {
        {"missing file", u"\\NAND\\Pictures\\none.jpg", 0, ""},
        {"not a picture", Put("text.jpg", ByteVector(100, 'x')), 0,
         "Fail to create image from stream"},
        {"raw file without a preview", Put("none.dng", ByteVector(100, 'x')), 1, ""},
    };
    for (const Case& c : cases) {
        CPhotoImage object;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(object.Load(c.path.c_str(), c.kind, 0, 0, 0, 1)) << c.what;
        // The capture has to end before the next case starts one, since GoogleTest allows only one
        // at a time. That is why the load above is checked with EXPECT, which carries on, and not
        // with ASSERT, which would leave the capture open.
        std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(object.IsEmpty()) << c.what;
        if (*c.trace) {
            EXPECT_NE(output.find(c.trace), std::string::npos) << c.what << ": " << output;
        } else {
            EXPECT_EQ(output.find("Fail"), std::string::npos) << c.what << ": " << output;
        }
    }
}

}  // namespace

namespace {

using namespace engine_test;

class RawPreviewTest : public EngineTest {};

TEST_F(RawPreviewTest, PreviewsOfDngFiles) {
    struct Case {
        const char* what;
        nemar::testing::DngPreview preview;
        bool loads;
    } cases[] = {
        {"JPEG preview", nemar::testing::DngPreview::Jpeg, true},
        {"RGB preview", nemar::testing::DngPreview::Rgb, true},
        {"no preview", nemar::testing::DngPreview::None, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(nemar::testing::WriteDng(m_root.PictureHostPath("raw.dng"), c.preview));
        const std::u16string path = nemar::testing::ImagingTestRoot::PictureDevicePath("raw.dng");
        pictora::CPhotoImage object;
        ::testing::internal::CaptureStderr();
        // The result is kept and checked only after the capture has ended, so that the message can
        // include the output.
        BOOL loaded = object.Load(path.c_str(), 1, 0, 0, 0, 0);
        std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bool(loaded), c.loads) << c.what << ": " << output;
        if (!c.loads) {
            EXPECT_EQ(output.find("Fail"), std::string::npos) << c.what;
            // Without a preview there is no picture whose size or pixels could be checked.
            continue;
        }
        EXPECT_EQ(object.m_info.Width, 160u) << c.what;
        EXPECT_EQ(object.m_info.Height, 120u) << c.what;
        auto pixels = PixelsOf(object);
        // PixelsOf returns an empty list when the bitmap cannot be read, and the index below would
        // then be out of range.
        ASSERT_FALSE(pixels.empty()) << c.what;
        // Row 60, column 80 is the middle of 160 x 120. The shift leaves only red, as PixelsOf
        // clears the top byte; a lower bound is used because JPEG does not keep colours exactly.
        EXPECT_GT(pixels[60 * 160 + 80] >> 16, 0xC0u) << c.what << ": the red preview";
    }
}

}  // namespace
