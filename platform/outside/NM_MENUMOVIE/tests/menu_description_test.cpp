// Reading menu descriptions: the signature, each kind of line, lines that do not read (skipped
// alone), the bounds, both encodings, and the theme movies the device ships.
#include "menu_description.h"

#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace menu_movie;

// Turns parsed UTF-16 text into bytes, both for readable failure messages and to build the UTF-8
// input of the encoding test.
std::string Utf8(const std::u16string& text) { return nemar::Utf16ToUtf8(text); }

// Takes a C string, so the text ends at its first zero byte. Input that holds zero bytes, such as
// UTF-16, has to go through ParseMenuBytes with a std::string instead. The result is empty when
// the signature is not found.
std::optional<MenuDescription> Parse(const char* text) {
    return ParseMenuDescription(nemar::Utf8ToUtf16(text));
}

// The 40 words the menu host turns into shell commands, and the one it ignores.
const std::set<std::u16string> kHostWords = {
    u"RUN_VIDEOS", u"RUN_MUSIC", u"RUN_LEXIPLAY", u"RUN_DMB", u"RUN_FLASH",
    u"RUN_DICTIONARY", u"RUN_PICTURES", u"RUN_DOCUMENTS", u"RUN_BROWSER", u"RUN_DOOTESTER",
    u"RUN_DESKPAL", u"RUN_MYPLUS", u"RUN_NOTEPAD", u"RUN_ALPHABRAIN", u"RUN_JUST15MIN",
    u"RUN_KYOBOEBOOK", u"RUN_KTEBOOK", u"RUN_TIMETRAINER", u"RUN_VOCARA", u"RUN_CHEKVIEW",
    u"RUN_MANVIEW", u"RUN_CALCULATOR", u"RUN_GLOBETIME", u"RUN_MEASUREX", u"RUN_RECORDER",
    u"RUN_WINDOWSEXPLORER", u"RUN_WINDOWS", u"RUN_INTERNETBROWSER", u"RUN_UZARDWEB",
    u"RUN_WLANPANEL", u"RUN_WLANONOFF", u"RUN_MICON", u"RUN_SOLITAIRE", u"RUN_FREECELL",
    u"RUN_GOSTOP", u"RUN_GEMBREAKER", u"RUN_SKTGAME", u"RUN_DEVICESETTINGS",
    u"RUN_CONTROLPANEL", u"RUN_POWEROFF"};

// The text mixes LF and CRLF line ends, puts a comment before the signature, and gives labels both
// quoted and bare, so one parse shows that none of these disturbs its neighbours.
TEST(MenuDescription, ReadsEveryKindOfLine) {
    auto description = Parse(
        "# a theme\n"
        "nemar-menu 1\r\n"
        "colours background=#102030,#405060 tile=#010203 pressed=#0A0B0C label=#FFFFFF\n"
        "grid 3x2\n"
        "page \"Media and more\"\n"
        "item RUN_MUSIC \"My Music\" icon=\"\xE2\x99\xAB\"\n"
        "  ; an indented comment\n"
        "item RUN_DMB DMB when VisibleDMB=Y when OverseasVersion!=Y\n");
    // An ASSERT, because the lines below dereference the optional. The same holds for the size
    // checks that come before an index further down.
    ASSERT_TRUE(description);
    // RGB puts red in the lowest byte, so #102030 has to become 0x00302010. Reading the six hex
    // digits as one number would swap red and blue.
    EXPECT_EQ(description->colours.backgroundTop, RGB(0x10, 0x20, 0x30));
    // A background takes two colours, separated by a comma: the first is the top and the second
    // the bottom.
    EXPECT_EQ(description->colours.backgroundBottom, RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(description->colours.tile, RGB(1, 2, 3));
    EXPECT_EQ(description->colours.pressed, RGB(10, 11, 12));
    EXPECT_EQ(description->colours.accent, MenuColours{}.accent);  // not named: the default
    // In "3x2" the columns come first, then the rows.
    EXPECT_EQ(description->columns, 3);
    EXPECT_EQ(description->rows, 2);
    ASSERT_EQ(description->pages.size(), 1u);
    const MenuPage& page = description->pages[0];
    EXPECT_EQ(page.title, u"Media and more");
    ASSERT_EQ(page.items.size(), 2u);
    // The three icon bytes E2 99 AB are one character, U+266B, once decoded. An entry without
    // "when" has an empty condition list.
    EXPECT_EQ(page.items[0], (MenuItem{u"RUN_MUSIC", u"My Music", u"\u266B", {}}));
    // Each "when" adds one condition, in the order written. The last member is true for "=" and
    // false for "!=", so "OverseasVersion!=Y" keeps the plain value Y and carries the negation in
    // the flag.
    EXPECT_EQ(page.items[1].conditions,
              (std::vector<Condition>{{u"VisibleDMB", u"Y", true},
                                      {u"OverseasVersion", u"Y", false}}));
}

// The signature must be the first line that is not a comment, with exactly the version 1. An entry
// placed ahead of it spoils the whole text, even though the signature follows.
TEST(MenuDescription, TextWithoutTheSignatureIsNoDescription) {
    const char* kCases[] = {
        "",
        "# only a comment\n",
        "FWS\x06\x10\x00",             // the start of a real movie
        "nemar-menu 2\nitem RUN_MUSIC Music\n",  // a later version
        "item RUN_MUSIC Music\nnemar-menu 1\n",
        "nemar-menu\n",
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        // The result must be an empty optional, not a description without pages: that is how a
        // caller tells a foreign file from a menu.
        EXPECT_FALSE(Parse(text));
    }
}

// Each bad line is dropped alone: the entries around it stay.
TEST(MenuDescription, ALineThatDoesNotReadIsSkippedAlone) {
    const char* kBadLines[] = {
        "item RUN_MUSIC",                          // no label
        "item \"RUN MUSIC\" Music",                // a word with a blank
        "item RUN_MUSIC \"Music",                  // quote not closed
        "item RUN_MUSIC Music icon",               // option without value
        "item RUN_MUSIC Music when",               // condition missing
        "item RUN_MUSIC Music when =Y",            // condition without a variable
        "item RUN_MUSIC Music size=3",             // unknown option
        "colours tile=#12345",                     // short colour
        "colours tile=#GG0000",                    // not hex
        "colours glow=#FFFFFF",                    // unknown colour
        "grid 9x2",                                // too many columns
        "grid 4x0",
        "grid four",
        "page",                                    // no title
        "button RUN_MUSIC Music",                  // unknown keyword
    };
    // Copied into a vector because the two over-long lines are built at run time from
    // kMaxTextLength. Each is one character past the limit, so they follow the constant if it
    // changes.
    std::vector<std::string> badLines(std::begin(kBadLines), std::end(kBadLines));
    badLines.push_back("item RUN_MUSIC " + std::string(kMaxTextLength + 1, 'A'));  // label too long
    badLines.push_back("item " + std::string(kMaxTextLength + 1, 'W') + " Word");  // word too long
    for (const std::string& bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line stands between two good entries on page A. If it ended the parse,
        // RUN_POWEROFF would be missing; if it were half accepted, there would be a third entry, a
        // second page or a changed colour.
        std::string text = std::string("nemar-menu 1\npage A\nitem RUN_VIDEOS Videos\n") + bad +
                           "\nitem RUN_POWEROFF Off\n";
        auto description = Parse(text.c_str());
        ASSERT_TRUE(description);
        // A refused "colours" line must leave the defaults untouched, and a refused "grid" line
        // must leave the default of 4 columns.
        EXPECT_EQ(description->colours, MenuColours{});
        EXPECT_EQ(description->columns, 4);
        ASSERT_EQ(description->pages.size(), 1u);
        ASSERT_EQ(description->pages[0].items.size(), 2u);
        // The second entry is the one after the bad line, which shows that reading went on.
        EXPECT_EQ(description->pages[0].items[1].word, u"RUN_POWEROFF");
    }
}

// The untitled page is made only when an entry needs it. Here RUN_MUSIC comes before "page B", so
// there are two pages; a text that opens with a page line gets no extra one.
TEST(MenuDescription, EntriesBeforeAnyPageGoOnAnUntitledPage) {
    auto description = Parse("nemar-menu 1\nitem RUN_MUSIC Music\npage B\nitem RUN_VIDEOS V\n");
    ASSERT_TRUE(description);
    ASSERT_EQ(description->pages.size(), 2u);
    EXPECT_EQ(description->pages[0].title, u"");
    EXPECT_EQ(description->pages[1].title, u"B");
}

TEST(MenuDescription, BoundsHoldAgainstAFileThatGoesOnAndOn) {
    std::string text = "nemar-menu 1\n";
    // The entries all come after the last page line. Page lines past kMaxPages are dropped, and
    // the entries then land on the last page that was kept, which is why back() is the page that
    // fills up.
    for (int page = 0; page < 40; ++page) text += "page P\n";
    for (int item = 0; item < 100; ++item) text += "item RUN_MUSIC Music\n";
    auto description = Parse(text.c_str());
    ASSERT_TRUE(description);
    // Pages without entries still count in the description. It is the model that leaves them out
    // when it builds screens.
    EXPECT_EQ(description->pages.size(), kMaxPages);
    EXPECT_EQ(description->pages.back().items.size(), kMaxItemsPerPage);
}

TEST(MenuDescription, ReadsUtf16WithItsMarkAndUtf8WithOrWithoutOne) {
    const std::u16string text = u"nemar-menu 1\npage \"\uC74C\uC545\"\nitem RUN_MUSIC M\n";
    // FF FE is the little-endian byte order mark, the sign that tells UTF-16 from UTF-8 here.
    std::string utf16 = "\xFF\xFE";
    // The low byte goes first: U+C74C becomes 4C C7, and the letter n becomes 6E 00. The zero
    // bytes are why the cases hold std::string and not a C string.
    for (char16_t c : text) utf16 += {char(c & 0xFF), char(c >> 8)};
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {
        {"utf-16le", utf16},
        {"utf-8 with mark", "\xEF\xBB\xBF" + Utf8(text)},
        {"utf-8", Utf8(text)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto description = ParseMenuBytes(c.bytes);
        ASSERT_TRUE(description);
        ASSERT_EQ(description->pages.size(), 1u);
        EXPECT_EQ(description->pages[0].title, u"\uC74C\uC545");
    }
    // An odd trailing byte of UTF-16 is dropped, not read past.
    EXPECT_TRUE(ParseMenuBytes(utf16 + "\x41"));
}

// The conditions name X, Z, X, Z in that order, and the result is X, Z: each name once, at its
// first use, whatever the value or the operator.
TEST(MenuDescription, ConditionVariablesAreNamedOnceInOrder) {
    auto description = Parse(
        "nemar-menu 1\nitem A a when X=Y\nitem B b when Z!=N when X=N\nitem C c when Z=Y\n");
    ASSERT_TRUE(description);
    EXPECT_EQ(ConditionVariables(*description), (std::vector<std::u16string>{u"X", u"Z"}));
}

// A file that cannot be opened gives an empty string, not an error, so callers must check for it.
// Binary mode keeps the bytes as stored, line ends included.
std::string ReadMovie(const char* name) {
    std::ifstream file(std::string(NEMAR_MENU_MOVIES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The themes the device ships read whole (no line skipped shows as a missing entry: every
// "item" line is an entry), and raise only words the menu host knows.
TEST(MenuDescription, ShippedThemesReadWholeAndUseTheHostsWords) {
    for (const char* name : {"DEFAULT.swf", "SUNSET.swf"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadMovie(name);
        // Tells a missing file apart from one whose text does not parse.
        ASSERT_FALSE(bytes.empty());
        auto description = ParseMenuBytes(bytes);
        ASSERT_TRUE(description);
        std::size_t itemLines = 0, pageLines = 0;
        // Counts in the raw bytes, apart from the parser, so that the two can be compared. A line
        // counts only if it starts right after a newline and has a blank after the keyword, so an
        // indented entry in a theme would make the totals differ.
        for (std::size_t at = 0; (at = bytes.find("\nitem ", at)) != std::string::npos; ++at)
            ++itemLines;
        for (std::size_t at = 0; (at = bytes.find("\npage ", at)) != std::string::npos; ++at)
            ++pageLines;
        std::size_t items = 0;
        for (const MenuPage& page : description->pages) {
            items += page.items.size();
            for (const MenuItem& item : page.items)
                EXPECT_TRUE(kHostWords.count(item.word)) << Utf8(item.word);
        }
        // A skipped line, or one dropped for a bound, makes this smaller than the count of lines.
        EXPECT_EQ(items, itemLines);
        // Also fails if a theme has an entry before its first page line, since that adds an
        // untitled page with no line of its own.
        EXPECT_EQ(description->pages.size(), pageLines);
    }
}

// Ties the menu in the code to the file DEFAULT.swf: a change to one needs the same change in the
// other.
TEST(MenuDescription, TheBuiltInMenuIsTheDefaultTheme) {
    auto shipped = ParseMenuBytes(ReadMovie("DEFAULT.swf"));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(BuiltinMenu(), *shipped);
    EXPECT_GE(BuiltinMenu().pages.size(), 2u);
}

}  // namespace
