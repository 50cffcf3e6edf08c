// The click the button-sound program plays: which WAV the SOUND settings name, and playing it.
// Knows nothing of windows; the program's window calls it for each click asked for.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace buttonsound {

inline constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";
inline constexpr WCHAR kDefaultClickFile[] = u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav";

// The click's file, or none when the button sound is off: "Button Sound" 0, or an empty
// "ButtonSoundFilePath" (the settings program writes both when the sound is switched off).
// A missing path reads as the default file.
std::optional<std::u16string> ClickFile();

// Plays the click, if on, without waiting; a new click cuts the one still playing.
void PlayClick();

}  // namespace buttonsound
