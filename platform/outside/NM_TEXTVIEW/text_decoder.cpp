// Decoding one character at a time through MultiByteToWideChar, so the view reads every code
// page the platform converts; the lengths of UTF-8 sequences and of double-byte characters are
// found here to keep each character's offset.
#include "text_decoder.h"

#include <stringapiset.h>
#include <winnls.h>

namespace nm_textview {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool ValidUtf8(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = Utf8Length(bytes[at]);
        if (length == 0)
            return false;
        // Cut by the end: of a sample, judge what was seen; of a whole file, it is not UTF-8.
        if (at + length > size)
            return size >= kDetectBytes;
        if (length > 1 && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                              reinterpret_cast<const char*>(bytes + at),
                                              static_cast<int>(length), nullptr, 0) == 0)
            return false;
        at += length;
    }
    return true;
}

// Converts one character's bytes; false when they form none.
bool Convert(UINT codePage, const unsigned char* bytes, std::size_t length, DWORD offset,
             std::vector<DecodedChar>* out) {
    WCHAR wide[2];
    int made =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                            static_cast<int>(length), wide, 2);
    if (made <= 0)
        return false;
    for (int i = 0; i < made; ++i)
        out->push_back({wide[i], offset});
    return true;
}

std::size_t DecodeUtf16(const unsigned char* bytes, std::size_t size, DWORD base, bool atEnd,
                        std::vector<DecodedChar>* out) {
    std::size_t at = 0;
    for (; at + 1 < size; at += 2)
        out->push_back(
            {static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8), static_cast<DWORD>(base + at)});
    if (at < size && atEnd) {
        out->push_back({kReplacement, static_cast<DWORD>(base + at)});
        ++at;
    }
    return at;
}

}  // namespace

TextFormat DetectFormat(const unsigned char* head, std::size_t size, UINT ansiCodePage) {
    if (size >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        return {Encoding::Utf16Le, 0, 2};
    if (size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return {Encoding::Utf8, CP_UTF8, 3};
    if (ValidUtf8(head, size))
        return {Encoding::Utf8, CP_UTF8, 0};
    return {Encoding::Ansi, ansiCodePage, 0};
}

std::size_t Decode(const TextFormat& format, const unsigned char* bytes, std::size_t size,
                   DWORD base, bool atEnd, std::vector<DecodedChar>* out) {
    if (format.encoding == Encoding::Utf16Le)
        return DecodeUtf16(bytes, size, base, atEnd, out);
    std::size_t at = 0;
    while (at < size) {
        if (bytes[at] < 0x80) {  // the same byte in every page the view reads
            out->push_back({bytes[at], static_cast<DWORD>(base + at)});
            ++at;
            continue;
        }
        std::size_t length = 1;
        if (format.encoding == Encoding::Utf8)
            length = Utf8Length(bytes[at]);
        else if (IsDBCSLeadByteEx(format.codePage, bytes[at]))
            length = 2;
        if (length > 1 && at + length > size && !atEnd)
            break;  // the rest comes next time
        DWORD offset = static_cast<DWORD>(base + at);
        if (length == 0 || at + length > size ||
            !Convert(format.codePage, bytes + at, length, offset, out)) {
            out->push_back({kReplacement, offset});
            length = 1;
        }
        at += length;
    }
    return at;
}

}  // namespace nm_textview
