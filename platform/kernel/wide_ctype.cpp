// Wide character classes and case mapping (iswalpha, towlower, ...) for WCHAR. The device's CRT
// classifies wide characters by Unicode whatever the locale; glibc's C.UTF-8 locale gives the
// same classes, so the calls ask it explicitly instead of the process's current locale.
#include <nemar/crt_wide.h>

#include <locale.h>
#include <wctype.h>

namespace {

// C.UTF-8 is built into glibc; should it ever be missing, plain "C" still classifies ASCII.
locale_t UnicodeLocale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

// An int outside the WCHAR range (EOF, a negative char) belongs to no class.
bool InRange(int c) {
    return c >= 0 && c <= 0xFFFF;
}

}  // namespace

#define NEMAR_DEFINE_CLASSIFIER(name)                                  \
    int name(WCHAR c) {                                                \
        return name##_l(static_cast<wint_t>(c), UnicodeLocale()) != 0; \
    }                                                                  \
    int name(int c) {                                                  \
        return InRange(c) && name(static_cast<WCHAR>(c));              \
    }

NEMAR_DEFINE_CLASSIFIER(iswalpha)
NEMAR_DEFINE_CLASSIFIER(iswdigit)
NEMAR_DEFINE_CLASSIFIER(iswxdigit)
NEMAR_DEFINE_CLASSIFIER(iswalnum)
NEMAR_DEFINE_CLASSIFIER(iswspace)
NEMAR_DEFINE_CLASSIFIER(iswupper)
NEMAR_DEFINE_CLASSIFIER(iswlower)
NEMAR_DEFINE_CLASSIFIER(iswpunct)
NEMAR_DEFINE_CLASSIFIER(iswprint)
NEMAR_DEFINE_CLASSIFIER(iswgraph)
NEMAR_DEFINE_CLASSIFIER(iswcntrl)
#undef NEMAR_DEFINE_CLASSIFIER

WCHAR towlower(WCHAR c) {
    wint_t lower = towlower_l(static_cast<wint_t>(c), UnicodeLocale());
    return lower <= 0xFFFF ? static_cast<WCHAR>(lower) : c;
}

int towlower(int c) {
    return InRange(c) ? towlower(static_cast<WCHAR>(c)) : c;
}

WCHAR towupper(WCHAR c) {
    wint_t upper = towupper_l(static_cast<wint_t>(c), UnicodeLocale());
    return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : c;
}

int towupper(int c) {
    return InRange(c) ? towupper(static_cast<WCHAR>(c)) : c;
}
