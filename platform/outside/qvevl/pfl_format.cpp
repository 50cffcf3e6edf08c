// The "PKFL" container and the ".adb" picture of QvEvl.dll: reading with every length checked
// against the bytes given, and writing (for pflpack and the tests).
#include "pfl_format.h"

#include <zlib.h>

#include <cstring>

namespace qvevl {
namespace {

// Turns container and picture bytes into plain structures and back, one byte at a time, so the
// host's byte order and alignment do not matter. ReadPflDirectory yields names, offsets and sizes,
// with which a caller finds the bytes to give DecodeAdb. In the other direction, EncodeAdb's
// output can be one of the files WritePfl packs. The readers return nullopt at the first check
// that fails.
std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

}  // namespace

std::optional<std::vector<PflEntry>> ReadPflDirectory(const std::uint8_t* bytes,
                                                      std::size_t size) {
    if (!bytes || size < kPflHeaderBytes || std::memcmp(bytes, "PKFL", 4) != 0 ||
        Read32(bytes + 4) != kPflVersion)
        return std::nullopt;
    std::uint32_t count = Read32(bytes + 8);
    // Dividing the space left avoids an overflowing product and bounds the reserve below: 232
    // bytes hold (232 - 16) / 72 = 3 records, so a count of 4 is refused.
    if (count > kMaxEntries || (size - kPflHeaderBytes) / kPflEntryBytes < count)
        return std::nullopt;
    std::vector<PflEntry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = bytes + kPflHeaderBytes + i * kPflEntryBytes;
        // The search stops at the name field's end, so a name without a NUL is refused instead of
        // running into the offset.
        const void* end = std::memchr(record, 0, kPflNameBytes);
        if (!end || end == record)
            return std::nullopt;
        PflEntry entry{std::string(reinterpret_cast<const char*>(record),
                                   static_cast<const std::uint8_t*>(end) - record),
                       Read32(record + kPflNameBytes), Read32(record + kPflNameBytes + 4)};
        // Subtracting cannot wrap as offset + size could: in 1000 bytes, offset 900 allows size
        // 100 but not 101.
        if (entry.offset > size || entry.size > size - entry.offset)
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<std::uint8_t>> WritePfl(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    if (files.size() > kMaxEntries)
        return std::nullopt;
    std::vector<std::uint8_t> out{'P', 'K', 'F', 'L'};
    Put32(out, kPflVersion);
    Put32(out, std::uint32_t(files.size()));
    Put32(out, 0);
    // Data starts after the whole directory: with two files at 16 + 2 * 72 = 160, and a first file
    // of 10 bytes puts the second at 170.
    std::size_t offset = kPflHeaderBytes + files.size() * kPflEntryBytes;
    for (const auto& [name, data] : files) {
        if (name.empty() || name.size() >= kPflNameBytes || offset + data.size() > UINT32_MAX)
            return std::nullopt;
        std::size_t start = out.size();
        out.insert(out.end(), name.begin(), name.end());
        // Pads the name with zeros; the length check above leaves room for at least one, which the
        // reader needs.
        out.resize(start + kPflNameBytes, 0);
        Put32(out, std::uint32_t(offset));
        Put32(out, std::uint32_t(data.size()));
        offset += data.size();
    }
    // Must follow the directory's order, since the offsets were summed in it.
    for (const auto& file : files)
        out.insert(out.end(), file.second.begin(), file.second.end());
    return out;
}

std::optional<PlainPicture> DecodeAdb(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < kAdbHeaderBytes || std::memcmp(bytes, "ADB1", 4) != 0)
        return std::nullopt;
    PlainPicture picture;
    picture.width = Read32(bytes + 4);
    picture.height = Read32(bytes + 8);
    bool hasAlpha = (bytes[12] & 1) != 0;
    picture.pictureAlpha = bytes[13];
    std::uint32_t packedBytes = Read32(bytes + 16);
    // Checked before the allocation, so a damaged header cannot ask for a huge buffer.
    if (picture.width == 0 || picture.height == 0 || picture.width > kMaxSide ||
        picture.height > kMaxSide || packedBytes > size - kAdbHeaderBytes)
        return std::nullopt;
    std::size_t pixels = std::size_t(picture.width) * picture.height;
    std::vector<std::uint8_t> plain(pixels * (hasAlpha ? 4 : 3));
    // Holds the capacity going in and the bytes written coming out. A 10 x 4 picture with alpha
    // needs 160, so a stream giving 120 is refused.
    uLongf plainBytes = plain.size();
    // uncompress stops at the output's end, so a stream that claims more is refused below.
    if (uncompress(plain.data(), &plainBytes, bytes + kAdbHeaderBytes, packedBytes) != Z_OK ||
        plainBytes != plain.size())
        return std::nullopt;
    picture.bgr.assign(plain.begin(), plain.begin() + pixels * 3);
    if (hasAlpha)
        picture.alpha.assign(plain.begin() + pixels * 3, plain.end());
    return picture;
}

std::vector<std::uint8_t> EncodeAdb(const PlainPicture& picture) {
    std::vector<std::uint8_t> plain = picture.bgr;
    plain.insert(plain.end(), picture.alpha.begin(), picture.alpha.end());
    // Starts as zlib's worst-case size; compress2 replaces it with the length used, to which the
    // buffer is then cut.
    uLongf packedBytes = compressBound(plain.size());
    std::vector<std::uint8_t> packed(packedBytes);
    compress2(packed.data(), &packedBytes, plain.data(), plain.size(), Z_BEST_COMPRESSION);
    packed.resize(packedBytes);

    std::vector<std::uint8_t> out{'A', 'D', 'B', '1'};
    Put32(out, picture.width);
    Put32(out, picture.height);
    // The reader takes 4 bytes per pixel instead of 3 from this flag, so it must match whether
    // alpha bytes were appended.
    out.push_back(picture.alpha.empty() ? 0 : 1);
    out.push_back(picture.pictureAlpha);
    out.push_back(0);
    out.push_back(0);
    Put32(out, std::uint32_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

}  // namespace qvevl
