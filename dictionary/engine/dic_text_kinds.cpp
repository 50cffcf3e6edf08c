// Text kinds of dictionary ids and small text utilities.
#include "engine/dic_text_kinds.h"

#include "engine/dic_char_class.h"
#include "engine/dic_id_sets.h"

namespace {

// clang-format off
const DicIdRange kKind949[] = {{0x0000, 0x0007}, {0x0010, 0x0014}, {0x0100, 0x0105}, {0xFF00, 0xFF00}};
const DicIdRange kKindLatin[] = {{0x0106, 0x010F}, {0x0111, 0x0111}, {0x0500, 0x0502}, {0xFE00, 0xFE00}};
const DicIdRange kKind936[] = {{0x0400, 0x0403}, {0x0406, 0x0408}, {0x040A, 0x040A},
                               {0xFE04, 0xFE05}, {0xFE08, 0xFE09}};
const DicIdRange kKind950[] = {{0x0404, 0x0405}, {0xFE06, 0xFE07}};
// clang-format on

std::uint32_t AsciiClass(std::uint8_t byte) {
    // The letter test also accepts high Latin bytes. That matters only for the Latin kind, because
    // DicFirstCharClass sends the double-byte kinds here only with bytes below 0x80.
    if (DicIsLatinLetterByte(byte))
        return 0;
    if (byte >= '0' && byte <= '9')
        return 1;
    return 2;
}

}  // namespace

// The bytes 12 34 give 0x1234 with flag 0 and 0x3412 with any other flag. Nothing is checked
// against the end of the data, so the caller must know that size bytes remain.
std::uint32_t DicReadNumber(int flag, const std::uint8_t* data, std::uint32_t* position,
                            std::uint32_t size) {
    std::uint32_t value = 0;
    // At most four bytes enter the value, which keeps the shift below 32, but the position still
    // moves on by the full size.
    for (std::uint32_t i = 0; i < size && i < 4; ++i) {
        const std::uint32_t byte = data[*position + i];
        if (flag != 0)
            value |= byte << (8 * i);
        else
            value = (value << 8) | byte;
    }
    *position += size;
    return value;
}

// The unit 0x0041 becomes 0x4100. Each unit is read before its own slot is written, so out may be
// the same buffer as in. A null in leaves out untouched.
char16_t* DicSwapUtf16Order(char16_t* out, const char16_t* in) {
    if (out == nullptr || in == nullptr)
        return out;
    std::uint32_t i = 0;
    for (; in[i] != 0; ++i)
        out[i] = static_cast<char16_t>((in[i] >> 8) | (in[i] << 8));
    out[i] = 0;
    return out;
}

// There is no overflow check: the value wraps modulo 2^32, so "4294967296" gives 0.
std::uint32_t DicDecimalPrefix(const char* text) {
    std::uint32_t value = 0;
    for (const char* p = text; p != nullptr && *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    return value;
}

char16_t* DicTextAfterTab(char16_t* out, std::uint32_t capacity, const char16_t* in) {
    if (out == nullptr || capacity == 0)
        return out;
    // Without a tab the start stays at the beginning, which copies the whole text. A null in
    // leaves start null and produces an empty text.
    const char16_t* start = in;
    for (const char16_t* p = in; p != nullptr && *p != 0; ++p) {
        if (*p == u'\t') {
            start = p + 1;
            break;
        }
    }
    std::uint32_t i = 0;
    for (; start != nullptr && start[i] != 0 && i + 1 < capacity; ++i)
        out[i] = start[i];
    out[i] = 0;
    return out;
}

int DicIsDoubleByteKind(std::uint32_t kind) {
    return (kind >= 4 && kind <= 7) ? 1 : 0;
}

// The four tables do not overlap, so the order of the tests does not affect the result. An id in a
// gap between ranges, such as 0x0110, ends up as UTF-16.
std::uint32_t DicTextKindOfId(std::uint32_t id) {
    if (DicIdIn(id, kKind949))
        return kDicKindCp949;
    if (DicIdIn(id, kKindLatin))
        return kDicKindLatin;
    if (DicIdIn(id, kKind936))
        return kDicKindCp936;
    if (DicIdIn(id, kKind950))
        return kDicKindCp950;
    return kDicKindUtf16;
}

int DicIsLatinLetterByte(std::uint8_t byte) {
    switch (byte) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
            return 1;
        default:
            break;
    }
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return 1;
    // 0xD7 and 0xF7 are the multiplication and division signs that Latin-1 places among its
    // accented letters.
    return (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) ? 1 : 0;
}

std::uint32_t DicFirstCharClass(std::uint32_t kind, const void* text) {
    if (text == nullptr)
        return kDicClassOther;
    if (kind == kDicKindUtf16)
        return DicScriptClass(*static_cast<const char16_t*>(text));
    const auto* bytes = static_cast<const std::uint8_t*>(text);
    if (kind == kDicKindLatin)
        return AsciiClass(bytes[0]);
    // This keeps kind 7, which DicIsDoubleByteKind accepts, from reaching the code page 950
    // classifier at the end.
    if (kind != kDicKindCp949 && kind != kDicKindCp936 && kind != kDicKindCp950)
        return kDicClassOther;
    if (bytes[0] <= 128)
        return (bytes[0] >= 0x80) ? 2 : AsciiClass(bytes[0]);
    // The second byte is read only after a lead above 0x80; if the text stops there, trail is the
    // NUL.
    const std::uint8_t trail = bytes[1];
    if (kind == kDicKindCp949)
        return DicClassifyCp949(bytes[0], trail);
    if (kind == kDicKindCp936)
        return DicClassifyCp936(bytes[0], trail);
    return DicClassifyCp950(bytes[0], trail);
}
