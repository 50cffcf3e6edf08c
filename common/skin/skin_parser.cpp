// Reads one line of the "SKIN" layout script into a control record. Fields are cut at "|" and
// counted by position: an empty piece between two bars moves every later field one place on
// (so "9:-1||10:B|" leaves the role at its default). The rules that look odd — fields carried
// over from the previous line, "+" for blanks, the CR kept at the end of each line — are part
// of the format the scripts are written in, and stay.
#include "skin/skin_parser.h"

#include "device/string_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace skin {

namespace {

using Tokens = std::vector<std::u16string>;

// A field's text without its "n:" marker, or nothing when the piece lacks the marker.
bool FieldText(const Tokens& pieces, int field, std::u16string_view& out) {
    // Fields count from 1 and pieces from 0. A line that ends early simply lacks its later fields,
    // which is not an error here.
    if (field > static_cast<int>(pieces.size()))
        return false;
    // The text handed out is a view into pieces, so the caller must keep them alive while it reads
    // the field; ParseSkinLine holds them until it returns.
    std::u16string_view piece = pieces[field - 1];
    const char16_t digit[] = {static_cast<char16_t>(u'0' + field % 10), u':', 0};
    const std::u16string_view marker = field == 10 ? u"10:" : digit;
    if (piece.find(marker) == std::u16string_view::npos)
        return false;
    // The marker is found anywhere in the piece, but the first characters are what is dropped.
    out = piece.substr(std::min(piece.size(), marker.size()));
    return true;
}

// Fields 5, 6, 7, 9 and 10 also count as absent when their piece holds "-1" anywhere.
bool OptionalFieldText(const Tokens& pieces, int field, std::u16string_view& out) {
    // The test looks for the two characters, not for the value, so "9:-15" counts as absent just
    // as "9:-1" does. out may already be set when the result is false, so it must not be used
    // then.
    return FieldText(pieces, field, out) && pieces[field - 1].find(u"-1") == std::u16string::npos;
}

Tokens Split(std::u16string_view text, WCHAR separator) {
    Tokens tokens;
    SplitString(text, separator, tokens);
    return tokens;
}

// A missing token reads as 0 instead of failing, so a reader that needs a full set of numbers has
// to check the token count first.
int Number(const Tokens& tokens, size_t index) {
    return index < tokens.size() ? ParseSkinNumber(tokens[index]) : 0;
}

std::u16string_view TokenOrEmpty(const Tokens& tokens, size_t index) {
    return index < tokens.size() ? std::u16string_view(tokens[index]) : std::u16string_view();
}

// right and bottom receive a width and a height: "10 20 30 40" is an area of 30 by 40 at (10, 20),
// not one that ends at (30, 40).
RECT RectFrom(const Tokens& tokens, size_t first) {
    return RECT{Number(tokens, first), Number(tokens, first + 1), Number(tokens, first + 2),
                Number(tokens, first + 3)};
}

POINT PointFrom(const Tokens& tokens, size_t first) {
    return POINT{Number(tokens, first), Number(tokens, first + 1)};
}

// A component of 300 becomes 44. Callers make sure of three tokens beforehand, since a missing one
// would read as 0.
COLORREF ColourFrom(const Tokens& tokens) {
    // Each component is taken modulo 256, as the colour macro does.
    return RGB(static_cast<BYTE>(Number(tokens, 0)), static_cast<BYTE>(Number(tokens, 1)),
               static_cast<BYTE>(Number(tokens, 2)));
}

bool Has(std::uint32_t style, std::uint32_t bits) { return (style & bits) != 0; }

struct KindToken {
    const char16_t* token;
    int kind;
};
constexpr KindToken kKindTokens[] = {
    {u"0", kKindImage}, {u"1", kKindButton}, {u"4", kKindText},
    {u"S1", kKindTextButton}, {u"B1", kKindTwoImages},
};

struct StyleToken {
    const char16_t* token;
    std::uint32_t bit;
};
constexpr StyleToken kImageStyles[] = {{u"N", kStylePlain}, {u"S", kStyleStretch},
                                       {u"T", kStyleTransparent}, {u"A", kStyleAlpha},
                                       {u"F", kStyleFill}};
// "T" and "A" are not in this table: a button takes them only as its third token, so "1 N T" is
// plain and transparent while "1 T" sets no style at all.
constexpr StyleToken kButtonStyles[] = {{u"N", kStylePlain}, {u"TB", kStyleFourPoints},
                                        {u"RB", kStyleTwoPoints}};
constexpr StyleToken kPlainStyle[] = {{u"N", kStylePlain}};

template <size_t N>
std::uint32_t StyleBit(const StyleToken (&table)[N], std::u16string_view token) {
    // The whole token must match, and an unknown one gives 0. ReadKindAndStyle relies on that 0 to
    // ignore a button's third token when its second was not recognised.
    for (const StyleToken& entry : table)
        if (token == entry.token)
            return entry.bit;
    return 0;
}

std::uint32_t ThirdTokenBit(std::u16string_view token, bool imageKind, const SkinScriptRules& rules) {
    if (token == u"A")
        return kStyleAlpha;
    if (token == u"T")
        return kStyleTransparent;
    if (imageKind && rules.noFeedbackToken && token == u"B")
        return kStyleNoFeedback;
    return 0;
}

// Field 2: the kind, then style tokens.
bool ReadKindAndStyle(SkinControlInfo& c, std::u16string_view field,
                      const SkinScriptRules& rules) {
    const Tokens tokens = Split(field, u' ');
    if (tokens.empty())
        return false;
    bool known = false;
    for (const KindToken& entry : kKindTokens)
        if (tokens[0] == entry.token) {
            // Stored only on a match, because the kind carries over from line to line, unlike the
            // style, which ParseSkinLine clears first.
            c.kind = entry.kind;
            known = true;
        }
    if (!known || tokens.size() < 2)  // an unknown kind keeps the previous line's, no style
        return true;
    const std::u16string_view second = tokens[1];
    const bool third = tokens.size() >= 3;
    switch (c.kind) {
    case kKindImage:
        // Images read the third token whatever the second was.
        c.style |= StyleBit(kImageStyles, second);
        if (third)
            c.style |= ThirdTokenBit(tokens[2], true, rules);
        break;
    case kKindButton:
    case kKindTextButton:
    case kKindTwoImages: {
        const std::uint32_t bit = c.kind == kKindButton ? StyleBit(kButtonStyles, second)
                                                        : StyleBit(kPlainStyle, second);
        c.style |= bit;
        if (bit && third)
            c.style |= ThirdTokenBit(tokens[2], false, rules);
        break;
    }
    case kKindText:
        c.style |= StyleBit(kPlainStyle, second);
        break;
    default:
        break;
    }
    return true;
}

// Field 3: rectangle, stretch size, second rectangle.
bool ReadRectangles(SkinControlInfo& c, std::u16string_view field) {
    const Tokens tokens = Split(field, u' ');
    if (tokens.empty())
        return false;
    const std::uint32_t s = c.style;
    // Zero means that this kind and style read no rectangle; the record then keeps the one from
    // the line before.
    size_t needed = 0;
    bool stretch = false;
    bool second = false;
    switch (c.kind) {
    case kKindImage:
        // The order of these tests decides the count. "0 S T" needs six numbers, the last two
        // being the stretch size, so it must be caught before the next test, which would accept
        // its transparent bit with four. "0 S" alone falls through to the last branch and also
        // needs six.
        if (Has(s, kStyleStretch) && Has(s, kStyleTransparent)) {
            needed = 6, stretch = true;
        } else if (Has(s, kStylePlain | kStyleFill | kStyleTransparent | kStyleAlpha)) {
            needed = 4;
        } else if (Has(s, kStyleStretch)) {
            needed = 6, stretch = true;
        }
        break;
    case kKindButton:
    case kKindTextButton:
        if (Has(s, kStylePlain | kStyleTwoPoints | kStyleFourPoints))
            needed = 4;
        break;
    case kKindTwoImages:
        if (Has(s, kStylePlain | kStyleTwoPoints | kStyleFourPoints))
            needed = 8, second = true;
        break;
    case kKindText:
        if (Has(s, kStylePlain))
            needed = 4;
        break;
    default:
        break;
    }
    if (needed == 0)
        return true;
    // Checked before anything is stored, so a short field leaves the rectangles untouched. Surplus
    // tokens are ignored.
    if (tokens.size() < needed)
        return false;
    c.rect = RectFrom(tokens, 0);
    if (stretch) {
        c.stretchW = Number(tokens, 4);
        c.stretchH = Number(tokens, 5);
    }
    if (second)
        c.rect2 = RectFrom(tokens, 4);
    return true;
}

// The text token writes a blank as "++": while the text holds a "+", the first "+" and the
// character after it become one blank (so a lone "+" swallows the next character).
std::u16string ExpandBlanks(std::u16string_view token) {
    std::u16string text(token);
    // "a++b" becomes "a b". Each round removes at least one "+" and puts in a blank, so the loop
    // ends; the length is capped for a "+" that stands last.
    for (size_t plus = text.find(u'+'); plus != std::u16string::npos; plus = text.find(u'+'))
        text.replace(plus, std::min<size_t>(2, text.size() - plus), u" ");
    return text;
}

// Face, size, font bits, DrawText flags and text, starting at token first.
bool ReadFontAndText(SkinTextInfo& t, const Tokens& tokens, size_t first, bool dotIsEmpty) {
    // The flags are split first so that a failure leaves the previous line's font and text whole.
    const Tokens flags = Split(TokenOrEmpty(tokens, first + 3), u':');
    if (flags.empty())
        return false;
    t.face = TokenOrEmpty(tokens, first);
    t.size = Number(tokens, first + 1);
    t.fontBits = Number(tokens, first + 2);
    // Flags are combined from nothing on each line, not added to those carried over: "1:4:32"
    // gives 37.
    t.drawFlags = 0;
    for (const std::u16string& flag : flags)
        t.drawFlags |= static_cast<std::uint32_t>(ParseSkinNumber(flag));
    // The field was cut at blanks, so the text is a single token and needs the "+" notation for
    // blanks of its own. A lone "." stands for no text, but only where dotIsEmpty is set, which is
    // for text controls and not for text buttons.
    std::u16string text = ExpandBlanks(TokenOrEmpty(tokens, first + 4));
    if (dotIsEmpty && text == u".")
        text.clear();
    t.text = text;
    return true;
}

// Field 4: source points, or the font-and-text description.
bool ReadSourcesAndText(SkinControlInfo& c, std::u16string_view field) {
    const Tokens tokens = Split(field, u' ');
    if (tokens.empty())
        return false;
    const std::uint32_t s = c.style;
    switch (c.kind) {
    case kKindImage:
        // An image that is only filled has no source point to read.
        if (!Has(s, kStylePlain | kStyleStretch | kStyleTransparent | kStyleAlpha))
            return true;
        if (tokens.size() < 2)
            return false;
        c.src1 = PointFrom(tokens, 0);
        return true;
    case kKindButton:
        if (Has(s, kStylePlain | kStyleTwoPoints)) {
            if (tokens.size() < 4)
                return false;
            c.src1 = PointFrom(tokens, 0);
            c.src2 = PointFrom(tokens, 2);
        } else if (Has(s, kStyleFourPoints)) {
            if (tokens.size() < 8)
                return false;
            c.src1 = PointFrom(tokens, 0), c.src2 = PointFrom(tokens, 2);
            c.src3 = PointFrom(tokens, 4), c.src4 = PointFrom(tokens, 6);
        }
        return true;
    case kKindTwoImages:
        if (!Has(s, kStylePlain | kStyleTwoPoints))
            return true;
        if (tokens.size() < 8)
            return false;
        c.src1 = PointFrom(tokens, 0), c.src2 = PointFrom(tokens, 2);
        // The first two points are the released and pressed images of rect, the last two those of
        // rect2; the press feedback picks between them in that order.
        c.src3 = PointFrom(tokens, 4), c.src4 = PointFrom(tokens, 6);
        return true;
    case kKindTextButton:
        if (!Has(s, kStylePlain | kStyleTwoPoints))
            return true;
        if (tokens.size() < 4)
            return false;
        c.src1 = PointFrom(tokens, 0);
        c.src2 = PointFrom(tokens, 2);
        // The font description starts after the four numbers of the two source points; for a text
        // control it starts at token 0.
        return ReadFontAndText(c.text, tokens, 4, false);
    case kKindText:
        if (tokens.size() < 3)
            return false;
        return ReadFontAndText(c.text, tokens, 0, true);
    default:
        return true;
    }
}

// Field 5: one stock-brush number, or a colour of three numbers.
bool ReadColour(SkinControlInfo& c, std::u16string_view field) {
    const Tokens tokens = Split(field, u' ');
    // "5:4" sets the brush and leaves the colour carried over, while "5:255 0 0" sets the colour
    // and leaves stockBrush at the -1 that ParseSkinLine gave it.
    if (tokens.size() == 1)
        c.stockBrush = Number(tokens, 0);
    else if (tokens.size() == 2)
        return false;
    else if (tokens.size() >= 3)
        c.colour = ColourFrom(tokens);
    return true;
}

struct RoleToken {
    const char16_t* token;
    std::uint32_t role;
};
constexpr RoleToken kRoleTokens[] = {
    {u"U", kRoleUser},          {u"B", kRoleBackground}, {u"D", kRoleHidden},
    {u"O", kRoleOverlay},       {u"NE", kRoleBackground | kRoleNoTouch},
};

// The role must already hold its default, since an unknown token changes nothing. The field also
// needs its closing bar: without it the line's CR stays on the token, and "D" followed by CR
// matches no entry.
bool ReadRole(SkinControlInfo& c, std::u16string_view field, const SkinScriptRules& rules) {
    const Tokens tokens = Split(field, u' ');
    if (tokens.empty())
        return false;
    for (const RoleToken& entry : kRoleTokens) {
        if (tokens[0] != entry.token)
            continue;
        // With the rule off, "NE" is treated like an unknown token and the control stays an
        // ordinary one.
        if (entry.role == (kRoleBackground | kRoleNoTouch) && !rules.neverTouchedRole)
            break;
        c.role = entry.role;
        // A second token after "U" adds the background bit: shown, never touched.
        if (entry.role == kRoleUser && tokens.size() >= 2)
            c.role |= kRoleBackground;
    }
    return true;
}

}  // namespace

// Reads leading blanks, one sign and then digits up to the first other character: "12px" gives 12,
// and text without digits gives 0.
int ParseSkinNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Capping at 2^32 on each digit keeps the product far inside 64 bits, yet lies beyond the int
    // range on either side, so the final clamp still comes out right: "4294967295" gives
    // 2147483647.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 32);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool IsSkippedSkinLine(std::u16string_view line) {
    // Lines keep their CR, so a blank line is one character long.
    return line.size() == 1 || (!line.empty() && line[0] == u'#');
}

// Kind and style come first because they decide how the later fields are read. For "1:0|2:0 S
// T|3:10 20 30 40 60 80|4:0 0|5:-1|6:0 255 0|7:-1|8:x|9:5|10:U|" the result is an image at (10,
// 20), 30 by 40, stretched to 60 by 80, keyed on green, with id 5. On failure c may be half
// overwritten, so the caller must not file it.
bool ParseSkinLine(SkinControlInfo& c, std::u16string_view line, std::u16string& imageSource,
                   const SkinScriptRules& rules) {
    const Tokens pieces = Split(line, u'|');
    if (pieces.size() < 5)
        return false;

    c.page = 0;
    c.style = 0;
    std::u16string_view field;
    // Read without the "-1" test, because page -1 is a real value: it marks the controls shown
    // only while common controls are on.
    if (FieldText(pieces, 1, field))
        c.page = ParseSkinNumber(field);
    if (FieldText(pieces, 2, field) && !ReadKindAndStyle(c, field, rules))
        return false;
    if (FieldText(pieces, 3, field) && !ReadRectangles(c, field))
        return false;
    if (FieldText(pieces, 4, field) && !ReadSourcesAndText(c, field))
        return false;

    c.stockBrush = -1;
    const bool coloured = Has(c.style, kStyleFill) || c.kind == kKindText ||
                          c.kind == kKindTextButton || c.kind == kKindTwoImages;
    if (coloured && OptionalFieldText(pieces, 5, field) && !ReadColour(c, field))
        return false;
    // When the field is absent the key colour of an earlier line stays in force; alpha below works
    // the same way.
    if (Has(c.style, kStyleTransparent) && OptionalFieldText(pieces, 6, field)) {
        const Tokens tokens = Split(field, u' ');
        if (tokens.size() < 3)
            return false;
        c.transparentColour = ColourFrom(tokens);
    }
    if (Has(c.style, kStyleAlpha) && OptionalFieldText(pieces, 7, field))
        c.alpha = ParseSkinNumber(field);

    // Untouched when the field is absent. RunLines passes a new string for each line, so there the
    // source does not carry over as the record's fields do.
    if (FieldText(pieces, 8, field))
        imageSource.assign(field);

    // Reset on each line so that no control inherits an id; hit testing takes an image with id -1
    // as no touch area.
    c.id = -1;
    if (OptionalFieldText(pieces, 9, field))
        c.id = ParseSkinNumber(field);

    c.role = kRoleUser;
    if (OptionalFieldText(pieces, 10, field) && !ReadRole(c, field, rules))
        return false;
    return true;
}

}  // namespace skin
