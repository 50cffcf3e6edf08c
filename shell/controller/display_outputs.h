// Where the picture goes: the panel, composite TV-out (NTSC 720x480, PAL 720x576) with its
// two-step handshake, and HDMI at 720x480, 1280x720 or 1920x1080. Switching out darkens the
// panel, sends the sound at full level to the set and keeps the earphone state of that moment;
// switching back restores the panel's picture, the display mode and the sound on the output
// the jack now chooses. GUI thread only.
//
//   panel --WM_TVOUT_ONOFF(1, composite)--> requested --(2)--> TV-out on --(0)--> panel
//   panel --WM_TVOUT_ONOFF(1, HDMI)-------------------------> HDMI on   --(0)--> panel
//   requested --(0)--> panel (a composite signal that never started)
#pragma once

#include <windows.h>

class NM_ShellState;
class ShellPopups;

namespace hubcore {

class VolumeModel;
struct ControllerSeams;

class DisplayOutputs {
public:
    // All four must outlive the object.
    DisplayOutputs(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups,
                   const ControllerSeams& seams);

    // WM_TVOUT_ONOFF: on 1 switches to output mode (0 NTSC, 1 PAL, 2..5 HDMI), 2 starts the
    // composite signal, anything else comes back to the panel. The model without TV-out
    // ignores it.
    void OnTVOutOnOff(int on, int mode);

private:
    void SwitchToTvOut(int mode);
    void StartCompositeSignal();
    void SwitchBackToPanel();

    NM_ShellState& m_state;
    VolumeModel& m_volume;
    ShellPopups& m_popups;
    const ControllerSeams& m_seams;
    // The earphone state when TV-out was switched on.
    BYTE m_earphoneAtTvOut = 0;
};

// The panel's stored contrast and colour (NEMAR\CONFIG\DISPLAY): at boot and when the picture
// comes back from TV-out.
void ApplyPanelPicture();

}  // namespace hubcore
