// Tag filters over block text in both forms.
#include "engine/dic_block_filters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the tag search, the two filters built on tag lists and the combined plain-text filter, on
// short strings in 8-bit and 16-bit form. The first two tests pass this list of opening and
// closing pairs; the last one leaves the choice of tags to the engine.
const DicTagForm kList[] = {{"%I", "%i"}, {"%Z1", "%z1"}, {"%L06", "%l06"}};

std::string Plain8(const std::string& in, int keep) {
    char out[128];
    std::uint32_t length = static_cast<std::uint32_t>(in.size());
    DicPlainBlockText(out, in.data(), &length, 0, keep);
    // The length is both input and output, and the result must end with a zero just past it.
    EXPECT_EQ(length, std::strlen(out));
    return std::string(out, length);
}

std::u16string Plain16(const std::u16string& in) {
    char16_t out[128];
    // In the 16-bit form lengths are in bytes, so the two characters of "ac" come back as 4.
    std::uint32_t length = static_cast<std::uint32_t>(in.size() * 2);
    DicPlainBlockText(out, in.data(), &length, 1, 0);
    return std::u16string(out, length / 2);
}

TEST(DicBlockFiltersTest, FindTag) {
    // Starts at a value no case expects, so the first check proves the index was written. A failed
    // search sets it to -1.
    int index = 7;
    EXPECT_EQ(DicFindTag("%Z1x", kList, 3, 0, &index, kDicTagEither), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(DicFindTag("%z1x", kList, 3, 0, &index, kDicTagOpening), 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(DicFindTag("%z1x", kList, 3, 0, &index, kDicTagClosing), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(DicFindTag(u"%L06", kList, 3, 1, &index, kDicTagOpening), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(DicFindTag("%L0", kList, 3, 0, &index, kDicTagEither), 0);  // cut by the end
    EXPECT_EQ(DicFindTag("x%I", kList, 3, 0, nullptr, kDicTagEither), 0);
}

TEST(DicBlockFiltersTest, StripAndRemove) {
    char out[64];
    const std::string in = "a%Ib%i\nc%Z1d%z1";
    EXPECT_EQ(DicStripTags(out, in.data(), static_cast<std::uint32_t>(in.size()), kList, 3, 0), 4u);
    EXPECT_STREQ(out, "abcd");

    const std::string sections = "a%L06hidden%l06b%L06rest";
    EXPECT_EQ(DicRemoveSections(out, sections.data(), static_cast<std::uint32_t>(sections.size()),
                                kList, 3, 0),
              2u);
    EXPECT_STREQ(out, "ab");  // the unclosed section ran to the end

    const std::string stops = "ab\0cd";
    EXPECT_EQ(DicRemoveSections(out, stops.data(), 5, kList, 3, 0), 2u);  // a zero ends the text
}

TEST(DicBlockFiltersTest, PlainBlockText) {
    // Only the %L06 section loses its contents; the other tags go and their text stays.
    EXPECT_EQ(Plain8("%Bbold%b %Iit%i %Z1x%z1 %L05y%l05 %L06no%l06!", 0), "bold it x y !");
    EXPECT_EQ(Plain8("%Bkept%b\n", 1), "%Bkept%b\n");
    EXPECT_EQ(Plain16(u"%Ia%i\n%L06b%l06c"), u"ac");
}

}  // namespace
