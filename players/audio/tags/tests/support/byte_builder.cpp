// Field-by-field construction of test file bytes.
#include "support/byte_builder.h"

namespace tunora::testing {

// Appends test file fields to one growing byte vector. Wider integers are split into narrower ones
// until they reach U8, so the order of the chained calls alone decides the byte order. Appenders
// return the builder for chaining; the two patch methods instead overwrite bytes already written.
// The free functions join byte runs and convert texts.
ByteBuilder& ByteBuilder::U8(unsigned value) {
    m_bytes.push_back(static_cast<BYTE>(value));
    return *this;
}
ByteBuilder& ByteBuilder::U16LE(unsigned value) {
    return U8(value & 0xFF).U8((value >> 8) & 0xFF);
}
ByteBuilder& ByteBuilder::U16BE(unsigned value) {
    return U8((value >> 8) & 0xFF).U8(value & 0xFF);
}
// The top part is not masked here; the cast in U8 drops what lies above bit 23, so 0x01020304 is
// written as 02 03 04.
ByteBuilder& ByteBuilder::U24BE(std::uint32_t value) {
    return U8(value >> 16).U8((value >> 8) & 0xFF).U8(value & 0xFF);
}
ByteBuilder& ByteBuilder::U32LE(std::uint32_t value) {
    return U16LE(value & 0xFFFF).U16LE(value >> 16);
}
ByteBuilder& ByteBuilder::U32BE(std::uint32_t value) {
    return U16BE(value >> 16).U16BE(value & 0xFFFF);
}
ByteBuilder& ByteBuilder::U64LE(std::uint64_t value) {
    return U32LE(static_cast<std::uint32_t>(value)).U32LE(static_cast<std::uint32_t>(value >> 32));
}
ByteBuilder& ByteBuilder::U64BE(std::uint64_t value) {
    return U32BE(static_cast<std::uint32_t>(value >> 32)).U32BE(static_cast<std::uint32_t>(value));
}
// Seven bits go into each byte, top bit clear: 300 becomes 00 00 02 2C. Only 28 bits fit, so bits
// 28 to 31 are lost.
ByteBuilder& ByteBuilder::SyncSafe32(std::uint32_t value) {
    return U8((value >> 21) & 0x7F).U8((value >> 14) & 0x7F).U8((value >> 7) & 0x7F).U8(value & 0x7F);
}
ByteBuilder& ByteBuilder::Ascii(std::string_view text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}
ByteBuilder& ByteBuilder::Utf16LE(std::u16string_view text) {
    // Goes by code unit, so a surrogate pair stays two units, and no byte order mark is added.
    for (char16_t c : text)
        U16LE(c);
    return *this;
}
ByteBuilder& ByteBuilder::Utf16BE(std::u16string_view text) {
    for (char16_t c : text)
        U16BE(c);
    return *this;
}
ByteBuilder& ByteBuilder::Append(std::span<const BYTE> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}
ByteBuilder& ByteBuilder::Fill(size_t count, BYTE value) {
    m_bytes.insert(m_bytes.end(), count, value);
    return *this;
}

// The four bytes must already exist: offset + 4 may not exceed Size(), and nothing checks it.
void ByteBuilder::PatchU32LE(size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}
void ByteBuilder::PatchU32BE(size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

// The spans are copied before the call returns, so callers can list temporaries in the braces.
Bytes Concat(std::initializer_list<std::span<const BYTE>> parts) {
    Bytes out;
    for (auto part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes AsciiBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            // Joins the pair: D834 DD1E gives 0x10000 + 0xD000 + 0x11E = 0x1D11E, written below as
            // F0 9D 84 9E.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace tunora::testing
