// AImage's files on a test device: ".bmp" and ".mmo" save -> load round trips, and damaged or
// hostile BMP and PNG files refused (a picture that is not valid, no crash).
#include "bmp_format.h"
#include "png_stream.h"
#include "qvevl/aimage.h"

#include <nemar/testing/device_test.h>

#include <nemar/trace.h>

#include <fileapi.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

class AImageFilesTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDirectoryW(u"\\Temp", nullptr);
    }
    // Goes past AImage and puts the bytes on the device's disk unchanged, damage included. Opening
    // truncates the file, so cases that share a path leave nothing behind for the next one.
    void Write(const char* devicePath, const Bytes& bytes) {
        std::ofstream out(HostPath(devicePath), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

// 3 x 2 with six different colours (3 pixels a row: the rows of a BMP are padded).
std::unique_ptr<AImage> Sample(int bpp) {
    auto image = std::make_unique<AImage>(3, 2, bpp);
    const DWORD colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x8040C0};
    // Fills row by row from the top: index 4 lands at x 1, y 1.
    for (int i = 0; i < 6; ++i)
        image->SetPixel(i % 3, i / 3, colours[i]);
    return image;
}

// The loaded picture is compared with what the saved one returns, not with the colours given to
// Sample, because a 16-bit picture has already rounded them: 0x8040C0 reads back as 0x8441C6.
// Loading gives 24 bits for both depths.
TEST_F(AImageFilesTest, SavedPicturesLoadBackPixelForPixel) {
    struct Case {
        const WCHAR* path;
        int bpp;
    };
    for (const Case& c : {Case{u"\\Temp\\a.bmp", 24}, Case{u"\\Temp\\a.mmo", 24},
                          Case{u"\\Temp\\B.BMP", 16}, Case{u"\\Temp\\b.mmo", 16}}) {
        SCOPED_TRACE(nemar::trace::DebugStr(c.path));
        auto saved = Sample(c.bpp);
        ASSERT_TRUE(saved->SaveAsMMO(c.path));
        AImage loaded(c.path, 0, 255);
        ASSERT_TRUE(loaded.IsValid());
        EXPECT_EQ(loaded.GetBpp(), 24);
        ASSERT_EQ(loaded.GetWidth(), 3);
        ASSERT_EQ(loaded.GetHeight(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(loaded.GetPixel(x, y), saved->GetPixel(x, y)) << x << "," << y;
    }
}

TEST_F(AImageFilesTest, TheFormsAreTheStandardOnes) {
    ASSERT_TRUE(Sample(24)->SaveAsMMO(u"\\Temp\\s.bmp"));
    ASSERT_TRUE(Sample(24)->SaveAsMMO(u"\\Temp\\s.mmo"));
    std::string bmp = DeviceFileText("\\Temp\\s.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // headers, two rows of 9 bytes padded to 12
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The bit count lies 14 bytes into the info header, which follows the 14-byte file header.
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
    // A PNG signature starts with the byte 0x89, so the letters begin at index 1.
    EXPECT_EQ(DeviceFileText("\\Temp\\s.mmo").substr(1, 3), "PNG");
}

// The sound file that the BMP cases below each spoil in one place, so a refusal can be put down to
// that one change.
Bytes ValidBmp() {
    qvevl::PlainPicture p;
    p.width = 2;
    p.height = 2;
    p.bgr.assign(12, 0x40);
    return qvevl::EncodeBmp(p);
}

// Writes the low byte first, as BMP fields are stored; a big-endian PNG field therefore needs its
// value passed with the bytes reversed. The four bytes from `at` must already exist.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

TEST_F(AImageFilesTest, HostileFilesGiveNoPicture) {
    struct Case {
        const char* name;
        const char* path;
        Bytes (*make)();
    };
    // The BMP offsets are 10 for the pixel offset, 18 width, 22 height, 28 bit count and 30
    // compression. The numbers aim at overflow: a width of 0x40000000 times 24 bits is 6 * 2^32,
    // which wraps to 0 in 32 bits, and the height 0x80000000 has no positive counterpart in a
    // signed 32-bit integer.
    const Case kCases[] = {
        {"bmp cut in its header", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); b.resize(30); return b; }},
        {"bmp pixels past the end", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); b.resize(b.size() - 1); return b; }},
        {"bmp pixel offset past the end", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); Put32(b, 10, 0xFFFFFF00); return b; }},
        {"bmp huge width", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); Put32(b, 18, 0x40000000); return b; }},
        {"bmp most negative height", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); Put32(b, 22, 0x80000000); return b; }},
        {"bmp 8 bits", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); b[28] = 8; return b; }},
        {"bmp compressed", "\\Temp\\h.bmp", [] { Bytes b = ValidBmp(); b[30] = 1; return b; }},
        {"empty", "\\Temp\\h.mmo", [] { return Bytes{}; }},
        {"png cut", "\\Temp\\h.mmo", [] {
             qvevl::PlainPicture p{4, 4, Bytes(48, 0x20), {}, 255};
             Bytes b = qvevl::EncodePng(p);
             // Half the stream still has a good signature, so the failure has to be noticed while
             // reading further.
             b.resize(b.size() / 2);
             return b;
         }},
        {"png claims a huge size", "\\Temp\\h.mmo", [] {
             qvevl::PlainPicture p{4, 4, Bytes(48, 0x20), {}, 255};
             // The width sits at offset 16, after the 8-byte signature and the length and type of
             // the first chunk, 4 bytes each.
             Bytes b = qvevl::EncodePng(p);
             Put32(b, 16, 0x00FFFF7F);  // IHDR width, big-endian 0x7FFFFF00 (the CRC breaks too)
             return b;
         }},
        {"bmp bytes named .mmo", "\\Temp\\h.mmo", ValidBmp},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(c.path, c.make());
        // Widens each char to one UTF-16 unit, which is right only because the paths are plain
        // ASCII.
        std::u16string path(c.path, c.path + std::strlen(c.path));
        AImage image(path.c_str(), 0, 255);
        EXPECT_FALSE(image.IsValid());
    }
    // A file that does not exist must end the same way as a damaged one.
    AImage missing(u"\\Temp\\none.bmp", 0, 255);
    EXPECT_FALSE(missing.IsValid());
}

}  // namespace
