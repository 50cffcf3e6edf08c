// The settings the menu host reads: keys and value names with their defaults.
#pragma once

#include <windows.h>

inline constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\DISPLAY";
inline constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";

inline constexpr WCHAR kIconLocationValue[] = u"Flash Icon Location";
inline constexpr WCHAR kMoviePathValue[] = u"Current Flash File Path";
inline constexpr WCHAR kDefaultMoviePath[] = u"\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf";
inline constexpr WCHAR kLanguageValue[] = u"language";
inline constexpr WCHAR kSubLanguageValue[] = u"sublanguage";
inline constexpr DWORD kDefaultLanguage = 9;
inline constexpr WCHAR kButtonSoundValue[] = u"Button Sound";
inline constexpr WCHAR kButtonSoundPathValue[] = u"ButtonSoundFilePath";
inline constexpr WCHAR kDefaultButtonSoundPath[] = u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav";

// The language string the movie shows on its "reset icons" entry.
inline constexpr int kIconResetStringId = 247;
