// The stored settings applied at boot and after a resume.
#include "controller/boot_settings.h"

#include "controller/display_outputs.h"
#include "controller/font_defaults.h"
#include "controller/volume_model.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"
#include "shell_strings.h"

#include "device/device_drivers.h"
#include "device/message_box.h"
#include "device/registry_helpers.h"

#include <string>

namespace hubcore {

namespace {

// Brings the running device in line with the stored settings. GetRegistryInfo does the main pass:
// it corrects the clock, resets the hold and sleep flags, fills the shared shell state and passes
// sound settings on to the driver and the volume model. Brightness, the menu movie path and the
// content folders have methods of their own, which GetRegistryInfo does not call. The state and
// volume model are held by reference and must outlive the object.
constexpr WCHAR kDefaultMovie[] = u"\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf";
constexpr WCHAR kDefaultClick[] = u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav";
constexpr int kMsgMovieMissing = 246;
constexpr WORD kEarliestYear = 2017;

// True for folders as well as files; both kinds are checked with it below.
bool Exists(const WCHAR* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// A clock that lost its time comes back in an old year; the programs' calendars start in 2017.
void RaiseClockToEarliestYear() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (now.wYear >= kEarliestYear)
        return;
    // Only the date is replaced and the time of day is kept: 12 May 2006, 14:30 becomes 1 January
    // 2017, 14:30.
    now.wYear = kEarliestYear;
    now.wMonth = 1;
    now.wDay = 1;
    now.wDayOfWeek = 0;  // 1 January 2017 was a Sunday
    SetLocalTime(&now);
}

}  // namespace

BootSettings::BootSettings(NM_ShellState& state, VolumeModel& volume)
    : m_state(state), m_volume(volume) {}

void BootSettings::GetRegistryInfo() {
    NKDbgPrintfW(u"Main ==> GetRegistryInfo() +++\r\n");
    RaiseClockToEarliestYear();
    ApplyFontDefaults();

    RegWriteDWORD(HKEY_LOCAL_MACHINE, kPioKey, u"OffType",
                  ReadSetting(kSystemKey, u"Power Off Type", 1));
    // Cleared before the broadcast, so a program that reads the flag on WM_HOLD_OFF finds 0. The
    // message is posted, so this does not wait for the receivers.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Hold On", 0);
    PostMessageW(HWND_BROADCAST, WM_HOLD_OFF, 0, 0);

    m_state.buttonSound = ReadSetting(kSoundKey, u"Button Sound", 1);
    m_state.buttonSoundPath =
        RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath", kDefaultClick);

    // Any nonzero stored value counts as on.
    NM_SetSPDIFOutput(ReadSetting(kSoundKey, u"SPDIF Output", 0) ? TRUE : FALSE);
    m_volume.RestoreVolume();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Sleep", 0);
    ApplyPanelPicture();
    NKDbgPrintfW(u"Main ==> GetRegistryInfo() ---\r\n");
}

void BootSettings::ApplyStoredBrightness() {
    DWORD level = ReadSetting(kDisplayKey, u"LCD Brightness", 8);
    // A level outside 1 to 10 is not sent, which leaves the panel as it is; a missing one counts
    // as 8.
    if (level >= 1 && level <= 10)
        NM_SetLCDBrightness(m_state.modelId, level);
}

void BootSettings::CheckMenuMoviePath() {
    std::u16string path =
        RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", kDefaultMovie);
    // The default path is accepted without looking for the file. The comparison is exact, so the
    // same path in other letter case is checked on disk.
    if (path != kDefaultMovie && !Exists(path.c_str())) {
        path = kDefaultMovie;
        const WCHAR* text = ShellString(kMsgMovieMissing);
        NM_ShowMsgBox(nullptr, text ? text : u"", 17, 3000, 0, 0);
    }
    // Written in every case, so the value also gets stored when it was missing.
    RegWriteString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path", path.c_str());
}

bool BootSettings::CheckContentFolders(bool initial) {
    // Without the NAND folder the answer is false even on the initial call, and the remembered
    // flags stay as they were.
    if (!Exists(u"\\NAND"))
        return false;
    DWORD study = Exists(u"\\NAND\\MOVIE\\MegaStudy\\AlphaBrain") ? 1 : 0;
    DWORD game = Exists(u"\\NAND\\VUZ Game") ? 1 : 0;
    // Compared before the state is overwritten; afterwards the difference would be lost.
    bool changed = study != m_state.studyContentPresent || game != m_state.gameFolderPresent;
    m_state.studyContentPresent = study;
    m_state.gameFolderPresent = game;
    return initial || changed;
}

}  // namespace hubcore
