// The media library's caption and lyric readers: SAMI classes as languages with their cue
// times and texts, SRT blocks, the SYLT frame of an ID3v2 tag in its encodings, hostile files
// that must be read within their bounds, and the bounded copies into callers' buffers.
#include "caption_readers.h"
#include "sylt_reader.h"
#include "sylt_tag_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nemar::medialib {
namespace {

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// "start-end:text|start-end:text" of a track's cues.
std::string Describe(const std::vector<Cue>& cues) {
    // An open end of -1 prints after the dash, so a last cue reads "3000--1:text". No cues give
    // the empty string, which the tables below use to expect that nothing was read.
    std::string out;
    for (const Cue& cue : cues)
        out += (out.empty() ? "" : "|") + std::to_string(cue.startMs) + "-" +
               std::to_string(cue.endMs) + ":" + Utf8(cue.text);
    return out;
}

// The &nbsp; caption at 2500 ends "Hello" and gives no cue of its own, and the SYNC whose start is
// no number is dropped with its text. Each language keeps its own timeline: "Annyeong" runs from
// 1000 to 4000 across the English cues between, and the last cue of a track keeps the end -1.
TEST(SamiReader, ClassesAreLanguagesWithTheirCues) {
    const std::string file =
        "<SAMI>\r\n<HEAD><STYLE TYPE=\"text/css\"><!--\r\n"
        "P { margin-left: 8pt; font-size: 0.5em; }\r\n"
        ".ENCC { Name: English; lang: en-US; }\r\n"
        ".KRCC { Name: Korean; lang: ko-KR; }\r\n"
        "--></STYLE></HEAD><BODY>\r\n"
        "<SYNC Start=1000><P Class=ENCC>Hello<br>  world\r\n"
        "<P Class=KRCC>Annyeong\r\n"
        "<SYNC Start=2500><P Class=ENCC>&nbsp;\r\n"
        "<SYNC Start=3000><P Class=\"ENCC\">Tom &amp; Jerry <font color=red>run</font>\r\n"
        "<SYNC Start=notatime><P Class=ENCC>skipped\r\n"
        "<SYNC Start=4000><P Class=KRCC>Bye\r\n"
        "</BODY></SAMI>\r\n";
    std::vector<CaptionTrack> tracks = ReadSami(file);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].language, u"English");
    // The break tag becomes one newline and swallows the spaces after it, the entity is decoded,
    // and the font tags vanish while their text stays.
    EXPECT_EQ(Describe(tracks[0].cues), "1000-2500:Hello\nworld|3000--1:Tom & Jerry run");
    EXPECT_EQ(tracks[1].language, u"Korean");
    EXPECT_EQ(Describe(tracks[1].cues), "1000-4000:Annyeong|4000--1:Bye");
}

// Blocks one to three end their lines with CRLF and the last with LF alone, as both must part
// lines. Block two has no arrow, so no line of it is taken for a time line; block three shows that
// '.' before the milliseconds does not save a block without text. The byte order mark lands in the
// first counter line, which the reader does not parse.
TEST(SrtReader, BlocksWithTheirTimesAndLines) {
    const std::string file =
        "\xEF\xBB\xBF"
        "1\r\n00:00:01,000 --> 00:00:02,500\r\nFirst line\r\nsecond line\r\n\r\n"
        "2\r\nnot a time line\r\nskipped\r\n\r\n"
        "3\r\n00:01:02.250 --> 00:01:04,000\r\n\r\n"  // no text: skipped
        "4\n01:00:00,000 --> 01:00:01,000\nLast\n";
    std::vector<CaptionTrack> tracks = ReadSrt(file);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].language, kNoLanguage);
    // One hour is 60 * 60 * 1000 = 3600000 ms.
    EXPECT_EQ(Describe(tracks[0].cues),
              "1000-2500:First line\nsecond line|3600000-3601000:Last");
}

// Each case's lines begin with the descriptor and its terminator, which the reader steps over
// before the first lyric. Without that leading terminator the first text would be taken for the
// descriptor.
TEST(SyltReader, LinesInEachEncodingAndTimeFormat) {
    struct Case {
        const char* name;
        int version, encoding, timeFormat;
        std::string lines;
        std::string expected;
    };
    // The lengths are given because the text holds zero bytes: a plain literal would end at the
    // first one. FF FE marks little-endian order, so "O\0" is the letter O.
    const std::string utf16le = std::string("\xFF\xFE", 2) + std::string("O\0k\0", 4);
    // In the MPEG case 100 frames of 1152 samples at 44.1 kHz last 2612.24 ms, cut to 2612. The
    // line "B" has two of its four time bytes, so reading stops there and "A" stays the last line
    // with the end -1. The line break before "Two" is stripped.
    const Case kCases[] = {
        {"Latin-1, ms, v2.3", 3, 0, 2,
         std::string("\0", 1) + std::string("One\0", 4) + Stamp(1000) + std::string("\nTwo\0", 5) +
             Stamp(2500),
         "1000-2500:One|2500--1:Two"},
        {"UTF-8, v2.4", 4, 3, 2, std::string("d\0", 2) + std::string("\xC3\xA9t\xC3\xA9\0", 6) + Stamp(5),
         "5--1:?t?"},
        {"UTF-16 with BOM", 3, 1, 2,
         std::string("\0\0", 2) + utf16le + std::string("\0\0", 2) + Stamp(7), "7--1:Ok"},
        {"MPEG frames", 3, 0, 1, std::string("\0", 1) + std::string("F\0", 2) + Stamp(100),
         "2612--1:F"},
        {"a line cut short ends the lines", 3, 0, 2,
         std::string("\0", 1) + std::string("A\0", 2) + Stamp(1) + std::string("B\0", 2) +
             std::string("\0\0", 2),
         "1--1:A"},
        {"no terminator at all", 3, 0, 2, std::string("descriptor without end"), ""},
        {"unknown encoding", 3, 9, 2, std::string("\0", 1) + std::string("A\0", 2) + Stamp(1), ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(ReadSyltLyrics(TagWithSylt(c.version, c.encoding, c.timeFormat, c.lines))),
                  c.expected);
    }
}

TEST(CaptionReaders, HostileFilesAreReadWithinTheirBounds) {
    // The three bytes are an empty descriptor and the line "A", followed by its time of 1 ms.
    std::string oversized = TagWithSylt(3, 0, 2, std::string("\0A\0", 3) + Stamp(1));
    oversized[6] = 0x7F;  // the tag claims 256 MiB
    std::string frameTooLong = TagWithSylt(3, 0, 2, std::string("\0A\0", 3) + Stamp(1));
    // The tag header takes 10 bytes, the frame ahead of SYLT takes 13, and a frame's size starts 4
    // bytes in, after its id. The offset therefore depends on what the tag writer puts before
    // SYLT.
    frameTooLong[10 + 13 + 4] = 0x7F;  // the SYLT frame claims more than the tag holds
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The order matters, as a check below picks the overflow case by its index 8. That case has
    // eleven hour digits; the time parser takes at most nine, then finds a digit where ':' must be
    // and gives up, so the number cannot overflow.
    const Case kCases[] = {
        {"empty", ""},
        {"ID3 header cut", "ID3\x03"},
        {"tag larger than the file", oversized},
        {"frame larger than the tag", frameTooLong},
        {"SAMI tags never closed", "<SAMI><SYNC Start=1<P Class=A>text"},
        {"SAMI style never closed", "<STYLE>.A { Name: x; <SYNC Start=5><P Class=A>t"},
        {"SAMI entity at the end", "<SYNC Start=5><P Class=A>&amp"},
        {"SRT arrow alone", "1\n-->\n"},
        {"SRT times overflowing", "99999999999:00:00,000 --> 1:00:00,000\nx\n"},
        {"UTF-16 of an odd length", std::string("\xFF\xFE<\0S\0Y", 7)},
    };
    // Every input goes to all three readers, whichever it was made for, since a file's name says
    // nothing sure about its bytes.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& track : ReadSami(c.bytes))
            EXPECT_FALSE(track.cues.empty());
        // The results are not looked at here; the calls have to return without reading out of
        // bounds.
        ReadSrt(c.bytes);
        ReadSyltLyrics(c.bytes);
    }
    // A tag that claims more than the file is read as far as the file goes; a frame that does
    // ends the reading.
    EXPECT_EQ(Describe(ReadSyltLyrics(oversized)), "1--1:A");
    EXPECT_TRUE(ReadSyltLyrics(frameTooLong).empty());
    EXPECT_TRUE(ReadSrt(kCases[8].bytes).empty());
}

// CopyBounded counts its capacity in characters, with the terminator included, and returns the
// characters copied without it. So 2048 bytes are 1024 characters and take 1023 of the text, and a
// capacity of one leaves room for the terminator alone.
TEST(CaptionReaders, TextsCopyIntoCallersBuffersCutAndTerminated) {
    const std::u16string text(3000, u'x');
    // A caption's buffer is 2048 bytes, a language's 520 bytes, a lyric line's 1024 characters.
    struct Case {
        const char* name;
        std::size_t capacity;
        std::size_t copied;
    };
    const Case kCases[] = {{"caption", 2048 / 2, 1023}, {"language", 520 / 2, 259},
                           {"lyric", 1024, 1023},       {"one character", 1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // One element more than the capacity is allotted and filled with '#', so a write just past
        // the end shows.
        std::vector<WCHAR> buffer(c.capacity + 1, u'#');
        EXPECT_EQ(CopyBounded(text, buffer.data(), c.capacity), c.copied);
        EXPECT_EQ(buffer[c.copied], 0);
        EXPECT_EQ(buffer[c.capacity], u'#');  // nothing past the buffer
    }
    // A null buffer copies nothing and reports 0, whatever capacity is given.
    EXPECT_EQ(CopyBounded(text, nullptr, 10), 0u);
    WCHAR shortBuffer[8];
    EXPECT_EQ(CopyBounded(u"abc", shortBuffer, 8), 3u);
    EXPECT_EQ(std::u16string(shortBuffer), u"abc");
}

}  // namespace
}  // namespace nemar::medialib
