// leafread's bookmark file as bytes: "TEXT_BOOKMARK.dat" is UTF-16LE after FF FE, one line per
// bookmark: full path "," name "," file size "," byte offset, ended by LF. Reading takes lines
// from the right (the two numbers last, the path up to the comma followed by its own file name),
// so paths and names holding commas survive. A file without FF FE is read as 8-bit text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace leafread {

// Longest line read, in characters; the rest of a longer line is skipped.
inline constexpr size_t kMaxBookmarkLine = 2047;

struct BookmarkLine {
    std::u16string path;
    std::u16string name;
    DWORD sizeBytes = 0;
    DWORD offsetBytes = 0;
};

// The lines that hold a path, a name and two numbers that fit 32 bits (unsigned, or negative as
// older files wrote sizes of 2 GB and more); other lines are passed over.
std::vector<BookmarkLine> ParseBookmarkFile(const std::vector<std::uint8_t>& bytes);
// FF FE and one line per bookmark, numbers unsigned.
std::vector<std::uint8_t> FormatBookmarkFile(const std::vector<BookmarkLine>& lines);

}  // namespace leafread
