#include "skin/skin_string.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using skin::SkinString;

TEST(SkinStringTest, OwnsItsCopy) {
    std::u16string source = u"Music Player";
    SkinString a(source);
    source[0] = u'X';
    EXPECT_EQ(a, u"Music Player");
    EXPECT_EQ(a.CStr()[12], 0);

    SkinString b = a;  // deep copy
    a = u"other";
    EXPECT_EQ(b, u"Music Player");

    SkinString c = std::move(b);
    EXPECT_EQ(c, u"Music Player");
    EXPECT_TRUE(b.Empty());  // NOLINT: a moved-from string is empty
    EXPECT_EQ(b.CStr()[0], 0);

    c = c;  // self-assignment keeps the text
    EXPECT_EQ(c, u"Music Player");
    c = c.View().substr(6);  // assignment from its own buffer
    EXPECT_EQ(c, u"Player");
    c = u"";
    EXPECT_TRUE(c.Empty());
}

}  // namespace
