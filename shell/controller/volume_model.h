// The shell's volume: the 41-step level table, the level and mute of the current output, the
// kept level and mute of the speaker and the earphone, the output mode, the wave-out volume
// that follows them, their storage under NEMAR\CONFIG\SOUND and the "WM_CHANGE_SYSVOL"
// broadcast. The volume block lives in the shell's state record; every change to it goes
// through this object under its lock, since the GUI thread and the device-watch thread both
// step it.
#pragma once

#include "popups/popups.h"
#include "shell_state.h"

#include <windows.h>

#include <functional>
#include <mutex>

namespace hubcore {

inline constexpr int kMaxVolumeLevel = 40;

class VolumeModel : public VolumeControl {
public:
    // Works on the state record's volume block (and reads its earphone flag); the record must
    // outlive the model.
    explicit VolumeModel(NM_ShellState& state);

    // Where SaveVolume(true) posts WM_BROADCAST_SYSVOL (the shell window).
    void SetShellWindow(HWND window);
    // Called (outside the lock) when the level, mute or output changed other than by the
    // volume pop-up's own input: an output switch, a restore, a re-read level.
    void SetChangeListener(std::function<void()> listener);

    // ---- VolumeControl -----------------------------------------------------------------
    int Level() const override;
    bool Muted() const override;
    int OutputMode() const override;
    int OutputPath() const override;
    void ApplyLevel(int level, bool save) override;
    void SetMuteAndLevel(bool mute, int level) override;
    void StepVolume(int step) override;
    void SetOutputMode(int button) override;

    // ---- The controller's side ---------------------------------------------------------
    // Writes the block to the registry; with broadcast asks the shell window to broadcast it.
    void SaveVolume(bool broadcast);
    // Takes the level back from the wave-out volume (another program may have set it), then
    // moves it by step (-1, 0, +1). Step 0 saves a changed level; a step unmutes.
    void SyncVolumeLevel(int step);
    // Reads the block from the registry (boot, resume), routes the speaker by the output mode
    // and the earphone jack (noted into the state record's earphoneAttached), and applies it.
    void RestoreVolume();
    // WM_AUDIO_OUTPUT: the jack chose path 1 (speaker) or 2 (earphone). Only in automatic mode.
    void SwitchOutput(int path);
    // The top level on the wave-out volume, whatever the level (TV-out).
    void SetFullVolume();
    // The block as it is now.
    VolumeState Snapshot() const;

    // The level of a wave-out volume (low word): the c with table[c] <= value < table[c + 1],
    // 40 above table[39].
    static int LevelOfWaveOut(const VolumeState& block, DWORD value);

private:
    // The parts below run with the lock held.
    void ApplyLevelLocked(int level, bool save);
    void SaveLocked(bool broadcast);
    void SetCurrentMute(bool mute);
    void MakeCurrent(DWORD path);
    void Changed();

    NM_ShellState& m_state;
    VolumeState& m_block;
    mutable std::recursive_mutex m_lock;
    HWND m_shellWindow = nullptr;
    std::function<void()> m_listener;
};

}  // namespace hubcore
