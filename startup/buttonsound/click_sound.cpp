// The click: read from the SOUND settings at each click, so a change made in the settings
// program is heard at the next tap without a message of its own.
#include "click_sound.h"

#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <mmsystem.h>

namespace buttonsound {

std::optional<std::u16string> ClickFile() {
    if (RegGetDwordValue(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", 1) == 0)
        return std::nullopt;
    std::u16string path =
        RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", kDefaultClickFile);
    if (path.empty())
        return std::nullopt;
    return path;
}

void PlayClick() {
    if (std::optional<std::u16string> file = ClickFile())
        PlaySoundW(file->c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace buttonsound
