// Code pages: MultiByteToWideChar, WideCharToMultiByte, lead bytes and CPINFO, through glibc's
// iconv. A table names each page's iconv converter, default characters and lead-byte ranges;
// pages outside it are tried as "CP<n>".
//
// Where iconv and the device differ, the device wins: code page 1252 maps its five unassigned
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 controls of the same value, both ways.
#include "code_pages.h"

#include <errhandlingapi.h>
#include <stringapiset.h>
#include <winerror.h>
#include <winnls.h>

#include <nemar/trace.h>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <optional>
#include <string>

NEMAR_TRACE_CHANNEL(kernel);

namespace nemar::kernel {

namespace {

struct ByteRange {
    BYTE first;
    BYTE last;
};

struct CodePageInfo {
    UINT codePage;
    const char* iconvName;
    UINT maxCharSize;
    WCHAR unicodeDefault;  // what an invalid byte sequence becomes
    ByteRange leadBytes[2];
};

constexpr WCHAR kReplacement = 0xFFFD;

constexpr CodePageInfo kCodePages[] = {
    {CP_UTF8, "UTF-8", 4, kReplacement, {}},
    {CP_UTF7, "UTF-7", 5, kReplacement, {}},
    {437, "CP437", 1, u'?', {}},
    {850, "CP850", 1, u'?', {}},
    {862, "CP862", 1, u'?', {}},
    {866, "CP866", 1, u'?', {}},
    {874, "CP874", 1, u'?', {}},
    {932, "CP932", 2, 0x30FB, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {936, "CP936", 2, u'?', {{0x81, 0xFE}}},
    {949, "CP949", 2, u'?', {{0x81, 0xFE}}},
    {950, "CP950", 2, u'?', {{0x81, 0xFE}}},
    {1250, "CP1250", 1, u'?', {}},
    {1251, "CP1251", 1, u'?', {}},
    {1252, "CP1252", 1, u'?', {}},
    {1253, "CP1253", 1, u'?', {}},
    {1254, "CP1254", 1, u'?', {}},
    {1255, "CP1255", 1, u'?', {}},
    {1256, "CP1256", 1, u'?', {}},
    {1257, "CP1257", 1, u'?', {}},
    {1258, "CP1258", 1, u'?', {}},
};

constexpr BYTE kCp1252Unassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

UINT ResolveCodePage(UINT codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_THREAD_ACP:
        case CP_MACCP: return GetACP();
        case CP_OEMCP: return GetOEMCP();
        default: return codePage;
    }
}

const CodePageInfo* FindCodePage(UINT codePage) {
    for (const auto& info : kCodePages)
        if (info.codePage == codePage)
            return &info;
    return nullptr;
}

bool IsUnicodePage(UINT codePage) {
    return codePage == CP_UTF8 || codePage == CP_UTF7;
}

// One iconv descriptor per page and direction per thread: iconv_t is not thread-safe, and
// opening one costs far more than a typical conversion.
class ConverterCache {
public:
    ~ConverterCache() {
        for (auto& [key, cd] : m_converters)
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
    }

    // The descriptor, reset to its initial state, or nullopt when iconv lacks the page.
    std::optional<iconv_t> Get(UINT codePage, bool toWide) {
        auto key = std::make_pair(codePage, toWide);
        auto it = m_converters.find(key);
        if (it == m_converters.end()) {
            std::string name;
            if (const CodePageInfo* info = FindCodePage(codePage))
                name = info->iconvName;
            else
                name = "CP" + std::to_string(codePage);
            iconv_t cd = toWide ? iconv_open("UTF-16LE", name.c_str())
                                : iconv_open(name.c_str(), "UTF-16LE");
            it = m_converters.emplace(key, cd).first;
        }
        if (it->second == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    std::map<std::pair<UINT, bool>, iconv_t> m_converters;
};

ConverterCache& Converters() {
    static thread_local ConverterCache cache;
    return cache;
}

struct Conversion {
    DWORD error = ERROR_SUCCESS;
    bool usedDefault = false;
};

// Converts as much as iconv can in one go; returns the errno that stopped it (0 when done).
int RunIconv(iconv_t cd, const char*& in, std::size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
        char chunk[1024];
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        auto* inPtr = const_cast<char*>(in);
        std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        int err = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(chunk, outPtr);
        in = inPtr;
        if (err != 0 && err != E2BIG)
            return err;
    }
    return 0;
}

// Writes out what a stateful converter still holds (1255 keeps a letter back in case a
// combining mark follows).
void Flush(iconv_t cd, std::string& out) {
    char chunk[64];
    char* outPtr = chunk;
    std::size_t outLeft = sizeof chunk;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(chunk, outPtr);
}

void AppendUnit(std::string& utf16le, WCHAR c) {
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
}

// Bytes to UTF-16LE bytes. Invalid bytes become the page's default, or fail the conversion
// with ERROR_NO_UNICODE_TRANSLATION when strict.
Conversion DecodeBytes(UINT codePage, std::string_view bytes, bool strict, std::u16string& text) {
    Conversion result;
    auto cd = Converters().Get(codePage, true);
    if (!cd) {
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    const CodePageInfo* info = FindCodePage(codePage);
    WCHAR invalid = info ? info->unicodeDefault : u'?';
    std::string utf16le;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (RunIconv(*cd, in, left, utf16le) == 0) {
            Flush(*cd, utf16le);
            break;
        }
        if (left == 0) {
            // glibc's code page 949 consumes some unassigned pairs (A2 E8) before it reports
            // them; nothing is left to skip, so the pair becomes one default character.
            if (strict) {
                result.error = ERROR_NO_UNICODE_TRANSLATION;
                return result;
            }
            Flush(*cd, utf16le);
            AppendUnit(utf16le, invalid);
            break;
        }
        auto byte = static_cast<BYTE>(*in);
        bool c1Control = codePage == 1252 && std::find(std::begin(kCp1252Unassigned),
                                                       std::end(kCp1252Unassigned),
                                                       byte) != std::end(kCp1252Unassigned);
        if (!c1Control && strict) {
            result.error = ERROR_NO_UNICODE_TRANSLATION;
            return result;
        }
        // Skip one byte: a bad trail byte of a double-byte page is read again as a character
        // of its own, as the device does.
        Flush(*cd, utf16le);
        AppendUnit(utf16le, c1Control ? byte : invalid);
        ++in;
        --left;
        iconv(*cd, nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(utf16le.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<WCHAR>(static_cast<BYTE>(utf16le[2 * i]) |
                                     (static_cast<BYTE>(utf16le[2 * i + 1]) << 8));
    return result;
}

// UTF-16 to the page. A character the page lacks (or an unpaired surrogate) becomes
// defaultChar; for the Unicode pages an unpaired surrogate becomes U+FFFD, or fails the
// conversion with ERROR_NO_UNICODE_TRANSLATION when strict.
Conversion EncodeText(UINT codePage, std::u16string_view text, bool strict,
                      std::string_view defaultChar, std::string& bytes) {
    Conversion result;
    auto cd = Converters().Get(codePage, false);
    if (!cd) {
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    std::string utf16le;
    utf16le.reserve(text.size() * 2);
    for (WCHAR c : text)
        AppendUnit(utf16le, c);
    const char* in = utf16le.data();
    std::size_t left = utf16le.size();
    while (left > 0) {
        if (RunIconv(*cd, in, left, bytes) == 0)
            break;
        std::size_t index = (in - utf16le.data()) / 2;
        WCHAR c = text[index];
        std::size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF)
            units = 2;  // a valid pair the page lacks: one default character for the pair
        if (codePage == 1252 && c < 0x100 &&
            std::find(std::begin(kCp1252Unassigned), std::end(kCp1252Unassigned), c) !=
                std::end(kCp1252Unassigned)) {
            bytes.push_back(static_cast<char>(c));
        } else if (IsUnicodePage(codePage)) {
            if (strict) {
                result.error = ERROR_NO_UNICODE_TRANSLATION;
                return result;
            }
            bytes += "\xEF\xBF\xBD";  // U+FFFD in UTF-8
        } else {
            bytes += defaultChar;
            result.usedDefault = true;
        }
        in += units * 2;
        left -= units * 2;
        iconv(*cd, nullptr, nullptr, nullptr, nullptr);
    }
    Flush(*cd, bytes);  // UTF-7 closes its last base64 run here
    return result;
}

int FailWith(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

std::u16string MultiByteToWide(UINT codePage, std::string_view bytes) {
    std::u16string text;
    DecodeBytes(ResolveCodePage(codePage), bytes, false, text);
    return text;
}

std::string WideToMultiByte(UINT codePage, std::u16string_view text) {
    std::string bytes;
    EncodeText(ResolveCodePage(codePage), text, false, "?", bytes);
    return bytes;
}

}  // namespace nemar::kernel

using namespace nemar::kernel;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int byteCount,
                        LPWSTR wide, int wideCount) {
    if (!multiByte || byteCount == 0 || byteCount < -1 || wideCount < 0 || (wideCount && !wide))
        return FailWith(ERROR_INVALID_PARAMETER);
    codePage = ResolveCodePage(codePage);
    constexpr DWORD kKnownFlags =
        MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    DWORD allowed = IsUnicodePage(codePage) ? MB_ERR_INVALID_CHARS : kKnownFlags;
    if (flags & ~allowed)
        return FailWith(ERROR_INVALID_FLAGS);
    std::size_t length = byteCount == -1 ? std::char_traits<char>::length(multiByte) + 1
                                         : static_cast<std::size_t>(byteCount);
    std::u16string text;
    Conversion conv = DecodeBytes(codePage, std::string_view(multiByte, length),
                                  (flags & MB_ERR_INVALID_CHARS) != 0, text);
    if (conv.error)
        return FailWith(conv.error);
    if (wideCount == 0)
        return static_cast<int>(text.size());
    if (text.size() > static_cast<std::size_t>(wideCount)) {
        std::copy_n(text.begin(), wideCount, wide);
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(text.begin(), text.end(), wide);
    return static_cast<int>(text.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount,
                        LPSTR multiByte, int byteCount, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar) {
    if (!wide || wideCount == 0 || wideCount < -1 || byteCount < 0 || (byteCount && !multiByte))
        return FailWith(ERROR_INVALID_PARAMETER);
    codePage = ResolveCodePage(codePage);
    constexpr DWORD kKnownFlags = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                  WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;
    if (IsUnicodePage(codePage)) {
        if (defaultChar || usedDefaultChar)
            return FailWith(ERROR_INVALID_PARAMETER);
        if (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS))
            return FailWith(ERROR_INVALID_FLAGS);
    } else if (flags & ~kKnownFlags) {
        return FailWith(ERROR_INVALID_FLAGS);
    }
    std::size_t length = wideCount == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                         : static_cast<std::size_t>(wideCount);
    std::string substitute = "?";
    if (defaultChar && *defaultChar)
        substitute.assign(defaultChar, std::min<std::size_t>(
                                           2, std::char_traits<char>::length(defaultChar)));
    std::string bytes;
    Conversion conv = EncodeText(codePage, std::u16string_view(wide, length),
                                 (flags & WC_ERR_INVALID_CHARS) != 0, substitute, bytes);
    if (conv.error)
        return FailWith(conv.error);
    if (usedDefaultChar)
        *usedDefaultChar = conv.usedDefault ? TRUE : FALSE;
    if (byteCount == 0)
        return static_cast<int>(bytes.size());
    if (bytes.size() > static_cast<std::size_t>(byteCount)) {
        std::copy_n(bytes.begin(), byteCount, multiByte);
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(bytes.begin(), bytes.end(), multiByte);
    return static_cast<int>(bytes.size());
}

BOOL IsValidCodePage(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_OEMCP)
        return FALSE;
    return Converters().Get(codePage, true).has_value() ? TRUE : FALSE;
}

BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    codePage = ResolveCodePage(codePage);
    const CodePageInfo* known = FindCodePage(codePage);
    if (!known && !Converters().Get(codePage, true)) {
        NEMAR_WARN("code page %u not provided", codePage);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *info = CPINFO{};
    info->MaxCharSize = known ? known->maxCharSize : 1;
    info->DefaultChar[0] = '?';
    int n = 0;
    if (known)
        for (const ByteRange& range : known->leadBytes)
            if (range.first) {
                info->LeadByte[n++] = range.first;
                info->LeadByte[n++] = range.last;
            }
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
    const CodePageInfo* info = FindCodePage(ResolveCodePage(codePage));
    if (!info)
        return FALSE;
    for (const ByteRange& range : info->leadBytes)
        if (range.first && testChar >= range.first && testChar <= range.last)
            return TRUE;
    return FALSE;
}

BOOL IsDBCSLeadByte(BYTE testChar) {
    return IsDBCSLeadByteEx(CP_ACP, testChar);
}
