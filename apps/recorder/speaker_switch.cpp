// SPK1: calls, each on its own open of the driver as the device's recorder makes them.
#include "speaker_switch.h"

#include "setting_rows.h"

#include <nemar/driver_contract.h>

namespace voxcap {

namespace {

// The device names the mode call IOCTL_SPK_SET_MODE; the driver contract IOCTL_SPK_WRITEDATA.
constexpr DWORD kSetMode = IOCTL_SPK_WRITEDATA;

void SpeakerCall(DWORD code, DWORD word) {
    HANDLE driver =
        CreateFileW(u"SPK1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (driver == INVALID_HANDLE_VALUE)
        return;
    DeviceIoControl(driver, code, &word, sizeof word, nullptr, 0, nullptr, nullptr);
    CloseHandle(driver);
}

}  // namespace

void MicrophoneOn(int level) {
    SpeakerCall(IOCTL_SPK_MIC_INPUT, SPK_MIC_ON);
    SetMicrophoneGain(level);
}

void MicrophoneOff() {
    SpeakerCall(IOCTL_SPK_MIC_INPUT, SPK_MIC_OFF);
}

void SetMicrophoneGain(int level) {
    SpeakerCall(kSetMode, MicGainWord(level));
}

void SetSpeakerRoute(DWORD route) {
    SpeakerCall(kSetMode, SpeakerModeWord(SPK_SETTING_ROUTE, route));
}

void RestoreSpeakerRoute(DWORD audioOutMode) {
    if (audioOutMode == 0)
        SetSpeakerRoute(1);
    else if (audioOutMode == 1)
        SetSpeakerRoute(2);
}

}  // namespace voxcap
