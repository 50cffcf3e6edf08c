// The command-line and WM_COPYDATA readers of pictora.
#include "viewer_command_line.h"

#include <algorithm>
#include <cstring>

namespace pictora {
namespace {

constexpr std::u16string_view kPathSwitch = u"FN:\"";

bool StartsWithPathSwitch(std::u16string_view token) {
    if (token.size() < kPathSwitch.size())
        return false;
    for (size_t i = 0; i < kPathSwitch.size(); ++i) {
        WCHAR c = token[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<WCHAR>(c - u'a' + u'A');
        if (c != kPathSwitch[i])
            return false;
    }
    return true;
}

// The path inside a token "FN:"path"". Blanks before the next "/" are trimmed first, so the
// closing quote is what gets dropped: the device dropped the last character as it came, which
// left the quote in the path whenever a switch followed ("/FN:"\a.jpg" /X"). A token cut
// before its closing quote keeps all its characters.
std::u16string PathOfToken(std::u16string_view token) {
    std::u16string_view path = token.substr(kPathSwitch.size());
    while (!path.empty() && (path.back() == u' ' || path.back() == u'\t'))
        path.remove_suffix(1);
    if (!path.empty() && path.back() == u'"')
        path.remove_suffix(1);
    return std::u16string(path);
}

// The next token of `rest` up to one of `separators`, skipping separators before it (as the
// C library's token splitter does); empty when nothing is left.
std::u16string_view NextToken(std::u16string_view& rest, std::u16string_view separators) {
    size_t start = rest.find_first_not_of(separators);
    if (start == std::u16string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    size_t end = rest.find_first_of(separators);
    std::u16string_view token = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
    return token;
}

}  // namespace

std::u16string ParseViewerCommandLine(const WCHAR* commandLine) {
    if (!commandLine)
        return {};
    std::u16string_view rest(commandLine);
    rest = rest.substr(0, std::min(rest.size(), kCommandLineChars));
    std::u16string startPath;
    std::u16string_view separators = u" ";
    for (std::u16string_view token = NextToken(rest, separators); !token.empty();
         token = NextToken(rest, separators)) {
        if (StartsWithPathSwitch(token))
            startPath = PathOfToken(token);
        separators = u"/";
    }
    return startPath;
}

bool CopyDataPath(const COPYDATASTRUCT* data, WCHAR* out) {
    out[0] = 0;
    if (!data || !data->lpData)
        return false;
    size_t chars = std::min<size_t>(data->cbData / sizeof(WCHAR), kOpenPathChars);
    const auto* source = static_cast<const WCHAR*>(data->lpData);
    size_t length = 0;
    while (length < chars && source[length] != 0)
        ++length;
    std::memcpy(out, source, length * sizeof(WCHAR));
    out[length] = 0;
    return true;
}

}  // namespace pictora
