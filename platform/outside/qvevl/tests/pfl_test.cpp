// The picture container: pack -> read round trips (pictures with their alpha plane, the stored
// picture alpha, a JPEG entry), missing names, and damaged containers and entries refused.
#include "jpeg_sample.h"
#include "pfl_format.h"
#include "qvevl/aimage.h"
#include "qvevl/pfl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 2 x 1 picture: a red pixel at alpha 255 and a blue one at alpha 64, stored alpha 200.
qvevl::PlainPicture TwoPixels() {
    qvevl::PlainPicture p;
    p.width = 2;
    p.height = 1;
    // Three bytes a pixel, blue first: 0, 0, 255 is the red pixel that GetPixel reports as
    // 0xFF0000.
    p.bgr = {0, 0, 255, 255, 0, 0};
    p.alpha = {255, 64};
    p.pictureAlpha = 200;
    return p;
}

Bytes Container() {
    auto container = qvevl::WritePfl({{"bt_close_nor.adb", qvevl::EncodeAdb(TwoPixels())},
                                      {"bg.jpg", GreyJpeg()}});
    // ASSERT_TRUE returns without a value and so cannot stand in a function returning Bytes. A
    // failed pack is noted here and gives an empty container.
    EXPECT_TRUE(container.has_value());
    return container.value_or(Bytes{});
}

class PflTest : public ::testing::Test {
protected:
    // The target depth is static in AImage, so a depth set by one test would carry over into the
    // next.
    void TearDown() override { AImage::SetTargetBpp(0); }
};

TEST_F(PflTest, PackedPicturesComeBackWithTheirAlpha) {
    Bytes bytes = Container();
    ASSERT_NE(PFL_CheckHeader(bytes.data(), DWORD(bytes.size())), 0);
    PACKED_FILE_LIST_INFO info{};
    ASSERT_NE(PFL_GetInfo(&info, bytes.data(), DWORD(bytes.size())), 0);
    EXPECT_EQ(info.count, 2u);

    struct Case {
        int alpha;
        int pictureAlpha;
    };
    // Alpha -1 keeps the 200 stored with the picture; 127 and 0 take its place.
    for (const Case& c : {Case{-1, 200}, Case{127, 127}, Case{0, 0}}) {
        SCOPED_TRACE(c.alpha);
        // The name is asked for in other capitals than it was packed with, so the lookup has to
        // ignore case. The caller owns the picture returned.
        std::unique_ptr<AImage> picture(PFL_GetAImage(&info, u"BT_Close_Nor.adb", c.alpha));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), 2);
        EXPECT_EQ(picture->GetPixel(0, 0), 0xFF0000u);
        EXPECT_EQ(picture->GetPixel(1, 0), 0x0000FFu);
        // The alpha plane keeps its 64 in all three cases; the argument changes only the alpha of
        // the picture as a whole.
        EXPECT_EQ(*picture->GetAlphaData(1, 0), 64);
        EXPECT_EQ(picture->GetAlpha(), c.pictureAlpha);
    }

    std::unique_ptr<AImage> photo(PFL_GetAImage(&info, u"bg.jpg", -1));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetWidth(), 16);
    // JPEG is lossy, so the grey may be off by up to 2: 0x7E to 0x82 passes.
    EXPECT_NEAR(double(photo->GetPixel(3, 3) & 0xFF), 0x80, 2);
    EXPECT_FALSE(photo->HasAlphaChannel());

    EXPECT_EQ(PFL_GetAImage(&info, u"missing.adb", -1), nullptr);
    // The photo is still held here and is deleted after the directory is released, so a picture
    // must not need the directory any more.
    PFL_FreeInfo(&info);
    EXPECT_EQ(info.entries, nullptr);
}

TEST_F(PflTest, PicturesFollowTheTargetDepth) {
    Bytes bytes = Container();
    PACKED_FILE_LIST_INFO info{};
    ASSERT_NE(PFL_GetInfo(&info, bytes.data(), DWORD(bytes.size())), 0);
    // Set between reading the directory and making the picture: the depth has to count when
    // PFL_GetAImage runs. Pure red loses nothing at 16 bits, so the pixel can be compared exactly.
    AImage::SetTargetBpp(16);
    std::unique_ptr<AImage> picture(PFL_GetAImage(&info, u"bt_close_nor.adb", -1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBpp(), 16);
    EXPECT_EQ(picture->GetPixel(0, 0), 0xFF0000u);
    PFL_FreeInfo(&info);
}

// Overwrites four bytes, lowest first: 1000, which is 0x3E8, becomes E8 03 00 00. The bytes from
// `at` to `at + 3` must already exist.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

TEST_F(PflTest, DamagedContainersAreRefused) {
    const std::size_t firstEntry = qvevl::kPflHeaderBytes;
    // An entry is its name, then a 32-bit offset, then a 32-bit size, so the size lies at
    // firstOffset + 4.
    const std::size_t firstOffset = firstEntry + qvevl::kPflNameBytes;
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    };
    // The lambdas use firstEntry and firstOffset without capturing them, as both are constants; a
    // capture would stop them converting to plain function pointers. The wrapping size stands for
    // a sum that overflows: in 32 bits, offset 200 plus 0xFFFFFFF0 gives 184, which looks as if it
    // were inside the container.
    const Case kCases[] = {
        {"wrong magic", [](Bytes& b) { b[0] = 'X'; }},
        {"other version", [](Bytes& b) { Put32(b, 4, 2); }},
        {"more entries than the directory holds", [](Bytes& b) { Put32(b, 8, 1000); }},
        {"entry count past the limit", [](Bytes& b) { Put32(b, 8, 0xFFFFFFFF); }},
        {"entry past the end", [](Bytes& b) { Put32(b, firstOffset, std::uint32_t(b.size())); }},
        {"entry size wraps", [](Bytes& b) { Put32(b, firstOffset + 4, 0xFFFFFFF0); }},
        {"name without its end", [](Bytes& b) {
             std::fill(b.begin() + firstEntry, b.begin() + firstEntry + 64, 'a');
         }},
        {"empty name", [](Bytes& b) { b[firstEntry] = 0; }},
        {"cut inside the directory", [](Bytes& b) { b.resize(40); }},
        {"cut inside the header", [](Bytes& b) { b.resize(10); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh container, so one fault cannot hide another.
        Bytes bytes = Container();
        c.damage(bytes);
        EXPECT_EQ(PFL_CheckHeader(bytes.data(), DWORD(bytes.size())), 0);
        PACKED_FILE_LIST_INFO info{};
        EXPECT_EQ(PFL_GetInfo(&info, bytes.data(), DWORD(bytes.size())), 0);
        // A refused container leaves no entries behind, which is why this loop never calls
        // PFL_FreeInfo.
        EXPECT_EQ(info.entries, nullptr);
    }
    EXPECT_EQ(PFL_CheckHeader(nullptr, 100), 0);
}

TEST_F(PflTest, DamagedEntriesGiveNoPicture) {
    Bytes adb = qvevl::EncodeAdb(TwoPixels());
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    };
    // In the entry's header the width is at byte 4, the height at 8 and the packed size at 16.
    // Width 3 is within the limit, but the stream holds only two pixels.
    const Case kCases[] = {
        {"packed size past the entry", [](Bytes& b) { Put32(b, 16, 0x7FFFFFFF); }},
        {"width past the limit", [](Bytes& b) { Put32(b, 4, 100000); }},
        {"width larger than the packed pixels", [](Bytes& b) { Put32(b, 4, 3); }},
        {"zero height", [](Bytes& b) { Put32(b, 8, 0); }},
        {"stream cut", [](Bytes& b) { b.resize(b.size() - 4); }},
        {"stream garbled", [](Bytes& b) { b[qvevl::kAdbHeaderBytes + 3] ^= 0xFF; }},
        {"header only", [](Bytes& b) { b.resize(12); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bytes entry = adb;
        c.damage(entry);
        Bytes jpeg = GreyJpeg();
        jpeg.resize(jpeg.size() / 3);
        auto container = qvevl::WritePfl({{"p.adb", entry}, {"cut.jpg", jpeg}});
        ASSERT_TRUE(container.has_value());
        PACKED_FILE_LIST_INFO info{};
        // The container around the damaged entries is sound, so its directory must still be read;
        // the fault shows only when the picture is asked for.
        ASSERT_NE(PFL_GetInfo(&info, container->data(), DWORD(container->size())), 0);
        EXPECT_EQ(PFL_GetAImage(&info, u"p.adb", -1), nullptr);
        // Only held so that it gets deleted: a picture and null both pass.
        std::unique_ptr<AImage> cut(PFL_GetAImage(&info, u"cut.jpg", -1));
        // libjpeg fills a cut stream's missing rows with grey; what it must not do is crash.
        PFL_FreeInfo(&info);
    }
}

}  // namespace
