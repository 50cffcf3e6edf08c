// The settings model: load order, defaults and ranges of every value (see settings_record.h).
#include "settings_record.h"

#include "device/registry_helpers.h"
#include "device/settings_registry.h"

namespace setdesk {

namespace {

// Fills one settings record from the registry through tables that pair a key and value name with a
// pointer to a record field, then repairs the record against a second table of ranges. The model
// id has to be in the record before either step, because the capability checks, the HDMI default
// and the page check read it. Loading comes first; validation works on memory alone, so a repaired
// value reaches the registry only if something else writes it. The calendar helpers at the end do
// not touch the record.
struct DwordSetting {
    const WCHAR* key;
    const WCHAR* name;
    DWORD SettingsRecord::*field;
    DWORD defaultValue;
    DWORD onlyWithCap;  // 0: every model
};

// The device's load order; the strings are read at their places in ReadStrings below.
constexpr DwordSetting kDisplayBeforeTheme[] = {
    {kDisplayKey, u"language", &SettingsRecord::language, 9, 0},
    {kDisplayKey, u"sublanguage", &SettingsRecord::sublanguage, 0, 0},
    {kDisplayKey, u"LCD Brightness", &SettingsRecord::lcdBrightness, 8, 0},
    {kDisplayKey, u"LCD Brightness 3D", &SettingsRecord::lcdBrightness3d, 9, kCap3d},
    {kDisplayKey, u"LCD Contrast", &SettingsRecord::lcdContrast, 10, 0},
    {kDisplayKey, u"LCD Color R", &SettingsRecord::lcdRed, 7, 0},
    {kDisplayKey, u"LCD Color G", &SettingsRecord::lcdGreen, 7, 0},
    {kDisplayKey, u"LCD Color B", &SettingsRecord::lcdBlue, 7, 0},
    {kDisplayKey, u"TV Out Mode", &SettingsRecord::tvOutMode, 0, 0},
    {kDisplayKey, u"TV Out Brightness", &SettingsRecord::tvOutBrightness, 5, 0},
    {kDisplayKey, u"TV Out Contrast", &SettingsRecord::tvOutContrast, 5, 0},
    {kDisplayKey, u"NTSC Display Size", &SettingsRecord::ntscDisplaySize, 0, 0},
};
// The gap between this table and the one above is where LoadSettings reads the HDMI resolution,
// whose default depends on the model, and the theme path, which is a string. Neither fits a
// DwordSetting row.
constexpr DwordSetting kDisplayAfterTheme[] = {
    {kDisplayKey, u"LCD AutoOff Battery", &SettingsRecord::lcdAutoOffBattery, 3, 0},
    {kDisplayKey, u"LCD AutoOff Adapter", &SettingsRecord::lcdAutoOffAdapter, 3, 0},
    {kDisplayKey, u"Mode", &SettingsRecord::mode, 1, 0},
    {kDisplayKey, u"Sub Mode", &SettingsRecord::subMode, 0, 0},
};
// The row has no capability condition, so the value is loaded on models whose Sound page lacks the
// S/PDIF row too.
constexpr DwordSetting kSoundAfterPath[] = {
    {kSoundKey, u"SPDIF Output", &SettingsRecord::spdifOutput, 0, 0},
};
// The alarm defaults belong together: hour 12, minute 30 and AMPM 1 mean half past noon.
constexpr DwordSetting kSystem[] = {
    {kSystemKey, u"Alarm Cycle", &SettingsRecord::alarmCycle, 0, 0},
    {kSystemKey, u"Alarm Hour", &SettingsRecord::alarmHour, 12, 0},
    {kSystemKey, u"Alarm Minute", &SettingsRecord::alarmMinute, 30, 0},
    {kSystemKey, u"Alarm AMPM", &SettingsRecord::alarmAmPm, 1, 0},
    {kSystemKey, u"Alarm Function", &SettingsRecord::alarmFunction, 0, 0},
    {kSystemKey, u"Alarm Volume", &SettingsRecord::alarmVolume, 25, 0},
    {kSystemKey, u"Alarm Duration", &SettingsRecord::alarmDuration, 0, 0},
    {kSystemKey, u"Start Program", &SettingsRecord::startProgram, 0, 0},
    {kSystemKey, u"Sleep", &SettingsRecord::sleep, 0, 0},
    {kSystemKey, u"Hold Setting", &SettingsRecord::holdSetting, 1, 0},
    {kSystemKey, u"Power AutoOff Battery", &SettingsRecord::powerAutoOffBattery, 3, 0},
    {kSystemKey, u"Power AutoOff Adapter", &SettingsRecord::powerAutoOffAdapter, 3, 0},
    {kSystemKey, u"Power Off Type", &SettingsRecord::powerOffType, 1, 0},
};

// A key that can be neither opened nor created leaves the field at 0 (validation then puts the
// fallback where 0 is out of range).
void ReadDwords(SettingsRecord& record, const DwordSetting* first, const DwordSetting* last) {
    for (const DwordSetting* s = first; s != last; ++s) {
        // A skipped row leaves its field untouched and asks nothing of the registry: without
        // kCap3d, lcdBrightness3d keeps the 9 it was initialised with.
        if (s->onlyWithCap && !HasCap(record.modelId, s->onlyWithCap))
            continue;
        DWORD value = 0;
        RegReadDWORDDefault(HKEY_LOCAL_MACHINE, s->key, s->name, &value, s->defaultValue);
        record.*(s->field) = value;
    }
}

// N is deduced from the array, so a row added to a table is loaded without a count to update.
template <size_t N>
void ReadDwords(SettingsRecord& record, const DwordSetting (&table)[N]) {
    ReadDwords(record, table, table + N);
}

// Valid ranges, and the value put in place of anything else.
struct RangeRule {
    DWORD SettingsRecord::*field;
    DWORD first, last, fallback;
};
// Each fallback repeats the load default of its field, so change the two together. Several upper
// limits are also the last index of a table in the header, such as 3 for sleep and kSleepTimesMs.
// A field left at 0 by a failed key ends differently by row: brightness 0 is below 1 and becomes
// 8, contrast 0 is valid and stays.
constexpr RangeRule kRanges[] = {
    {&SettingsRecord::lcdBrightness, 1, 10, 8},
    {&SettingsRecord::lcdBrightness3d, 1, 10, 9},
    {&SettingsRecord::lcdContrast, 0, 20, 10},
    {&SettingsRecord::lcdRed, 0, 14, 7},
    {&SettingsRecord::lcdGreen, 0, 14, 7},
    {&SettingsRecord::lcdBlue, 0, 14, 7},
    {&SettingsRecord::tvOutMode, 0, 1, 0},
    {&SettingsRecord::tvOutBrightness, 1, 10, 5},
    {&SettingsRecord::tvOutContrast, 1, 10, 5},
    {&SettingsRecord::ntscDisplaySize, 0, 2, 0},
    {&SettingsRecord::lcdAutoOffBattery, 0, 5, 3},
    {&SettingsRecord::lcdAutoOffAdapter, 0, 5, 3},
    {&SettingsRecord::mode, 1, 8, 1},
    {&SettingsRecord::buttonSound, 0, 4, 1},
    {&SettingsRecord::spdifOutput, 0, 1, 0},
    {&SettingsRecord::startProgram, 0, 1, 0},
    {&SettingsRecord::sleep, 0, 3, 0},
    {&SettingsRecord::holdSetting, 0, 2, 1},
    {&SettingsRecord::powerAutoOffBattery, 0, 7, 3},
    {&SettingsRecord::powerAutoOffAdapter, 0, 7, 3},
    {&SettingsRecord::powerOffType, 1, 2, 1},
    {&SettingsRecord::alarmCycle, 0, 2, 0},
    {&SettingsRecord::alarmHour, 1, 12, 12},
    {&SettingsRecord::alarmMinute, 0, 59, 30},
    {&SettingsRecord::alarmAmPm, 0, 1, 1},
    {&SettingsRecord::alarmFunction, 0, 2, 0},
    {&SettingsRecord::alarmVolume, 0, 40, 25},
    {&SettingsRecord::alarmDuration, 0, 6, 0},
};

// Does not move a value to the nearest limit: contrast 25 in 0..20 becomes the fallback 10, not
// 20. Both limits are themselves valid.
void Clamp(DWORD& value, DWORD first, DWORD last, DWORD fallback) {
    if (value < first || value > last)
        value = fallback;
}

// The accepted numbers have gaps (8 is refused between 7 and 9), so the language cannot be a
// first-to-last row of kRanges.
bool IsLanguageWithLibrary(DWORD language) {
    for (DWORD known : {7u, 9u, 13u, 17u, 18u, 25u})
        if (language == known)
            return true;
    return false;
}

}  // namespace

// The record is built on the first call and shared by reference from then on. Its modelId is 0
// until RunSettings fills it in.
SettingsRecord& Settings() {
    static SettingsRecord record;
    return record;
}

HdmiRange HdmiResolutionRange(DWORD modelId) {
    if (!HasCap(modelId, kCapHdmiRange))
        return {0, 2, 0};
    // 5929 is 0x1729, which contains the 0x20 bit, so this model gets past the check above and
    // needs its own case. Its fallback 2 equals the default LoadSettings uses for it.
    if (modelId == kModelK4)
        return {1, 3, 2};
    return {0, 4, 0};
}

BOOL LoadSettings(SettingsRecord& record) {
    ReadDwords(record, kDisplayBeforeTheme);
    DWORD hdmi = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kDisplayKey, u"HDMI Resolution", &hdmi,
                        record.modelId == kModelK4 ? 2 : 0);
    record.hdmiResolution = hdmi;
    // Neither this path nor the sound path below has a validation rule; both stay as read.
    record.themePath = RegReadWString(HKEY_LOCAL_MACHINE, kDisplayKey,
                                      u"Current Flash File Path", kDefaultThemePath);
    ReadDwords(record, kDisplayAfterTheme);
    DWORD buttonSound = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", &buttonSound, 1);
    record.buttonSound = buttonSound;
    record.buttonSoundPath = RegReadWString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath",
                                            kButtonSoundFiles[1]);
    ReadDwords(record, kSoundAfterPath);
    ReadDwords(record, kSystem);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType", record.powerOffType);
    return TRUE;
}

void ValidateSettings(SettingsRecord& record) {
    if (!IsLanguageWithLibrary(record.language))
        record.language = 9;
    record.sublanguage = 0;
    for (const RangeRule& rule : kRanges)
        Clamp(record.*(rule.field), rule.first, rule.last, rule.fallback);
    const HdmiRange hdmi = HdmiResolutionRange(record.modelId);
    Clamp(record.hdmiResolution, hdmi.first, hdmi.last, hdmi.fallback);
    if (!HasCap(record.modelId, kCapAlarmFunction))
        record.alarmFunction = 0;
    // The range table has already brought mode into 1..8, so what is left to catch is page 2 on
    // kModelK6.
    if (!PageExists(record.modelId, static_cast<int>(record.mode)))
        record.mode = 1;
    // Has to come after mode is final, since mode indexes the nine entries of kRowsPerPage. Page 3
    // has 2 rows: subMode 2 stays, 3 becomes 0.
    if (record.subMode > static_cast<DWORD>(kRowsPerPage[record.mode]))
        record.subMode = 0;
}

// 2028 is a leap year, 1900 is not (divisible by 100 but not by 400), 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the index below within the table; a month such as 0 or 13 gets 31.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace setdesk
