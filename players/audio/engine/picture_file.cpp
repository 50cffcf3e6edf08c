// FindPictureFile: the candidates in their order, each tested for an existing file.
#include "picture_file.h"

namespace tunora {

namespace {

// A folder has attributes too, so existence alone is not enough: a folder called "song.JPG" must
// not pass as a picture.
bool IsFile(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The first file the listing gives for a pattern ("<folder>\*.JPG"), as a full path.
std::u16string FirstMatch(const std::u16string& folder, const WCHAR* pattern) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    std::u16string path;
    // FindFirstFileW has already filled in the first entry, so the body runs before FindNextFileW
    // is asked; a plain while loop would lose that entry. Leaving by break keeps FindClose on the
    // way out.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            path = folder + found.cFileName;
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return path;
}

}  // namespace

std::u16string FindPictureFile(const WCHAR* musicPath) {
    if (!musicPath)
        return {};
    std::u16string path = musicPath;
    std::size_t slash = path.rfind(u'\\');
    std::u16string folder = slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
    std::size_t dot = path.rfind(u'.');
    // A dot before the last backslash belongs to a folder name: "\Music.old\song" stays whole,
    // while "\Music\a.b.mp3" becomes "\Music\a.b".
    std::u16string base =
        dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)
            ? path
            : path.substr(0, dot);
    for (const WCHAR* extension : {u".JPG", u".GIF", u".BMP"})
        if (IsFile(base + extension))
            return base + extension;
    if (IsFile(folder + u"cover.JPG"))
        return folder + u"cover.JPG";
    // The pattern order outranks the listing order: a JPG listed last still wins over a GIF listed
    // first.
    for (const WCHAR* pattern : {u"*.JPG", u"*.GIF", u"*.BMP"}) {
        std::u16string match = FirstMatch(folder, pattern);
        if (!match.empty())
            return match;
    }
    return {};
}

}  // namespace tunora
