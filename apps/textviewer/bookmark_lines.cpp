// leafread's bookmark file as bytes (see bookmark_lines.h).
#include "bookmark_lines.h"

#include <optional>

namespace leafread {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// UTF-16LE units after the mark; an odd last byte is dropped.
std::u16string WideText(const std::vector<std::uint8_t>& bytes) {
    std::u16string text;
    // The mark fills bytes 0 and 1, so text starts at 2. The low byte comes first: 41 00 gives
    // u'A'.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

// A file without the mark: 8-bit text, taken as UTF-8 where it is valid.
std::u16string NarrowText(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return {};
    const char* data = reinterpret_cast<const char*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    // The first call only measures, so that the string has its full size before the second call
    // fills it.
    int count = MultiByteToWideChar(CP_UTF8, 0, data, length, nullptr, 0);
    // When the conversion gives nothing, each byte becomes one unit of the same value, so the
    // lines can still be split and parsed.
    if (count <= 0)
        return std::u16string(bytes.begin(), bytes.end());
    std::u16string text(static_cast<size_t>(count), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, length, text.data(), count);
    return text;
}

// A final line needs no newline, and a newline at the very end adds no empty line after it. Empty
// lines in between are kept here and dropped later by ParseLine.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        // The cap cuts only the stored text. start still moves past the real newline, so the tail
        // of an overlong line is skipped and not taken for a line of its own.
        std::u16string line = text.substr(start, std::min(end - start, kMaxBookmarkLine));
        while (!line.empty() && line.back() == u'\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A decimal number of 32 bits: 0..4294967295, or -2147483648..-1 taken as its unsigned form.
std::optional<DWORD> ParseNumber(const std::u16string& text) {
    size_t i = 0;
    bool negative = !text.empty() && text[0] == u'-';
    if (negative)
        i = 1;
    // Empty text and a lone minus sign are not numbers.
    if (i == text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
        // Checked after each digit, so value stays far below the 64-bit limit however many digits
        // follow.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative) {
        if (value > 0x80000000ull)
            return std::nullopt;
        // Two's complement by subtraction: "-1" gives 4294967296 - 1 = 4294967295, and
        // "-2147483648" gives 2147483648.
        return static_cast<DWORD>(0x100000000ull - value);
    }
    return static_cast<DWORD>(value);
}

std::u16string FileNameOf(const std::u16string& path) {
    size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// "path,name": the comma after which the path's own file name follows; without one, the first
// comma (names the list gave differently, written without commas).
std::optional<size_t> PathEnd(const std::u16string& pathAndName) {
    // Tries each comma from the left, since the path may itself hold commas. In
    // "\A\b,c.txt,b,c.txt" the first comma fails, as "b" is not what follows it; the second
    // matches, as "b,c.txt" is both the path's file name and the rest.
    for (size_t comma = pathAndName.find(u','); comma != std::u16string::npos;
         comma = pathAndName.find(u',', comma + 1)) {
        if (pathAndName.compare(comma + 1, std::u16string::npos,
                                FileNameOf(pathAndName.substr(0, comma))) == 0)
            return comma;
    }
    size_t first = pathAndName.find(u',');
    if (first == std::u16string::npos)
        return std::nullopt;
    return first;
}

// Reads the line from its right end, because the two numbers can't hold commas while path and name
// can. "\A\b.txt,b.txt,1200,300" gives offset 300, then size 1200, and leaves "\A\b.txt,b.txt" for
// PathEnd to divide.
std::optional<BookmarkLine> ParseLine(const std::u16string& line) {
    size_t offsetComma = line.rfind(u',');
    // A comma at 0 is refused before the next search, where offsetComma - 1 would wrap round and
    // search from the end of the line again.
    if (offsetComma == std::u16string::npos || offsetComma == 0)
        return std::nullopt;
    size_t sizeComma = line.rfind(u',', offsetComma - 1);
    if (sizeComma == std::u16string::npos)
        return std::nullopt;
    std::optional<DWORD> offset = ParseNumber(line.substr(offsetComma + 1));
    std::optional<DWORD> size = ParseNumber(line.substr(sizeComma + 1, offsetComma - sizeComma - 1));
    std::u16string pathAndName = line.substr(0, sizeComma);
    std::optional<size_t> pathEnd = PathEnd(pathAndName);
    // An empty path is refused, but an empty name is accepted.
    if (!offset || !size || !pathEnd || *pathEnd == 0)
        return std::nullopt;
    return BookmarkLine{pathAndName.substr(0, *pathEnd), pathAndName.substr(*pathEnd + 1), *size,
                        *offset};
}

void AppendWide(std::vector<std::uint8_t>& bytes, const std::u16string& text) {
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

std::u16string Decimal(DWORD value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::vector<BookmarkLine> ParseBookmarkFile(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first, so a file of 0 or 1 bytes is never indexed and goes to
    // NarrowText. The bytes FF FE combine to 0xFEFF.
    bool marked = bytes.size() >= 2 && (bytes[0] | (bytes[1] << 8)) == kByteOrderMark;
    std::vector<BookmarkLine> bookmarks;
    for (const std::u16string& line : SplitLines(marked ? WideText(bytes) : NarrowText(bytes))) {
        // A line that doesn't parse is left out and the ones after it are still read, in file
        // order.
        if (std::optional<BookmarkLine> bookmark = ParseLine(line))
            bookmarks.push_back(std::move(*bookmark));
    }
    return bookmarks;
}

// Writes the mark first, so ParseBookmarkFile takes its wide branch when it reads the result.
// Fields go in the order ParseLine expects, size before offset, and numbers are written unsigned:
// one read as -1 comes back out as 4294967295. An empty list gives just the two mark bytes.
std::vector<std::uint8_t> FormatBookmarkFile(const std::vector<BookmarkLine>& lines) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (const BookmarkLine& line : lines) {
        AppendWide(bytes, line.path + u"," + line.name + u"," + Decimal(line.sizeBytes) + u"," +
                              Decimal(line.offsetBytes) + u"\n");
    }
    return bytes;
}

}  // namespace leafread
