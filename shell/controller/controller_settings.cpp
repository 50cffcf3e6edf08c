// The stored settings the controller applies at boot and after a resume: the clock's floor,
// font defaults, power-off type, hold, button sound, S/PDIF, volume, sleep timer, panel
// picture and brightness, the menu movie and the content folders.
#include "controller/device_controller.h"
#include "controller/font_defaults.h"

#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_strings.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"

#include <string>

namespace {

// Carries stored registry values into the drivers and the shared shell state. GetRegistryInfo is
// the broad pass: it corrects the clock, seeds the fonts, resets the hold and sleep values, then
// hands the sound, volume and panel settings on. Brightness, the menu movie and the content
// folders have entry points of their own, so a caller can run them separately. The reads carry
// fallbacks, so a value that was never stored still has a defined result.
constexpr WCHAR kFontResetKey[] = u"NEMAR\\CONFIG\\FONT\\Reset";
constexpr WCHAR kFontDefaultKey[] = u"NEMAR\\CONFIG\\FONT\\Default";
constexpr WCHAR kDefaultMovie[] = u"\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf";
constexpr WCHAR kDefaultClick[] = u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav";
constexpr int kMsgMovieMissing = 246;
constexpr WORD kEarliestYear = 2017;

// True for files and folders alike, because only the failure value is tested.
bool Exists(const WCHAR* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// A clock that lost its time comes back in an old year; the programs' calendars start in 2017.
void RaiseClockToEarliestYear() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Only the year decides: 31 December 2016 becomes 1 January 2017, while a date from 2017 on is
    // left alone. The time of day is kept, since only the date fields are overwritten.
    if (now.wYear >= kEarliestYear)
        return;
    now.wYear = kEarliestYear;
    now.wMonth = 1;
    now.wDay = 1;
    now.wDayOfWeek = 0;  // 1 January 2017 was a Sunday
    SetLocalTime(&now);
}

}  // namespace

FontDefault FontForLanguage(LANGID language) {
    // A LANGID holds the primary language in its low 10 bits and the sublanguage above them:
    // 0x0804 gives primary 4 and sub 2, 0x0404 gives primary 4 and sub 1.
    WORD primary = language & 0x3FF;
    WORD sub = language >> 10;
    switch (primary) {
        case 7:
        case 9:
        case 13:
        case 25:
            return {u"Tahoma", 14, 6, 400};
        case 4:
            if (sub == 1)
                return {u"Tahoma", 14, 0, 400};
            if (sub == 2)
                return {u"Tahoma", 14, 0, 700};
            // Any other sublanguage of 4, such as 0x0C04 with sub 3, gets the Arial fallback at
            // the end.
            break;
        case 17:
            return {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 12, 0, 700};
        case 18:
            return {u"\uAD74\uB9BC", 12, 0, 700};
        default:
            break;
    }
    return {u"Arial", 12, 0, 700};
}

void DeviceController::GetRegistryInfo() {
    NKDbgPrintfW(u"Main ==> GetRegistryInfo() +++\r\n");
    RaiseClockToEarliestYear();
    ApplyFontDefaults();

    // Copies the setting to the value DevicePower::OnPowerOff reads; with nothing stored it
    // becomes 1, a full power-off.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType",
                  ReadSetting(kSystemKey, u"Power Off Type", 1));
    // Written before the broadcast, so a window that rereads the value on WM_HOLD_OFF finds 0.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 0);
    PostMessageW(HWND_BROADCAST, WM_HOLD_OFF, 0, 0);

    m_state.buttonSound = ReadSetting(kSoundKey, u"Button Sound", 1);
    m_state.buttonSoundPath =
        RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", kDefaultClick);

    NM_SetSPDIFOutput(ReadSetting(kSoundKey, u"SPDIF Output", 0) ? TRUE : FALSE);
    m_volume.RestoreVolume();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Sleep", 0);
    ApplyPanelPicture();
    NKDbgPrintfW(u"Main ==> GetRegistryInfo() ---\r\n");
}

void DeviceController::ApplyPanelPicture() {
    NM_SetLCDContrast(ReadSetting(kDisplayKey, u"LCD Contrast", 10));
    NM_SetLCDColor(ReadSetting(kDisplayKey, u"LCD Color R", 7),
                   ReadSetting(kDisplayKey, u"LCD Color G", 7),
                   ReadSetting(kDisplayKey, u"LCD Color B", 7));
}

void DeviceController::ApplyFontDefaults() {
    FontDefault font = FontForLanguage(GetSystemDefaultLangID());
    struct Value {
        const WCHAR* name;
        DWORD number;
    };
    const Value kNumbers[] = {
        {u"Height", font.height}, {u"Width", font.width}, {u"Weight", font.weight}};
    // The Reset key is rewritten on each run and so follows the system language, while Default
    // only has its gaps filled. If Default holds a FaceName but no Weight, the face stays and only
    // the weight is added.
    RegWriteString(HKEY_LOCAL_MACHINE, kFontResetKey, u"FaceName", font.face);
    for (const Value& v : kNumbers)
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kFontResetKey, v.name, v.number);
    // The user's own choice stays: only missing values are filled in.
    if (!RegValueExists(HKEY_LOCAL_MACHINE, kFontDefaultKey, u"FaceName"))
        RegWriteString(HKEY_LOCAL_MACHINE, kFontDefaultKey, u"FaceName", font.face);
    for (const Value& v : kNumbers)
        if (!RegValueExists(HKEY_LOCAL_MACHINE, kFontDefaultKey, v.name))
            RegWriteDWORD(HKEY_LOCAL_MACHINE, kFontDefaultKey, v.name, v.number);
}

void DeviceController::ApplyStoredBrightness() {
    DWORD level = ReadSetting(kDisplayKey, u"LCD Brightness", 8);
    // Zero or anything above 10 is ignored and the panel keeps its present level.
    if (level >= 1 && level <= 10)
        NM_SetLCDBrightness(m_state.modelId, level);
}

void DeviceController::CheckMenuMoviePath() {
    std::u16string path =
        RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", kDefaultMovie);
    // The default path is not looked up on disk, so the message box appears only for a different
    // stored path that no longer exists.
    if (path != kDefaultMovie && !Exists(path.c_str())) {
        path = kDefaultMovie;
        const WCHAR* text = ShellString(kMsgMovieMissing);
        NM_ShowMsgBox(nullptr, text ? text : u"", 17, 3000, 0, 0);
    }
    // Written even when the path did not change, so a registry without the value receives the
    // default.
    RegWriteString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", path.c_str());
}

bool DeviceController::CheckContentFolders(bool initial) {
    // While \NAND is absent the flags keep their last values, so a missing volume is not reported
    // as removed content.
    if (!Exists(u"\\NAND"))
        return false;
    DWORD study = Exists(u"\\NAND\\MOVIE\\MegaStudy\\AlphaBrain") ? 1 : 0;
    DWORD game = Exists(u"\\NAND\\VUZ Game") ? 1 : 0;
    // Must be worked out before the two assignments below, which overwrite the old values it
    // compares with.
    bool changed = study != m_state.studyContentPresent || game != m_state.gameFolderPresent;
    m_state.studyContentPresent = study;
    m_state.gameFolderPresent = game;
    return initial || changed;
}
