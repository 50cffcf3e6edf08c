// The colour-name table of caption font tags and the markup the painter measures without.
#include "caption_markup.h"

#include <algorithm>
#include <array>

namespace {

// Serves two independent jobs on caption text: turning a lower-case colour keyword into its
// "#rrggbb" string, and reducing a marked-up caption to its visible characters. The lookup is a
// binary search over a constant table; the stripper is a single left-to-right pass that never
// consults that table, so colour values inside tags are dropped unchecked. Neither function keeps
// state between calls, so they can be called in any order.
struct ColorName {
    // The sort key: a row added out of order can make the search miss it or its neighbours.
    std::u16string_view name;
    // Points at a string literal, so it stays valid for the whole run and must not be freed.
    const WCHAR* value;
};

// The 147 colour keywords of CSS Color Level 3 (the SVG 1.1 keywords, both "gray" and "grey"
// spellings), in ascending order of their names for the binary search.
constexpr std::array<ColorName, 147> kColorNames = {{
    {u"aliceblue", u"#f0f8ff"}, {u"antiquewhite", u"#faebd7"}, {u"aqua", u"#00ffff"},
    {u"aquamarine", u"#7fffd4"}, {u"azure", u"#f0ffff"}, {u"beige", u"#f5f5dc"},
    {u"bisque", u"#ffe4c4"}, {u"black", u"#000000"}, {u"blanchedalmond", u"#ffebcd"},
    {u"blue", u"#0000ff"}, {u"blueviolet", u"#8a2be2"}, {u"brown", u"#a52a2a"},
    {u"burlywood", u"#deb887"}, {u"cadetblue", u"#5f9ea0"}, {u"chartreuse", u"#7fff00"},
    {u"chocolate", u"#d2691e"}, {u"coral", u"#ff7f50"}, {u"cornflowerblue", u"#6495ed"},
    {u"cornsilk", u"#fff8dc"}, {u"crimson", u"#dc143c"}, {u"cyan", u"#00ffff"},
    {u"darkblue", u"#00008b"}, {u"darkcyan", u"#008b8b"}, {u"darkgoldenrod", u"#b8860b"},
    {u"darkgray", u"#a9a9a9"}, {u"darkgreen", u"#006400"}, {u"darkgrey", u"#a9a9a9"},
    {u"darkkhaki", u"#bdb76b"}, {u"darkmagenta", u"#8b008b"}, {u"darkolivegreen", u"#556b2f"},
    {u"darkorange", u"#ff8c00"}, {u"darkorchid", u"#9932cc"}, {u"darkred", u"#8b0000"},
    {u"darksalmon", u"#e9967a"}, {u"darkseagreen", u"#8fbc8f"}, {u"darkslateblue", u"#483d8b"},
    {u"darkslategray", u"#2f4f4f"}, {u"darkslategrey", u"#2f4f4f"},
    {u"darkturquoise", u"#00ced1"}, {u"darkviolet", u"#9400d3"}, {u"deeppink", u"#ff1493"},
    {u"deepskyblue", u"#00bfff"}, {u"dimgray", u"#696969"}, {u"dimgrey", u"#696969"},
    {u"dodgerblue", u"#1e90ff"}, {u"firebrick", u"#b22222"}, {u"floralwhite", u"#fffaf0"},
    {u"forestgreen", u"#228b22"}, {u"fuchsia", u"#ff00ff"}, {u"gainsboro", u"#dcdcdc"},
    {u"ghostwhite", u"#f8f8ff"}, {u"gold", u"#ffd700"}, {u"goldenrod", u"#daa520"},
    {u"gray", u"#808080"}, {u"green", u"#008000"}, {u"greenyellow", u"#adff2f"},
    {u"grey", u"#808080"}, {u"honeydew", u"#f0fff0"}, {u"hotpink", u"#ff69b4"},
    {u"indianred", u"#cd5c5c"}, {u"indigo", u"#4b0082"}, {u"ivory", u"#fffff0"},
    {u"khaki", u"#f0e68c"}, {u"lavender", u"#e6e6fa"}, {u"lavenderblush", u"#fff0f5"},
    {u"lawngreen", u"#7cfc00"}, {u"lemonchiffon", u"#fffacd"}, {u"lightblue", u"#add8e6"},
    {u"lightcoral", u"#f08080"}, {u"lightcyan", u"#e0ffff"},
    {u"lightgoldenrodyellow", u"#fafad2"}, {u"lightgray", u"#d3d3d3"},
    {u"lightgreen", u"#90ee90"}, {u"lightgrey", u"#d3d3d3"}, {u"lightpink", u"#ffb6c1"},
    {u"lightsalmon", u"#ffa07a"}, {u"lightseagreen", u"#20b2aa"}, {u"lightskyblue", u"#87cefa"},
    {u"lightslategray", u"#778899"}, {u"lightslategrey", u"#778899"},
    {u"lightsteelblue", u"#b0c4de"}, {u"lightyellow", u"#ffffe0"}, {u"lime", u"#00ff00"},
    {u"limegreen", u"#32cd32"}, {u"linen", u"#faf0e6"}, {u"magenta", u"#ff00ff"},
    {u"maroon", u"#800000"}, {u"mediumaquamarine", u"#66cdaa"}, {u"mediumblue", u"#0000cd"},
    {u"mediumorchid", u"#ba55d3"}, {u"mediumpurple", u"#9370db"}, {u"mediumseagreen", u"#3cb371"},
    {u"mediumslateblue", u"#7b68ee"}, {u"mediumspringgreen", u"#00fa9a"},
    {u"mediumturquoise", u"#48d1cc"}, {u"mediumvioletred", u"#c71585"},
    {u"midnightblue", u"#191970"}, {u"mintcream", u"#f5fffa"}, {u"mistyrose", u"#ffe4e1"},
    {u"moccasin", u"#ffe4b5"}, {u"navajowhite", u"#ffdead"}, {u"navy", u"#000080"},
    {u"oldlace", u"#fdf5e6"}, {u"olive", u"#808000"}, {u"olivedrab", u"#6b8e23"},
    {u"orange", u"#ffa500"}, {u"orangered", u"#ff4500"}, {u"orchid", u"#da70d6"},
    {u"palegoldenrod", u"#eee8aa"}, {u"palegreen", u"#98fb98"}, {u"paleturquoise", u"#afeeee"},
    {u"palevioletred", u"#db7093"}, {u"papayawhip", u"#ffefd5"}, {u"peachpuff", u"#ffdab9"},
    {u"peru", u"#cd853f"}, {u"pink", u"#ffc0cb"}, {u"plum", u"#dda0dd"},
    {u"powderblue", u"#b0e0e6"}, {u"purple", u"#800080"}, {u"red", u"#ff0000"},
    {u"rosybrown", u"#bc8f8f"}, {u"royalblue", u"#4169e1"}, {u"saddlebrown", u"#8b4513"},
    {u"salmon", u"#fa8072"}, {u"sandybrown", u"#f4a460"}, {u"seagreen", u"#2e8b57"},
    {u"seashell", u"#fff5ee"}, {u"sienna", u"#a0522d"}, {u"silver", u"#c0c0c0"},
    {u"skyblue", u"#87ceeb"}, {u"slateblue", u"#6a5acd"}, {u"slategray", u"#708090"},
    {u"slategrey", u"#708090"}, {u"snow", u"#fffafa"}, {u"springgreen", u"#00ff7f"},
    {u"steelblue", u"#4682b4"}, {u"tan", u"#d2b48c"}, {u"teal", u"#008080"},
    {u"thistle", u"#d8bfd8"}, {u"tomato", u"#ff6347"}, {u"turquoise", u"#40e0d0"},
    {u"violet", u"#ee82ee"}, {u"wheat", u"#f5deb3"}, {u"white", u"#ffffff"},
    {u"whitesmoke", u"#f5f5f5"}, {u"yellow", u"#ffff00"}, {u"yellowgreen", u"#9acd32"},
}};

}  // namespace

// Matches whole names in lower case only: "Red" gives null, as does an empty name. The caller has
// to fold case first and handle null.
const WCHAR* FindColorName(std::u16string_view lowerName) {
    auto it = std::lower_bound(kColorNames.begin(), kColorNames.end(), lowerName,
                               [](const ColorName& row, std::u16string_view name) {
                                   // Must order names just as the table is sorted, by plain code
                                   // unit comparison.
                                   return row.name < name;
                               });
    // lower_bound gives the first name not less than the key, which need not be equal: "gren"
    // lands on "grey" and yields null, while "grey" yields "#808080". The end test comes first
    // because a key past "yellowgreen" has no row to read.
    return it != kColorNames.end() && it->name == lowerName ? it->value : nullptr;
}

// Opening and closing tags are removed independently, without pairing, so a stray closing tag
// vanishes too. An opening tag, "#ff0000]Hi" and a closing tag come out as "Hi".
std::u16string StripColorMarkup(std::u16string_view text) {
    std::u16string plain;
    // Characters are only ever dropped, so the input length is enough for the result.
    plain.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // substr shortens the piece near the end of the text, so a partial tag there compares
        // unequal instead of reading past the end.
        if (text.substr(i, kColorOpen.size()) == kColorOpen) {
            // The search starts behind the prefix and stops at the first bracket, so a tag's value
            // cannot itself contain one.
            size_t close = text.find(u']', i + kColorOpen.size());
            if (close == std::u16string_view::npos)
                break;  // an unclosed tag takes the rest of the caption with it
            // Resumes behind the bracket; if that was the last character, i equals the size and
            // the loop ends.
            i = close + 1;
        } else if (text.substr(i, kColorClose.size()) == kColorClose) {
            i += kColorClose.size();
        } else {
            // Anything that is not a recognised tag is kept, line breaks and other brackets
            // included.
            plain += text[i++];
        }
    }
    // After an unclosed tag this still holds the text that came before it.
    return plain;
}
