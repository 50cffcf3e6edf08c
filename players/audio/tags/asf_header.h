// The Header Object of an ASF (Windows Media) file and the objects it holds, found by their
// 128-bit identifiers. The ASF tag reader and the lyrics reader walk it.
//
// Every object starts with a 24-byte header: identifier (16 bytes, the GUID's byte form) and
// size (64-bit little-endian, counting those 24 bytes). The Header Object adds its child count
// (32-bit) and two reserved bytes; its children follow from byte 30.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tunora {

class ByteSource;

using AsfGuid = std::array<BYTE, 16>;

// The byte form of a GUID written as {d1-d2-d3-d4}: the first three parts little-endian.
constexpr AsfGuid MakeAsfGuid(DWORD d1, WORD d2, WORD d3, std::uint64_t d4) {
    AsfGuid g{};
    for (int i = 0; i < 4; ++i)
        g[i] = static_cast<BYTE>(d1 >> (8 * i));
    g[4] = static_cast<BYTE>(d2), g[5] = static_cast<BYTE>(d2 >> 8);
    g[6] = static_cast<BYTE>(d3), g[7] = static_cast<BYTE>(d3 >> 8);
    for (int i = 0; i < 8; ++i)
        g[8 + i] = static_cast<BYTE>(d4 >> (56 - 8 * i));
    return g;
}

inline constexpr AsfGuid kAsfHeaderObject =
    MakeAsfGuid(0x75B22630, 0x668E, 0x11CF, 0xA6D900AA0062CE6C);
inline constexpr AsfGuid kAsfFileProperties =
    MakeAsfGuid(0x8CABDCA1, 0xA947, 0x11CF, 0x8EE400C00C205365);
inline constexpr AsfGuid kAsfStreamProperties =
    MakeAsfGuid(0xB7DC0791, 0xA9B7, 0x11CF, 0x8EE600C00C205365);
inline constexpr AsfGuid kAsfContentDescription =
    MakeAsfGuid(0x75B22633, 0x668E, 0x11CF, 0xA6D900AA0062CE6C);
inline constexpr AsfGuid kAsfExtendedContentDescription =
    MakeAsfGuid(0xD2D0A440, 0xE307, 0x11D2, 0x97F000A0C95EA850);
inline constexpr AsfGuid kAsfContentBranding =
    MakeAsfGuid(0x2211B3FA, 0xBD23, 0x11D2, 0xB4B700A0C955FC6E);
inline constexpr AsfGuid kAsfAudioMedia =
    MakeAsfGuid(0xF8699E40, 0x5B4D, 0x11CF, 0xA8FD00805F5C442B);
inline constexpr AsfGuid kAsfVideoMedia =
    MakeAsfGuid(0xBC19EFC0, 0x5B4D, 0x11CF, 0xA8FD00805F5C442B);

inline constexpr size_t kAsfObjectHeaderBytes = 24;
inline constexpr size_t kAsfHeaderObjectBytes = 30;

struct AsfObject {
    AsfGuid id;
    std::span<const BYTE> data;  // after the 24-byte object header; may be cut by the file
    bool complete;               // data holds all the bytes the object's size names
};

class AsfHeader {
public:
    AsfHeader() = default;
    AsfHeader(const AsfHeader&) = delete;  // the children point into its bytes
    AsfHeader& operator=(const AsfHeader&) = delete;

    // Loads the Header Object at byte 0 as far as the file holds it; false when the file does
    // not start with one.
    bool Load(ByteSource& source);

    std::uint64_t Size() const { return m_size; }  // as the object names it
    DWORD ChildCount() const { return m_childCount; }
    BYTE Reserved1() const { return m_reserved1; }
    BYTE Reserved2() const { return m_reserved2; }

    // The children in file order, at most ChildCount of them. The walk ends at an object whose
    // size is below its own header or beyond the Header Object.
    const std::vector<AsfObject>& Children() const { return m_children; }
    // The first child with the identifier, or null.
    const AsfObject* Find(const AsfGuid& id) const;

    // Where a child's data starts in the file.
    std::uint64_t FileOffsetOf(std::span<const BYTE> data) const {
        return static_cast<std::uint64_t>(data.data() - m_bytes.data());
    }

private:
    std::vector<BYTE> m_bytes;
    std::uint64_t m_size = 0;
    DWORD m_childCount = 0;
    BYTE m_reserved1 = 0, m_reserved2 = 0;
    std::vector<AsfObject> m_children;
};

}  // namespace tunora
