/*
 * Checks how one script line, a row of numbered fields between bars, becomes a control record,
 * with no device, store or bitmap involved. Parse gives each line a fresh record, so its results
 * depend on that line alone. Some tests call ParseSkinLine directly and keep or preset the record,
 * because fields that a line does not set hold on to their earlier values. The text of field 8
 * comes back beside the record, still unresolved. Lines that must fail are checked only for the
 * failure, not for what they leave in the record.
 */
#include "skin/skin_parser.h"

#include <nemar/trace.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skin;

// Passes the length along with the pointer, because a view need not end in a null character.
std::string Narrow(std::u16string_view text) {
    return nemar::trace::DebugStr(text.data(), text.size());
}

}  // namespace

namespace skin {
// gtest finds PrintTo through the namespace of the argument's type, so it has to stand in skin and
// not in the unnamed namespace. Elsewhere a failed comparison would no longer print readable text.
void PrintTo(const SkinString& text, std::ostream* out) { *out << Narrow(text.View()); }
}  // namespace skin

namespace {

// One line parsed into a fresh record.
struct Parsed {
    bool ok;
    SkinControlInfo control;
    std::u16string source;
};
Parsed Parse(std::u16string_view line, const SkinScriptRules& rules = {}) {
    Parsed p;
    p.ok = ParseSkinLine(p.control, line, p.source, rules);
    return p;
}

// The numbers of field 3 are stored as written, and their meaning depends on the style: 445 is the
// fill's right coordinate, while the button's 55 and 58 are its width and height.
TEST(SkinParserTest, ExampleLinesOfTheFormat) {
    Parsed fill = Parse(u"1:-1|2:0 F|3:55 0 445 27|4:0 0|5:121 121 121|6:-1|7:-1|8:-1|9:-1|10:B|");
    ASSERT_TRUE(fill.ok);
    EXPECT_EQ(fill.control.page, -1);
    EXPECT_EQ(fill.control.kind, kKindImage);
    EXPECT_EQ(fill.control.style, kStyleFill);
    EXPECT_EQ(fill.control.rect.left, 55);
    EXPECT_EQ(fill.control.rect.right, 445);
    EXPECT_EQ(fill.control.rect.bottom, 27);
    EXPECT_EQ(fill.control.colour, RGB(121, 121, 121));
    EXPECT_EQ(fill.control.stockBrush, -1);
    EXPECT_EQ(fill.control.role, kRoleBackground);
    EXPECT_EQ(fill.control.id, -1);
    // The caller gets field 8 without its "8:" prefix. "-1" is handed over like any other text and
    // is not turned into an empty string.
    EXPECT_EQ(fill.source, u"-1");

    Parsed button = Parse(u"1:1|2:1 N|3:0 0 55 58|4:0 0 55 0|5:-1|6:-1|7:-1|8:R 134 134|9:138|10:U|");
    ASSERT_TRUE(button.ok);
    EXPECT_EQ(button.control.kind, kKindButton);
    EXPECT_EQ(button.control.style, kStylePlain);
    EXPECT_EQ(button.control.rect.right, 55);  // width
    EXPECT_EQ(button.control.rect.bottom, 58); // height
    // Field 4 of a button holds two source points, normal then pressed: "0 0 55 0" gives (0, 0)
    // and (55, 0).
    EXPECT_EQ(button.control.src2.x, 55);
    EXPECT_EQ(button.control.id, 138);
    EXPECT_EQ(button.control.role, kRoleUser);
    EXPECT_EQ(button.source, u"R 134 134");

    Parsed alpha = Parse(u"1:-1|2:0 A|3:55 327 23 25|4:24 0|5:-1|6:-1|7:255|8:R 192|9:1872|10:B|");
    ASSERT_TRUE(alpha.ok);
    EXPECT_EQ(alpha.control.style, kStyleAlpha);
    EXPECT_EQ(alpha.control.alpha, 255);
    EXPECT_EQ(alpha.control.src1.x, 24);

    Parsed text = Parse(
        u"1:6|2:4 N|3:481 1 200 28|4:Arial 13 0 0:4:32 Settings|5:255 255 255|6:-1|7:-1|8:-1|9:570|10:B|");
    ASSERT_TRUE(text.ok);
    EXPECT_EQ(text.control.kind, kKindText);
    EXPECT_EQ(text.control.text.face, u"Arial");
    EXPECT_EQ(text.control.text.size, 13);
    // The DrawText flags are decimal numbers joined by colons and combined with OR: "0:4:32" gives
    // 0 | 4 | 32 = 36.
    EXPECT_EQ(text.control.text.drawFlags, UINT(DT_LEFT | DT_VCENTER | DT_SINGLELINE));
    EXPECT_EQ(text.control.text.text, u"Settings");
    EXPECT_EQ(text.control.colour, RGB(255, 255, 255));

    Parsed font = Parse(u"1:-1|2:4 N|3:0 0 0 0|4:Arial 20 1 4:2048 .|5:255 255 255|6:-1|7:-1|8:775|9:775|10:B|");
    ASSERT_TRUE(font.ok);
    EXPECT_EQ(font.control.text.fontBits, 1);
    EXPECT_EQ(font.control.text.drawFlags, 4u | 2048u);
    EXPECT_TRUE(font.control.text.text.Empty());
    EXPECT_EQ(font.source, u"775");
}

TEST(SkinParserTest, KindAndStyleTokens) {
    struct Case {
        const char16_t* field2;
        int kind;
        std::uint32_t style;
    };
    const Case cases[] = {
        {u"0 N", kKindImage, kStylePlain},
        {u"0 S T", kKindImage, kStyleStretch | kStyleTransparent},
        {u"0 F B", kKindImage, kStyleFill | kStyleNoFeedback},
        {u"0 X A", kKindImage, kStyleAlpha},  // an image reads its third token regardless
        {u"1 RB A", kKindButton, kStyleTwoPoints | kStyleAlpha},
        {u"1 TB T", kKindButton, kStyleFourPoints | kStyleTransparent},
        {u"1 X A", kKindButton, 0},           // a button only after a known second token
        {u"1 N B", kKindButton, kStylePlain}, // "B" is an image's token
        {u"S1 N T", kKindTextButton, kStylePlain | kStyleTransparent},
        {u"B1 N A", kKindTwoImages, kStylePlain | kStyleAlpha},
        {u"4 N A", kKindText, kStylePlain},   // text never reads a third token
        {u"4 S", kKindText, 0},
        {u"2 N", kKindButton, 0},             // unknown kind: the previous line's, no style
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.field2));
        SkinControlInfo control;
        // The preset kind shows what the last case needs: an unknown kind leaves the old kind in
        // place, while the style is still reset to 0.
        control.kind = kKindButton;  // as left by a previous line
        std::u16string source;
        // The "x" pieces have no field number, so they count as absent and are not malformed. They
        // are needed because a line of fewer than five pieces fails.
        ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:" + std::u16string(c.field2) + u"|x|x|x|", source));
        EXPECT_EQ(control.kind, c.kind);
        EXPECT_EQ(control.style, c.style);
    }
}

// The same line is parsed under both sets of rules. With the two flags off, "B" adds no style bit
// and "NE" falls back to the user role, yet the line still succeeds.
TEST(SkinParserTest, AudioBuildRulesDropFeedbackTokenAndNeverTouchedRole) {
    SkinScriptRules audio;
    audio.noFeedbackToken = false;
    audio.neverTouchedRole = false;
    Parsed image = Parse(u"1:1|2:0 F B|3:0 0 1 1|4:0 0|x|x|x|x|x|10:NE|", audio);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.control.style, kStyleFill);
    EXPECT_EQ(image.control.role, kRoleUser);
    Parsed kit = Parse(u"1:1|2:0 F B|3:0 0 1 1|4:0 0|x|x|x|x|x|10:NE|");
    EXPECT_EQ(kit.control.style, kStyleFill | kStyleNoFeedback);
    EXPECT_EQ(kit.control.role, kRoleBackground | kRoleNoTouch);
}

TEST(SkinParserTest, RectanglesByKindAndStyle) {
    Parsed stretched = Parse(u"1:1|2:0 S|3:55 369 1 79 193 79|4:3 4|5:-1|");
    ASSERT_TRUE(stretched.ok);
    EXPECT_EQ(stretched.control.rect.left, 55);
    // A stretched image gives position, source size and then drawn size: here a slice 1 wide and
    // 79 high, drawn 193 wide and 79 high. The rectangle keeps the source size, and only stretchW
    // and stretchH hold the drawn one.
    EXPECT_EQ(stretched.control.rect.right, 1);
    EXPECT_EQ(stretched.control.stretchW, 193);
    EXPECT_EQ(stretched.control.stretchH, 79);
    EXPECT_EQ(stretched.control.src1.y, 4);

    Parsed twin = Parse(u"1:1|2:B1 N|3:1 2 3 4 5 6 7 8|4:1 2 3 4 5 6 7 8|5:0 0 0|");
    ASSERT_TRUE(twin.ok);
    EXPECT_EQ(twin.control.rect2.left, 5);
    EXPECT_EQ(twin.control.rect2.bottom, 8);
    // Eight numbers make four points in order, (1, 2), (3, 4), (5, 6) and (7, 8), so src3 starts
    // with the fifth number.
    EXPECT_EQ(twin.control.src3.x, 5);
    EXPECT_EQ(twin.control.src4.y, 8);

    // An image without style reads no rectangle: the record keeps the previous one.
    SkinControlInfo control;
    control.rect = RECT{9, 9, 9, 9};
    std::u16string source;
    ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:2 N|3:1 2 3 4|4:x|x|x|", source));
    EXPECT_EQ(control.rect.left, 9);
}

// Apart from the first and the last, these lines have enough pieces, so it is the fault inside a
// field that makes them fail. A field that is present but too short is an error, where an absent
// one is not.
TEST(SkinParserTest, FailingLines) {
    const char16_t* const lines[] = {
        u"1:1|2:1 N|3:0 0 55 58|4:0 0 55 0",             // four pieces
        u"1:1|2:|3:0 0 1 1|x|x|",                        // present field 2 without a token
        u"1:1|2:0 N|3:|4:0 0|x|",                        // present field 3 without a token
        u"1:1|2:1 N|3:0 0 55|4:0 0 55 0|x|",             // three numbers for a button
        u"1:1|2:0 S|3:0 0 1 79 193|4:0 0|x|",            // stretch needs six
        u"1:1|2:B1 N|3:1 2 3 4 5 6 7|4:1 2 3 4 5 6 7 8|x|",
        u"1:1|2:0 N|3:0 0 1 1|4:7|x|",                   // an image needs its point
        u"1:1|2:1 TB|3:0 0 1 1|4:1 2 3 4 5 6 7|x|",      // four points
        u"1:1|2:4 N|3:0 0 1 1|4:Arial 13|x|",            // text needs three tokens
        u"1:1|2:4 N|3:0 0 1 1|4:Arial 13 0|x|",          // no DrawText flags
        u"1:1|2:S1 N|3:0 0 1 1|4:0 0 0 0|x|",            // text button without flags
        u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:1 2|",             // two colour numbers
        u"1:1|2:0 T|3:0 0 1 1|4:0 0|5:x|6:0 255|",       // two key numbers
        u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:x|6:x|7:x|8:x|9:1|10:|",  // empty role
        u"",
    };
    for (const char16_t* line : lines) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_FALSE(Parse(line).ok);
    }
}

TEST(SkinParserTest, FieldRules) {
    // The empty piece moves the role out of position 10.
    EXPECT_EQ(Parse(u"1:1|2:0 N|3:0 0 1 1|4:0 0|5:x|6:x|7:x|8:x|9:-1||10:B|").control.role,
              kRoleUser);
    struct RoleCase {
        const char16_t* field10;
        std::uint32_t role;
    };
    const RoleCase roles[] = {{u"10:U", kRoleUser},
                              {u"10:U X", kRoleUser | kRoleBackground},
                              {u"10:D", kRoleHidden},
                              {u"10:O", kRoleOverlay},
                              {u"10:Q", kRoleUser},
                              {u"10:-1", kRoleUser},
                              {u"10:B\r", kRoleUser}};  // no final bar: the CR joins the token
    for (const RoleCase& c : roles) {
        SCOPED_TRACE(Narrow(c.field10));
        // The five "x" pieces fill positions 5 to 9, which puts the role in the tenth piece, where
        // it is looked for.
        Parsed p = Parse(u"1:1|2:0 N|3:0 0 1 1|4:0 0|x|x|x|x|x|" + std::u16string(c.field10));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.control.role, c.role);
    }

    // "5:-1" on a fill keeps the colour of the previous line and no stock brush.
    SkinControlInfo control;
    std::u16string source;
    // One record passes through all these lines, so their order matters. A single number in field
    // 5 names a stock brush and three numbers give a colour; the third line can only show that the
    // colour survives because the second has set it.
    ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:4|", source));
    EXPECT_EQ(control.stockBrush, 4);
    ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:1 2 3|", source));
    ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:-1|", source));
    EXPECT_EQ(control.stockBrush, -1);
    EXPECT_EQ(control.colour, RGB(1, 2, 3));

    // Colour components wrap at 256; a line without field 8 leaves the caller's string alone.
    source = u"kept";
    ASSERT_TRUE(ParseSkinLine(control, u"1:1|2:0 F|3:0 0 1 1|4:0 0|5:256 257 511|", source));
    EXPECT_EQ(control.colour, RGB(0, 1, 255));
    EXPECT_EQ(source, u"kept");

    // The key colour is read only for "T"; the alpha only for "A".
    Parsed keyed = Parse(u"1:1|2:0 T|3:0 0 1 1|4:0 0|5:x|6:0 255 0|7:99|");
    EXPECT_EQ(keyed.control.transparentColour, RGB(0, 255, 0));
    EXPECT_EQ(keyed.control.alpha, 0);
}

// A "+" becomes a space and takes the next character with it, which is why "++" is the usual way
// to write one space: "Music++Player" gives "Music Player", but "a+bc" loses its "b". A final "+"
// has nothing to swallow and just leaves the space. A lone "." means empty text for kind 4 only; a
// text button keeps the dot.
TEST(SkinParserTest, TextTokens) {
    struct Case {
        const char16_t* field4;
        int kind;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"4:Arial 13 0 0:4:32 --Kbps++/++--KHz", kKindText, u"--Kbps / --KHz"},
        {u"4:Arial 13 0 0 a+bc", kKindText, u"a c"},  // a lone "+" swallows a character
        {u"4:Arial 13 0 0 ab+", kKindText, u"ab "},
        {u"4:Arial 13 0 0 Music++Player", kKindText, u"Music Player"},
        {u"4:Arial 13 0 0 .", kKindText, u""},
        {u"4:Arial 13 0 0", kKindText, u""},
        {u"4:0 0 55 0 Arial 13 0 0 .", kKindTextButton, u"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.field4));
        const std::u16string kind = c.kind == kKindText ? u"2:4 N" : u"2:S1 N";
        Parsed p = Parse(u"1:1|" + kind + u"|3:0 0 1 1|" + c.field4 + u"|5:1 1 1|x|");
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.control.text.text, c.text);
    }
    EXPECT_EQ(Parse(u"1:1|2:4 N|3:0 0 1 1|4:Gulim 16 17 1:4:32 x|x|x|").control.text.fontBits, 17);
}

// Number parsing never fails: leading spaces are skipped, reading stops at the first character
// that is no digit, no digits at all give 0, and values out of range are clamped to the 32-bit
// limits and do not wrap.
TEST(SkinParserTest, NumbersAndSkippedLines) {
    struct Case {
        const char16_t* text;
        int value;
    };
    const Case cases[] = {{u"42", 42}, {u"  -7", -7}, {u"12abc", 12}, {u"", 0},
                          {u"x1", 0}, {u"+5", 5}, {u"99999999999", INT32_MAX},
                          {u"-99999999999", INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(ParseSkinNumber(c.text), c.value);
    }
    EXPECT_TRUE(IsSkippedSkinLine(u"\r"));
    EXPECT_TRUE(IsSkippedSkinLine(u"#BEGIN:NMPARSER\r"));
    // An empty line is not skipped but goes on to the parser, which rejects it. A blank line of a
    // script with CR LF endings still holds its "\r" and is skipped.
    EXPECT_FALSE(IsSkippedSkinLine(u""));
    EXPECT_FALSE(IsSkippedSkinLine(u"1:1|"));
}

}  // namespace
