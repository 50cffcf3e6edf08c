// String collation: CompareStringW, lstrcmpW and lstrcmpiW. The device's collation tables are
// not reproduced; the rule is simple and stable so lists sort the same way every time:
//   1. Characters weigh by class (white space and punctuation, then digits, then letters and
//      all else) and within a class by code point after simple case folding.
//   2. Without SORT_STRINGSORT the hyphen and apostrophe are left out of step 1 (word sort:
//      "coop" and "co-op" sort together) and only break ties.
//   3. Without NORM_IGNORECASE, remaining ties go to the string whose first differing letter
//      is lowercase ("a" before "A").
// A shorter string that is a prefix of the other sorts first.
#include <stringapiset.h>

#include <errhandlingapi.h>
#include <winerror.h>

#include <nemar/crt_wide.h>
#include <nemar/utf.h>

#include <string_view>

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                              NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | SORT_STRINGSORT;

bool IsWordSortIgnored(WCHAR c) {
    return c == u'-' || c == u'\'';
}

bool IsSymbol(WCHAR c) {
    return iswspace(c) || iswpunct(c);
}

// The primary weight of one character: its class above its folded code point.
std::uint32_t Weight(WCHAR c) {
    std::uint32_t cls = IsSymbol(c) ? 0 : (c >= u'0' && c <= u'9' ? 1 : 2);
    return (cls << 16) | nemar::FoldCase(c);
}

// The characters that take part in a comparison pass; the first pass of a word sort leaves
// out the hyphen and apostrophe.
std::u16string Kept(std::u16string_view text, DWORD flags, bool firstPass) {
    std::u16string kept;
    for (WCHAR c : text) {
        if (firstPass && !(flags & SORT_STRINGSORT) && IsWordSortIgnored(c))
            continue;
        if ((flags & NORM_IGNORESYMBOLS) && IsSymbol(c))
            continue;
        kept.push_back(c);
    }
    return kept;
}

int CompareWeights(std::u16string_view a, std::u16string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t wa = Weight(a[i]);
        std::uint32_t wb = Weight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Lowercase before uppercase at the first letter that differs only in case.
int CompareCase(std::u16string_view a, std::u16string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return iswlower(a[i]) && !iswlower(b[i]) ? -1 : (iswlower(b[i]) ? 1 : 0);
    return 0;
}

int Compare(std::u16string_view a, std::u16string_view b, DWORD flags) {
    if (int r = CompareWeights(Kept(a, flags, true), Kept(b, flags, true)))
        return r;
    std::u16string ka = Kept(a, flags, false);
    std::u16string kb = Kept(b, flags, false);
    if (!(flags & SORT_STRINGSORT))
        if (int r = CompareWeights(ka, kb))
            return r;
    if (!(flags & NORM_IGNORECASE))
        return CompareCase(ka, kb);
    return 0;
}

std::u16string_view View(LPCWSTR text, int count) {
    return count < 0 ? std::u16string_view(text) : std::u16string_view(text, count);
}

}  // namespace

int CompareStringW(LCID locale, DWORD flags, LPCWSTR string1, int count1, LPCWSTR string2,
                   int count2) {
    if (!string1 || !string2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return Compare(View(string1, count1), View(string2, count2), flags) + CSTR_EQUAL;
}

int lstrcmpW(LPCWSTR string1, LPCWSTR string2) {
    if (!string1 || !string2)
        return string1 ? 1 : (string2 ? -1 : 0);
    return Compare(string1, string2, 0);
}

int lstrcmpiW(LPCWSTR string1, LPCWSTR string2) {
    if (!string1 || !string2)
        return string1 ? 1 : (string2 ? -1 : 0);
    return Compare(string1, string2, NORM_IGNORECASE);
}
