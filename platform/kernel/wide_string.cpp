// The wide string functions of the device's CRT (wcslen, _wcsicmp, wcstok, ...) on WCHAR, and
// the Win32 lstr* helpers that are plain string calls (lstrlenW, lstrcpyW, lstrcatW).
// Case-insensitive comparison folds with Unicode simple case folding, as file and registry
// names are matched on the device.
#include <nemar/crt_wide.h>

#include <stringapiset.h>

#include <nemar/utf.h>

#include <cstdlib>
#include <cstring>

namespace {

// The terminator of the set is not a member, so a zero unit is never found in it.
bool InSet(WCHAR c, const WCHAR* set) {
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// Folded units compare as signed ints, so "a" < "b" and "_" < "a" as the device's CRT orders.
int CompareFolded(WCHAR a, WCHAR b) {
    return static_cast<int>(nemar::FoldCase(a)) - static_cast<int>(nemar::FoldCase(b));
}

}  // namespace

size_t wcslen(const WCHAR* text) {
    return std::char_traits<char16_t>::length(text);
}

// Copies the terminator too. dest must have room for it, and the two strings must not overlap.
WCHAR* wcscpy(WCHAR* dest, const WCHAR* source) {
    WCHAR* out = dest;
    while ((*out++ = *source++) != 0) {
    }
    return dest;
}

// Writes exactly count units. "abc" with count 5 gets two zeros after it; with count 3 it gets no
// terminator, so the caller must add one.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i]; ++i)
        dest[i] = source[i];
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* source) {
    wcscpy(dest + wcslen(dest), source);
    return dest;
}

// count leaves out the terminator, which is written in every case, so dest needs room for its own
// text, up to count units and one more.
WCHAR* wcsncat(WCHAR* dest, const WCHAR* source, size_t count) {
    WCHAR* out = dest + wcslen(dest);
    for (size_t i = 0; i < count && source[i]; ++i)
        *out++ = source[i];
    *out = 0;
    return dest;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

// Stops at a shared terminator, so units behind the end of equal strings are not read.
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        int diff = CompareFolded(*a, *b);
        // Testing a alone is enough: with no difference, b ends at the same place.
        if (diff != 0 || *a == 0)
            return diff;
    }
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int diff = CompareFolded(a[i], b[i]);
        if (diff != 0 || a[i] == 0)
            return diff;
    }
    return 0;
}

const WCHAR* wcschr(const WCHAR* text, WCHAR c) {
    for (;; ++text) {
        // Compared before the end test, so a search for 0 finds the terminator instead of
        // returning null.
        if (*text == c)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

WCHAR* wcschr(WCHAR* text, WCHAR c) {
    // The cast to const selects the other overload; without it this function would call itself.
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(text), c));
}

const WCHAR* wcsrchr(const WCHAR* text, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++text) {
        // As in wcschr, the terminator itself can be the match when c is 0.
        if (*text == c)
            found = text;
        if (*text == 0)
            return found;
    }
}

WCHAR* wcsrchr(WCHAR* text, WCHAR c) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), c));
}

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* search) {
    size_t length = wcslen(search);
    // An empty search string matches at the start, even in an empty text.
    if (length == 0)
        return text;
    for (; *text; ++text)
        if (*text == *search && wcsncmp(text, search, length) == 0)
            return text;
    return nullptr;
}

WCHAR* wcsstr(WCHAR* text, const WCHAR* search) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), search));
}

const WCHAR* wcspbrk(const WCHAR* text, const WCHAR* set) {
    for (; *text; ++text)
        if (InSet(*text, set))
            return text;
    return nullptr;
}

WCHAR* wcspbrk(WCHAR* text, const WCHAR* set) {
    return const_cast<WCHAR*>(wcspbrk(static_cast<const WCHAR*>(text), set));
}

size_t wcsspn(const WCHAR* text, const WCHAR* set) {
    size_t n = 0;
    while (text[n] && InSet(text[n], set))
        ++n;
    return n;
}

// Returns the full length when no unit of the set occurs, so text + result is always a valid
// position, which wcstok relies on.
size_t wcscspn(const WCHAR* text, const WCHAR* set) {
    size_t n = 0;
    while (text[n] && !InSet(text[n], set))
        ++n;
    return n;
}

// Cuts the text in place, so it must be writable. For ",a,,b" with "," the first call skips the
// leading comma, overwrites the one after 'a' and returns "a"; the next call, with null text,
// skips the remaining comma and returns "b". Empty fields are thus not reported.
WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters, WCHAR** context) {
    WCHAR* start = text ? text : *context;
    if (!start)
        return nullptr;
    start += wcsspn(start, delimiters);
    // The context stays on the terminator, so further calls with null text return null again.
    if (*start == 0) {
        *context = start;
        return nullptr;
    }
    WCHAR* end = start + wcscspn(start, delimiters);
    if (*end) {
        *end = 0;
        *context = end + 1;
    } else {
        *context = end;
    }
    return start;
}

WCHAR* wcstok(WCHAR* text, const WCHAR* delimiters) {
    // The device's CRT keeps the position per thread.
    static thread_local WCHAR* t_context = nullptr;
    // Starting on a second string replaces the saved position of the first on that thread. Nested
    // scans need the form with an explicit context.
    return wcstok(text, delimiters, &t_context);
}

// The copy comes from malloc and belongs to the caller, who releases it with free. Null is
// returned for null text and when memory runs out.
WCHAR* _wcsdup(const WCHAR* text) {
    if (!text)
        return nullptr;
    size_t bytes = (wcslen(text) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}

// Works in place, one unit to one unit, so the length does not change and the text must be
// writable.
WCHAR* _wcslwr(WCHAR* text) {
    for (WCHAR* p = text; *p; ++p)
        *p = towlower(*p);
    return text;
}

WCHAR* _wcsupr(WCHAR* text) {
    for (WCHAR* p = text; *p; ++p)
        *p = towupper(*p);
    return text;
}

int lstrlenW(LPCWSTR text) {
    return text ? static_cast<int>(wcslen(text)) : 0;
}

LPWSTR lstrcpyW(LPWSTR dest, LPCWSTR source) {
    if (!dest || !source)
        return nullptr;
    return wcscpy(dest, source);
}

// Here count includes the terminator, unlike wcsncat: "abcdef" with count 4 stores "abc". The rest
// of the buffer is not padded.
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int count) {
    // A count of 0 returns dest with nothing written; a negative count returns null.
    if (!dest || !source || count <= 0)
        return count == 0 ? dest : nullptr;
    int i = 0;
    for (; i < count - 1 && source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

// Null arguments are turned away here because wcscat reads both strings unchecked.
LPWSTR lstrcatW(LPWSTR dest, LPCWSTR source) {
    if (!dest || !source)
        return nullptr;
    return wcscat(dest, source);
}
