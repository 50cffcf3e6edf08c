/*
 * Reads the playback options from the registry into a PlaybackSettings record and writes back the
 * last file. LoadPlaybackSettings replaces bad values of some options at once; the two step
 * indexes are stored as read, and their getters fall back to a default when an index lies outside
 * its table. SaveLastFile writes the values that the next load returns as last folder, file,
 * position and duration.
 */
#include "playback_settings.h"

#include "device/registry_helpers.h"
#include "device/string_helpers.h"
#include "skin/kit_strings.h"

#include <array>

namespace cinora {

namespace {

DWORD ReadDword(LPCWSTR name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kVideoKey, name, &value, defaultValue);
    return value;
}

std::u16string ReadPath(LPCWSTR name) {
    std::u16string text = RegReadString(HKEY_LOCAL_MACHINE, kVideoKey, name, kDefaultVideoFolder);
    // An empty stored path counts as missing, so after SaveLastFile with an empty path the next
    // load gives the default folder.
    return text.empty() ? kDefaultVideoFolder : text;
}

constexpr std::array<int, 6> kSeekSteps = {10, 20, 30, 60, 120, 300};
constexpr std::array<int, 8> kPrevNextSteps = {-1, 5, 10, 20, 30, 60, 120, 300};

}  // namespace

int PlaybackSettings::SeekStepSeconds() const {
    // Index 3 gives 60 seconds; an index of 6 or more gives 10.
    return seekSpeed < kSeekSteps.size() ? kSeekSteps[seekSpeed] : 10;
}

int PlaybackSettings::PrevNextStepSeconds() const {
    return prevNextAction < kPrevNextSteps.size() ? kPrevNextSteps[prevNextAction] : 5;
}

unsigned PlaybackSettings::HideMenuTimeoutMs() const {
    if (hideMenu == 0)
        return 0;
    return hideMenu == 2 ? 10000 : 5000;
}

std::u16string PlaybackSettings::SpeedText() const {
    return FormatString(u"%d%%", static_cast<int>(playbackSpeed));
}

PlaybackSettings LoadPlaybackSettings() {
    PlaybackSettings settings;
    const DWORD repeat = ReadDword(u"Repeat", 0);
    // Checked before the cast, because the enum has names only for 0 to 3.
    settings.repeat = repeat <= 3 ? static_cast<RepeatMode>(repeat) : RepeatMode::Folder;
    settings.playbackSpeed = ReadDword(u"Playback Speed", 100);
    // An out-of-range speed becomes 100 and not the nearest limit: 250 gives 100, not 200.
    if (settings.playbackSpeed < 50 || settings.playbackSpeed > 200)
        settings.playbackSpeed = 100;
    settings.fileResume = ReadDword(u"File Resume", 1) != 0;
    settings.seekSpeed = ReadDword(u"Seek Speed", 0);
    settings.prevNextAction = ReadDword(u"PrevNext Button Action", 0);
    settings.hideMenu = ReadDword(u"Hide Menu", 1);
    if (settings.hideMenu > 2)
        settings.hideMenu = 1;
    settings.lastFolder = ReadPath(u"Current Dir Path");
    settings.lastFile = ReadPath(u"Current File Path");
    settings.lastPosition = ReadDword(u"Start Pos", 0);
    settings.lastDuration = ReadDword(u"Total Time", 0);
    DWORD sound = 1;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Button Sound", &sound, 1);
    settings.buttonSound = sound != 0;
    return settings;
}

void SaveLastFile(const std::u16string& path, DWORD position, DWORD duration) {
    RegWriteString(HKEY_LOCAL_MACHINE, kVideoKey, u"Current Dir Path",
                   path.empty() ? u"" : skin::GetFolderFromPath(path).c_str());
    RegWriteString(HKEY_LOCAL_MACHINE, kVideoKey, u"Current File Path", path.c_str());
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoKey, u"Start Pos", position);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoKey, u"Total Time", duration);
}

}  // namespace cinora
