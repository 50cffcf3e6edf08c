// Panel: routes surfaces, damage and input between the window table, the live output's
// compositor and the display.
#include "devicehost/panel.h"

#include "devicehost/panel_screenshot.h"
#include "host/display_modes.h"

#include <nemar/driver_contract.h>
#include <nemar/trace.h>
#include <winerror.h>
#include <winuser.h>

#include <unistd.h>

#include <algorithm>

// Keeps one picture per output and redraws the live one when windows, surfaces, layers or hardware
// planes change. Requests are checked, passed to the part that holds the state, and the changed
// screen areas then go to Compose, the one place where the picture is put together. Touches from
// the window and from clients meet in Touch before they reach the input queue. Route switches
// outputs and must leave the layout, layers, compositors and display in agreement before it
// composes again.
NEMAR_TRACE_CHANNEL(panel);

namespace nemar::host {

Panel::Panel(WindowTable& windows) : m_windows(windows), m_input(windows) {
    m_layout.sizes = {OutputSize{kWidth, kHeight}, OutputSize{720, 480}, OutputSize{1280, 720}};
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
        m_outputs[i] = std::make_unique<PanelCompositor>(m_layout.sizes[i].width,
                                                         m_layout.sizes[i].height);
    // Comes last, when the compositors that a window change may draw on exist.
    m_windows.SetObserver(this);
}

Panel::~Panel() {
    // The window table is held by reference and must not keep a pointer to a destroyed panel.
    m_windows.SetObserver(nullptr);
}

bool Panel::OpenWindow() {
    if (m_display)
        return true;
    if (!PanelDisplay::HostHasDisplay())
        return false;
    auto display = std::make_unique<PanelDisplay>(Live());
    if (!display->Start())
        return false;
    // Stored only after a successful start, so a failed attempt leaves no display and can be
    // repeated.
    m_display = std::move(display);
    return true;
}

int Panel::WindowEventFd() const {
    // Returns -1 without a window, so a caller must check before polling it.
    return m_display ? m_display->EventFd() : -1;
}

bool Panel::PumpWindowEvents() {
    if (!m_display)
        return true;
    for (const PanelEvent& event : m_display->TakeEvents()) {
        switch (event.kind) {
            case PanelEvent::Kind::Quit:
                // Quit ends the pump at once, and the events taken after it in the same batch are
                // dropped. False means stop; a panel without a window returns true.
                return false;
            case PanelEvent::Kind::Pointer:
                Touch(static_cast<TouchPhase>(event.action), event.x, event.y);
                break;
            case PanelEvent::Kind::Key:
                m_input.Key(event.virtualKey, 0, event.action != 0);
                break;
        }
    }
    return true;
}

DWORD Panel::Attach(std::uint32_t pid, const SurfaceAttachRequest& request) {
    const HostWindow* window = m_windows.Get(request.hwnd);
    // Only the owner may give a window its pixels, and only a top-level window has a surface.
    if (!window || window->processId != pid || window->parent)
        return ERROR_INVALID_WINDOW_HANDLE;
    DWORD error = m_surfaces.Attach(pid, request.hwnd, request.fd, request.width, request.height,
                                    request.serial);
    if (error != 0) {
        NEMAR_WARN("window %#x: surface from process %u refused (%u)", request.hwnd, pid,
                   static_cast<unsigned>(error));
        return error;
    }
    // The whole window is redrawn, since a new surface may differ from the old one anywhere.
    ScreenChanged(window->rect);
    return 0;
}

void Panel::Damage(std::uint32_t pid, std::uint32_t hwnd, std::span<const RECT> rects) {
    const HostWindow* window = m_windows.Get(hwnd);
    // Damage has no error to return, so a stale or foreign window is ignored. A window not on
    // screen needs no redraw.
    if (!window || window->processId != pid || !m_windows.ShowsOnScreen(*window))
        return;
    // Damage is relative to the window. For a window at (10, 26), the rectangle (0, 0, 100, 20)
    // becomes (10, 26, 110, 46) on the screen.
    for (const RECT& r : rects)
        Compose(RECT{window->rect[0] + r.left, window->rect[1] + r.top, window->rect[0] + r.right,
                     window->rect[1] + r.bottom});
}

DWORD Panel::Input(const PanelInputRequest& request) {
    switch (static_cast<PanelInputKind>(request.kind)) {
        case PanelInputKind::Pointer:
            if (request.action > static_cast<std::uint32_t>(TouchPhase::Up) || request.x < 0 ||
                request.x >= kWidth || request.y < 0 || request.y >= kHeight)
                return ERROR_INVALID_PARAMETER;  // no touch screen reports such a point
            Touch(static_cast<TouchPhase>(request.action), request.x, request.y);
            return 0;
        case PanelInputKind::Key: {
            // Only VK_PACKET carries a character, and it always carries one.
            const std::uint32_t virtualKey = request.key & 0xFFFF;
            const auto character = static_cast<char16_t>(request.key >> 16);
            // The low half of key is the virtual key and the high half the character. 0x004100E7
            // is VK_PACKET with 'A' and passes; 0x00410041 puts a character on an ordinary key and
            // is refused, as is VK_PACKET with none.
            if (request.action > 1 || virtualKey == 0 || virtualKey > 0xFF ||
                (virtualKey == VK_PACKET) != (character != 0))
                return ERROR_INVALID_PARAMETER;
            m_input.Key(virtualKey, character, request.action != 0);
            return 0;
        }
    }
    return ERROR_INVALID_PARAMETER;
}

void Panel::Touch(TouchPhase phase, int x, int y) {
    // Whether a touch is swallowed is decided once, on Down, and holds until Up, so the input side
    // does not get moves or an Up whose Down it never saw. With no callback set, touches are
    // accepted.
    if (phase == TouchPhase::Down)
        m_touchSwallowed = m_touchAccepted && !m_touchAccepted();
    if (!m_touchSwallowed)
        m_input.Pointer(phase, x, y);
    if (phase == TouchPhase::Up)
        m_touchSwallowed = false;
}

DWORD Panel::Screenshot(const std::string& path, DisplayOutput output) {
    if (static_cast<std::size_t>(output) >= m_outputs.size())
        return ERROR_INVALID_PARAMETER;
    // The overlay plane and the channel's planes change without telling devicehost: take them
    // as they are now.
    if (output == m_layout.live && (m_layout.overlay.width || m_dssChannel.Shown()))
        Compose(RECT{0, 0, Live().Width(), Live().Height()});
    return WriteScreenshot(Output(output), path);
}

void Panel::Route(const OutputLayout& layout) {
    // Resizing clears the pictures, so an unchanged layout must stop here.
    if (layout == m_layout)
        return;
    NEMAR_TRACE("outputs: %s live at %dx%d", OutputName(layout.live),
                layout.Size(layout.live).width, layout.Size(layout.live).height);
    // Set before the final Compose, which reads the live output from it. All outputs are cleared,
    // so one that is not live does not keep an old picture.
    m_layout = layout;
    m_layers.SetLive(layout.live);
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        m_outputs[i]->Resize(layout.sizes[i].width, layout.sizes[i].height);
        m_outputs[i]->Clear();
    }
    if (m_display)
        m_display->Show(Live());
    Compose(RECT{0, 0, Live().Width(), Live().Height()});
}

DWORD Panel::LayerFrame(std::uint32_t pid, const LayerFrameRequest& request) {
    std::vector<RECT> changed;
    DWORD error = m_layers.Frame(pid, request, &changed);
    // Areas are composed even when the frame failed, so whatever the layers reported as changed
    // reaches the screen.
    ComposeAll(changed);
    return error;
}

void Panel::LayerDetach(std::uint32_t pid, std::uint32_t layer) {
    std::vector<RECT> changed;
    m_layers.Detach(pid, layer, &changed);
    ComposeAll(changed);
}

void Panel::ProcessEnded(std::uint32_t pid) {
    std::vector<RECT> changed;
    // Layers and regions are both dropped before anything is composed, so the new picture does not
    // draw from what the process held.
    m_layers.ProcessEnded(pid, &changed);
    m_regions.ProcessEnded(pid);
    ComposeAll(changed);
    if (m_layout.overlay.width)
        Compose(RECT{0, 0, Live().Width(), Live().Height()});  // its plane may be gone
}

DWORD Panel::MapPhysical(std::uint32_t pid, const MapPhysicalRequest& request,
                         MapPhysicalReply* reply) {
    *reply = MapPhysicalReply{static_cast<std::uint32_t>(::getpid()), 0, 0, 0, 0};
    // Layers are searched before the plain regions. The descriptor in the reply is a number in
    // this process, which is why the reply also carries its pid.
    if (const LayerEntry* layer = m_layers.FindRegion(request.physicalAddress, request.bytes)) {
        // Mappings start on a page boundary, so an address inside a page is refused.
        if (request.physicalAddress % 4096)
            return ERROR_INVALID_PARAMETER;
        reply->fd = static_cast<std::uint32_t>(layer->fd);
        // For a layer at 0x80000000, a request for 0x80002000 gives offset 0x2000. Kind 1 marks
        // layer memory; plain regions leave it 0.
        reply->offsetBytes = request.physicalAddress - layer->physicalAddress;
        reply->kind = 1;
        reply->serial = layer->serial;
        return 0;
    }
    PhysicalRegions::Mapping mapping;
    if (DWORD error = m_regions.Map(pid, request.physicalAddress, request.bytes, &mapping))
        return error;
    reply->fd = static_cast<std::uint32_t>(mapping.fd);
    reply->offsetBytes = mapping.offsetBytes;
    reply->serial = mapping.serial;
    return 0;
}

// The HDMI overlay plane (RGB565, pixels of kOverlayKey transparent) over the HDMI picture, as
// far as the plane lies inside the emulated memory a program holds.
void Panel::DrawOverlay(const RECT& screenArea) {
    constexpr std::uint16_t kOverlayKey = 0x1002;
    const OverlayPlane& plane = m_layout.overlay;
    if (!plane.width || !plane.height)
        return;
    // Computed in 64 bits, since width times height times 2 can exceed 32; a plane too large for
    // View's 32-bit size is not drawn.
    const auto bytes = static_cast<std::uint64_t>(plane.width) * plane.height * 2;
    const std::uint8_t* view =
        bytes > 0xFFFFFFFFu ? nullptr
                            : m_regions.View(plane.address, static_cast<std::uint32_t>(bytes));
    if (!view)
        return;
    PanelCompositor& output = Live();
    // Held from the first pixel written until after Touch, so code that takes the same lock does
    // not see a half-drawn plane.
    std::lock_guard lock(output.Lock());
    // The plane sits at the screen's origin, so its width and height also serve as its right and
    // bottom limits.
    const int right = std::min({static_cast<int>(screenArea.right), output.Width(),
                                static_cast<int>(plane.width)});
    const int bottom = std::min({static_cast<int>(screenArea.bottom), output.Height(),
                                 static_cast<int>(plane.height)});
    std::uint32_t* pixels = output.MutablePixels();
    for (int y = std::max(0, static_cast<int>(screenArea.top)); y < bottom; ++y) {
        // Rows are packed without padding: the stride is plane.width pixels of two bytes.
        const auto* row = reinterpret_cast<const std::uint16_t*>(view) +
                          static_cast<std::size_t>(y) * plane.width;
        std::uint32_t* line = pixels + static_cast<std::size_t>(y) * output.Width();
        for (int x = std::max(0, static_cast<int>(screenArea.left)); x < right; ++x) {
            const std::uint16_t p = row[x];
            if (p == kOverlayKey)
                continue;
            const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
            // The top bits are repeated below to fill 8 bits, so full intensity stays full: a red
            // of 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
            line[x] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
        }
    }
    output.Touch();
}

void Panel::ShowDssChannel(const HardwareState::DssChannel& channel, bool interlaced) {
    RECT changed{};
    // Take runs first, so the channel's state is kept even while another output is live.
    if (m_dssChannel.Take(channel, interlaced, &changed) && m_layout.live == DisplayOutput::Hdmi)
        Compose(changed);
}

void Panel::ComposeAll(const std::vector<RECT>& screenAreas) {
    for (const RECT& area : screenAreas)
        Compose(area);
}

bool Panel::SetDisplayMode(std::uint32_t mode) {
    if (mode >= kDisplayModeCount)
        return false;
    // Only records the mode; nothing is resized or redrawn here.
    m_displayMode = mode;
    return true;
}

void Panel::ScreenChanged(const std::int32_t (&screenRect)[4]) {
    Compose(RECT{screenRect[0], screenRect[1], screenRect[2], screenRect[3]});
}

void Panel::WindowRemoved(std::uint32_t hwnd) {
    // Both the surface and the input state are keyed by the window handle, and neither may outlive
    // it.
    m_surfaces.Drop(hwnd);
    m_input.WindowRemoved(hwnd);
}

void Panel::Compose(const RECT& screenArea) {
    // The order is the stacking: windows and layers first, then the channel's planes, then the
    // overlay on top. The display is told last, once the picture is complete.
    Live().Compose(screenArea, m_windows, m_surfaces, m_layers, m_layout.live);
    if (m_layout.live == DisplayOutput::Hdmi) {
        m_dssChannel.Draw(Live(), screenArea);
        DrawOverlay(screenArea);
    }
    if (m_display)
        m_display->FrameChanged();
}

}  // namespace nemar::host
