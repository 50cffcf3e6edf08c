// The media control's picture placement: the display aspect ratio from what the stream and
// the demultiplexer report, the destination rectangle for the aspect mode, the renderer's
// window and destination, and the display-area presets of the panel, TV and HDMI rasters.
#include "media_control.h"

#include "vendor_query.h"

namespace _Video {

namespace {

// Works out where the picture goes and passes the result to the renderer and the basic-video
// interface. The ratio methods only return a value; CurrentFit reads m_displayAspectRatio, so the
// ratio has to be stored there before a placement can use it. The area presets all run through
// SetDisplayArea, which stores an area or applies one directly. A stored mode, area or output flag
// outlives the absence of a video window and takes effect at the next placement.
struct Preset {
    bool store, direct;
    Area area;
};

// Direct and not stored: the renderer window shrinks to one pixel while m_displayArea keeps the
// area to come back to.
constexpr Preset kHidden{false, true, {0, 0, 1, 1}};
constexpr Preset kListPreview{true, false, {56, 28, 388, 256}};
constexpr Preset kFullPanel{true, false, {0, 0, 800, 480}};
constexpr Preset kPal{true, false, {0, 0, 720, 576}};
constexpr Preset kHdmi480{true, false, {0, 0, 720, 480}};
constexpr Preset kHdmi720{true, false, {0, 0, 1280, 720}};
constexpr Preset kHdmi1080{true, false, {0, 0, 1920, 1080}};
// NTSC's area narrows by the "NTSC Display Size" offset on both sides of 720.
constexpr int kNtscHalfWidth = 360;
constexpr int kNtscHeight = 480;

}  // namespace

float CDSHOWMediaControl::GetDisplayAspectRatio() {
    // A ratio is worked out only while playing or paused; in other states the answer is 0, as it
    // is without a picture size.
    if (!m_basicVideo || (m_state != media::MEDIA_PLAYING && m_state != media::MEDIA_PAUSED))
        return 0;
    // No picture size yet: 0, which means "the video size's own proportions".
    if (m_videoHeight == 0)
        return 0;
    // Both sides become float before dividing; as integers 720 / 480 would give 1 instead of 1.5.
    float base = float(m_videoWidth) / float(m_videoHeight);
    // The stream's own aspect comes before anything the demultiplexer says. It scales the coded
    // proportions: 8/9 on 720x480 gives 0.889 * 1.5 = 1.33.
    if (m_streamAspectGiven)
        return float(m_aspectNumerator) / float(m_aspectDenominator) * base;
    return AspectFromStream(base);
}

// What the demultiplexer says: an aspect value read by its kind, or for MKV and ASF the
// container's display size. A question no filter answers counts as "no information".
float CDSHOWMediaControl::AspectFromStream(float base) {
    int value =
        cinora::QueryVendor(m_graph.Get(), IID_IVizAspectValue, &IVizAspectValue::GetAspectValue)
            .value_or(0);
    if (value != 0) {
        // An unanswered kind becomes -1, which matches no known kind, so RatioFromAspectValue
        // returns base.
        int kind =
            cinora::QueryVendor(m_graph.Get(), IID_IVizAspectKind, &IVizAspectKind::GetAspectKind)
                .value_or(-1);
        return RatioFromAspectValue(kind, value, base);
    }
    int container = m_videoInfo ? m_videoInfo->containerType : 0;
    if (container != kVizContainerMkv && container != kVizContainerAsf)
        return base;
    int width = 0, height = 0;
    auto size = cinora::FindVendor<IVizDisplaySize>(m_graph.Get(), IID_IVizDisplaySize);
    // A zero height is refused here because the next step divides by it.
    if (!size || FAILED(size->GetDisplaySize(&width, &height)) || height == 0)
        return base;
    float ratio = float(width) / float(height);
    // MKV's size is already the display proportion: 16 and 9 give 1.78 whatever the coded size.
    // ASF's is a factor on the coded proportion: 12 and 11 on 720x576 give 1.091 * 1.25 = 1.36.
    return container == kVizContainerMkv ? ratio : ratio * base;
}

// The one place that gathers the members for FitPicture, so ComputeDestination and
// ApplyDestination cannot disagree on the rectangle.
FitRequest CDSHOWMediaControl::CurrentFit() const {
    FitRequest request;
    request.mode = m_aspectMode;
    request.area = m_displayArea;
    request.videoWidth = m_videoWidth;
    request.videoHeight = m_videoHeight;
    request.displayAspectRatio = m_displayAspectRatio;
    request.halveY = m_externalOutput && m_interlacedOutput;
    return request;
}

// Leaves the four outputs untouched without a basic-video interface, so the caller has to
// initialise them.
void CDSHOWMediaControl::ComputeDestination(int* x, int* y, int* width, int* height) {
    if (!m_basicVideo)
        return;
    Area fitted = FitPicture(CurrentFit());
    *x = fitted.x;
    *y = fitted.y;
    *width = fitted.width;
    *height = fitted.height;
}

void CDSHOWMediaControl::ApplyDestination() {
    if (!m_basicVideo)
        return;
    Area fitted = FitPicture(CurrentFit());
    m_basicVideo->SetDestinationPosition(fitted.x, fitted.y, fitted.width, fitted.height);
}

void CDSHOWMediaControl::SetRendererWindow(int x, int y, int width, int height) {
    if (m_rendererWindow)
        m_rendererWindow->SetWindowPlacement(MakeVizPlacement(x, y, width, height));
}

void CDSHOWMediaControl::SetRendererDestination() {
    if (!m_rendererDestination)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    ComputeDestination(&x, &y, &width, &height);
    m_rendererDestination->SetDestinationPlacement(MakeVizPlacement(x, y, width, height));
}

void CDSHOWMediaControl::SetAspectMode(int mode) {
    if (mode == m_aspectMode)
        return;
    m_aspectMode = mode;
    // Without a video window the mode is only remembered for the next placement.
    if (m_videoWindow)
        ApplyDestination();
}

// Only stores the flags; the picture moves when a destination is next computed.
void CDSHOWMediaControl::SetOutputFlags(bool external, bool interlaced) {
    m_externalOutput = external;
    m_interlacedOutput = interlaced;
}

void CDSHOWMediaControl::SetDisplayArea(bool store, bool direct, int x, int y, int width,
                                        int height) {
    // Stored before the window check below, so an area chosen before a file is open is kept. With
    // neither store nor direct, the passed numbers are ignored and the stored area is applied
    // again.
    if (store && !direct)
        m_displayArea = Area{x, y, width, height};
    if (!m_videoWindow)
        return;
    // A direct area moves the renderer's window alone; the picture's destination inside it is not
    // fitted anew.
    if (direct) {
        SetRendererWindow(x, y, width, height);
        return;
    }
    // The window takes the whole display area, then the picture is fitted into that same area.
    SetRendererWindow(m_displayArea.x, m_displayArea.y, m_displayArea.width, m_displayArea.height);
    ApplyDestination();
}

// Makes one member function without arguments per preset, so a new raster needs a constant, a line
// below and a declaration.
#define NEMAR_VIDEO_PRESET(name, preset)                                          \
    void CDSHOWMediaControl::name() {                                             \
        SetDisplayArea(preset.store, preset.direct, preset.area.x, preset.area.y, \
                       preset.area.width, preset.area.height);                    \
    }
NEMAR_VIDEO_PRESET(HideVideoArea, kHidden)
NEMAR_VIDEO_PRESET(SetAreaListPreview, kListPreview)
NEMAR_VIDEO_PRESET(SetAreaFullPanel, kFullPanel)
NEMAR_VIDEO_PRESET(SetAreaPAL, kPal)
NEMAR_VIDEO_PRESET(SetAreaHDMI480, kHdmi480)
NEMAR_VIDEO_PRESET(SetAreaHDMI720, kHdmi720)
NEMAR_VIDEO_PRESET(SetAreaHDMI1080, kHdmi1080)
#undef NEMAR_VIDEO_PRESET

void CDSHOWMediaControl::SetAreaNTSC(int offset) {
    // An offset of 20 gives x = 20 and width (360 - 20) * 2 = 680, which ends at 700 and leaves 20
    // free on the right as well.
    SetDisplayArea(true, false, offset, 0, (kNtscHalfWidth - offset) * 2, kNtscHeight);
}

}  // namespace _Video
