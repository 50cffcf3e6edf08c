// Writes FLAC and Ogg Vorbis files for the tests: Vorbis comment blocks, FLAC metadata blocks,
// and Ogg pages laid out from packets with a chosen page size, so packets span pages.
#pragma once

#include "support/byte_builder.h"

#include <string>
#include <vector>

namespace tunora::testing {

// Vendor string and comments ("NAME=value", UTF-8), each with its 32-bit length.
Bytes VorbisComments(std::string_view vendor, const std::vector<std::string>& comments);

// A FLAC metadata block: header (last flag, type, 24-bit length) and data.
Bytes FlacBlock(BYTE type, std::span<const BYTE> data, bool last = false);
Bytes FlacStreamInfo(DWORD sampleRate, int channels, std::uint64_t totalSamples);
Bytes FlacPicture(DWORD pictureType, std::string_view mime, std::span<const BYTE> image);
// "fLaC", the blocks (the last one marked), a few bytes of frames.
Bytes FlacFile(const std::vector<std::pair<BYTE, Bytes>>& blocks);

// The identification packet of a Vorbis stream.
Bytes VorbisIdentification(int channels, DWORD sampleRate, DWORD nominalBitRate);
// The comment packet: type 3, "vorbis", the comments, the framing bit.
Bytes VorbisCommentPacket(const std::vector<std::string>& comments);

// Lays packets into Ogg pages of at most pageDataBytes each (whole segments), continuing a
// packet on the next page where it does not fit. The first page is marked as the stream's
// beginning.
Bytes OggPages(DWORD serial, const std::vector<Bytes>& packets, size_t pageDataBytes = 4096,
               DWORD firstSequence = 0);

}  // namespace tunora::testing
