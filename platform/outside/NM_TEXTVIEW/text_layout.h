// Lines of a text file wrapped to the view's width, laid out lazily: from a byte offset forward
// as far as a page needs, and backwards by laying out again from the start of a paragraph.
// Knows nothing of windows: the width of a character comes from the caller.
#pragma once

#include "text_decoder.h"

#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace nm_textview {

// The bytes of the file being read.
class TextBytes {
public:
    virtual ~TextBytes() = default;
    virtual DWORD Size() const = 0;
    // Up to `count` bytes from `offset` into `buffer`; the number read.
    virtual std::size_t Read(DWORD offset, unsigned char* buffer, std::size_t count) const = 0;
};

struct TextLine {
    DWORD start = 0;             // offset of the first character
    DWORD next = 0;              // offset where the next line starts
    std::u16string text;         // what is drawn (no line breaks)
    bool endsParagraph = false;  // ended by a line feed
};

class TextLayout {
public:
    using Measure = std::function<int(char16_t)>;

    TextLayout(const TextBytes& bytes, TextFormat format, Measure measure, int width);

    DWORD Start() const { return m_format.dataStart; }
    DWORD End() const { return m_bytes.Size(); }
    // Up to `count` lines from `offset` (taken as a line start).
    std::vector<TextLine> LinesFrom(DWORD offset, int count) const;
    // Where the page after the one starting at `offset` starts; `offset` at the last page.
    DWORD NextPage(DWORD offset, int lines) const;
    // Where the page before starts: `lines` lines earlier, the text's start at most.
    DWORD PreviousPage(DWORD offset, int lines) const;

private:
    // The line starts from `from` up to (not including) `until`.
    std::vector<DWORD> LineStartsBetween(DWORD from, DWORD until) const;
    // Where a paragraph before `offset` starts, looking back a bounded distance.
    DWORD ParagraphStartBefore(DWORD offset) const;

    const TextBytes& m_bytes;
    TextFormat m_format;
    Measure m_measure;
    int m_width;
};

}  // namespace nm_textview
