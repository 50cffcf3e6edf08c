// LayoutOutputs: the live output and the outputs' sizes from the drivers' state.
#include "devicehost/display_outputs.h"

#include "host/display_modes.h"

#include <nemar/driver_contract.h>

#include <cstring>

namespace nemar::host {
namespace {

// The panel and the two TV rasters are the display modes' sizes, in the modes' order.
constexpr OutputSize ModeSize(std::size_t mode) {
    return {static_cast<int>(kDisplayModes[mode].width),
            static_cast<int>(kDisplayModes[mode].height)};
}
constexpr OutputSize kPanel = ModeSize(0);
constexpr OutputSize kNtsc = ModeSize(1);
constexpr OutputSize kPal = ModeSize(2);
// What an HDMI display shows before the transmitter was given a format: the set's fallback
// when it cannot tell what the display takes.
constexpr OutputSize kHdmiDefault{1280, 720};
// IOCTL_TVO_SET_MODE's value for the 576-line (PAL) raster.
constexpr std::uint32_t kTvModePal = 288;

// The HDMI formats of the set by their active width: the height follows.
struct HdmiRaster {
    int width;
    int height;
};
constexpr HdmiRaster kHdmiRasters[] = {{720, 480}, {1280, 720}, {1920, 1080}};

// The format words carry the horizontal blanking in word 0 and the horizontal total in bits
// 12 and up of word 2; their difference is the active width.
OutputSize HdmiSize(const HardwareState& state) {
    auto words = state.hdmiParameters.find(IOCTL_HDMI_FORMAT_WORDS);
    if (words == state.hdmiParameters.end() || words->second.size() < kHdmiFormatWordsSize)
        return kHdmiDefault;
    std::uint32_t blanking = 0, totals = 0;
    std::memcpy(&blanking, words->second.data(), 4);
    std::memcpy(&totals, words->second.data() + 8, 4);
    const int active = static_cast<int>(totals >> 12) - static_cast<int>(blanking);
    for (const HdmiRaster& raster : kHdmiRasters)
        if (raster.width == active)
            return {raster.width, raster.height};
    return kHdmiDefault;
}

}  // namespace

OutputLayout LayoutOutputs(const HardwareState& state) {
    OutputLayout layout;
    layout.sizes[static_cast<std::size_t>(DisplayOutput::Lcd)] = kPanel;
    layout.sizes[static_cast<std::size_t>(DisplayOutput::Tv)] =
        state.tvMode == kTvModePal ? kPal : kNtsc;
    layout.sizes[static_cast<std::size_t>(DisplayOutput::Hdmi)] = HdmiSize(state);
    layout.overlay = {state.overlayWidth, state.overlayHeight, state.overlayAddress};
    if (state.tvStarted)
        layout.live = DisplayOutput::Tv;
    else if (state.hdmiPowered && state.hdmiStarted)
        layout.live = DisplayOutput::Hdmi;
    return layout;
}

bool HdmiInterlaced(const HardwareState& state) {
    return state.hdmiStarted && HdmiSize(state).height == 1080;
}

const char* OutputName(DisplayOutput output) {
    constexpr const char* kNames[] = {"lcd", "tv", "hdmi"};
    const auto index = static_cast<std::size_t>(output);
    return index < kDisplayOutputCount ? kNames[index] : "?";
}

}  // namespace nemar::host
