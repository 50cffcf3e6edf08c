// The rule that picks the live output and the outputs' sizes from the TV and HDMI drivers.
#include "devicehost/display_outputs.h"

#include <nemar/driver_contract.h>

#include <gtest/gtest.h>

#include <cstring>

namespace nemar::host {
namespace {

// Packs ten words (40 bytes): the blanking in word 0, the horizontal total above the low 12 bits
// of word 2, zero in the rest but for those low bits. Total minus blanking is the active width the
// cases play on: 858 - 138 = 720, 2200 - 280 = 1920, and 900 - 100 = 800, for which the expected
// size falls back to 1280x720.
std::vector<BYTE> FormatWords(std::uint32_t blanking, std::uint32_t horizontalTotal) {
    std::uint32_t words[10] = {blanking, 0, horizontalTotal << 12 | 750};
    std::vector<BYTE> bytes(sizeof words);
    std::memcpy(bytes.data(), words, sizeof words);
    return bytes;
}

TEST(DisplayOutputs, LiveOutputAndSizesFollowTheDrivers) {
    struct Case {
        const char* what;
        bool tvStarted;
        std::uint32_t tvMode;
        bool hdmiPowered, hdmiStarted;
        std::vector<BYTE> words;
        DisplayOutput live;
        OutputSize tv, hdmi;
    };
    // A size does not depend on its output being live: with HDMI set up but not started the LCD is
    // live, yet HDMI still reports 1920x1080.
    const Case kCases[] = {
        {"nothing started", false, 0, false, false, {}, DisplayOutput::Lcd, {720, 480}, {1280, 720}},
        {"NTSC started", true, 0, false, false, {}, DisplayOutput::Tv, {720, 480}, {1280, 720}},
        {"PAL started", true, 288, false, false, {}, DisplayOutput::Tv, {720, 576}, {1280, 720}},
        {"HDMI 480p", false, 0, true, true, FormatWords(138, 858), DisplayOutput::Hdmi, {720, 480},
         {720, 480}},
        {"HDMI 1080", false, 0, true, true, FormatWords(280, 2200), DisplayOutput::Hdmi,
         {720, 480}, {1920, 1080}},
        {"HDMI format unknown", false, 0, true, true, FormatWords(100, 900), DisplayOutput::Hdmi,
         {720, 480}, {1280, 720}},
        {"HDMI set up, not started", false, 0, true, false, FormatWords(280, 2200),
         DisplayOutput::Lcd, {720, 480}, {1920, 1080}},
        {"composite wins over HDMI", true, 0, true, true, {}, DisplayOutput::Tv, {720, 480},
         {1280, 720}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HardwareState state;
        state.tvStarted = c.tvStarted;
        state.tvMode = c.tvMode;
        state.hdmiPowered = c.hdmiPowered;
        state.hdmiStarted = c.hdmiStarted;
        // Cases without words leave the parameter absent, not empty, so they check the size HDMI
        // has before a format is set.
        if (!c.words.empty())
            state.hdmiParameters[IOCTL_HDMI_FORMAT_WORDS] = c.words;
        OutputLayout layout = LayoutOutputs(state);
        EXPECT_EQ(layout.live, c.live);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(layout.Size(DisplayOutput::Lcd), (OutputSize{800, 480}));
        EXPECT_EQ(layout.Size(DisplayOutput::Tv), c.tv);
        EXPECT_EQ(layout.Size(DisplayOutput::Hdmi), c.hdmi);
    }
}

}  // namespace
}  // namespace nemar::host
