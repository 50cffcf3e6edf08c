// Reading the movie a URL names and choosing its menu (see movie_loader.h).
#include "movie_loader.h"

#include <nemar/trace.h>
#include <windows.h>

// Turns a movie URL into a menu description. LoadMovie strips the URL to a device path, reads the
// head of that file and tries to parse it, then tries the ".menu" file beside it, and ends with
// the built-in menu. Only a blank path or a movie that cannot be read gives no menu at all.
NEMAR_TRACE_CHANNEL(menumovie);

namespace menu_movie {
namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (towlower(text[i]) != towlower(prefix[i])) return false;
    return true;
}

// Up to kMaxMovieBytes of a device file; nullopt when it cannot be opened.
std::optional<std::string> ReadHead(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes(kMaxMovieBytes, '\0');
    DWORD read = 0;
    BOOL ok = ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // A failed read counts like a file that does not open, while an empty file gives an empty
    // string.
    if (!ok) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

// "\a\b.swf" -> "\a\b.menu"; a name without extension gets ".menu" added.
std::u16string BesidePath(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u"\\/");
    std::size_t dot = path.rfind(u'.');
    // A dot counts only after the last slash: "\a.b\c" has no extension and becomes "\a.b\c.menu".
    bool hasExtension = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + u".menu";
}

}  // namespace

std::u16string MoviePath(std::u16string_view url) {
    for (std::u16string_view prefix : {std::u16string_view(u"file:///"), std::u16string_view(u"file://")})
        if (StartsWithNoCase(url, prefix)) return std::u16string(url.substr(prefix.size()));
    return std::u16string(url);
}

std::optional<MenuDescription> LoadMovie(std::u16string_view url) {
    std::u16string path = MoviePath(url);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> movie = ReadHead(path);
    // The movie itself must be readable before the file beside it is considered, so a lone ".menu"
    // file shows nothing.
    if (!movie) {
        NEMAR_WARN("movie %s does not open", nemar::trace::DebugStr(path.c_str()).c_str());
        return std::nullopt;
    }
    if (auto description = ParseMenuBytes(*movie)) return description;
    if (auto beside = ReadHead(BesidePath(path)))
        if (auto description = ParseMenuBytes(*beside)) return description;
    NEMAR_TRACE("no menu in %s; the built-in one shows", nemar::trace::DebugStr(path.c_str()).c_str());
    return BuiltinMenu();
}

}  // namespace menu_movie
