// A tiny writer of ID3v2 tags holding one SYLT frame, for the tests of the lyric reader and of
// the media library's lyrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nemar::medialib {

// An ID3v2 tag of the version with a TIT2 frame and one SYLT frame of the encoding and time
// format, whose synchronised text is `lines`; four bytes of an MPEG frame header follow it.
inline std::string TagWithSylt(int version, int encoding, int timeFormat,
                               const std::string& lines) {
    std::string body;
    body += static_cast<char>(encoding);
    body += "eng";
    body += static_cast<char>(timeFormat);
    body += '\x01';  // lyrics
    body += lines;
    auto size32 = [&](std::size_t n, bool synchsafe) {
        std::string s(4, '\0');
        for (int i = 3; i >= 0; --i, n >>= synchsafe ? 7 : 8)
            s[static_cast<std::size_t>(i)] = static_cast<char>(n & (synchsafe ? 0x7F : 0xFF));
        return s;
    };
    std::string frame = "TIT2" + size32(3, version == 4) + std::string("\0\0\0Hi", 5);
    frame += "SYLT" + size32(body.size(), version == 4) + std::string(2, '\0') + body;
    return "ID3" + std::string(1, static_cast<char>(version)) + std::string(2, '\0') +
           size32(frame.size(), true) + frame + std::string("\xFF\xFB\x90\x00", 4);
}

// A SYLT time stamp: 32 bits, most significant byte first.
inline std::string Stamp(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

}  // namespace nemar::medialib
