// The volume block: levels, mutes, outputs, the wave-out volume and the stored settings.
#include "controller/volume_model.h"

#include "shell_messages.h"
#include "shell_settings.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"

#include <mmsystem.h>

#include <algorithm>

namespace hubcore {

namespace {

constexpr DWORD kSpeaker = 1;
constexpr DWORD kEarphone = 2;

DWORD ClampLevel(int level) {
    return static_cast<DWORD>(std::clamp(level, 0, kMaxVolumeLevel));
}

// Speaker routes: 0 earphone only, 1 by the jack, 2 speaker only.
void SetRoute(int route) {
    // Route numbers are not output modes: mode 0 (automatic) uses route 1, mode 1 (speaker) route
    // 2, and mode 2 (earphone) route 0.
    switch (route) {
        case 0:
            NM_SetSpeakerMode0();
            break;
        case 1:
            NM_SetSpeakerMode1();
            break;
        default:
            NM_SetSpeakerMode2();
            break;
    }
}

void SetWaveOut(DWORD value) {
    // The low word is the left channel and the high word the right, so both get the same volume:
    // 0x8000 becomes 0x80008000.
    waveOutSetVolume(nullptr, (value & 0xFFFF) | (value << 16));
}

}  // namespace

// m_block refers to the block inside the state record and is no copy, so readers of the record see
// each change.
VolumeModel::VolumeModel(NM_ShellState& state) : m_state(state), m_block(state.volumeState) {}

void VolumeModel::SetShellWindow(HWND window) {
    std::lock_guard lock(m_lock);
    m_shellWindow = window;
}

void VolumeModel::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(m_lock);
    m_listener = std::move(listener);
}

int VolumeModel::Level() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_block.volume);
}

bool VolumeModel::Muted() const {
    std::lock_guard lock(m_lock);
    return m_block.muted != 0;
}

int VolumeModel::OutputMode() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_block.audioOutMode);
}

int VolumeModel::OutputPath() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_block.audioOutPath);
}

// Copies the whole block under one lock. Separate getter calls could straddle a change made by the
// other thread.
VolumeState VolumeModel::Snapshot() const {
    std::lock_guard lock(m_lock);
    return m_block;
}

int VolumeModel::LevelOfWaveOut(const VolumeState& block, DWORD value) {
    const auto& table = block.volumeTable;
    // The table must ascend. If table[20] were 0x4000 and table[21] 0x4800, 0x47FF would give 20.
    // Level 40 starts just above table[39], and a value below table[0] falls through to 0.
    if (value > table[kMaxVolumeLevel - 1])
        return kMaxVolumeLevel;
    for (int c = 0; c < kMaxVolumeLevel; ++c)
        if (table[c] <= value && value < table[c + 1])
            return c;
    return 0;
}

void VolumeModel::ApplyLevel(int level, bool save) {
    std::lock_guard lock(m_lock);
    ApplyLevelLocked(level, save);
}

void VolumeModel::ApplyLevelLocked(int level, bool save) {
    DWORD clamped = ClampLevel(level);
    // Muted or at level 0, the wave-out volume is 0 whatever the table holds. The level itself is
    // still kept below, so a later unmute can bring it back.
    SetWaveOut(m_block.muted || clamped == 0 ? 0 : m_block.volumeTable[clamped]);
    // The clamped level is stored twice, as the current one and as that of the current output, so
    // audioOutPath must be right before this runs. A level of 45 is kept as 40.
    m_block.volume = clamped;
    (m_block.audioOutPath == kEarphone ? m_block.earphoneVolume : m_block.speakerVolume) = clamped;
    if (save)
        SaveLocked(true);
}

void VolumeModel::SetCurrentMute(bool mute) {
    // Changes the block only; the sound follows when ApplyLevelLocked runs next, which is why
    // SetMuteAndLevel sets the mute first.
    m_block.muted = mute ? 1 : 0;
    (m_block.audioOutPath == kEarphone ? m_block.earphoneMuted : m_block.speakerMuted) =
        m_block.muted;
}

void VolumeModel::SetMuteAndLevel(bool mute, int level) {
    std::lock_guard lock(m_lock);
    SetCurrentMute(mute);
    ApplyLevelLocked(level, true);
}

void VolumeModel::SyncVolumeLevel(int step) {
    bool changed = false;
    {
        std::lock_guard lock(m_lock);
        // The low word, the left channel, stands for both. If another program moved the volume
        // from level 20 to 25, a step of +1 gives 26 and not 21.
        DWORD waveOut = 0;
        waveOutGetVolume(nullptr, &waveOut);
        int level = LevelOfWaveOut(m_block, waveOut & 0xFFFF);
        // Muted, the wave-out volume reads 0: the level is the one kept.
        if (level == 0 && m_block.muted)
            level = static_cast<int>(m_block.volume);
        if (step == 0) {
            if (static_cast<DWORD>(level) != m_block.volume) {
                m_block.volume = static_cast<DWORD>(level);
                (m_block.audioOutPath == kEarphone ? m_block.earphoneVolume
                                                   : m_block.speakerVolume) = m_block.volume;
                SaveLocked(true);
                changed = true;
            }
        } else {
            // Only the sign of the step counts, and the ends hold: +1 at 40 stays 40. This branch
            // neither writes the wave-out volume nor saves; StepVolume does both afterwards.
            DWORD moved = ClampLevel(level + (step > 0 ? 1 : -1));
            if (moved != m_block.volume) {
                m_block.volume = moved;
                (m_block.audioOutPath == kEarphone ? m_block.earphoneVolume
                                                   : m_block.speakerVolume) = moved;
                if (m_block.muted)
                    SetCurrentMute(false);
            }
        }
    }
    if (changed)
        Changed();
}

void VolumeModel::StepVolume(int step) {
    // Held across both calls so that the other thread cannot change the level between them. The
    // calls inside take the lock again, which needs the recursive mutex.
    std::lock_guard lock(m_lock);
    SyncVolumeLevel(step);
    ApplyLevelLocked(static_cast<int>(m_block.volume), true);
}

void VolumeModel::SaveVolume(bool broadcast) {
    std::lock_guard lock(m_lock);
    SaveLocked(broadcast);
}

void VolumeModel::SaveLocked(bool broadcast) {
    // The current level and mute need no values of their own, since they repeat those of the
    // current output.
    auto write = [](const WCHAR* name, DWORD value) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, name, value);
    };
    write(u"Audio Out Mode", m_block.audioOutMode);
    write(u"Audio Out Path", m_block.audioOutPath);
    write(u"Speaker Volume", m_block.speakerVolume);
    write(u"Earphone Volume", m_block.earphoneVolume);
    write(u"Speaker Mute", m_block.speakerMuted ? 1 : 0);
    write(u"Earphone Mute", m_block.earphoneMuted ? 1 : 0);
    // Posted, so the lock is not held while the shell window handles it. Before SetShellWindow the
    // values are stored without a broadcast.
    if (broadcast && m_shellWindow)
        PostMessageW(m_shellWindow, WM_BROADCAST_SYSVOL, 0, m_block.audioOutPath);
}

void VolumeModel::MakeCurrent(DWORD path) {
    // Loads the kept level and mute of the new output into the block. Neither the route nor the
    // wave-out volume changes here; the callers see to those.
    m_block.audioOutPath = path;
    bool earphone = path == kEarphone;
    m_block.volume = earphone ? m_block.earphoneVolume : m_block.speakerVolume;
    m_block.muted = earphone ? m_block.earphoneMuted : m_block.speakerMuted;
}

void VolumeModel::RestoreVolume() {
    {
        std::lock_guard lock(m_lock);
        // A stored mode of 7 becomes 0 and a stored level of 55 becomes 40. The stored path is not
        // read back: the mode and the jack decide it.
        DWORD mode = ReadSetting(kSoundKey, u"Audio Out Mode", 0);
        // Stored values beyond their ranges count as the nearest valid ones.
        m_block.audioOutMode = mode <= 2 ? mode : 0;
        m_block.speakerVolume =
            std::min<DWORD>(ReadSetting(kSoundKey, u"Speaker Volume", 20), kMaxVolumeLevel);
        m_block.earphoneVolume =
            std::min<DWORD>(ReadSetting(kSoundKey, u"Earphone Volume", 20), kMaxVolumeLevel);
        m_block.speakerMuted = ReadSetting(kSoundKey, u"Speaker Mute", 0) ? 1 : 0;
        m_block.earphoneMuted = ReadSetting(kSoundKey, u"Earphone Mute", 0) ? 1 : 0;
        // Read before the switch, because automatic mode chooses the output by it.
        m_state.earphoneAttached = NM_IsEarphoneAttached() ? 1 : 0;
        switch (m_block.audioOutMode) {
            case 1:
                SetRoute(2);
                MakeCurrent(kSpeaker);
                break;
            case 2:
                SetRoute(0);
                MakeCurrent(kEarphone);
                break;
            default:
                SetRoute(1);
                MakeCurrent(m_state.earphoneAttached ? kEarphone : kSpeaker);
                break;
        }
        // Saving here also writes the corrected values back to the registry.
        ApplyLevelLocked(static_cast<int>(m_block.volume), true);
    }
    Changed();
}

void VolumeModel::SwitchOutput(int path) {
    {
        std::lock_guard lock(m_lock);
        if (m_block.audioOutMode != 0 || (path != 1 && path != 2) ||
            static_cast<DWORD>(path) == m_block.audioOutPath)
            return;
        // The wave-out volume is written only when the new output differs. With both at 20 and
        // unmuted it stays untouched, yet the new path is still saved and broadcast. The level is
        // applied with save false because SaveLocked follows in either case.
        DWORD oldLevel = m_block.volume;
        BYTE oldMute = m_block.muted;
        MakeCurrent(static_cast<DWORD>(path));
        if (m_block.volume != oldLevel || m_block.muted != oldMute)
            ApplyLevelLocked(static_cast<int>(m_block.volume), false);
        SaveLocked(true);
    }
    Changed();
}

void VolumeModel::SetOutputMode(int button) {
    std::lock_guard lock(m_lock);
    struct Choice {
        DWORD mode;
        int route;
    };
    Choice choice;
    DWORD path;
    // Buttons 2, 3 and 4 stand for speaker, earphone and automatic; other numbers change nothing.
    // Button 3, for example, stores mode 2, sets route 0 and makes the earphone current.
    switch (button) {
        case 2:
            choice = {1, 2};
            path = kSpeaker;
            break;
        case 3:
            choice = {2, 0};
            path = kEarphone;
            break;
        case 4:
            choice = {0, 1};
            path = m_state.earphoneAttached ? kEarphone : kSpeaker;
            break;
        default:
            return;
    }
    // Choosing the active mode again returns before the route, the registry or the broadcast is
    // touched.
    if (choice.mode == m_block.audioOutMode)
        return;
    SetRoute(choice.route);
    m_block.audioOutMode = choice.mode;
    if (path != m_block.audioOutPath) {
        DWORD oldLevel = m_block.volume;
        BYTE oldMute = m_block.muted;
        MakeCurrent(path);
        if (m_block.volume != oldLevel || m_block.muted != oldMute)
            ApplyLevelLocked(static_cast<int>(m_block.volume), false);
    }
    // The mode is stored even when the path stays, so the choice survives a restart.
    SaveLocked(true);
}

void VolumeModel::SetFullVolume() {
    std::lock_guard lock(m_lock);
    // Ignores the mute as well, and leaves the block alone so that the kept level can be applied
    // again later.
    SetWaveOut(m_block.volumeTable[kMaxVolumeLevel]);
}

void VolumeModel::Changed() {
    std::function<void()> listener;
    {
        std::lock_guard lock(m_lock);
        // Copied so that the listener may replace itself without destroying the function that is
        // running. An empty one is skipped, since calling it would throw.
        listener = m_listener;
    }
    if (listener)
        listener();
}

}  // namespace hubcore
