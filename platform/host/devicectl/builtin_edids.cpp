#include "devicectl/builtin_edids.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace nemar::host {

namespace {

using Block = std::array<std::uint8_t, 128>;

// 18-byte detailed timing descriptors.
constexpr std::uint8_t kTiming1280x1024[18] = {0x30, 0x2A, 0x00, 0x98, 0x51, 0x00, 0x2A, 0x40, 0x30,
                                               0x70, 0x13, 0x00, 0x54, 0x0E, 0x11, 0x00, 0x00, 0x1E};
constexpr std::uint8_t kTiming1920x1080[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                                               0x2C, 0x45, 0x00, 0x40, 0x84, 0x63, 0x00, 0x00, 0x1E};

void Seal(Block& block) {
    unsigned sum = std::accumulate(block.begin(), block.end() - 1, 0u);
    block[127] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

// A display descriptor holding a name (tag 0xFC), up to 13 characters.
void PutName(Block& block, std::size_t at, std::string_view name) {
    std::uint8_t* d = block.data() + at;
    d[3] = 0xFC;
    std::fill(d + 5, d + 18, 0x20);
    std::size_t n = std::min<std::size_t>(name.size(), 12);
    std::copy_n(name.begin(), n, d + 5);
    d[5 + n] = 0x0A;
}

Block BaseBlock(const std::uint8_t (&timing)[18], std::uint8_t widthCm, std::uint8_t heightCm,
                std::string_view name, std::uint8_t extensions) {
    Block b{};
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy_n(header, 8, b.begin());
    b[8] = 0x39;  // maker "NMR"
    b[9] = 0xB2;
    b[10] = extensions ? 0x02 : 0x01;  // product
    b[16] = 1;                         // week
    b[17] = 30;                        // 2020
    b[18] = 1;                         // version 1.3
    b[19] = 3;
    b[20] = 0x80;  // digital input
    b[21] = widthCm;
    b[22] = heightCm;
    b[23] = 120;   // gamma 2.2
    b[24] = 0x0A;  // RGB, first timing preferred
    const std::uint8_t chroma[10] = {0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54};
    std::copy_n(chroma, 10, b.begin() + 25);
    b[35] = 0x21;  // 640x480 and 800x600 at 60 Hz
    b[36] = 0x08;  // 1024x768 at 60 Hz
    std::fill(b.begin() + 38, b.begin() + 54, 0x01);  // no standard timings
    std::copy_n(timing, 18, b.begin() + 54);
    PutName(b, 72, name);
    b[93] = 0x10;  // two empty descriptors
    b[111] = 0x10;
    b[126] = extensions;
    Seal(b);
    return b;
}

Block CeaBlock() {
    Block b{};
    const std::uint8_t blocks[] = {
        0x44, 0x90, 0x04, 0x03, 0x02,        // video: 1080p (native), 720p, 480p 16:9 and 4:3
        0x23, 0x09, 0x07, 0x07,              // audio: PCM 2 ch, 32-48 kHz, 16-24 bit
        0x83, 0x01, 0x00, 0x00,              // speakers: front left and right
        0x65, 0x03, 0x0C, 0x00, 0x10, 0x00,  // HDMI vendor block, physical address 1.0.0.0
    };
    b[0] = 0x02;
    b[1] = 0x03;
    b[2] = static_cast<std::uint8_t>(4 + sizeof blocks);
    b[3] = 0x71;  // basic audio, YCbCr 4:4:4 and 4:2:2, one native format
    std::copy(std::begin(blocks), std::end(blocks), b.begin() + 4);
    Seal(b);
    return b;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BuiltinEdid(std::string_view name) {
    if (name == "dvi-monitor") {
        Block base = BaseBlock(kTiming1280x1024, 34, 27, "NMR DVI 19", 0);
        return std::vector<std::uint8_t>(base.begin(), base.end());
    }
    if (name == "hdmi-tv") {
        Block base = BaseBlock(kTiming1920x1080, 160, 90, "NMR HDMI TV", 1);
        Block cea = CeaBlock();
        std::vector<std::uint8_t> edid(base.begin(), base.end());
        edid.insert(edid.end(), cea.begin(), cea.end());
        return edid;
    }
    return std::nullopt;
}

}  // namespace nemar::host
