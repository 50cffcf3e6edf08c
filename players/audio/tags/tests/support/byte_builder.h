// Builds the bytes of test files field by field: integers in either byte order, the 7-bit
// sizes of ID3v2, texts in the encodings tags use.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunora::testing {

using Bytes = std::vector<BYTE>;

class ByteBuilder {
public:
    ByteBuilder& U8(unsigned value);
    ByteBuilder& U16LE(unsigned value);
    ByteBuilder& U16BE(unsigned value);
    ByteBuilder& U24BE(std::uint32_t value);
    ByteBuilder& U32LE(std::uint32_t value);
    ByteBuilder& U32BE(std::uint32_t value);
    ByteBuilder& U64LE(std::uint64_t value);
    ByteBuilder& U64BE(std::uint64_t value);
    ByteBuilder& SyncSafe32(std::uint32_t value);
    ByteBuilder& Ascii(std::string_view text);  // no terminator
    ByteBuilder& Utf16LE(std::u16string_view text);
    ByteBuilder& Utf16BE(std::u16string_view text);
    ByteBuilder& Append(std::span<const BYTE> bytes);
    ByteBuilder& Fill(size_t count, BYTE value);

    size_t Size() const { return m_bytes.size(); }
    const Bytes& Get() const { return m_bytes; }
    Bytes Take() { return std::move(m_bytes); }
    // Overwrites four bytes at offset (for sizes known only at the end).
    void PatchU32LE(size_t offset, std::uint32_t value);
    void PatchU32BE(size_t offset, std::uint32_t value);

private:
    Bytes m_bytes;
};

Bytes Concat(std::initializer_list<std::span<const BYTE>> parts);
Bytes AsciiBytes(std::string_view text);
// UTF-8 of a UTF-16 text (surrogate pairs joined).
std::string Utf8(std::u16string_view text);

}  // namespace tunora::testing
