/*
 * Turns the bookmark list into text lines and back, and moves that text to and from disk. Saving
 * formats the list, puts a byte-order mark in front and writes the result in one call; loading
 * strips the mark and parses line by line. Both directions drop entries with a total of 0, so such
 * a bookmark does not survive a save and a load.
 */
#include "bookmark_file.h"

#include "device/file_helpers.h"
#include "device/string_helpers.h"
#include "skin/kit_strings.h"


namespace cinora {

std::u16string FormatBookmarks(const std::vector<Bookmark>& bookmarks) {
    std::u16string text;
    for (const Bookmark& bookmark : bookmarks) {
        if (bookmark.total == 0)
            continue;
        text += bookmark.path;
        text += FormatString(u"|%lu|%lu\n", bookmark.total, bookmark.position);
    }
    return text;
}

namespace {

// _wtol's reading: leading blanks, a sign, digits; the trailing "\r" of a CRLF file is ignored.
DWORD ReadNumber(const std::u16string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+'))
        negative = field[i++] == u'-';
    unsigned long long value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + (field[i] - u'0');
        if (value > 0xFFFFFFFFull)
            return 0;  // past 32 bits: a damaged line, dropped like a total of 0
    }
    // A minus sign wraps around as an unsigned value: -5 becomes 4294967291.
    return negative ? static_cast<DWORD>(0 - value) : static_cast<DWORD>(value);
}

}  // namespace

std::vector<Bookmark> ParseBookmarks(std::u16string_view text) {
    std::vector<Bookmark> bookmarks;
    std::vector<std::u16string> lines;
    SplitString(text, u'\n', lines);
    for (const std::u16string& line : lines) {
        std::vector<std::u16string> fields;
        if (SplitString(line, u'|', fields) < 3)
            continue;
        // The line holds the total before the position, the struct the position before the total,
        // hence fields[2] first: "a.avi|3600|120" gives position 120 and total 3600.
        Bookmark bookmark{fields[0], ReadNumber(fields[2]), ReadNumber(fields[1])};
        // A path needs room for its NUL within MAX_PATH, so 259 characters is the longest that is
        // kept.
        if (bookmark.path.empty() || bookmark.path.size() >= MAX_PATH || bookmark.total == 0)
            continue;
        bookmarks.push_back(std::move(bookmark));
    }
    return bookmarks;
}

BOOL SaveBookmarkFile(LPCWSTR path, const std::vector<Bookmark>& bookmarks) {
    std::u16string folder, name;
    if (!skin::SplitPath(path, folder, name) || !CreateFolderPath(folder.c_str()))
        return FALSE;
    std::u16string bytes;
    const std::u16string lines = FormatBookmarks(bookmarks);
    if (!lines.empty()) {
        bytes.push_back(u'\xFEFF');
        bytes += lines;
    }
    return WriteFileReplacing(path, bytes.data(), static_cast<DWORD>(bytes.size() * sizeof(WCHAR)));
}

BOOL LoadBookmarkFile(LPCWSTR path, std::vector<Bookmark>& bookmarks) {
    // Cleared first, so a FALSE return also leaves an empty list.
    bookmarks.clear();
    if (!FileExists(path))
        return TRUE;
    std::u16string text;
    DWORD size = 0;
    if (!ReadFileToUnicode(path, text, &size) || text.empty())
        return FALSE;
    // A mark left in place would become part of the first bookmark's path.
    if (text.front() == u'\xFEFF')
        text.erase(0, 1);
    bookmarks = ParseBookmarks(text);
    return TRUE;
}

}  // namespace cinora
