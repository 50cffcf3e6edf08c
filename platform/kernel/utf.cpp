// UTF-16 <-> UTF-8 conversion and simple case folding for the platform's own use: host file
// names, trace lines and the registry's stored names. Device code pages live in code_pages.cpp.
#include <nemar/utf.h>

#include <algorithm>
#include <iterator>

namespace nemar {

namespace {

// Converts text by way of single code points: a decoding step reads one from the input and an
// Append function writes it in the other encoding. Conversion never reports failure; malformed
// input becomes U+FFFD, so a round trip does not restore it. Case folding is separate and replaces
// one UTF-16 unit with one other, which keeps the length of the text.
struct FoldPair {
    std::uint16_t from;
    std::uint16_t to;
};

// Must stay sorted by from, since FoldCase finds entries by binary search.
constexpr FoldPair kFoldTable[] = {
#include "case_fold_table.inc"
};

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate, which both the decoder and Utf16ToUtf8
// ensure. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, then D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed, overlong or surrogate
// sequence gives U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = -1;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF. These and
    // stray continuation bytes leave extra at -1.
    if (lead >= 0xC2 && lead <= 0xDF)
        extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        extra = 3;
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            // Skipping only the lead byte lets the next character survive: E2 41 42 gives U+FFFD,
            // "A", "B".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // Catches what the lead byte alone cannot show, such as the overlong E0 80 80 or the surrogate
    // ED A0 80.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment then steps
            // over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // No increment here: DecodeUtf8 advances i by at least one byte even on bad input, so the loop
    // ends.
    for (std::size_t i = 0; i < text.size();)
        AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

WCHAR FoldCase(WCHAR c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    // Finds the first entry not below c; a unit without an exact entry is returned unchanged.
    auto it = std::lower_bound(std::begin(kFoldTable), std::end(kFoldTable), c,
                               [](const FoldPair& p, WCHAR v) { return p.from < v; });
    return (it != std::end(kFoldTable) && it->from == c) ? static_cast<WCHAR>(it->to) : c;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        c = FoldCase(c);
    return out;
}

}  // namespace nemar
