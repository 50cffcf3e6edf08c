// CMainCtl: the start-up sequence, and what the controller does when programs announce
// themselves or hold the auto-off.
#include "main_ctl.h"

#include "auto_off_timeouts.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_state.h"
#include "programs/launcher.h"

#include "device/device_drivers.h"
#include "device/registry_helpers.h"
#include "device/usb_function.h"

#include <pm.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Outside programs whose announcement takes the busy pop-up down. The first group also keeps
// a running flag.
constexpr DWORD kBusyEndingIds[] = {32, 33, 34, 46, 47, 53, 42, 43, 44, 45,
                                    48, 52, 55, 56, 57, 63};

bool EndsBusyPopup(DWORD programId) {
    return std::find(std::begin(kBusyEndingIds), std::end(kBusyEndingIds), programId) !=
           std::end(kBusyEndingIds);
}

void SetRunningFlag(DWORD programId, BYTE value) {
    // Announcements can arrive without a state record; they then leave no flag behind.
    if (!g_shellState)
        return;
    // A null pointer means the program has no running flag, and the call changes nothing.
    if (BYTE* flag = g_shellState->RunningFlag(programId))
        *flag = value;
}

// The partner study program is paired with the audio player, which hears of it directly.
void TellAudioPlayer(UINT message) {
    PostToWindow(GetProgram(Program::kAudio).windowClass, nullptr, message, kProgramPartnerStudy,
                 0);
}

void UpdateHolds(std::vector<HoldRecord>& holders, DWORD programId, DWORD param) {
    if (param == 1)
        NM_ShellState::AddHold(holders, programId);
    else
        NM_ShellState::RemoveHold(holders, programId);
}

bool OnAdapterPower() {
    SYSTEM_POWER_STATUS_EX status{};
    // FALSE accepts the system's cached power status instead of asking the battery driver. A
    // failed query, or a line status other than 1 such as unknown, counts as battery power.
    return GetSystemPowerStatusEx(&status, FALSE) && status.ACLineStatus == 1;
}

}  // namespace

CMainCtl* ShellController() {
    // Callers must be ready for null, both when there is no state record and when its controller
    // is not set.
    return g_shellState ? g_shellState->controller : nullptr;
}

ShellServices* ShellServicesIfRunning() {
    CMainCtl* controller = ShellController();
    return controller ? &controller->Services() : nullptr;
}

CMainCtl::CMainCtl() : m_services(MakeShellServices()) {}

CMainCtl::~CMainCtl() = default;

void CMainCtl::Start(HINSTANCE instance) {
    // The pop-ups come first, so that the later steps and the watcher threads find them already
    // created.
    m_services->CreatePopups(instance);
    CloseLauncherWindow();
    std::vector<std::u16string> usbClients;
    NM_ListUSBClients(usbClients);
    m_services->GetRegistryInfo();
    m_services->CheckContentFolders(true);
    WriteDeviceInfo();
    m_services->ApplyStoredBrightness();
    // False means no program holds the auto-off; the hold handlers below pass the same argument
    // from their lists.
    ApplyLCDTimeouts(3, false);
    ApplyPowerTimeouts(7, false);
    if (g_shellState && g_shellState->HasModelBit(kModelHasWiFi)) {
        // WiFi starts off at every boot; the restoration program switches it back on when
        // the user had it on.
        NM_SetWiFiPowerOff();
        RegWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SYSTEM", u"WiFi State", 0);
        Sleep(1);
        RunWiFiRestoration();
    }
    m_services->CheckMenuMoviePath();
    RunSettings(u"/HIDE");
    RunGameManager(u"/install_dev_info");
    RunButtonSound();
    RunSystemTray();
    if (g_shellState) {
        g_shellState->bootMode = NM_GetBootMode();
        if (g_shellState->bootMode == 1)
            RunAlarmProcess();
    }
    // Started only after the pop-ups, the stored settings and the helper programs, because the
    // watcher threads begin calling into the shell as soon as they run.
    m_services->StartWatchers();
    if (NM_GetUSBMode() != 0)
        NM_SetUSBMode(0);
    // Kept last, since it may hand the device to the updater or the factory test instead of the
    // menu.
    StartupUpdateOrTest();
}

// Each step that takes over ends the sequence, so the menu opens only when neither an updater nor
// the factory test was started. A package that fails to unpack, or an updater that fails to start,
// counts as no update and start-up goes on.
void CMainCtl::StartupUpdateOrTest() {
    if (CheckFirmwareUpdate())
        return;
    // The firmware package lies in "\NAND\", so the update check above need not wait for the card.
    NM_WaitForSDCard();
    if (RunFactoryTest())
        return;
    OpenMenuUnlessStartProgram();
}

void CMainCtl::Shutdown() {
    // The watchers go before the pop-ups, because their actions may still call into the shell
    // while they run.
    m_services->StopWatchers();
    m_services->DestroyPopups();
}

void CMainCtl::OnNotifyAppStart(DWORD programId) {
    NKDbgPrintfW(u"[ %s ] - nAppID = %d\r\n", u"CMainCtl::OnNotifyAppStart", programId);
    // The checks below are independent: one id can set its flag, end the busy pop-up and match a
    // special case as well.
    SetRunningFlag(programId, 1);
    if (EndsBusyPopup(programId))
        m_services->HideWaitWindow();
    if (programId == kProgramPartnerStudy)
        TellAudioPlayer(MAIN_CMD_APP_START);
    if (programId == kProgramOutsideGame) {
        SendToWindow(GetProgram(Program::kContent).windowClass, nullptr, WM_CLOSE, 0, 0);
        CloseConflictingPrograms(CompatibilityKeyName(kKeyOutsideGame));
    }
}

void CMainCtl::OnNotifyAppEnd(DWORD programId) {
    NKDbgPrintfW(u"[ %s ] - nAppID = %d\r\n", u"CMainCtl::OnNotifyAppEnd", programId);
    // Only the flag and the audio player's notice mirror the start; programs closed for an outside
    // game are not started again here.
    SetRunningFlag(programId, 0);
    if (programId == kProgramPartnerStudy)
        TellAudioPlayer(MAIN_CMD_APP_END);
}

void CMainCtl::OnLCDAutoOffState(DWORD programId, DWORD param) {
    NKDbgPrintfW(u"======> OnLCDAutoOffState:   ProgramID = %d, AutoOffParam = 0x%X\r\n",
                 programId, param);
    if (programId == kNoProgram || !g_shellState)
        return;
    std::vector<HoldRecord>& holders = g_shellState->lcdHolders;
    // The list is updated before the user's setting is read, so holds and releases are recorded
    // even while the auto-off is switched off, and a later call works from the right holders.
    UpdateHolds(holders, programId, param);
    // With the auto-off switched off by the user there is nothing to suspend or restore.
    DWORD setting = 3;
    // The setting is kept separately for adapter and battery, so the value tested depends on the
    // power source at this moment. A missing value counts as 3 and does not stop the call.
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY",
                        OnAdapterPower() ? u"LCD AutoOff Adapter" : u"LCD AutoOff Battery",
                        &setting, 3);
    if (setting == 0)
        return;
    NKDbgPrintfW(u"======> OnLCDAutoOffState:   bSetLCDAutoOff_Disable = %d\r\n",
                 holders.empty() ? 0 : 1);
    // The whole list decides, not this one request: if programs 32 and 33 both hold and 32
    // releases, the argument is still true; it turns false when 33 releases too.
    ApplyLCDTimeouts(4, !holders.empty());
}

void CMainCtl::OnPowerAutoOffState(DWORD programId, DWORD param) {
    NKDbgPrintfW(u"======> OnPowerAutoOffState: ProgramID = %d, AutoOffParam = 0x%X\r\n",
                 programId, param);
    if (programId == kNoProgram || !g_shellState)
        return;
    std::vector<HoldRecord>& holders = g_shellState->powerHolders;
    UpdateHolds(holders, programId, param);
    NKDbgPrintfW(u"======> OnPowerAutoOffState: bSetPowerAutoOff_Disable = %d\r\n",
                 holders.empty() ? 0 : 1);
    // Unlike the LCD handler, this one consults no user setting first, so each accepted request
    // applies the timeouts again.
    ApplyPowerTimeouts(8, !holders.empty());
}
