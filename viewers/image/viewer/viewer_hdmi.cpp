// The HDMI slide show: asking the shell for the output, the window and slides at the output's
// size, each shown slide converted to a YUV frame and handed to the photo output, the shell's
// end of the output, and the play/pause key.
#include "viewer.h"

#include "yuv_frame.h"

#include "device/device_drivers.h"
#include "device/drawing_helpers.h"
#include "device/hdmi_mode_detect.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

#include <nm_taskbar.h>

#include <cstring>

namespace pictora {
namespace {

constexpr int kNoCableType = 49;
constexpr int kNoCableMs = 3000;
// The viewer's own cable test always powers the detection first (the model bit that does so).
constexpr DWORD kDetectionPoweredModel = 0x08;
constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 480;
constexpr int kInterlacedMode = 4;

struct OutputModeRow {
    int outputMode;
    int width, height;
};
// By HDMI mode 1 to 4.
constexpr OutputModeRow kOutputModes[] = {
    {2, 720, 480},
    {3, 1280, 720},
    {4, 1920, 1080},
    {5, 1920, 1080},
};

OutputModeRow OutputSize(int outputMode) {
    for (const OutputModeRow& row : kOutputModes)
        if (row.outputMode == outputMode)
            return row;
    return {outputMode, kPanelWidth, kPanelHeight};
}

DWORD Align16(DWORD value) {
    return (value + 15) & ~15u;
}

}  // namespace

DWORD CViewer::FrameBufferBytes() const {
    return Align16(m_outputW) * Align16(m_outputH) * 3 / 2;
}

void CViewer::StartHdmiOutput() {
    if (!m_model.hasTvOut || m_mode != kModeSlide)
        return;
    m_tvState = 0;
    if (!NM_CheckHDMICableAttached(kDetectionPoweredModel)) {
        ShowMessageBox(m_strings.Text(ViewerText::kNoHdmiCable), kNoCableType, kNoCableMs, m_hwnd);
        return;
    }
    DWORD resolution = RegReadDword(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY",
                                    u"HDMI Resolution", m_model.hdmiResolutionDefault);
    int hdmiMode = resolution == 0 ? NM_AutoDetect_HDMI_Mode(m_model.fullHdCapable) + 1
                                   : static_cast<int>(resolution);
    NKDbgPrintfW(u"[PHOTOVIEWER] HDMI settings.\r\n");
    NKDbgPrintfW(u"\tbHDMICableAttached : %d\r\n", 1);
    NKDbgPrintfW(u"\tbEnableFullHDDisplay : %d\r\n", m_model.fullHdCapable ? 1 : 0);
    NKDbgPrintfW(u"\tbInterlaced : %d\r\n", hdmiMode == 3 ? 1 : 0);
    NKDbgPrintfW(u"\tdwHDMIResolution : %d\r\n", static_cast<int>(resolution));
    NKDbgPrintfW(u"\tdwHDMIMode : %d\r\n", hdmiMode);

    StopSlideWorker();
    m_hdmiOn = true;
    ListShown(false);
    TaskBarHide();
    FillClientBlack(m_hwnd);
    Sleep(1);
    // An HDMI mode outside 1 to 4 (a stored value out of range, or a detection beyond the
    // table) switches nothing: the panel comes back rather than staying dark.
    if (hdmiMode < 1 || hdmiMode > static_cast<int>(std::size(kOutputModes)))
        return EndHdmiOutput();
    SetOutputMode(kOutputModes[hdmiMode - 1].outputMode);
    if (m_tvState == -1)
        return EndHdmiOutput();
    SetForegroundWindow(m_hwnd);
    SetFocus(m_hwnd);
    Sleep(1);
    FillClientBlack(m_hwnd);
    if (m_tvState == -1)
        return EndHdmiOutput();
    if (m_mode == kModeSlide) {
        HoldAutoOff(true);
        BuildSlideRing();
        ApplyLayout(kModeSlideShow);
        SetTimer(m_hwnd, TIMER_SLIDE, m_slidePeriodMs, nullptr);
        m_slideShowRunning = true;
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void CViewer::SetOutputMode(int outputMode) {
    OutputModeRow size = OutputSize(outputMode);
    ReleaseHdmiObjects();
    if (outputMode >= 2)
        m_renderer = std::make_unique<CYUVRenderer>(size.width, size.height);
    if (HWND shell = ShellWindow()) {
        m_tvState = 1;
        SendMessageW(shell, WM_TVOUT_ONOFF, 1, outputMode);
        Sleep(1);
    }
    MoveWindow(m_hwnd, 0, 0, size.width, size.height, FALSE);
    Sleep(1);
    m_outputMode = outputMode;
    m_outputW = static_cast<UINT>(size.width);
    m_outputH = static_cast<UINT>(size.height);
    if (outputMode >= 2 && m_renderer) {
        m_renderer->SetOutputSize(size.width, size.height);
        m_framePhys = m_renderer->VideoPhysical();
        m_frameBuffer = static_cast<BYTE*>(MapPhysical(m_framePhys, FrameBufferBytes()));
        if (m_frameBuffer)
            std::memset(m_frameBuffer, 0, FrameBufferBytes());
        m_renderer->SetRotation(0, 0);
    }
}

void CViewer::ReleaseHdmiObjects() {
    m_renderer.reset();
    if (m_frameBuffer)
        UnmapPhysical(m_frameBuffer);
    m_frameBuffer = nullptr;
}

// Back to the panel without holds: after a refusal or an HDMI mode that switches nothing, and
// when the shell ends the output.
void CViewer::EndHdmiOutput() {
    KillTimer(m_hwnd, TIMER_SLIDE);
    StopSlideWorker();
    ReleaseHdmiObjects();
    HoldAutoOff(false);
    m_hdmiOn = false;
    m_slideShowRunning = false;
    m_outputMode = 0;
    m_outputW = kPanelWidth;
    m_outputH = kPanelHeight;
    MoveWindow(m_hwnd, 0, 0, kPanelWidth, kPanelHeight, TRUE);
    Sleep(1);
    EnterSlideView();
}

void CViewer::OnTvOutOnOff(WPARAM on, LPARAM step) {
    if (on != 0)
        return;
    const bool show = m_mode == kModeSlideShow;
    switch (step) {
        case 0:
            m_tvState = -1;
            if (show) {
                KillTimer(m_hwnd, TIMER_SLIDE);
                StopSlideWorker();
                ReleaseHdmiObjects();
            }
            break;
        case 1:
            // The shell ends the output: whatever came before, the panel and the slide view
            // come back and the show's holds go.
            if (m_hdmiOn)
                EndHdmiOutput();
            break;
        case 2:
            ReleaseHdmiObjects();
            HoldAutoOff(false);
            break;
        default:
            break;
    }
}

void CViewer::OnPlayerControl(WPARAM command) {
    if (command != 1 || !m_hdmiOn)
        return;
    if (m_slideShowRunning) {
        KillTimer(m_hwnd, TIMER_SLIDE);
        m_slideShowRunning = false;
    } else {
        SetTimer(m_hwnd, TIMER_SLIDE, m_slidePeriodMs, nullptr);
        m_slideShowRunning = true;
    }
}

// The slide of the show's index, converted and placed in the frame buffer, goes to the
// television; the panel stays dark.
void CViewer::ShowSlideOnHdmi() {
    std::shared_ptr<CImage> slide = ShownSlide();
    if (!slide || !m_renderer || !m_frameBuffer)
        return;
    YUVFrame frame;
    if (MakeYUVFrame(slide.get(), &frame) &&
        PlaceYUVFrame(&frame, m_frameBuffer, m_outputW, m_outputH,
                      m_outputMode == kInterlacedMode ? 1 : 0)) {
        m_renderer->SetBypassScaler(1);
        LONG w = static_cast<LONG>(m_outputW), h = static_cast<LONG>(m_outputH);
        m_renderer->Render({m_framePhys, m_outputW, m_outputH}, {0, 0, w, h}, {0, 0, w, h},
                           kFormatYuv420);
    }
}

}  // namespace pictora
