// The device's picture as devicehost holds it: the top-level windows' surfaces, the
// framebuffers of the three outputs (panel, TV, HDMI) with the windows composited into the live
// one, the device-wide display mode, the touches and keys that go back to the programs, and,
// when the host has a screen, the SDL window that shows the live output. Told of every window
// change by the window table, so a window moved, shown, hidden, restacked or gone is
// composited again at once.
#pragma once

#include "devicehost/display_outputs.h"
#include "devicehost/dss_channel_picture.h"
#include "devicehost/panel_compositor.h"
#include "devicehost/panel_display.h"
#include "devicehost/panel_input.h"
#include "devicehost/panel_surfaces.h"
#include "devicehost/physical_regions.h"
#include "devicehost/video_layers.h"
#include "devicehost/window_table.h"
#include "host/protocol.h"

#include <windef.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace nemar::host {

class Panel : public WindowTableObserver {
public:
    // The panel is 800x480, the device's screen.
    static constexpr int kWidth = kPanelWidth;
    static constexpr int kHeight = kPanelHeight;

    explicit Panel(WindowTable& windows);
    ~Panel() override;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Opens the SDL window; false (the panel stays headless) when the host has no screen.
    bool OpenWindow();
    // The descriptor that becomes readable when the window has input; -1 when headless.
    int WindowEventFd() const;
    // Handles the window's input; false when the user closed the window (the device ends).
    bool PumpWindowEvents();

    // A process's surface for one of its windows; 0 or the Windows error.
    DWORD Attach(std::uint32_t pid, const SurfaceAttachRequest& request);
    // Damage reported by the window's owner; rectangles in surface coordinates.
    void Damage(std::uint32_t pid, std::uint32_t hwnd, std::span<const RECT> rects);
    // Input as the touch screen or the keyboard would give it; 0 or the Windows error.
    DWORD Input(const PanelInputRequest& request);
    // Whether a touch that goes down now reaches the programs; asked once per touch, so its
    // moves and its release go where its press went. Without it every touch is delivered.
    void SetTouchAccepted(std::function<bool()> accepted) { m_touchAccepted = std::move(accepted); }
    // A notice to every top-level window (see PanelInput::NotifyTopLevelWindows).
    std::size_t NotifyTopLevelWindows(std::uint32_t message, std::uint64_t wParam,
                                      std::span<const std::byte> record) {
        return m_input.NotifyTopLevelWindows(message, wParam, record);
    }
    bool NotifyWindow(std::uint32_t hwnd, std::uint32_t message, std::uint64_t wParam) {
        return m_input.NotifyWindow(hwnd, message, wParam);
    }
    DWORD Screenshot(const std::string& path, DisplayOutput output = DisplayOutput::Lcd);

    // The outputs as the drivers now say (display_outputs.h): sizes follow, and when another
    // output goes live the windows move to it and the others show their empty desktop.
    void Route(const OutputLayout& layout);
    const OutputLayout& Layout() const { return m_layout; }
    PanelCompositor& Output(DisplayOutput output) {
        return *m_outputs[static_cast<std::size_t>(output)];
    }
    PanelCompositor& Compositor() { return Output(DisplayOutput::Lcd); }

    // The renderers' video layers (video_layers.h): what they changed is composed again.
    DWORD LayerAttach(std::uint32_t pid, const LayerAttachRequest& request,
                      LayerAttachReply* reply) {
        return m_layers.Attach(pid, request, reply);
    }
    DWORD LayerFrame(std::uint32_t pid, const LayerFrameRequest& request);
    void LayerDetach(std::uint32_t pid, std::uint32_t layer);
    void ProcessEnded(std::uint32_t pid);
    const VideoLayers& Layers() const { return m_layers; }

    // The map-physical request: an emulated region, or a renderer's frame planes.
    DWORD MapPhysical(std::uint32_t pid, const MapPhysicalRequest& request,
                      MapPhysicalReply* reply);

    // DSS1:'s channel as the driver now says (dss_channel_picture.h): a change shows on the
    // live HDMI output.
    void ShowDssChannel(const HardwareState::DssChannel& channel, bool interlaced);

    // The device-wide display mode (host/display_modes.h): false for a number outside the table.
    bool SetDisplayMode(std::uint32_t mode);
    std::uint32_t DisplayMode() const { return m_displayMode; }

    void ScreenChanged(const std::int32_t (&screenRect)[4]) override;
    void WindowRemoved(std::uint32_t hwnd) override;

private:
    void Compose(const RECT& screenArea);
    void Touch(TouchPhase phase, int x, int y);
    void ComposeAll(const std::vector<RECT>& screenAreas);
    void DrawOverlay(const RECT& screenArea);
    PanelCompositor& Live() { return Output(m_layout.live); }

    WindowTable& m_windows;
    OutputLayout m_layout;
    std::array<std::unique_ptr<PanelCompositor>, kDisplayOutputCount> m_outputs;
    std::uint32_t m_displayMode = 0;
    SurfaceMap m_surfaces;
    VideoLayers m_layers;
    PhysicalRegions m_regions;
    DssChannelPicture m_dssChannel{m_regions};
    PanelInput m_input;
    std::unique_ptr<PanelDisplay> m_display;
    std::function<bool()> m_touchAccepted;
    bool m_touchSwallowed = false;  // the touch now down goes nowhere
};

}  // namespace nemar::host
