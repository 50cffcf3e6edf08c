// Reading compiled resource files (see res_directory.h).
#include "res_directory.h"

#include <nemar/utf.h>

#include <cstring>

namespace nemar::resources {

namespace {

// Reads a compiled resource file into a list of entries and looks entries up by type, name and
// language. Read walks the file with a bounds-checked Reader, entry by entry, moving to the next
// 4-byte boundary after the names and after the data. The entries hold pointers into the caller's
// bytes, not copies, so those bytes must outlive the directory. Type and name strings are
// case-folded both when read and when built from an argument, which lets Find compare them
// directly.
std::size_t AlignUp(std::size_t value) {
    return (value + 3) & ~std::size_t{3};
}

// Each read moves the caller's position forward. A failed read may leave it part way, so the
// caller has to stop there.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    bool Word(std::size_t& at, WORD& out) const {
        // Alignment can push the position past the end; testing that first keeps the subtraction
        // from wrapping.
        if (at > m_size || m_size - at < 2)
            return false;
        out = static_cast<WORD>(m_bytes[at] | (m_bytes[at + 1] << 8));
        at += 2;
        return true;
    }
    bool Dword(std::size_t& at, DWORD& out) const {
        WORD low, high;
        if (!Word(at, low) || !Word(at, high))
            return false;
        out = low | (static_cast<DWORD>(high) << 16);
        return true;
    }
    // A type or name field: 0xFFFF + id, or a NUL-terminated string, ending before `limit`.
    bool Id(std::size_t& at, std::size_t limit, ResourceId& out) const {
        WORD first;
        // The read itself is bounded by the whole file, so a field that runs over its own header
        // is caught by the limit.
        if (!Word(at, first) || at > limit)
            return false;
        if (first == 0xFFFF) {
            WORD id;
            if (!Word(at, id) || at > limit)
                return false;
            out.number = id;
            return true;
        }
        for (WORD c = first; c != 0;) {
            out.text.push_back(static_cast<char16_t>(c));
            if (!Word(at, c) || at > limit)
                return false;
        }
        out.text = FoldCase(out.text);
        return true;
    }
    const std::uint8_t* At(std::size_t at) const { return m_bytes + at; }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
};

}  // namespace

ResourceId ResourceId::FromArgument(LPCWSTR argument) {
    ResourceId id;
    auto value = reinterpret_cast<std::uintptr_t>(argument);
    // A value that fits in 16 bits is an id from MAKEINTRESOURCE, not a pointer, and must not be
    // read as text. Null becomes the number 0.
    if ((value >> 16) == 0) {
        id.number = static_cast<WORD>(value);
        return id;
    }
    std::u16string_view text(argument);
    // "#123" names the number 123, as on the device.
    if (text.size() > 1 && text[0] == u'#') {
        unsigned number = 0;
        bool digits = true;
        for (char16_t c : text.substr(1)) {
            // Testing the number before each further digit keeps it from overflowing. "#70000"
            // passes the loop but fails the range check after it, so it is kept as a name.
            if (c < u'0' || c > u'9' || number > 0xFFFF) {
                digits = false;
                break;
            }
            number = number * 10 + (c - u'0');
        }
        if (digits && number <= 0xFFFF) {
            id.number = static_cast<WORD>(number);
            return id;
        }
    }
    id.text = FoldCase(text);
    return id;
}

ResourceDirectory ResourceDirectory::Read(const std::uint8_t* bytes, std::size_t size) {
    ResourceDirectory directory;
    Reader reader(bytes, size);
    std::size_t at = 0;
    while (at < size) {
        std::size_t start = at;
        DWORD dataSize, headerSize;
        // 32 is the smallest header: 8 bytes of sizes, 4 each for a numeric type and name, and 16
        // of fixed fields.
        if (!reader.Dword(at, dataSize) || !reader.Dword(at, headerSize) || headerSize < 32 ||
            headerSize > size - start) {
            directory.damaged = true;
            break;
        }
        std::size_t headerEnd = start + headerSize;
        ResourceEntry entry;
        DWORD dataVersion, version, characteristics;
        WORD memoryFlags;
        if (!reader.Id(at, headerEnd, entry.type) || !reader.Id(at, headerEnd, entry.name)) {
            directory.damaged = true;
            break;
        }
        // Strings can end off a DWORD boundary: a numeric type and the name "AB" end at byte 18 of
        // the entry, and the next field starts at 20.
        at = AlignUp(at);
        if (!reader.Dword(at, dataVersion) || !reader.Word(at, memoryFlags) ||
            !reader.Word(at, entry.language) || !reader.Dword(at, version) ||
            !reader.Dword(at, characteristics) || at > headerEnd) {
            directory.damaged = true;
            break;
        }
        // Compared by subtraction, so a huge dataSize cannot overflow a sum.
        if (dataSize > size - headerEnd) {
            directory.damaged = true;
            break;
        }
        entry.data = reader.At(headerEnd);
        entry.size = dataSize;
        // The leading empty entry has type and name 0.
        bool empty = dataSize == 0 && entry.type.number == 0 && entry.name.number == 0;
        if (!empty)
            directory.entries.push_back(std::move(entry));
        // Five bytes of data after a 32-byte header end at 37, so the next entry starts at 40.
        // Padding that passes the end just ends the loop.
        at = AlignUp(headerEnd + dataSize);
    }
    return directory;
}

const ResourceEntry* ResourceDirectory::Find(const ResourceId& type, const ResourceId& name,
                                             WORD language) const {
    const ResourceEntry* first = nullptr;
    for (const ResourceEntry& entry : entries) {
        if (!(entry.type == type) || !(entry.name == name))
            continue;
        // An exact language wins at once. Otherwise the first entry with that type and name is
        // returned, so a missing language still finds something.
        if (language == 0 || entry.language == language)
            return &entry;
        if (!first)
            first = &entry;
    }
    return first;
}

}  // namespace nemar::resources
