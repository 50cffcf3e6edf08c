// The device's own block of time-synchronised lyrics, as it sits in the usual lyrics slot of a
// file: the ID3v2 "USLT" frame of an MP3, the "WM/Lyrics" descriptor of a WMA, or a Vorbis
// comment "LDB=USLT..." of an Ogg Vorbis file.
//
// Block (offsets from its start):
//   0  16  device tag, compared byte for byte ("[NEMAR K7]" and zero bytes); in the Ogg form
//          every zero byte of the tag is stored as 0x80, since the block sits in a comment
//  16   1  flags; bit 0 must be 0
//  17   1  flags; bit 0 must be 0
//  18   3  time bias, 24-bit big-endian, in 10 ms units
//  21  43  further header fields, not used
//  64      records
//
// Record: type (1 byte, 7 or 8), a byte whose low 7 bits are 0, the time stamp in three bytes
// of seven bits each, most significant first (21 bits, 10 ms units), the text length in bytes
// (1 byte), the text: UTF-16LE, or UTF-8 in the Ogg form. A record's time is
// (time stamp - time bias) modulo 2^24.
//
// How the slots hold the block:
//   "USLT" frame data: encoding (1), language (3), an empty two-byte description, the block.
//   "WM/Lyrics": the descriptor's value is the block.
//   Ogg: the comment "LDB=" followed by a USLT frame written out whole: "USLT", the frame's
//   data size in four 7-bit bytes, two flag bytes, then the frame data as above.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace tunora {

inline constexpr size_t kLyricsTagBytes = 16;
inline constexpr size_t kLyricsHeaderBytes = 64;
inline constexpr size_t kLyricsRecordHeaderBytes = 6;
// The time stamp and the time bias count in 10 ms units, modulo 2^24.
inline constexpr DWORD kLyricsTimeMask = 0xFFFFFF;
// The device tag the player looks for.
inline constexpr BYTE kNemarLyricsTag[kLyricsTagBytes] = {'[', 'N', 'E', 'M', 'A', 'R', ' ', 'K',
                                                          '7', ']', 0,   0,   0,   0,   0,   0};
// Bytes of the "USLT" frame data in front of the block: encoding, language, description.
inline constexpr size_t kUsltPrefixBytes = 6;
// The two record types the player shows.
inline constexpr BYTE kLyricsRecordTypeA = 7;
inline constexpr BYTE kLyricsRecordTypeB = 8;

}  // namespace tunora
