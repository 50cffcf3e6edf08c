// The alarm's volume, player and ringing time.
#include "controller/alarm.h"

#include "controller/volume_model.h"
#include "popups/popups.h"
#include "programs/launcher.h"
#include "shell_lifecycle.h"
#include "shell_messages.h"
#include "shell_settings.h"
#include "shell_state.h"

#include <algorithm>
#include <iterator>

namespace hubcore {

namespace {

// Minutes the alarm rings before the device goes off, by the stored duration index.
constexpr DWORD kAlarmMinutes[] = {0, 20, 40, 60, 80, 100, 120};

}  // namespace

DWORD AlarmRingMinutes(DWORD durationIndex) {
    // The settings program stores 0..6; a larger index rings for the longest time.
    return kAlarmMinutes[std::min<DWORD>(durationIndex, std::size(kAlarmMinutes) - 1)];
}

Alarm::Alarm(NM_ShellState& state, VolumeModel& volume, ShellPopups& popups)
    : m_state(state), m_volume(volume), m_popups(popups) {}

void Alarm::RunAlarmApp() {
    if (m_state.bootMode == 3)
        m_state.bootMode = 1;
    else if (m_state.bootMode == 4)
        m_state.bootMode = 2;
    else
        return;
    if (m_state.tvOutOn || m_state.tvOutRequested)
        return;
    DWORD volume = ReadSetting(kSystemKey, u"Alarm Volume", 25);
    DWORD function = ReadSetting(kSystemKey, u"Alarm Function", 0);
    DWORD duration = ReadSetting(kSystemKey, u"Alarm Duration", 0);
    NKDbgPrintfW(u"Main => RunAlarmApp(Volume: %d, Function: %d, Duration: %d)\r\n", volume,
                 function, duration);
    m_volume.SetMuteAndLevel(false, static_cast<int>(std::min<DWORD>(volume, kMaxVolumeLevel)));
    m_popups.OnVolumeChanged();
    OpenMenu();
    RunAlarmPlayer(static_cast<int>(function));
    if (duration != 0) {
        SetTimer(m_state.shellWindow, TIMER_ALARM_DURATION_ID,
                 AlarmRingMinutes(duration) * 60 * 1000, nullptr);
    }
}

}  // namespace hubcore
