// Which of the device's picture outputs is live and how large each one is, as the TV and HDMI
// drivers' state and the display mode say. The panel (panel.h) composites the windows into the
// live output's framebuffer; this file only decides, so the rule can be tested alone.
#pragma once

#include "devicehost/hardware_state.h"

#include <nemar/hardware_control.h>

#include <array>
#include <cstdint>

namespace nemar::host {

struct OutputSize {
    int width = 0;
    int height = 0;
    bool operator==(const OutputSize&) const = default;
};

// The HDMI overlay plane as HDM1: was told of it (0 x 0: off).
struct OverlayPlane {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t address = 0;
    bool operator==(const OverlayPlane&) const = default;
};

struct OutputLayout {
    DisplayOutput live = DisplayOutput::Lcd;
    OverlayPlane overlay;
    std::array<OutputSize, kDisplayOutputCount> sizes{};  // by DisplayOutput
    bool operator==(const OutputLayout&) const = default;

    OutputSize Size(DisplayOutput output) const {
        return sizes[static_cast<std::size_t>(output)];
    }
};

// A composite signal that runs is the picture (the shell starts it only after it switched to
// TV-out); else a started HDMI transmitter; else the panel. The TV raster is PAL's after
// IOCTL_TVO_SET_MODE 288, NTSC's otherwise; HDMI's is the active area of the format words the
// transmitter was last given (1280x720 before any).
OutputLayout LayoutOutputs(const HardwareState& state);

// Whether a started HDMI output runs its interlaced raster (the set's 1080-line format is
// 1080i): the display sub-system then places its channel in field lines.
bool HdmiInterlaced(const HardwareState& state);

// "lcd", "tv", "hdmi".
const char* OutputName(DisplayOutput output);

}  // namespace nemar::host
