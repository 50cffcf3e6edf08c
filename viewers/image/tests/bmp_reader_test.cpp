// The own BMP reader on BMPs written here field by field: depths, row padding, palettes,
// run-length codes, and hostile or unsupported headers.
#include "bmp_reader.h"
#include "engine_test_root.h"

namespace {

using namespace engine_test;
using nemar::testing::BmpSpec;
using pictora::CBitmap;

// Each test builds a BMP from a BmpSpec, writes it into the test root with Put and reads it back
// by its device path. The decoding test goes through SetImageForspBMP and Shown, which gives the
// bitmap's pixels top-down; the others drive a CBitmap directly, where Load has to succeed before
// GetPixels. The bytes after a spec's palette are in file order, so with a positive height the
// first row given is the bottom one.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class BmpReaderTest : public EngineTest {
protected:
    // The reader's pixels top-down as 0x00RRGGBB, through the viewer's bitmap.
    std::vector<std::uint32_t> Shown(const std::u16string& path) {
        ComPtr<IBitmapImage> bitmap = ComPtr<IBitmapImage>::Adopt(pictora::SetImageForspBMP(path.c_str()));
        // A refused file gives an empty list, so the comparison fails under the case's name
        // instead of calling through null.
        if (!bitmap)
            return {};
        ComPtr<IImage> image;
        bitmap.As(IID_IImage, &image);
        pictora::CImage object;
        object.Adopt(image.Detach());
        return PixelsOf(object);
    }
};

TEST_F(BmpReaderTest, DecodesPaletteDepthsAndRuns) {
    const std::vector<std::uint32_t> palette = {kRed, kGreen, kBlue, kWhite};
    // The first run-length case reads: two of entry 1, two of entry 2, end of line, then three
    // literal entries 3, 0, 3 with one pad byte, and end of bitmap. The upper row's fourth pixel
    // is never written and stays 0. In the overrun case a run of 5 starts at column 1 of 2: one
    // pixel fits, and the load still succeeds.
    struct Case {
        const char* what;
        BmpSpec spec;
        std::vector<std::uint32_t> shown;  // top-down
    } cases[] = {
        {"8 bits, 3 x 2, rows of 4 bytes, bottom row first",
         {3, 2, 8, 0, 0, palette, {0, 1, 2, 9, 3, 3, 3, 9}},
         {kWhite, kWhite, kWhite, kRed, kGreen, kBlue}},
        {"1 bit, 33 x 1: a row of 8 bytes",
         {33, 1, 1, 0, 2, {kRed, kBlue}, {0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0, 0, 0}},
         [] {
             // 33 bits take 5 bytes, padded to 8. 0xAA is 10101010, so even columns take entry 1,
             // blue; the top bit of 0x80 is column 32, blue as well.
             std::vector<std::uint32_t> row;
             for (int i = 0; i < 33; ++i) row.push_back(i % 2 == 0 ? kBlue : kRed);
             return row;
         }()},
        {"4 bits with colours used 0 reads 16 entries",
         {2, 1, 4, 0, 0, std::vector<std::uint32_t>(16, kGreen), {0xF0, 0, 0, 0}},
         {kGreen, kGreen}},
        {"top-down 8 bits", {2, -2, 8, 0, 0, palette, {0, 1, 0, 0, 2, 3, 0, 0}},
         {kRed, kGreen, kBlue, kWhite}},
        {"index beyond the palette is black", {2, 1, 8, 0, 2, {kRed, kGreen}, {1, 7, 0, 0}},
         {kGreen, 0}},
        {"pixels read from the header's offset after a gap",
         {2, 1, 8, 0, 0, palette, {3, 2, 0, 0}, 0, 6},
         {kWhite, kBlue}},
        {"RLE8 runs, end of line, absolute run of odd length padded by its length",
         {4, 2, 8, 1, 0, palette, {2, 1, 2, 2, 0, 0, 0, 3, 3, 0, 3, 0, 0, 1}},
         {kWhite, kRed, kWhite, 0, kGreen, kGreen, kBlue, kBlue}},
        {"RLE8 delta skips pixels", {4, 1, 8, 1, 0, palette, {0, 2, 2, 0, 1, 3, 0, 1}},
         {0, 0, kWhite, 0}},
        {"RLE8 overrun stops, the pixels before stay", {2, 1, 8, 1, 0, palette, {1, 1, 5, 2, 1, 3}},
         {kGreen, kBlue}},
    };
    for (Case& c : cases) {
        const std::u16string path = Put("case.bmp", nemar::testing::MakeBmp(c.spec));
        EXPECT_EQ(Shown(path), c.shown) << c.what;
    }
}

TEST_F(BmpReaderTest, RefusesWhatItCannotRead) {
    // The row is complete, 6 bytes padded to 8, so only the depth can be the reason for refusal.
    BmpSpec deep{2, 1, 24, 0, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}};
    BmpSpec rle4{2, 1, 4, 2, 0, std::vector<std::uint32_t>(16, 0), {2, 0x11, 0, 1}};
    BmpSpec bitFields{2, 1, 8, 3, 0, std::vector<std::uint32_t>(256, 0), {0, 0, 0, 0}};
    BmpSpec huge{30000, 30000, 8, 0, 0, std::vector<std::uint32_t>(256, 0), {1, 2, 3, 4}};
    // 60000 x 60000 is 3,600,000,000 pixels, too many for a signed 32-bit count. The two bytes are
    // a valid end-of-bitmap code, so the length of run-length data cannot show that the size is
    // absurd.
    BmpSpec hugeRle{60000, 60000, 8, 1, 0, std::vector<std::uint32_t>(256, 0), {0, 1}};
    // Four rows of 4 bytes need 16 bytes; only one row is there.
    BmpSpec shortRows{4, 4, 8, 0, 0, std::vector<std::uint32_t>(4, 0), {1, 2, 3, 4}};
    struct Case {
        const char* what;
        ByteVector bytes;
    } cases[] = {
        {"24 bits", nemar::testing::MakeBmp(deep)},
        {"RLE4", nemar::testing::MakeBmp(rle4)},
        {"bit fields", nemar::testing::MakeBmp(bitFields)},
        {"30000 x 30000 in a few bytes", nemar::testing::MakeBmp(huge)},
        {"60000 x 60000 run-length in two bytes", nemar::testing::MakeBmp(hugeRle)},
        {"fewer rows than the header", nemar::testing::MakeBmp(shortRows)},
        {"not BM", ByteVector(80, 'X')},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so nothing from an earlier file can affect the result.
        CBitmap reader;
        const std::u16string path = Put("bad.bmp", c.bytes);
        EXPECT_FALSE(reader.Load(path.c_str())) << c.what;
        EXPECT_EQ(pictora::SetImageForspBMP(path.c_str()), nullptr) << c.what;
    }
}

TEST_F(BmpReaderTest, GetPixelsSizesAndDepths) {
    const std::u16string path = Put("p.bmp", nemar::testing::MakeBmp(
        {2, 1, 8, 0, 0, {kRed, 0x0810F8}, {0, 1, 0, 0}}));
    CBitmap reader;
    ASSERT_TRUE(reader.Load(path.c_str()));
    UINT size = 0;
    // Without a buffer the call only reports the bytes needed: 2 pixels of 4 bytes.
    ASSERT_TRUE(reader.GetPixels(nullptr, &size, 32, FALSE));
    EXPECT_EQ(size, 8u);
    std::uint8_t rgb[6];
    // The size goes in as the buffer's capacity, so it is set again before each depth. Six bytes
    // are enough for 2 pixels of 3 bytes: the row is not padded to 8.
    size = sizeof rgb;
    ASSERT_TRUE(reader.GetPixels(rgb, &size, 24, TRUE));
    EXPECT_EQ(rgb[3], 0xF8);  // blue, green, red of the second pixel
    EXPECT_EQ(rgb[5], 0x08);
    // Bit 15 is set beforehand to show that a 16-bit write changes only the 15 colour bits; red
    // fills bits 10 to 14.
    std::uint16_t words[2] = {0x8000, 0};
    size = sizeof words;
    ASSERT_TRUE(reader.GetPixels(words, &size, 16, TRUE));
    EXPECT_EQ(words[0], 0x8000 | (31 << 10));  // red, and bit 15 left as it was
    EXPECT_FALSE(reader.GetPixels(rgb, &size, 40, TRUE));
    EXPECT_EQ(CBitmap::ScaleChannel(0xFF, 0xFF, 5), 31u);
    // Five bits widened to 8 are shifted, not stretched: 31 becomes 31 x 8 = 0xF8, not 0xFF. An
    // empty mask, as in the next line, gives 0.
    EXPECT_EQ(CBitmap::ScaleChannel(0x7C00, 0x7C00, 8), 0xF8u);
    EXPECT_EQ(CBitmap::ScaleChannel(5, 0, 8), 0u);
}

}  // namespace
