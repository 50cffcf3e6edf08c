// The shell's state record: initial values, running flags by program id and the hold lists.
#include "shell_state.h"

#include <algorithm>
#include <new>

NM_ShellState* g_shellState = nullptr;

namespace {

// The programs that keep a running flag, in flag order. Other ids (the file browser, the
// shell's own USB ids, the tools that only take the busy pop-up down) have none.
constexpr DWORD kFlaggedPrograms[16] = {1, 2, 3, 5, 6, 7, 9, 11, 32, 33, 34, 41, 46, 47, 53, 54};

int FlagIndex(DWORD programId) {
    const DWORD* end = std::end(kFlaggedPrograms);
    const DWORD* found = std::find(std::begin(kFlaggedPrograms), end, programId);
    return found == end ? -1 : static_cast<int>(found - std::begin(kFlaggedPrograms));
}

// One wave-out step per volume level: 40 steps of 1638 reach 65520, just under full scale.
constexpr DWORD kWaveOutStep = 1638;

}  // namespace

VolumeState::VolumeState() {
    for (DWORD level = 0; level < volumeTable.size(); ++level)
        volumeTable[level] = kWaveOutStep * level;
}

NM_ShellState::NM_ShellState() : buttonSoundPath() {
    g_shellState = this;
}

NM_ShellState::~NM_ShellState() {
    if (g_shellState == this)
        g_shellState = nullptr;
}

BYTE* NM_ShellState::RunningFlag(DWORD programId) {
    int index = FlagIndex(programId);
    return index < 0 ? nullptr : &runningFlags[static_cast<size_t>(index)];
}

bool NM_ShellState::IsRunning(DWORD programId) const {
    int index = FlagIndex(programId);
    return index >= 0 && runningFlags[static_cast<size_t>(index)] != 0;
}

void NM_ShellState::AddHold(std::vector<HoldRecord>& list, DWORD programId) {
    if (programId == kNoProgram || IsHeld(list, programId))
        return;
    list.push_back({programId, 1});
}

void NM_ShellState::RemoveHold(std::vector<HoldRecord>& list, DWORD programId) {
    std::erase_if(list, [programId](const HoldRecord& r) { return r.programId == programId; });
}

bool NM_ShellState::IsHeld(const std::vector<HoldRecord>& list, DWORD programId) {
    return std::any_of(list.begin(), list.end(),
                       [programId](const HoldRecord& r) { return r.programId == programId; });
}

NM_ShellState* CreateShellState() {
    return new (std::nothrow) NM_ShellState();
}

void DestroyShellState() {
    if (!g_shellState)
        return;
    g_shellState->lcdHolders.clear();
    g_shellState->powerHolders.clear();
    delete g_shellState;  // the destructor clears the pointer
}

void ResetRunningFlags() {
    if (!g_shellState)
        return;
    g_shellState->runningFlags.fill(0);
    g_shellState->usbStorageAttached = 0;
    g_shellState->usbSerialAttached = 0;
    g_shellState->lcdHolders.clear();
    g_shellState->powerHolders.clear();
}
