// A cursor over bytes already in memory (a tag, a box, a header) with the integer reads the
// formats use. A read past the end fails softly: it returns 0, takes nothing and marks the
// cursor, so a parser reads a record field by field and checks Ok() once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace tunora {

class ByteCursor {
public:
    ByteCursor() = default;
    explicit ByteCursor(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position >= m_bytes.size(); }
    std::span<const BYTE> Rest() const { return m_bytes.subspan(m_position); }

    bool Skip(size_t count) {
        if (count > Remaining())
            return Fail();
        m_position += count;
        return true;
    }
    bool SeekTo(size_t position) {
        if (position > m_bytes.size())
            return Fail();
        m_position = position;
        return true;
    }
    // The next count bytes (empty and failed when fewer remain).
    std::span<const BYTE> Take(size_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        auto part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }
    bool Has(size_t count) const { return count <= Remaining(); }
    bool StartsWith(const char* magic) const {
        size_t n = std::strlen(magic);
        return n <= Remaining() && std::memcmp(m_bytes.data() + m_position, magic, n) == 0;
    }

    BYTE U8() { return static_cast<BYTE>(Unsigned(1, false)); }
    WORD U16BE() { return static_cast<WORD>(Unsigned(2, true)); }
    WORD U16LE() { return static_cast<WORD>(Unsigned(2, false)); }
    DWORD U24BE() { return static_cast<DWORD>(Unsigned(3, true)); }
    DWORD U32BE() { return static_cast<DWORD>(Unsigned(4, true)); }
    DWORD U32LE() { return static_cast<DWORD>(Unsigned(4, false)); }
    std::uint64_t U64BE() { return Unsigned(8, true); }
    std::uint64_t U64LE() { return Unsigned(8, false); }
    // Four bytes of seven bits each, most significant first (ID3v2 sizes).
    DWORD SyncSafe32() {
        auto b = Take(4);
        if (b.empty())
            return 0;
        return (DWORD(b[0] & 0x7F) << 21) | (DWORD(b[1] & 0x7F) << 14) |
               (DWORD(b[2] & 0x7F) << 7) | DWORD(b[3] & 0x7F);
    }

private:
    bool Fail() {
        m_ok = false;
        return false;
    }
    std::uint64_t Unsigned(size_t count, bool bigEndian) {
        auto b = Take(count);
        std::uint64_t value = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            size_t shift = bigEndian ? (b.size() - 1 - i) * 8 : i * 8;
            value |= std::uint64_t(b[i]) << shift;
        }
        return value;
    }

    std::span<const BYTE> m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace tunora
