// What the shell and the volume keys ask of the volume: the menu's pop-up toggle, taking the
// level back from the wave-out volume, WM_SET_MUTE, the jack's WM_AUDIO_OUTPUT and a volume
// key's step. The level and mute live in the volume model; this class only routes each
// request to the model or the volume pop-up. GUI thread only.
#pragma once

class NM_ShellState;
class ShellPopups;

namespace hubcore {

class VolumeModel;

class VolumeRequests {
public:
    // All three must outlive the object.
    VolumeRequests(NM_ShellState& state, VolumeModel& model, ShellPopups& popups);

    // Hides the pop-up when visible; otherwise takes the level back and shows it.
    void TogglePopup();
    // Takes the level back from the wave-out volume (another program may have set it).
    void SyncLevel();
    void SetMute(bool mute);
    // The jack chose output 1 (speaker) or 2 (earphone).
    void SetAudioOutput(int output);
    // A volume key: steps the level by step through the pop-up and shows it, with the state
    // record's volumeKeyActive set meanwhile.
    void OnVolumeKey(int step);

private:
    NM_ShellState& m_state;
    VolumeModel& m_model;
    ShellPopups& m_popups;
};

}  // namespace hubcore
