/*
 * Searches UTF-16 text for tags and cuts paths at their last backslash or dot. The search tries
 * one start position after another, compares the folded text with the pattern there, and in tag
 * mode asks the bracket test before it accepts a hit. The path helpers work on the characters
 * alone and never ask the file system.
 */
#include "skin/kit_strings.h"

namespace skin {

namespace {

constexpr WCHAR kEmpty[1] = {0};

WCHAR FoldAsciiUpper(WCHAR c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c - u'A' + u'a') : c;
}

// Reads the text unchecked, so the caller keeps at + pattern length within it. Only the text is
// folded: a pattern holding a capital letter matches nothing.
bool MatchesAt(std::u16string_view text, std::u16string_view lowerPattern, size_t at) {
    for (size_t k = 0; k < lowerPattern.size(); ++k) {
        if (FoldAsciiUpper(text[at + k]) != lowerPattern[k]) return false;
    }
    return true;
}

}  // namespace

const WCHAR* SafeCharAt(const std::u16string& text, size_t index) {
    if (index > text.size()) return kEmpty;
    // The pointer goes into the caller's string and is good only until that string changes or goes
    // away.
    return text.c_str() + index;
}

// Looks back from position - 1 down to position 0. A "<" opening the text counts too, so a
// caption file that starts with "<SAMI>" is recognised by its first tag.
bool IsAfterOpenBracket(std::u16string_view text, size_t position) {
    size_t limit = position < text.size() ? position : text.size();
    for (size_t i = limit; i-- > 0;) {
        if (text[i] == u' ') continue;
        return text[i] == u'<';
    }
    return false;
}

int FindTagNoCase(std::u16string_view text, std::u16string_view lowerPattern, size_t start,
                  bool tagMode) {
    if (start >= text.size() || lowerPattern.empty() || lowerPattern.size() > text.size()) {
        return -1;
    }
    for (size_t at = start; at + lowerPattern.size() <= text.size(); ++at) {
        if (!MatchesAt(text, lowerPattern, at)) continue;
        // A rejected hit does not end the search: for "body" in "body <body", the hit at 0 is
        // passed over and 6 is returned.
        if (tagMode && !IsAfterOpenBracket(text, at)) continue;
        return static_cast<int>(at);
    }
    return -1;
}

std::u16string GetFileNameFromPath(std::u16string_view path) {
    size_t slash = path.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string RemoveExtension(std::u16string_view name) {
    // Expects a bare name: in a full path without an extension, a dot in a folder name would be
    // taken as the cut.
    size_t dot = name.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string GetFolderFromPath(std::u16string_view path) {
    size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) return u"\\";
    return std::u16string(path.substr(0, slash + 1));
}

bool SplitPath(std::u16string_view path, std::u16string& folder, std::u16string& name) {
    size_t slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos) return false;
    // The folder is written before the name is read from path, so path must not be a view of the
    // folder string.
    folder.assign(path.substr(0, slash + 1));
    name.assign(path.substr(slash + 1));
    return true;
}

}  // namespace skin
