// The EXIF page's lines from a picture's facts and metadata items.
#include "engine_test_root.h"
#include "exif_page.h"

#include <nemar/utf.h>
#include <windows.h>

#include <cstdlib>

namespace {

using namespace engine_test;
using nemar::testing::ExifTag;
using pictora::CPhotoImage;
using pictora::ExifPage;

// The metadata block of the given tags, in the component's layout, as a loaded picture holds it.
void SetProperties(CPhotoImage& picture, const std::vector<ExifTag>& tags) {
    // Items and values share one block, the item array first and the values behind it, so a single
    // free releases both.
    std::size_t bytes = tags.size() * sizeof(PropertyItem);
    for (const ExifTag& tag : tags)
        bytes += tag.value.size();
    auto* items = static_cast<PropertyItem*>(std::malloc(bytes));
    auto* values = reinterpret_cast<std::uint8_t*>(items + tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Each item points into the same block, so the pointers hold only as long as the block
        // does.
        items[i] = PropertyItem{tags[i].id, ULONG(tags[i].value.size()), tags[i].type, values};
        std::memcpy(values, tags[i].value.data(), tags[i].value.size());
        values += tags[i].value.size();
    }
    // The former pointer is overwritten without being freed; a caller that replaces a block frees
    // the old one first.
    picture.m_properties = items;
    picture.m_propertyCount = UINT(tags.size());
    picture.m_propertyBytes = UINT(bytes);
}

std::string Text(const WCHAR* text) {
    return nemar::Utf16ToUtf8(text);
}

// The fixture gives the picture fixed facts, so that every expected line can be worked out by
// hand, and numbers the labels, so that a label shows which slot it was taken from. Build runs
// BuildExifLines on the picture as it stands; tests change the picture between calls.
class ExifPageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hold(m_picture, 4, 3, std::vector<std::uint32_t>(12, 0));
        // The bitmap held is 32 bits deep, so the expected "24 bit" shows that the depth line
        // comes from m_sourceInfo.
        m_picture.m_sourceInfo.PixelFormat = PixelFormat24bppRGB;
        // Not a whole number on purpose: the page shows 71.00, so the fraction is cut off before
        // printing, not rounded.
        m_picture.m_info.Xdpi = 71.9;
        m_picture.m_info.Ydpi = 300;
        m_picture.m_fileSize = 3000;
        for (int k = 0; k < 62; ++k)
            swprintf(m_labels[k], 50, u"- label %d", k);
    }
    ExifPage Build(DWORD flags = 0x40001) {
        ExifPage page;
        EXPECT_TRUE(pictora::BuildExifLines(&m_picture, u"photo.jpg", flags, m_labels, &page));
        return page;
    }

    CPhotoImage m_picture;
    WCHAR m_labels[62][50];
};

TEST_F(ExifPageTest, FixedLinesWithoutMetadata) {
    ExifPage page = Build();
    // Values 0 to 7 are filled while lineCount is 7, so it is not the number of filled slots. One
    // known tag raises it to 8, whichever slot the tag uses.
    EXPECT_EQ(page.lineCount, 7);
    const char* expected[] = {": photo.jpg", ": 2.9Kb", ": Joint Photographic Expert Group",
                              ": 24 bit", ": 4 px", ": 3 px", ": 71.00 dpi", ": 300.00 dpi"};
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(Text(page.values[line]), expected[line]) << "line " << line;
    EXPECT_EQ(Text(page.labels[0]), "- label 0");
    EXPECT_EQ(Text(page.values[8]), "");
    // The unit is chosen from the byte count before rounding: 1048575 is still below 1024 x 1024,
    // so it prints as 1024.0Kb, and one byte more switches to Mb.
    struct Size { UINT bytes; const char* text; } sizes[] = {
        {1023, ": 1023b"}, {1048575, ": 1024.0Kb"}, {1048576, ": 1.0Mb"}};
    for (const Size& s : sizes) {
        m_picture.m_fileSize = s.bytes;
        EXPECT_EQ(Text(Build(0x40002).values[1]), s.text);
    }
    EXPECT_EQ(Text(Build(0x12345).values[2]), ": Unknown");
}

TEST_F(ExifPageTest, TagLines) {
    // Tags 0x9201 and 0x9202 hold base-2 logarithms: 6 gives 1/2^6 = 1/64 sec, -1 gives 2 sec, and
    // aperture 4 gives 2^(4/2) = F4.0. For the flash tag 0x9209, bit 0 is fired, bits 3 and 4 the
    // mode and bit 6 red-eye: 0x59 is 0x40 + 0x18 + 1. In the components 4, 9, 5 the unknown 9
    // ends the text, so 5 adds nothing.
    struct Case {
        ExifTag tag;
        int line;
        const char* value;
    } cases[] = {
        {ExifTag::Short(0x0112, 6), 22, ": Right-top"},
        {ExifTag::Short(0x0112, 9), 22, ""},
        {ExifTag::Rational(0x9201, 6, 1, true), 40, ": 1/64 sec"},
        {ExifTag::Rational(0x9201, -1, 1, true), 40, ": 2 sec"},
        {ExifTag::Rational(0x9201, 6, 0, true), 40, ": Unknown"},
        {ExifTag::Rational(0x9202, 4, 1), 42, ": F4.0"},
        {ExifTag::Rational(0x829D, 28, 10), 41, ": F2.8"},
        {ExifTag::Rational(0x829D, 28, 0), 41, ": Unknown"},
        {ExifTag::Rational(0x920A, 55, 10), 35, ": 5.50 mm"},
        {ExifTag::Rational(0x829A, 1, 250), 38, ": 1/250 sec"},
        {ExifTag::Rational(0x9204, -2, 3, true), 37, ": -2/3"},
        {ExifTag::Undefined(0x9101, {1, 2, 3, 0}), 24, ": YCbCr"},
        {ExifTag::Undefined(0x9101, {0, 0, 0, 0}), 24, ": No Color component"},
        {ExifTag::Undefined(0x9101, {4, 9, 5, 0}), 24, ": RUnknown"},
        {ExifTag::Short(0x9209, 0x19), 28, ": Fired, Auto mode"},
        {ExifTag::Short(0x9209, 0x59), 28, ": Fired, Auto mode, Red-eye reduction"},
        {ExifTag::Short(0x9209, 0x09), 28, ": Fired, Forced"},
        {ExifTag::Short(0x9209, 0x10), 28, ": Not Fired, Surpressed"},
        {ExifTag::Short(0xA406, 3), 48, ": Night scene"},
        {ExifTag::Short(0xA406, 4), 48, ": Unknown"},
        {ExifTag::Short(0x8827, 400), 34, ": 400"},
        {ExifTag::Short(0xA40C, 0), 49, ": Uknown"},
        {ExifTag::Ascii(0x010F, "Nemar"), 13, ": Nemar"},
        {ExifTag::Ascii(0x010E, std::string(70, 'x')), 9, nullptr},  // cut to its slot
    };
    for (const Case& c : cases) {
        CPhotoImage& picture = m_picture;
        // SetProperties only overwrites the pointer, so the previous case's block goes first; on
        // the first pass this frees null, which does nothing.
        std::free(picture.m_properties);
        SetProperties(picture, {c.tag});
        ExifPage page = Build();
        const std::string value = Text(page.values[c.line]);
        if (c.value) {
            EXPECT_EQ(value, c.value) << "tag 0x" << std::hex << c.tag.id;
        } else {
            // The prefix and 47 letters make 49 characters, 50 with the terminating zero.
            EXPECT_EQ(value, ": " + std::string(47, 'x')) << "tag 0x" << std::hex << c.tag.id;
        }
        // This holds for orientation 9 too: its value stays empty, but the line is counted and
        // gets its label.
        EXPECT_EQ(page.lineCount, 8) << "tag 0x" << std::hex << c.tag.id;
        EXPECT_EQ(Text(page.labels[c.line]), "- label " + std::to_string(c.line));
    }
}

TEST_F(ExifPageTest, ATagTwiceCountsOnceAndTheLaterWins) {
    // Seven fixed lines and one for the orientation make 8: neither the repeated tag nor the
    // unknown 0x1234 adds a line.
    SetProperties(m_picture, {ExifTag::Short(0x0112, 1), ExifTag::Short(0x0112, 3),
                              ExifTag::Short(0x1234, 1)});
    ExifPage page = Build();
    EXPECT_EQ(page.lineCount, 8);
    EXPECT_EQ(Text(page.values[22]), ": Bottom-right");
    CPhotoImage empty;
    // The page still holds the 8 lines from above, so the 0 below shows that a refused picture
    // resets the count.
    EXPECT_FALSE(pictora::BuildExifLines(&empty, u"x", 0, m_labels, &page));
    EXPECT_EQ(page.lineCount, 0);
}

}  // namespace
