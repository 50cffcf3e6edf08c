// Picture routing between the panel, composite TV-out and HDMI; the display mode and the HDMI
// status the display driver reads.
#include "controller/display_outputs.h"

#include "controller/controller_seams.h"
#include "controller/volume_model.h"
#include "popups/popups.h"
#include "programs/launcher.h"
#include "programs/program_table.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"

#include "device/device_drivers.h"
#include "device/hdmi_transmitter.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"
#include "device/taskbar.h"

namespace hubcore {

namespace {

// The path is relative to HKEY_LOCAL_MACHINE; SetHDMIStatus keeps its three values here.
constexpr WCHAR kHdmiStatusKey[] = u"Drivers\\Display\\Oriel\\CONFIG";
constexpr int kLastTvOutMode = 5;
// SetDisplayMode looks at indexes 0 to 9 only, so a size the driver lists later counts as not
// found.
constexpr int kDisplayModesTried = 10;

// A false answer is taken as HDMI by the callers. The range check is in SwitchToTvOut, before the
// mode is stored.
bool IsComposite(DWORD mode) {
    return mode == 0 || mode == 1;
}

struct Size {
    DWORD width;
    DWORD height;
};

// Only 2 and 3 have sizes of their own, so modes 4 and 5 both give 1920x1080. The size goes into
// the HDMI status and does not change the display mode.
Size HdmiSize(DWORD mode) {
    switch (mode) {
        case 2:
            return {720, 480};
        case 3:
            return {1280, 720};
        default:
            return {1920, 1080};
    }
}

// The program that shows the picture: the video player, else the image viewer.
const ProgramInfo& PictureProgram() {
    // The window is looked up on each call, so the answer can change while the picture is out. The
    // image viewer is returned even when it has no window either.
    const ProgramInfo& video = GetProgram(Program::kVideo);
    if (FindWindowW(video.windowClass, video.windowName))
        return video;
    return GetProgram(Program::kImage);
}

void SendToPictureProgram(UINT message, WPARAM wParam, LPARAM lParam) {
    const ProgramInfo& program = PictureProgram();
    SendToWindow(program.windowClass, program.windowName, message, wParam, lParam);
}

// Switches the primary display to a mode of that size; false when there is none or the switch
// failed (resolution and task bar then stay).
bool SetDisplayMode(DWORD width, DWORD height) {
    for (int index = 0; index < kDisplayModesTried; ++index) {
        // A fresh structure for each index: dmSize must be set before the call, and nothing of the
        // previous mode may remain in it.
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        // The call fails once the index is past the last mode, which ends the search early.
        if (!EnumDisplaySettingsW(nullptr, static_cast<DWORD>(index), &mode)) {
            NKDbgPrintfW(u"EnumDisplaySettings: Failed!! - Mode = %d\r\n", index);
            return false;
        }
        // Only the size is compared, so the first mode of that size is taken whatever its colour
        // depth.
        if (mode.dmPelsWidth != width || mode.dmPelsHeight != height)
            continue;
        NKDbgPrintfW(u"EnumDisplaySettings: Found - Mode = %d, %dx%d, %dBits\r\n", index,
                     mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
        // CDS_RESET carries the change out even when the mode asked for is the current one.
        LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr);
        if (result != DISP_CHANGE_SUCCESSFUL) {
            NKDbgPrintfW(u"ChangeDisplaySettingsEx: Failed! - Error Code = %ld\r\n", result);
            return false;
        }
        NKDbgPrintfW(u"ChangeDisplaySettingsEx: OK!\r\n");
        // The work area follows the new size: 1 for 720x480, 2 for 720x576, and 0 for anything
        // else, such as the panel's 800x480.
        int workArea = 0;
        if (width == 720 && height == 480)
            workArea = 1;
        else if (width == 720 && height == 576)
            workArea = 2;
        HideTaskBar(workArea);
        return true;
    }
    return false;
}

// The HDMI status the display driver of the newer models reads.
void SetHDMIStatus(DWORD mode, DWORD width, DWORD height) {
    // Switching out writes 1 with the size, for example 1, 1280, 720 for mode 3; coming back
    // writes three zeros.
    NKDbgPrintfW(u"SetHDMIStatus - dwMode = %d, dwWidth = %d, dwHeight = %d\r\n", mode, width,
                 height);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kHdmiStatusKey, u"HDMISet", mode);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kHdmiStatusKey, u"HDMIWidth", width);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kHdmiStatusKey, u"HDMIHeight", height);
}

}  // namespace

void ApplyPanelPicture() {
    NM_SetLCDContrast(ReadSetting(kDisplayKey, u"LCD Contrast", 10));
    NM_SetLCDColor(ReadSetting(kDisplayKey, u"LCD Color R", 7),
                   ReadSetting(kDisplayKey, u"LCD Color G", 7),
                   ReadSetting(kDisplayKey, u"LCD Color B", 7));
}

DisplayOutputs::DisplayOutputs(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups,
                               const ControllerSeams& seams)
    : m_state(state), m_volume(volume), m_popups(popups), m_seams(seams) {}

void DisplayOutputs::OnTVOutOnOff(int on, int mode) {
    NKDbgPrintfW(u"MAIN => WM_TVOUT_ONOFF() +++ wParam = %d, lParam = %d\r\n", on, mode);
    if (m_state.modelId != kModelK6) {
        if (on == 1)
            SwitchToTvOut(mode);
        else if (on == 2)
            StartCompositeSignal();
        else
            SwitchBackToPanel();
    }
    NKDbgPrintfW(u"MAIN => WM_TVOUT_ONOFF() ---\r\n");
}

// The panel goes dark and the sound goes to full level before the output is chosen. Composite then
// stops at "requested" and waits for StartCompositeSignal, while HDMI is brought up completely
// here.
void DisplayOutputs::SwitchToTvOut(int mode) {
    // An unknown mode would leave the panel dark with nothing on any output.
    if (mode < 0 || mode > kLastTvOutMode) {
        NKDbgPrintfW(u"MAIN => WM_TVOUT_ONOFF - unknown mode %d ignored\r\n", mode);
        return;
    }
    // Stored before the outputs are touched: StartCompositeSignal and SwitchBackToPanel decide by
    // these two, even while tvOutOn is still 0.
    m_state.tvOutRequested = 1;
    m_state.tvOutMode = static_cast<DWORD>(mode);
    NM_SetKeyBusy(TRUE);

    // SwitchBackToPanel compares this with the jack's state then, to see whether a plug went in or
    // out meanwhile.
    m_earphoneAtTvOut = m_state.earphoneAttached;
    if (m_volume.OutputMode() == 1)
        NM_SetSpeakerMode0();

    NM_SetLCDContrast(10);
    NM_SetLCDColor(7, 7, 7);
    NM_SetBKLPowerMode(1);
    NM_SetLCDOff();
    CloseOpenMsgBox();

    if (m_popups.IsVolumeVisible())
        m_popups.HideVolume();
    // Changes the wave-out volume only. The model keeps its own level and mute, and the way back
    // reads them from there.
    m_volume.SetFullVolume();

    if (IsComposite(m_state.tvOutMode)) {
        m_state.avCableSeen = 1;
        HDMIOpenClose(TRUE);
        SetDisplayMode(720, mode == 1 ? 576 : 480);
        return;  // the signal starts on the picture program's second message
    }
    NKDbgPrintfW(u"Main => WM_TVOUT_ONOFF - TVOUT_MODE_HDMI(%d)\r\n", mode);
    m_state.hdmiCableSeen = 1;
    // Only mode 2 changes the display resolution; 3 to 5 leave it alone. SwitchBackToPanel tests
    // the same mode, so the two must be changed together.
    if (mode == 2)
        SetDisplayMode(720, 480);
    // Variant B is asked first, so a model with both bits takes this branch and leaves the DDI
    // clock alone. The way back keeps to that with its !variantB test.
    if (m_state.HasModelBit(kModelTvVariantB)) {
        DWORD newer = 1;
        RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"Drivers\\Builtin\\VIZ_DSS", u"NewLCDCDriver",
                            &newer, 1);
        HDMISelectLCDCDriver(newer ? TRUE : FALSE);
        Size size = HdmiSize(m_state.tvOutMode);
        SetHDMIStatus(1, size.width, size.height);
    } else if (m_state.HasModelBit(kModelTvVariantA)) {
        NM_SetDDIClockForHDMI(TRUE);
        m_seams.Wait(1);
    }
    // The driver call counts from 0, so modes 2 to 5 become 0 to 3.
    NM_SetTVOUT_HDMI(mode - 2, m_state.HasModelBit(kModelTvVariantA) ? TRUE : FALSE);
    m_seams.Wait(10);
    // HDMI has no second step, so it counts as on here; composite sets this in
    // StartCompositeSignal.
    m_state.tvOutOn = 1;
}

void DisplayOutputs::StartCompositeSignal() {
    // A start message without a composite request before it is ignored. An HDMI request fails here
    // as well, by its mode.
    if (!m_state.tvOutRequested || !m_state.avCableSeen || !IsComposite(m_state.tvOutMode))
        return;
    if (m_state.tvOutMode == 0)
        NM_SetTVOutMode0();
    else
        NM_SetTVOutMode288();
    NM_SetTVOutBrightness(static_cast<int>(ReadSetting(kDisplayKey, u"TV Out Brightness", 5)));
    NM_SetTVOutContrast(static_cast<int>(ReadSetting(kDisplayKey, u"TV Out Contrast", 5)));
    m_state.tvOutOn = 1;
}

void DisplayOutputs::SwitchBackToPanel() {
    // A composite request whose signal never started darkened the panel too: it comes back
    // the same way.
    if (!m_state.tvOutOn && !m_state.tvOutRequested)
        return;
    // The flags are cleared before the outputs are taken down, so a further switch-back finds both
    // at 0 and returns. The mode is copied because the later steps still choose by it.
    DWORD mode = m_state.tvOutMode;
    m_state.tvOutOn = 0;
    m_state.tvOutRequested = 0;
    m_state.hdmiCableSeen = 0;
    m_state.avCableSeen = 0;

    // The picture program is told in three stages by lParam: 0 before the output stops, 1 once the
    // display mode is back, 2 when the panel is lit again.
    SendToPictureProgram(WM_TVOUT_ONOFF, 0, 0);
    if (IsComposite(mode)) {
        NM_StopTVOut();
        HDMIOpenClose(FALSE);
        SetDisplayMode(800, 480);
    } else {
        bool variantB = m_state.HasModelBit(kModelTvVariantB);
        if (variantB)
            SetHDMIStatus(0, 0, 0);
        HDMIStopAndClose();
        m_seams.Wait(10);
        if (m_state.HasModelBit(kModelTvVariantA) && !variantB)
            NM_SetDDIClockForHDMI(FALSE);
        if (m_state.HasModelBit(kModelTvOffBeforeUsb))
            NM_SetHDMIPower(FALSE);
        if (mode == 2)
            SetDisplayMode(800, 480);
    }
    SendToPictureProgram(WM_TVOUT_ONOFF, 0, 1);

    // The sound comes back to the output the jack now chooses, at its own level.
    int outputMode = m_volume.OutputMode();
    // Only automatic mode follows the jack. The switch comes before the level is applied, so that
    // Muted() and Level() below already answer for the new output.
    if (outputMode == 0 && m_state.earphoneAttached != m_earphoneAtTvOut)
        m_volume.SwitchOutput(m_state.earphoneAttached ? 2 : 1);
    // Needed even when the output stayed the same: SetFullVolume left the wave-out volume at the
    // top, and this writes the kept level, or silence when muted, over it.
    m_volume.SetMuteAndLevel(m_volume.Muted(), m_volume.Level());
    if (outputMode == 1)
        NM_SetSpeakerMode2();

    NM_SetKeyBusy(FALSE);
    NM_SetBKLPowerMode(0);
    NM_SetLCDOn();
    if (IsComposite(mode))
        HDMIOutputOff();
    ApplyPanelPicture();

    // Looked up again, since the player may have closed since the first message.
    const ProgramInfo& program = PictureProgram();
    PostToWindow(program.windowClass, program.windowName, WM_TVOUT_ONOFF, 0, 2);
    // Forces the registry changes out to storage now instead of leaving them to the lazy write.
    RegFlushKey(HKEY_LOCAL_MACHINE);
    m_seams.Wait(30);
}

}  // namespace hubcore
