// What DSS1:'s overlay channel 1 puts on the HDMI output: the YUV 4:2:0 planes the channel
// names (in the emulated codec memory), converted at their own size and placed over the
// composited windows where the channel lies. It also owns the emulated scaler, whose started
// job is run before the planes are read (the scaler writes the planes the channel shows).
#pragma once

#include "devicehost/emulated_scaler.h"
#include "devicehost/hardware_state.h"
#include "devicehost/panel_compositor.h"
#include "devicehost/physical_regions.h"

#include <windef.h>

namespace nemar::host {

class DssChannelPicture {
public:
    explicit DssChannelPicture(PhysicalRegions& regions) : m_regions(regions) {}

    // The channel as the driver now says. When the program enabled, disabled or updated it
    // since the last call, runs a started scaler job and returns true with the screen area to
    // compose again (where the channel was and where it is); false when nothing changed.
    bool Take(const HardwareState::DssChannel& channel, bool interlaced, RECT* changed);
    // Whether an enabled channel shows something: a screenshot then takes the planes as they
    // are now.
    bool Shown() const { return m_channel.enabled; }
    // Draws the channel's part of `area` into `output` (under its lock), after a started
    // scaler job has run. Nothing when the channel is off, its format is not the 4:2:0 planes
    // or a plane lies outside the memory a process holds.
    void Draw(PanelCompositor& output, const RECT& area);

private:
    RECT Place() const;
    void RunScaler();

    PhysicalRegions& m_regions;
    EmulatedScaler m_scaler;
    HardwareState::DssChannel m_channel;
    bool m_interlaced = false;
};

}  // namespace nemar::host
