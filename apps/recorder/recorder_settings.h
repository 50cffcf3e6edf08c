// The recorder's settings in HKLM "NEMAR\CONFIG\MIC_REC" and the few values of other keys it
// reads. A stored 0xFFFF counts as missing; reads never write a default back.
#pragma once

#include <windows.h>

namespace voxcap {

inline constexpr WCHAR kMicRecKey[] = u"NEMAR\\CONFIG\\MIC_REC";
inline constexpr WCHAR kMicVolumeValue[] = u"Mic Volume";
inline constexpr WCHAR kSplitTimeValue[] = u"Split File Time";
inline constexpr WCHAR kWindowXValue[] = u"Window Position X";
inline constexpr WCHAR kWindowYValue[] = u"Window Position Y";
inline constexpr WCHAR kRecordStateValue[] = u"Record State";
inline constexpr WCHAR kSamplingRateValue[] = u"Record Sampling Rate";

inline constexpr DWORD kDefaultMicVolume = 6;
inline constexpr DWORD kDefaultSplitSeconds = 3600;
inline constexpr POINT kDefaultWindowPosition = {208, 93};

// A DWORD of HKLM key\name, `fallback` when missing or stored as 0xFFFF.
DWORD ReadSetting(const WCHAR* key, const WCHAR* name, DWORD fallback);
// A DWORD of the MIC_REC key.
DWORD ReadRecorderSetting(const WCHAR* name, DWORD fallback);
void WriteRecorderSetting(const WCHAR* name, DWORD value);

POINT ReadWindowPosition();
void WriteWindowPosition(POINT position);

// HKLM "NEMAR\CONFIG\SOUND" "Audio Out Mode" (0 when missing).
DWORD ReadAudioOutMode();
// HKLM "NEMAR\CONFIG\Display" "language" (9 when missing).
DWORD ReadDisplayLanguage();
// The window stays above the others on the model whose USB product id is 8711.
bool WindowStaysOnTop();

}  // namespace voxcap
