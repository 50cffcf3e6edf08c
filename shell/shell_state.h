// The shell's shared state record: one NM_ShellState while the shell window lives, reached by
// every part of the shell (window procedure, controller, launcher, pop-ups, watcher threads)
// through one process-wide pointer. Also the model bits the shell tests (the program ids it
// keeps are the ProgramIDs of "device/program_messages.h"). The record holds no logic beyond its
// hold lists and running flags.
#pragma once

#include "device/program_messages.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

class CMainCtl;

// Volume, mute and output state, kept by the volume pop-up.
struct VolumeState {
    VolumeState();
    DWORD volume = 20;          // current level 0..40 of the current output
    DWORD speakerVolume = 20;   // level kept for the speaker
    DWORD earphoneVolume = 20;  // level kept for the earphone
    DWORD audioOutMode = 0;     // 0 follows the earphone jack, 1 speaker only, 2 earphone only
    DWORD audioOutPath = 1;     // 1 speaker, 2 earphone
    BYTE muted = 0;
    BYTE speakerMuted = 0;
    BYTE earphoneMuted = 0;
    // Wave-out level of each volume level, 0 to 40 inclusive: 41 entries.
    std::array<DWORD, 41> volumeTable{};
};

// A program holding an auto-off. held is always 1 while the record is in a list.
struct HoldRecord {
    DWORD programId;
    DWORD held;
};

// Model bits from GetModelID that switch features of the shell.
enum ModelBit : DWORD {
    kModelTwoPowerKeyReads = 0x04,
    kModelTvOffBeforeUsb = 0x08,
    kModelHasDmb = 0x10,
    kModelTvVariantA = 0x20,
    kModelHasWiFi = 0x40,
    kModel3DPanel = 0x80,
    kModelOneUsbRead = 0x100,
    kModelTvVariantB = 0x400,
};
inline constexpr DWORD kModelK6 = 7968;  // ignores the hold timer and TV-out requests

class NM_ShellState {
public:
    // Publishes the record through the process-wide pointer.
    NM_ShellState();
    virtual ~NM_ShellState();
    NM_ShellState(const NM_ShellState&) = delete;
    NM_ShellState& operator=(const NM_ShellState&) = delete;

    // The running flag of a program id, or null for an id that has none.
    BYTE* RunningFlag(DWORD programId);
    bool IsRunning(DWORD programId) const;

    // Hold lists: an id appears at most once; -1 is never added. Adding an id already held or
    // removing one that is not changes nothing.
    static void AddHold(std::vector<HoldRecord>& list, DWORD programId);
    static void RemoveHold(std::vector<HoldRecord>& list, DWORD programId);
    static bool IsHeld(const std::vector<HoldRecord>& list, DWORD programId);

    bool HasModelBit(DWORD bit) const { return (modelId & bit) != 0; }

    BYTE menuLocked = 0;
    HWND shellWindow = nullptr;
    CMainCtl* controller = nullptr;
    VolumeState volumeState;
    BYTE holdOn = 0;
    BYTE usbStorageAttached = 0;
    BYTE usbSerialAttached = 0;
    BYTE earphoneAttached = 0;
    BYTE powerOffByKey = 0;
    BYTE tvOutOn = 0;
    BYTE tvOutRequested = 0;
    BYTE redrawVolumeOnStep = 1;
    BYTE hdmiCableSeen = 0;
    BYTE avCableSeen = 0;
    BYTE holdTimerRunning = 0;
    BYTE holdTimerRearmed = 0;
    BYTE acOnline = 0;
    BYTE volumeKeyActive = 0;
    BYTE dictionaryOnResume = 0;
    BYTE powerKeyHeld = 0;
    BYTE keysReleased = 0;
    std::array<BYTE, 16> runningFlags{};
    DWORD studyContentPresent = 0;
    DWORD gameFolderPresent = 0;
    DWORD leavingForUsb = 0;
    DWORD showTaskBarAtExit = 1;
    DWORD tvOutMode = 0;
    DWORD holdSetting = 1;
    BYTE bootMode = 1;
    DWORD modelId = 4119;
    DWORD buttonSound = 1;
    std::u16string buttonSoundPath;
    std::vector<HoldRecord> lcdHolders;
    std::vector<HoldRecord> powerHolders;
};

// The record while the shell window lives, else null.
extern NM_ShellState* g_shellState;

NM_ShellState* CreateShellState();
void DestroyShellState();
// Clears every running flag, both USB flags and both hold lists (at suspend).
void ResetRunningFlags();
