// Wildcard matching for find (see find_pattern.h): the usual two-pointer match that retries
// the last '*' one character further on each mismatch, linear in practice for file names.
#include "find_pattern.h"

namespace nemar::kernel {

namespace {

bool MatchesGlob(std::u16string_view pattern, std::u16string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool HasWildcards(std::u16string_view pattern) {
    return pattern.find_first_of(u"*?") != std::u16string_view::npos;
}

bool MatchesFindPattern(std::u16string_view pattern, std::u16string_view name) {
    if (MatchesGlob(pattern, name))
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
        name.find(u'.') == std::u16string_view::npos)
        return MatchesGlob(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace nemar::kernel
