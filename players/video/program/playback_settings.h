// The values of HKLM "NEMAR\CONFIG\VIDEO" that steer the playback flow, seeking and the
// full-screen page, with the file that played at the last exit. Loaded when the main view is
// made, written at exit. The settings menu object owns the same values with their menu; the
// view reads them through this record so that it does not depend on the menu's pages.
#pragma once

#include "play_order.h"

#include <windows.h>

#include <string>

namespace cinora {

inline constexpr WCHAR kVideoKey[] = u"NEMAR\\CONFIG\\VIDEO";
inline constexpr WCHAR kDefaultVideoFolder[] = u"\\NAND\\Media\\Video";

struct PlaybackSettings {
    RepeatMode repeat = RepeatMode::Folder;
    bool fileResume = true;
    DWORD seekSpeed = 0;        // index: 10, 20, 30, 60, 120, 300 s
    DWORD prevNextAction = 0;   // 0 change file, else a jump
    DWORD hideMenu = 1;         // 0 never, 1 5 s, 2 10 s
    DWORD playbackSpeed = 100;  // percent
    bool buttonSound = true;
    std::u16string lastFolder = kDefaultVideoFolder;
    std::u16string lastFile = kDefaultVideoFolder;
    DWORD lastPosition = 0;  // "Start Pos"
    DWORD lastDuration = 0;  // "Total Time"; 0: none

    int SeekStepSeconds() const;
    // -1 when previous and next change the file, else the jump in seconds.
    int PrevNextStepSeconds() const;
    unsigned HideMenuTimeoutMs() const;
    // "%d%%" of the playback speed, drawn on page 7.
    std::u16string SpeedText() const;
};

// Reads the values, writing the missing ones with their defaults, and brings them into range.
PlaybackSettings LoadPlaybackSettings();
// The file open at exit with its position and length (0, 0 when it cannot resume).
void SaveLastFile(const std::u16string& path, DWORD position, DWORD duration);

}  // namespace cinora
