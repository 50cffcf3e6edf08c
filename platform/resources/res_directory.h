// The entries of a compiled resource file (.res, as GNU windres writes with `-O res`): each
// entry's type and name (a number or an upper-case string), language and data. Reading checks
// every length against the file, so a truncated or corrupt file yields the entries before the
// damage and a flag, never a read outside the bytes.
//
// Layout of one entry (all little-endian, DWORD-aligned):
//   DWORD dataSize, DWORD headerSize,
//   TYPE and NAME: 0xFFFF followed by a WORD id, or a NUL-terminated UTF-16 string (padded),
//   DWORD dataVersion, WORD memoryFlags, WORD languageId, DWORD version, DWORD characteristics,
//   then dataSize bytes of data, padded to a DWORD.
// The file starts with an empty entry (dataSize 0, type 0, name 0), which is skipped.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nemar::resources {

// A resource type or name: a 16-bit id or a string (kept case-folded: names compare without
// regard to case, as on the device).
struct ResourceId {
    std::optional<WORD> number;
    std::u16string text;

    // From the argument of a Find/Load call: MAKEINTRESOURCE(id), "#123", or a name.
    static ResourceId FromArgument(LPCWSTR argument);
    bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    const std::uint8_t* data = nullptr;
    DWORD size = 0;
};

struct ResourceDirectory {
    std::vector<ResourceEntry> entries;
    bool damaged = false;  // the bytes ended or went wrong before the last entry

    static ResourceDirectory Read(const std::uint8_t* bytes, std::size_t size);
    // The entry of that type and name; `language` picks among several (0 = the first).
    const ResourceEntry* Find(const ResourceId& type, const ResourceId& name,
                              WORD language = 0) const;
};

}  // namespace nemar::resources
