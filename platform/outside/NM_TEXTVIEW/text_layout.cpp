// Wrapping: characters go on a line until the next would pass the width; the line then breaks
// after its last space when it has one, else before that character. A line feed ends a line
// and a paragraph; a carriage return is not drawn; a tab is a space; other control characters
// (what a binary file is full of) show as a middle dot.
//
// Going back: lines are only known by laying out forward, so the page before `offset` is found
// by laying out again from a paragraph start before it (a line feed, at most kLookBack bytes
// back) and counting the line starts met on the way; a paragraph that starts further back is
// taken up from kLookBack bytes before, on a character boundary where the encoding shows one.
#include "text_layout.h"

#include <algorithm>

namespace nm_textview {
namespace {

constexpr std::size_t kChunk = 4096;
constexpr DWORD kLookBack = 64 * 1024;

char16_t Shown(char16_t c) {
    if (c == u'\t')
        return u' ';
    if (c < 0x20 || c == 0x7F)
        return 0x00B7;
    return c;
}

}  // namespace

TextLayout::TextLayout(const TextBytes& bytes, TextFormat format, Measure measure, int width)
    : m_bytes(bytes),
      m_format(format),
      m_measure(std::move(measure)),
      m_width(std::max(width, 1)) {}

std::vector<TextLine> TextLayout::LinesFrom(DWORD offset, int count) const {
    std::vector<TextLine> lines;
    offset = std::max(offset, Start());
    std::vector<DecodedChar> chars;
    std::vector<unsigned char> buffer(kChunk);
    DWORD readAt = offset;
    std::size_t next = 0;  // next character of `chars` to place
    TextLine line{offset, offset, u"", false};
    int width = 0;
    std::size_t lastSpace = std::u16string::npos;  // in line.text
    std::vector<DWORD> offsets;                    // of each character of line.text
    auto finish = [&](DWORD nextStart, bool paragraph) {
        line.next = nextStart;
        line.endsParagraph = paragraph;
        lines.push_back(line);
        line = TextLine{nextStart, nextStart, u"", false};
        width = 0;
        lastSpace = std::u16string::npos;
        offsets.clear();
    };
    while (static_cast<int>(lines.size()) < count) {
        if (next == chars.size()) {
            if (readAt >= End())
                break;
            chars.erase(chars.begin(), chars.begin() + next);
            next = 0;
            std::size_t read = m_bytes.Read(readAt, buffer.data(), buffer.size());
            if (read == 0)
                break;
            bool atEnd = readAt + read >= End();
            std::size_t used = Decode(m_format, buffer.data(), read, readAt, atEnd, &chars);
            if (used == 0 && !atEnd) {  // one character longer than a chunk: cannot happen
                used = read;
            }
            readAt += static_cast<DWORD>(used);
            continue;
        }
        DecodedChar c = chars[next++];
        DWORD after = next < chars.size() ? chars[next].offset : readAt;
        if (c.ch == u'\n') {
            finish(after, true);
            continue;
        }
        if (c.ch == u'\r')
            continue;
        char16_t shown = Shown(c.ch);
        int w = m_measure(shown);
        if (width + w > m_width && !line.text.empty()) {
            if (lastSpace != std::u16string::npos && lastSpace + 1 < line.text.size()) {
                // Carry the word after the last space to the next line.
                std::u16string carried = line.text.substr(lastSpace + 1);
                std::vector<DWORD> carriedOffsets(offsets.begin() + lastSpace + 1, offsets.end());
                line.text.resize(lastSpace + 1);
                finish(carriedOffsets.front(), false);
                line.text = carried;
                offsets = carriedOffsets;
                for (char16_t k : carried)
                    width += m_measure(k);
            } else {
                finish(c.offset, false);
            }
            if (static_cast<int>(lines.size()) >= count)
                break;
        }
        if (shown == u' ')
            lastSpace = line.text.size();
        line.text.push_back(shown);
        offsets.push_back(c.offset);
        width += w;
    }
    if (static_cast<int>(lines.size()) < count && !line.text.empty())
        finish(End(), false);
    return lines;
}

DWORD TextLayout::NextPage(DWORD offset, int lines) const {
    std::vector<TextLine> page = LinesFrom(offset, lines);
    if (static_cast<int>(page.size()) < lines || page.back().next >= End())
        return offset;
    return page.back().next;
}

DWORD TextLayout::PreviousPage(DWORD offset, int lines) const {
    offset = std::clamp(offset, Start(), End());
    std::vector<DWORD> starts;  // line starts before the original offset, in order
    DWORD until = offset;
    while (until > Start() && static_cast<int>(starts.size()) < lines) {
        DWORD from = ParagraphStartBefore(until);
        if (from >= until)
            break;
        std::vector<DWORD> here = LineStartsBetween(from, until);
        starts.insert(starts.begin(), here.begin(), here.end());
        until = from;
    }
    if (starts.empty())
        return Start();
    return starts.size() >= static_cast<std::size_t>(lines) ? starts[starts.size() - lines]
                                                            : starts.front();
}

std::vector<DWORD> TextLayout::LineStartsBetween(DWORD from, DWORD until) const {
    std::vector<DWORD> starts;
    DWORD at = from;
    while (at < until) {
        std::vector<TextLine> lines = LinesFrom(at, 64);
        if (lines.empty())
            break;
        for (const TextLine& line : lines) {
            if (line.start >= until)
                return starts;
            starts.push_back(line.start);
        }
        if (lines.back().next <= at)
            break;
        at = lines.back().next;
    }
    return starts;
}

DWORD TextLayout::ParagraphStartBefore(DWORD offset) const {
    DWORD low = offset - Start() > kLookBack ? offset - kLookBack : Start();
    std::vector<unsigned char> bytes(offset - low);
    std::size_t read = m_bytes.Read(low, bytes.data(), bytes.size());
    bytes.resize(read);
    // Skip the line feed that ends the paragraph just before `offset`.
    std::size_t unit = m_format.encoding == Encoding::Utf16Le ? 2 : 1;
    std::size_t end = bytes.size() >= unit ? bytes.size() - unit : 0;
    for (std::size_t at = end; at-- > 0;) {
        bool feed = unit == 2 ? ((low + at - Start()) % 2 == 0 && bytes[at] == 0x0A &&
                                 at + 1 < bytes.size() && bytes[at + 1] == 0)
                              : bytes[at] == 0x0A;
        if (feed)
            return static_cast<DWORD>(low + at + unit);
    }
    if (low == Start())
        return Start();
    // No paragraph start in reach: a character boundary near `low`.
    DWORD from = low;
    if (unit == 2 && (from - Start()) % 2)
        ++from;
    if (m_format.encoding == Encoding::Utf8)
        for (std::size_t at = from - low; at < bytes.size() && (bytes[at] & 0xC0) == 0x80; ++at)
            ++from;
    return from;
}

}  // namespace nm_textview
