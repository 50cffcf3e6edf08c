// The volume requests, each handed to the volume model or the volume pop-up.
#include "controller/volume_requests.h"

#include "controller/volume_model.h"
#include "popups/popups.h"
#include "shell_state.h"

namespace hubcore {

// Forwards each request synchronously; only the pop-up toggle and the key step make several calls,
// and there the order counts.
VolumeRequests::VolumeRequests(NM_ShellState& state, VolumeModel& model, ShellPopups& popups)
    : m_state(state), m_model(model), m_popups(popups) {}

void VolumeRequests::TogglePopup() {
    if (m_popups.IsVolumeVisible()) {
        m_popups.HideVolume();
        return;
    }
    // Taken back before the pop-up is shown, so a level set elsewhere is picked up first.
    m_model.SyncVolumeLevel(0);
    m_popups.ShowVolumePopup();
}

void VolumeRequests::SyncLevel() {
    m_model.SyncVolumeLevel(0);
}

void VolumeRequests::SetMute(bool mute) {
    m_popups.SetMute(mute);
}

void VolumeRequests::SetAudioOutput(int output) {
    m_model.SwitchOutput(output);
}

void VolumeRequests::OnVolumeKey(int step) {
    // Set before the step and cleared after the show, so code reached from either call sees it.
    m_state.volumeKeyActive = 1;
    m_popups.StepVolume(step, true);
    m_popups.ShowVolumePopup();
    m_state.volumeKeyActive = 0;
}

}  // namespace hubcore
