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
    // ASCII is classified the same in every locale; a table spares the library calls in sorts.
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r') || (c > u' ' && c < u'0') ||
               (c > u'9' && c < u'A') || (c > u'Z' && c < u'a') || (c > u'z' && c < 0x7f);
    return iswspace(c) || iswpunct(c);
}

// The primary weight of one character: its class above its folded code point.
std::uint32_t Weight(WCHAR c) {
    std::uint32_t cls = IsSymbol(c) ? 0 : (c >= u'0' && c <= u'9' ? 1 : 2);
    return (cls << 16) | nemar::FoldCase(c);
}

// The characters that take part in a comparison pass, walked in place (a sort compares often,
// so nothing is copied); the first pass of a word sort leaves out the hyphen and apostrophe.
class KeptChars {
public:
    KeptChars(std::u16string_view text, DWORD flags, bool firstPass)
        : m_text(text),
          m_skipWordSort(firstPass && !(flags & SORT_STRINGSORT)),
          m_skipSymbols((flags & NORM_IGNORESYMBOLS) != 0) {}

    // The next kept character; false at the end.
    bool Next(WCHAR& c) {
        while (m_at < m_text.size()) {
            c = m_text[m_at++];
            if (!(m_skipWordSort && IsWordSortIgnored(c)) && !(m_skipSymbols && IsSymbol(c)))
                return true;
        }
        return false;
    }

private:
    std::u16string_view m_text;
    std::size_t m_at = 0;
    bool m_skipWordSort;
    bool m_skipSymbols;
};

// Walks a and b side by side to the first pair that decides; a string that ends first sorts
// first.
template <class Decide>
int CompareKept(KeptChars a, KeptChars b, Decide decide) {
    WCHAR ca = 0;
    WCHAR cb = 0;
    for (;;) {
        const bool moreA = a.Next(ca);
        const bool moreB = b.Next(cb);
        if (!moreA || !moreB)
            return moreA == moreB ? 0 : (moreA ? 1 : -1);
        if (int r = decide(ca, cb))
            return r;
    }
}

int CompareWeights(KeptChars a, KeptChars b) {
    return CompareKept(a, b, [](WCHAR ca, WCHAR cb) {
        std::uint32_t wa = Weight(ca);
        std::uint32_t wb = Weight(cb);
        return wa == wb ? 0 : (wa < wb ? -1 : 1);
    });
}

// Lowercase before uppercase at the first letter that differs only in case. Called after the
// weights tied, so the kept characters are the same apart from case and length cannot decide.
int CompareCase(KeptChars a, KeptChars b) {
    int result = 0;
    CompareKept(a, b, [&result](WCHAR ca, WCHAR cb) {
        if (ca == cb)
            return 0;
        result = iswlower(ca) && !iswlower(cb) ? -1 : (iswlower(cb) ? 1 : 0);
        return 1;
    });
    return result;
}

int Compare(std::u16string_view a, std::u16string_view b, DWORD flags) {
    if (int r = CompareWeights(KeptChars(a, flags, true), KeptChars(b, flags, true)))
        return r;
    KeptChars ka(a, flags, false);
    KeptChars kb(b, flags, false);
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
