/*
 * Fills the level and mute of a StripStatus, from the registry or from a broadcast's wParam. Both
 * paths pass the level through the same cap and leave the other fields alone.
 */
#include "strip_volume.h"

#include "strip_registry.h"

#include <nemar/status_broadcasts.h>

#include <algorithm>

namespace nm_taskbar {
namespace {

constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";
constexpr DWORD kEarphonePath = 2;
constexpr DWORD kDefaultLevel = 20;  // the shell's level before anything is stored

// The cap is applied while the value is still unsigned, so a stored 0xFFFFFFFF becomes 40, not -1.
int Level(DWORD value) {
    return static_cast<int>(std::min<DWORD>(value, kTopVolumeLevel));
}

}  // namespace

void ReadStoredVolume(StripStatus* status) {
    bool earphone = ReadDword(kSoundKey, u"Audio Out Path", 1) == kEarphonePath;
    status->volumeLevel = Level(ReadDword(
        kSoundKey, earphone ? u"Earphone Volume" : u"Speaker Volume", kDefaultLevel));
    status->muted = ReadDword(kSoundKey, earphone ? u"Earphone Mute" : u"Speaker Mute", 0) != 0;
}

void ApplyVolumeBroadcast(StripStatus* status, WPARAM wParam) {
    status->volumeLevel = Level(SysVolLevel(wParam));
    status->muted = SysVolMuted(wParam);
}

UINT ChangeSysVolMessage() {
    static const UINT message = RegisterWindowMessageW(kChangeSysVolMessage);
    return message;
}

}  // namespace nm_taskbar
