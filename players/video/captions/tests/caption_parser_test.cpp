// The SAMI and SRT readers on small texts made in the test: tracks by class, the clearing cue,
// entities and numeric references, font colours as markup, dropped blocks, SRT times, and the
// colour rule of font tags.
#include "captions/caption_ctrl.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One cue flattened together with its track's name, so a single vector comparison covers the order
// of the tracks, the order of cues within them and every value.
struct Cue {
    std::string track;
    std::uint32_t start;
    std::uint32_t end;
    std::u16string text;
    bool operator==(const Cue&) const = default;
};

// Lets a failed comparison print the cues readably. It has to stay in the namespace of Cue, where
// the test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Cue& cue) {
    return out << "{" << cue.track << ", " << cue.start << ", " << cue.end << ", \""
               << nemar::Utf16ToUtf8(cue.text) << "\"}";
}

// Every cue of every track, in track order.
std::vector<Cue> Cues(const CCaptionCtrl& control) {
    std::vector<Cue> cues;
    for (int i = 0; i < control.TrackCount(); ++i)
        for (const CaptionCue& cue : control.Track(i)->Cues())
            cues.push_back({nemar::Utf16ToUtf8(control.GetTrackName(i)), cue.start, cue.end,
                            cue.text});
    return cues;
}

// The closing body tag also ends the last block. Without it that block would be dropped, as the
// case on the missing body end shows.
std::u16string Sami(const std::u16string& body) {
    return u"<SAMI><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n" + body + u"</BODY></SAMI>\r\n";
}

constexpr std::uint32_t kNone = kNoCueId;

// The return value and the cues are separate expectations, because a text can parse successfully
// and still yield no cue.
struct ParseCase {
    const char* name;
    std::u16string text;
    bool parsed;
    std::vector<Cue> cues;
};

TEST(CaptionParserTest, SamiTexts) {
    // Tracks follow the first appearance of their class: ENCC leads the second block, yet KRCC
    // stays first. Among the entities, the hexadecimal reference, the zero and 65 together leave a
    // single A. Quote and space entities work without their semicolon, a numeric reference does
    // not. Tabs become spaces, which matters because a tab separates the languages when two tracks
    // are shown. A font tag with an unknown colour vanishes but its closing tag still becomes
    // markup, so closings can outnumber openings; the painter has to cope with that.
    const ParseCase kCases[] = {
        {"two classes keep the order they first appear in",
         Sami(u"<SYNC Start=1000><P Class=KRCC>안녕<P Class=ENCC>Hello\r\n"
              u"<SYNC Start=3000><P Class=ENCC>Bye<P class = KRCC >잘가\r\n"),
         true,
         {{"KRCC", 1000, kNone, u"안녕"},
          {"KRCC", 3000, kNone, u"잘가"},
          {"ENCC", 1000, kNone, u"Hello"},
          {"ENCC", 3000, kNone, u"Bye"}}},
        {"a third class makes a third track",
         Sami(u"<SYNC Start=1><P Class=A>a<P Class=B>b<P Class=C>c\r\n"), true,
         {{"A", 1, kNone, u"a"}, {"B", 1, kNone, u"b"}, {"C", 1, kNone, u"c"}}},
        {"a paragraph of its tag and a non-breaking space clears",
         Sami(u"<SYNC Start=500><P Class=KRCC>Hi<SYNC Start=900><P Class=KRCC>&nbsp;\r\n"), true,
         {{"KRCC", 500, kNone, u"Hi"}, {"KRCC", 900, kNone, u""}}},
        {"entities, line breaks and tabs",
         Sami(u"<SYNC Start=10><P>&quot;a&quot&nbsp;b&nbspc<br>d\te<BR>&#38;&#x41;&#0;&#65;x\r\n"),
         true,
         {{"", 10, kNone, u"\"a\" b c\nd e\n&Ax"}}},
        {"a decoded ampersand starts no second reference",
         Sami(u"<SYNC Start=10><P>&#38;#65;\r\n"), true, {{"", 10, kNone, u"&#65;"}}},
        {"a reference without a semicolon stays",
         Sami(u"<SYNC Start=10><P>&#65 x\r\n"), true, {{"", 10, kNone, u"&#65 x"}}},
        {"a reference past one code unit is removed",
         Sami(u"<SYNC Start=10><P>a&#99999999999999999999;b\r\n"), true,
         {{"", 10, kNone, u"ab"}}},
        {"font colours become markup; unknown ones drop the tag",
         Sami(u"<SYNC Start=10><P><font color=\"Red\">r</font> <FONT COLOR=00ff00>g</FONT> "
              u"<font color=nocolor>n</font><font face=x>f</font>\r\n"),
         true,
         {{"", 10, kNone, u"[color#ff0000]r[/color] [color#00ff00]g[/color] n[/color]f[/color]"}}},
        {"a colour of a later tag does not swallow the text between",
         Sami(u"<SYNC Start=10><P><font face=x>keep</font><font color=red>r</font>\r\n"), true,
         {{"", 10, kNone, u"keep[/color][color#ff0000]r[/color]"}}},
        {"a tag without its end empties the text",
         Sami(u"<SYNC Start=10><P>a <b\r\n<SYNC Start=20><P>b\r\n"), true,
         {{"", 10, kNone, u""}, {"", 20, kNone, u"b"}}},
        {"a negative or missing start drops the block",
         Sami(u"<SYNC Start=-5><P>x<SYNC><P>y<SYNC Start=7><P>z\r\n"), true,
         {{"", 7, kNone, u"z"}}},
        {"the last block needs a body end after it",
         u"<SAMI><BODY><SYNC Start=1><P>a\r\n<SYNC Start=2><P>b\r\n", true,
         {{"", 1, kNone, u"a"}}},
        {"without <sami> nothing is read", u"<SYNC Start=1><P>a<SYNC Start=2></BODY>", false, {}},
        {"no block with a paragraph", Sami(u"<SYNC Start=1>\r\n"), false, {}},
    };
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CCaptionCtrl control(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        EXPECT_EQ(control.ParseCaption(c.text), c.parsed);
        // Compared after a failed parse too, where no cue may be left behind.
        EXPECT_EQ(Cues(control), c.cues);
        if (c.parsed) {
            EXPECT_EQ(control.Type(), kCaptionTypeSami);
        }
    }
}

TEST(CaptionParserTest, SrtTexts) {
    // Times are summed in milliseconds: 01:02:03.5 is 3600000 + 120000 + 3500 = 3723500. Digits
    // after the comma or point are a decimal fraction, so .5 means 500 and .25 means 250. Each
    // text line keeps its line end, the last one included, and tags stay as plain text, unlike in
    // SAMI. A timing line with two fields or a negative second loses its text as well, but reading
    // goes on with the next cue. The line holding just an arrow is enough for success without
    // cues, whereas plain text fails.
    const ParseCase kCases[] = {
        {"comma decimals", u"1\r\n00:00:01,500 --> 00:00:04,000\r\nHello\r\nworld\r\n\r\n", true,
         {{"", 1500, 4000, u"Hello\nworld\n"}}},
        {"hours and minutes, points and one-digit fractions",
         u"1\n01:02:03.5 --> 01:02:04.25\n<i>x</i>\tx\n", true,
         {{"", 3723500, 3724250, u"<i>x</i> x\n"}}},
        {"seconds without a fraction are seconds",
         u"00:00:05 --> 00:00:07\r\na\r\n\r\n", true, {{"", 5000, 7000, u"a\n"}}},
        {"a bad timing line is skipped with its text",
         u"00:05 --> 00:00:07\nlost\n\n00:00:-1,000 --> 00:00:02,000\nlost too\n\n"
         u"00:00:08,000 --> 00:00:09,000\nkept\n",
         true, {{"", 8000, 9000, u"kept\n"}}},
        {"cues are sorted by start",
         u"00:00:09,000 --> 00:00:10,000\nb\n\n00:00:01,000 --> 00:00:02,000\na\n", true,
         {{"", 1000, 2000, u"a\n"}, {"", 9000, 10000, u"b\n"}}},
        {"lines without a cue still parse", u"just text\n-->\n", true, {}},
        {"neither format", u"plain text", false, {}},
        {"empty", u"", false, {}},
    };
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CCaptionCtrl control(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        EXPECT_EQ(control.ParseCaption(c.text), c.parsed);
        EXPECT_EQ(Cues(control), c.cues);
    }
}

// LookupColor rewrites its argument in place, and a rejected value must come back unchanged.
TEST(CaptionParserTest, ColourRule) {
    struct Case {
        std::u16string value;
        bool accepted;
        std::u16string result;
    };
    // Names match in any case and become lower-case hexadecimal. Six bare hexadecimal digits gain
    // a number sign and are lowered, while a value that already has the sign is checked for length
    // alone and kept as written. That is how #zzzzzz gets through; ParseHexColor reads such digits
    // as zero. With five digits after the sign the value is refused.
    const Case kCases[] = {
        {u"red", true, u"#ff0000"},         {u"RED", true, u"#ff0000"},
        {u"rEd", true, u"#ff0000"},         {u"grey", true, u"#808080"},
        {u"gray", true, u"#808080"},        {u"green", true, u"#008000"},
        {u"aliceblue", true, u"#f0f8ff"},   {u"YellowGreen", true, u"#9acd32"},
        {u"#ABCDEF", true, u"#ABCDEF"},     {u"#zzzzzz", true, u"#zzzzzz"},
        {u"#12345", false, u"#12345"},      {u"ABCDEF", true, u"#abcdef"},
        {u"abcdeg", false, u"abcdeg"},      {u"ab#def", false, u"ab#def"},
        {u"", false, u""},                  {u"notacolour", false, u"notacolour"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.value));
        // A copy, because the call may change it and the case itself is constant.
        std::u16string value = c.value;
        EXPECT_EQ(CaptionParser::LookupColor(value), c.accepted);
        EXPECT_EQ(value, c.result);
    }
}

}  // namespace
