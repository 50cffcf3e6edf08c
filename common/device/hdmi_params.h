// Parameters of an HDMI video mode and audio format, as the HDMI set-up passes them to the
// transmitter and the EDID queries test them. Each is a run of signed 32-bit words.
#pragma once

#include <cstdint>

struct HDMIVideoParams {
    std::int32_t linkMode;      // 1 HDMI, 0 DVI
    std::int32_t resolutionId;  // see video_formats.h
    std::int32_t colourSpace;   // 0 RGB, 1 YCbCr 4:4:4, 2 YCbCr 4:2:2
    std::int32_t colourDepth;   // 0 36 bits, 1 30 bits, 2 24 bits per pixel
    std::int32_t colorimetry;   // 0..2 need nothing; 3 xvYCC601, 4 xvYCC709
    std::int32_t aspect;        // pixel aspect word: 1 for the 16:9 form
};
static_assert(sizeof(HDMIVideoParams) == 24);

struct HDMIAudioParams {
    std::int32_t inputPort;
    std::int32_t portWord;        // sent with IOCTL_HDMI_AUDIO_PORT_WORD
    std::int32_t formatCode;      // CEA-861 audio format code (1 = linear PCM)
    std::int32_t channels;
    std::int32_t sampleRateBit;   // bit of the short audio descriptor: 0 32, 1 44.1, 2 48 kHz
    std::int32_t sampleWordCode;
    std::int32_t block[3];        // sent together as a 12-byte block
};
static_assert(sizeof(HDMIAudioParams) == 36);
