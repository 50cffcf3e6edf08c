// Encodings and paging without a window: the format told from a file's first bytes, characters
// with their offsets (a double-byte character cut by a read), lines wrapped to a width, and
// pages forward and back meeting at the same offsets.
#include "text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nm_textview {
namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A file in memory that gives at most `m_most` bytes a read, so characters are cut by reads.
class MemoryBytes final : public TextBytes {
public:
    MemoryBytes(std::vector<unsigned char> bytes, std::size_t most = 4096)
        : m_bytes(std::move(bytes)), m_most(most) {}
    DWORD Size() const override { return static_cast<DWORD>(m_bytes.size()); }
    // Gives the least of the count asked for, the cap and what is left: in a 61-byte file with a
    // cap of 7, offset 56 gives 5. The end check comes first, as the unsigned subtraction below
    // would wrap past the end.
    std::size_t Read(DWORD offset, unsigned char* buffer, std::size_t count) const override {
        if (offset >= m_bytes.size())
            return 0;
        std::size_t n = std::min({count, m_most, m_bytes.size() - offset});
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return n;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_most;
};

std::u16string Chars(const std::vector<DecodedChar>& decoded) {
    std::u16string text;
    for (const DecodedChar& c : decoded)
        text.push_back(c.ch);
    return text;
}

TEST(TextDecoding, EncodingsAndCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        UINT ansi;
        Encoding encoding;
        std::u16string text;
        std::vector<DWORD> offsets;
    };
    // The UTF-16 case gives its length because its text holds zero bytes, and splits the literal
    // because an A straight after the AC escape would be read as another hex digit. The character
    // beyond U+FFFF becomes two UTF-16 units with the same offset, hence {0, 0}.
    const Case kCases[] = {
        {"UTF-16LE with its mark",
         std::string("\xFF\xFE\x00\xAC"
                     "A\0",
                     6),
         1252,
         Encoding::Utf16Le,
         u"\uAC00A",
         {2, 4}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF\xEA\xB0\x80z",
         1252,
         Encoding::Utf8,
         u"\uAC00z",
         {3, 6}},
        {"UTF-8 without a mark", "a\xED\x95\x9C", 949, Encoding::Utf8, u"a\uD55C", {0, 1}},
        {"UTF-8 beyond U+FFFF", "\xF0\x9F\x98\x80", 1252, Encoding::Utf8, u"\U0001F600", {0, 0}},
        {"CP949 in the ANSI page",
         "a\xB0\xA1\xC7\xD1",
         949,
         Encoding::Ansi,
         u"a\uAC00\uD55C",
         {0, 1, 3}},
        {"Latin-1 in 1252", "caf\xE9", 1252, Encoding::Ansi, u"caf\u00E9", {0, 1, 2, 3}},
        {"a lone lead byte at the end", "ab\xB0", 949, Encoding::Ansi, u"ab\uFFFD", {0, 1, 2}},
        {"plain ASCII", "Hi\n", 949, Encoding::Utf8, u"Hi\n", {0, 1, 2}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto bytes = Bytes(c.bytes);
        TextFormat format = DetectFormat(bytes.data(), bytes.size(), c.ansi);
        EXPECT_EQ(format.encoding, c.encoding);
        std::vector<DecodedChar> out;
        std::size_t start = format.dataStart;
        // Decode starts after the mark but is told where that is, so offsets stay file offsets:
        // after a 3-byte mark the first character is at 3. With true, a lone lead byte at the end
        // is consumed and becomes U+FFFD.
        EXPECT_EQ(Decode(format, bytes.data() + start, bytes.size() - start,
                         static_cast<DWORD>(start), true, &out),
                  bytes.size() - start);
        EXPECT_EQ(Chars(out), c.text);
        std::vector<DWORD> offsets;
        for (const DecodedChar& d : out)
            offsets.push_back(d.offset);
        EXPECT_EQ(offsets, c.offsets);
    }
}

// With false the last byte may be half a character, so 3 of the 4 bytes are used and C7 is left to
// be offered again with what follows.
TEST(TextDecoding, ALeadByteAtTheEndOfAReadWaitsForItsTrailByte) {
    auto bytes = Bytes("a\xB0\xA1\xC7");
    TextFormat format{Encoding::Ansi, 949, 0};
    std::vector<DecodedChar> out;
    EXPECT_EQ(Decode(format, bytes.data(), bytes.size(), 0, false, &out), 3u);
    EXPECT_EQ(Chars(out), u"a\uAC00");
}

// Ten characters of width 10 fit a line of 100.
TextLayout FixedWidthLayout(const TextBytes& bytes, TextFormat format) {
    return TextLayout(
        bytes, format, [](char16_t) { return 10; }, 100);
}

TEST(TextPaging, ACp949PageEndsOnACharacterBoundary) {
    // "a" then 30 syllables of two bytes: every syllable starts at an odd offset, and reads of
    // seven bytes cut one in two again and again.
    std::string text = "a";
    std::u16string expected = u"a";
    for (int i = 0; i < 30; ++i) {
        text += "\xB0\xA1";
        expected += u'\uAC00';
    }
    MemoryBytes bytes(Bytes(text), 7);
    TextLayout layout = FixedWidthLayout(bytes, {Encoding::Ansi, 949, 0});
    // Two lines of ten hold the one-byte a and 19 two-byte syllables, so the next page starts at 1
    // + 38 = 39. The other 11 syllables fill one line and leave one for the second.
    DWORD next = layout.NextPage(0, 2);
    EXPECT_EQ(next, 1u + 19 * 2) << "the twenty-first character, a lead byte";
    std::vector<TextLine> page = layout.LinesFrom(next, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].text, std::u16string(10, u'\uAC00'));
    EXPECT_EQ(page[1].text, std::u16string(1, u'\uAC00'));
    EXPECT_EQ(layout.PreviousPage(next, 2), 0u);
}

TEST(TextPaging, PagesDownThenUpMeetTheSameOffsets) {
    std::string text;
    for (int paragraph = 0; paragraph < 12; ++paragraph) {
        for (int word = 0; word < paragraph * 3 + 1; ++word)
            text += "\xED\x95\x9C\xEA\xB8\x80 word ";
        // Paragraphs 0, 3, 6 and 9 end in two line feeds, which adds an empty paragraph; the
        // others end in CRLF. Lengths run from 1 to 34 repeats, so the longer ones span several
        // pages.
        text += paragraph % 3 ? "\r\n" : "\n\n";
    }
    MemoryBytes bytes(Bytes("\xEF\xBB\xBF" + text), 100);
    TextFormat format =
        DetectFormat(reinterpret_cast<const unsigned char*>("\xEF\xBB\xBF"), 3, 1252);
    TextLayout layout = FixedWidthLayout(bytes, format);
    std::vector<DWORD> pages{layout.Start()};
    // NextPage returns the offset it was given when there is no further page, which ends the loop,
    // so the list holds each page's start once.
    for (DWORD next; (next = layout.NextPage(pages.back(), 5)) != pages.back();)
        pages.push_back(next);
    ASSERT_GT(pages.size(), 5u);
    for (std::size_t i = pages.size() - 1; i > 0; --i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(layout.PreviousPage(pages[i], 5), pages[i - 1]);
    }
    EXPECT_EQ(layout.PreviousPage(pages[0], 5), pages[0]);
}

TEST(TextPaging, WrapsAtTheLastSpaceAndShowsControlsAsDots) {
    MemoryBytes bytes(Bytes("one two three\tfour\x01\n"));
    TextLayout layout = FixedWidthLayout(bytes, {Encoding::Utf8, 65001, 0});
    // Ten characters reach "one two th", so the line breaks after the space at 7 and the next
    // starts at 8. There "three", the tab and "four" fit exactly, but the control character after
    // them does not, so the break goes back to the tab, shown as a space, and the third line
    // starts at 14.
    std::vector<TextLine> lines = layout.LinesFrom(0, 10);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, u"one two ");
    EXPECT_EQ(lines[1].text, u"three ");
    EXPECT_EQ(lines[2].text, u"four\u00B7");
    EXPECT_TRUE(lines[2].endsParagraph);
    EXPECT_EQ(lines[1].start, 8u);
    EXPECT_EQ(lines[2].start, 14u);
}

}  // namespace
}  // namespace nm_textview
