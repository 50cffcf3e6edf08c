// The two packed forms of QvEvl.dll, shared by the library (reading) and the host tool pflpack
// (writing): the "PKFL" container and the ".adb" picture. Plain bytes in, plain bytes out; no
// window system. All numbers are little-endian.
//
// Container ("PFL" resource of a tool):
//   offset size
//        0    4  magic "PKFL"
//        4    4  version, 1
//        8    4  entry count, at most kMaxEntries
//       12    4  reserved, 0
//       16  72*n directory: per entry a name of 64 bytes (ASCII, NUL-terminated and padded),
//                the entry's offset from the start of the container (4) and its size (4)
//   then the entries' bytes, each inside the container.
//
// ".adb" picture:
//   offset size
//        0    4  magic "ADB1"
//        4    4  width, 1..kMaxSide
//        8    4  height, 1..kMaxSide
//       12    1  flags: bit 0 an alpha plane follows the pixels
//       13    1  the stored picture alpha (0..255)
//       14    2  reserved, 0
//       16    4  size of the zlib stream that follows
//       20       zlib stream: height rows top-down of width x 3 bytes (blue, green, red), then
//                with the alpha flag width x height alpha bytes, top-down.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvevl {

inline constexpr std::uint32_t kPflVersion = 1;
inline constexpr std::size_t kPflHeaderBytes = 16;
inline constexpr std::size_t kPflEntryBytes = 72;
inline constexpr std::size_t kPflNameBytes = 64;
inline constexpr std::uint32_t kMaxEntries = 4096;
inline constexpr std::size_t kAdbHeaderBytes = 20;
// Larger than any screen of the device (800 x 480) and any page the tools make (800 x 1132),
// small enough that width x height x 4 stays far inside 32 bits.
inline constexpr std::uint32_t kMaxSide = 8192;

struct PflEntry {
    std::string name;
    std::uint32_t offset;
    std::uint32_t size;
};

// A picture as plain pixels: top-down rows of width x 3 bytes (B, G, R), and an alpha plane of
// width x height bytes or none.
struct PlainPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgr;
    std::vector<std::uint8_t> alpha;
    std::uint8_t pictureAlpha = 255;
};

// The directory of a container, or nullopt when the header or any entry is damaged.
std::optional<std::vector<PflEntry>> ReadPflDirectory(const std::uint8_t* bytes, std::size_t size);
// A container of these named files, in this order; names longer than 63 bytes are refused.
std::optional<std::vector<std::uint8_t>> WritePfl(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files);

std::optional<PlainPicture> DecodeAdb(const std::uint8_t* bytes, std::size_t size);
std::vector<std::uint8_t> EncodeAdb(const PlainPicture& picture);

}  // namespace qvevl
