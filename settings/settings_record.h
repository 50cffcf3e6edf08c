// setdesk's settings model: the one record of every setting the pages show, the registry
// values behind it with their defaults and ranges, the model's capabilities and the program's
// fixed tables. LoadSettings fills the record at start (writing each missing DWORD back with its
// default, so the settings tree fills itself in); ValidateSettings replaces out-of-range values
// in memory only. The pages change single fields and write them back themselves.
#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace setdesk {

inline constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\DISPLAY";
inline constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";
inline constexpr WCHAR kSystemKey[] = u"NEMAR\\CONFIG\\SYSTEM";
inline constexpr WCHAR kInfoKey[] = u"NEMAR\\CONFIG\\INFO";
inline constexpr WCHAR kPioKey[] = u"Drivers\\Builtin\\Pio";

inline constexpr WCHAR kDefaultThemePath[] = u"\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf";

// Capability bits of the model id (GetModelID).
inline constexpr DWORD kCapHdmiRow = 0x1;
inline constexpr DWORD kCapAnalogTv = 0x2;  // TV-out rows and S/PDIF
inline constexpr DWORD kCapHold = 0x4;
inline constexpr DWORD kCapAlarmFunction = 0x10;
inline constexpr DWORD kCapHdmiRange = 0x20;
inline constexpr DWORD kCapWifi = 0x40;
inline constexpr DWORD kCap3d = 0x80;
inline constexpr DWORD kCapCapacitiveTouch = 0x800;  // no calibration row
// Models tested as whole values.
inline constexpr DWORD kModelK4 = 5929;  // HDMI resolutions 1..3
inline constexpr DWORD kModelK6 = 7968;  // no TV output page

inline bool HasCap(DWORD modelId, DWORD bit) { return (modelId & bit) != 0; }

struct SettingsRecord {
    DWORD modelId = 0;
    // DISPLAY
    DWORD language = 9;
    DWORD sublanguage = 0;
    DWORD lcdBrightness = 8;
    DWORD lcdBrightness3d = 9;
    DWORD lcdContrast = 10;
    DWORD lcdRed = 7, lcdGreen = 7, lcdBlue = 7;
    DWORD tvOutMode = 0;
    DWORD tvOutBrightness = 5;
    DWORD tvOutContrast = 5;
    DWORD ntscDisplaySize = 0;
    DWORD hdmiResolution = 0;
    std::u16string themePath;  // "Current Flash File Path"
    DWORD lcdAutoOffBattery = 3;
    DWORD lcdAutoOffAdapter = 3;
    DWORD mode = 1;     // page shown at start, 1..8
    DWORD subMode = 0;  // focused row at start, 0 = the left menu
    // SOUND
    DWORD buttonSound = 1;
    std::u16string buttonSoundPath;  // "ButtonSoundFilePath"
    DWORD spdifOutput = 0;
    // SYSTEM
    DWORD alarmCycle = 0;
    DWORD alarmHour = 12;
    DWORD alarmMinute = 30;
    DWORD alarmAmPm = 1;
    DWORD alarmFunction = 0;
    DWORD alarmVolume = 25;
    DWORD alarmDuration = 0;
    DWORD startProgram = 0;
    DWORD sleep = 0;
    DWORD holdSetting = 1;
    DWORD powerAutoOffBattery = 3;
    DWORD powerAutoOffAdapter = 3;
    DWORD powerOffType = 1;
};

// The process's record (the pages share it).
SettingsRecord& Settings();

// Reads every setting into the record in the device's order, writing missing DWORDs back with
// their defaults (the two strings are only read), then mirrors "Power Off Type" into the Pio
// driver key. A key that can be neither opened nor created leaves its fields at 0. TRUE.
BOOL LoadSettings(SettingsRecord& record);
// Replaces every value outside its range by the fallback, in memory only. "Mode" 0 and 9 count
// as out of range (no page has those numbers), and a "Sub Mode" past the stored page's rows as
// 0: either would open the window on a page or row that does not exist.
void ValidateSettings(SettingsRecord& record);

// The HDMI resolutions the model offers: [first, last] and the fallback.
struct HdmiRange {
    DWORD first, last, fallback;
};
HdmiRange HdmiResolutionRange(DWORD modelId);

// Fixed tables.
inline constexpr std::array<DWORD, 4> kSleepTimesMs = {0, 1'800'000, 3'600'000, 7'200'000};
inline constexpr std::array<DWORD, 6> kLcdAutoOffSeconds = {0, 15, 30, 60, 120, 300};
inline constexpr std::array<DWORD, 8> kPowerAutoOffSeconds = {0, 60, 120, 180, 240, 300, 600, 1800};
inline constexpr std::array<DWORD, 7> kAlarmDurationMinutes = {0, 20, 40, 60, 80, 100, 120};
inline constexpr std::array<const WCHAR*, 5> kButtonSoundFiles = {
    u"",
    u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav",
    u"\\Program Files\\NemarApp\\Sound\\BALLOON.wav",
    u"\\Program Files\\NemarApp\\Sound\\BELL1.wav",
    u"\\Program Files\\NemarApp\\Sound\\BELL2.wav",
};

// Pages, by id 1..8, and their row counts.
inline constexpr int kPageDisplay = 1, kPageTvOut = 2, kPageSound = 3, kPageDateTime = 4,
                     kPageAlarm = 5, kPageSystem = 6, kPagePower = 7, kPageInfo = 8;
inline constexpr int kPageCount = 8;
inline constexpr std::array<int, kPageCount + 1> kRowsPerPage = {0, 9, 5, 2, 2, 5, 3, 6, 0};
inline bool PageExists(DWORD modelId, int page) {
    return page >= 1 && page <= kPageCount && !(page == kPageTvOut && modelId == kModelK6);
}

// Gregorian calendar.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

}  // namespace setdesk
