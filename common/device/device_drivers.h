// One function per driver operation of the device's hardware: keys and cables (BTN1:),
// backlight and panel (BKL1:), speaker amplifier (SPK1:), power-management unit (PMU1:),
// TV-out encoder (TVO1:) and the display bus clock (HAL), plus the model id that selects
// per-model behaviour. Each call opens its device, sends one control code (or the few
// listed) and closes it again; failures are traced and reported by the result only.
#pragma once

#include <windows.h>

// Model id: feature bits derived from the USB product id.
DWORD GetModelID();
DWORD ModelIDFromProductID(DWORD productId);

// Keys, cables and card.
void NM_WaitForSDCard();
BOOL NM_GetButtonState(BYTE mask);
BOOL NM_IsEarphoneAttached();
BOOL NM_IsAVCableAttached();
void NM_SetKeyBusy(BOOL busy);

// Backlight and panel.
BOOL SetLCDOnOff(BOOL on);
BOOL NM_SetLCDOn();
BOOL NM_SetLCDOff();
void NM_SetBKLPowerMode(DWORD mode);
BOOL NM_GetLCDStatus();
BOOL NM_SetLCDBrightness(DWORD modelId, DWORD level);
DWORD LCDBrightnessValue(DWORD modelId, DWORD level);  // the table entry sent
void NM_SetLCDContrast(DWORD level);
void NM_SetLCDColor(DWORD red, DWORD green, DWORD blue);

// Speaker amplifier. NM_SetSpeakerMode: 0 on success, -1 on failure.
int NM_SetSpeakerMode(DWORD modeWord);
int NM_SetSpeakerMode0();
int NM_SetSpeakerMode1();
int NM_SetSpeakerMode2();
int NM_SetSPDIFOutput(BOOL on);
void NM_SetSpkPowerOff(BOOL wifiOn);

// Power-management unit.
void NM_GetSerialNumber(BYTE serial[16]);
void NM_GetBootVersion(DWORD* major, DWORD* minor);
BYTE NM_GetBootMode();
void NM_SetWiFiPowerOn();
void NM_SetWiFiPowerOff();
DWORD NM_GetWiFiPowerState();
void NM_SetHDMIPower(BOOL on);
void NM_SetUMSReady();
void NM_VideoClockControl(DWORD level);
BOOL NM_CheckHDMICableAttached(DWORD modelId);

// TV-out encoder; levels 0..10 with 5 neutral.
void NM_SetTVOutMode(DWORD mode);
void NM_SetTVOutMode0();
void NM_SetTVOutMode288();
void NM_StopTVOut();
void NM_SetTVOutBrightness(int level);
void NM_SetTVOutContrast(int level);

// Display bus clock for HDMI.
void NM_SetDDIClockForHDMI(BOOL on);

// The audio player's own forms of the shared names.
namespace audioplayer {
void NM_SetBKLPowerMode(BYTE mode, BYTE subMode);  // two bytes
int NM_SetSpeakerMode(DWORD modeWord);             // traces nothing
void NM_SetSpeakerLevel(DWORD level);              // 0..24, remembered
void NM_SetStereoWidening(DWORD level);            // 0..15
DWORD LastSpeakerLevel();
}  // namespace audioplayer

// The video player's form: its "3D Stereo" setting on or off.
namespace videoplayer {
void NM_SetStereoWidening(BOOL stereo3D);
}  // namespace videoplayer
