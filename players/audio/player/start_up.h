// What the audio player writes at each start before its window exists: the streaming threads'
// priorities from dspr.dat and the "Audio Effect" filter's registration.
#pragma once

#include <windows.h>

namespace tunora {

inline constexpr WCHAR kPriorityFile[] = u"\\Program Files\\NemarApp\\Data\\dspr.dat";

// Deletes HKLM "SOFTWARE\Microsoft\DirectShow\ThreadPriority", then writes its five values
// ("Highest" 249, "AboveNormal" 250, "Normal" 251, "BelowNormal" 252, "Video" 251), each
// replaced by the file's number on its line ("%u\n" five times) when the file has it.
void LoadDirectShowPriorities(const WCHAR* path = kPriorityFile);

// Writes the registration of the outside filter "Audio Effect" (NM_AUDIOEFFECT.DLL) again:
// its filter key, its class key (deleted first) with merit, server and two pins.
void RegisterAudioEffectFilter();

}  // namespace tunora
