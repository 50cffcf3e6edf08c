// The device-watch cycle: hold switch, keys, earphone, USB cable and TV-out cables, then the
// battery every 11th cycle.
#include "watchers/device_watch_step.h"

#include "shell_messages.h"

#include <nemar/driver_contract.h>

#include <numeric>

namespace {

// From this poll on a held volume key is a long press.
constexpr int kLongPressPolls = 6;
// Polls of a held power key before it powers off (the eighth in a row acts).
constexpr int kPowerOffPolls = 7;
constexpr int kLowBatteryEvery = 30;
constexpr int kBatteryEvery = 10;

class Actions {
public:
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        m_list.push_back({WatchActionKind::kPostShell, message, wParam, lParam});
    }
    void PostKey(WPARAM kind, LPARAM key) { Post(WM_MAIN_COMMAND, kind, key); }
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        m_list.push_back({WatchActionKind::kSendShell, message, wParam, lParam});
    }
    void PostVideoPlayer(UINT message) {
        m_list.push_back({WatchActionKind::kPostVideoPlayer, message});
    }
    void Do(WatchActionKind kind, WPARAM wParam = 0) { m_list.push_back({kind, 0, wParam}); }
    void Trace(const WCHAR* text) { m_list.push_back({WatchActionKind::kTrace, 0, 0, 0, text}); }
    void Sleep(DWORD ms) { Do(WatchActionKind::kSleep, ms); }
    std::vector<WatchAction> Take() { return std::move(m_list); }

private:
    std::vector<WatchAction> m_list;
};

bool TvOutActive(const NM_ShellState& state) {
    return state.tvOutRequested || state.tvOutOn;
}

// Rewind for volume up and fast-forward for volume down; the other way on one model.
LPARAM SeekKey(BYTE key, DWORD modelId) {
    bool up = key == KEYCODE_VOLUP;
    if (modelId == kModelSwappedVolumeKeys)
        up = !up;
    return up ? 11 : 8;
}

// Previous for volume up and next for volume down; the other way on one model.
LPARAM TrackKey(BYTE key, DWORD modelId) {
    bool up = key == KEYCODE_VOLUP;
    if (modelId == kModelSwappedVolumeKeys)
        up = !up;
    return up ? 5 : 7;
}

void ForgetPowerPress(WatchCounters& counters) {
    counters.powerPolls = 0;
    counters.powerWasDown = false;
    counters.powerReleasePolls = 0;
}

void OnHoldSwitch(BYTE bits, NM_ShellState& state, WatchCounters& counters, Actions& out) {
    bool locked = (bits & KEYSTATUS_HOLD) != 0;
    if (locked == (state.holdOn != 0))
        return;
    state.holdOn = locked ? 1 : 0;
    out.PostKey(MAIN_CMD_KEY_STATE, locked ? 8 : 0);
    counters.volumeKey = KEYCODE_NONE;
    counters.volumePolls = 0;
    ForgetPowerPress(counters);
    out.Sleep(200);
}

void OnPowerKeyDown(NM_ShellState& state, WatchCounters& counters, Actions& out) {
    counters.powerWasDown = true;
    counters.powerReleasePolls = 0;
    if (counters.powerPolls < kPowerOffPolls) {
        ++counters.powerPolls;
        out.Sleep(50);
        return;
    }
    state.powerKeyHeld = 1;
    ForgetPowerPress(counters);
    if (!TvOutActive(state))
        out.Do(WatchActionKind::kPanelOn);
    out.Do(WatchActionKind::kCloseMessageBox);
    out.PostKey(MAIN_CMD_KEY_STATE, KEYCODE_POWER);
    out.Sleep(50);
}

void OnVolumeKeyDown(BYTE key, NM_ShellState& state, WatchCounters& counters, DWORD modelId,
                     WatchQueries& queries, Actions& out) {
    if (counters.volumeKey != KEYCODE_NONE && counters.volumeKey != key)
        counters.volumePolls = 0;
    counters.volumeKey = key;
    ++counters.volumePolls;
    bool longPress = counters.volumePolls >= kLongPressPolls;
    bool up = key == KEYCODE_VOLUP;

    if (TvOutActive(state)) {
        if (!longPress || !state.tvOutOn)
            return;
        out.Trace(up ? u"MAIN => VOLUME PLUS Button Pressed Long\r\n"
                     : u"MAIN => VOLUME MINUS Button Pressed Long\r\n");
        if (!queries.ImageViewerRunning())
            out.PostKey(MAIN_CMD_KEY, SeekKey(key, modelId));
        out.Sleep(50);
        return;
    }
    if (state.holdOn) {
        switch (state.holdSetting) {
            case 1:
                if (state.redrawVolumeOnStep)
                    out.PostKey(MAIN_CMD_KEY_STATE, key);
                else
                    out.Do(WatchActionKind::kStepVolume, static_cast<WPARAM>(up ? 1 : -1));
                out.Sleep(100);
                break;
            case 2:
                if (longPress) {
                    out.PostKey(MAIN_CMD_KEY, SeekKey(key, modelId));
                    out.Sleep(50);
                }
                break;
            default:
                break;  // the keys are locked
        }
        return;
    }
    out.PostKey(MAIN_CMD_KEY_STATE, key);
    out.Sleep(100);
}

void OnPowerKeyReleased(NM_ShellState& state, WatchCounters& counters, DWORD modelId,
                        WatchQueries& queries, Actions& out) {
    // The press ends after the model's count of clean polls in a row; a key seen down again
    // before that is the same press bouncing, and goes on counting. Unlike the device, which
    // measures the press itself against that count and keeps a too-short press's count for the
    // next press, each press here starts a count of its own: otherwise every other quick tap
    // on a two-read model does nothing.
    if (++counters.powerReleasePolls < PowerReleasePolls(modelId))
        return;
    ForgetPowerPress(counters);
    if (TvOutActive(state)) {
        if (state.tvOutOn) {
            out.Send(WM_TVOUT_ONOFF, 0, 0);
            out.Sleep(200);
        }
        return;
    }
    if (queries.PanelOn()) {
        out.Do(WatchActionKind::kHideVolume);
        out.Do(WatchActionKind::kPanelOff);
    } else {
        out.Do(WatchActionKind::kPanelOn);
    }
}

void OnVolumeKeyReleased(NM_ShellState& state, WatchCounters& counters, DWORD modelId,
                         Actions& out) {
    BYTE key = counters.volumeKey;
    bool shortPress = counters.volumePolls < kLongPressPolls;
    counters.volumeKey = KEYCODE_NONE;
    counters.volumePolls = 0;
    if (TvOutActive(state)) {
        if (!shortPress || !state.tvOutOn)
            return;
        if (key == KEYCODE_VOLDOWN) {
            out.Trace(u"MAIN => VOLUME MINUS Button Pressed Short\r\n");
            out.PostVideoPlayer(WM_TVOUT_VOLUME_KEY);
        } else {
            out.Trace(u"MAIN => VOLUME PLUS Button Pressed Short\r\n");
            out.PostKey(MAIN_CMD_KEY, 6);
        }
        out.Sleep(200);
        return;
    }
    if (state.holdOn && state.holdSetting == 2 && shortPress) {
        out.PostKey(MAIN_CMD_KEY, TrackKey(key, modelId));
        out.Sleep(200);
    }
}

void OnKeyCode(BYTE key, NM_ShellState& state, WatchCounters& counters, DWORD modelId,
               WatchQueries& queries, Actions& out) {
    switch (key) {
        case KEYCODE_POWER:
            // The hold switch locks the power key as it locks the touch screen: in a pocket a
            // press neither lights the panel nor powers the device off.
            if (!state.holdOn)
                OnPowerKeyDown(state, counters, out);
            break;
        case KEYCODE_VOLUP:
        case KEYCODE_VOLDOWN:
            OnVolumeKeyDown(key, state, counters, modelId, queries, out);
            break;
        case KEYCODE_NONE:
            if (counters.powerWasDown && !state.powerKeyHeld)
                OnPowerKeyReleased(state, counters, modelId, queries, out);
            if (counters.volumeKey != KEYCODE_NONE)
                OnVolumeKeyReleased(state, counters, modelId, out);
            break;
        default:
            break;  // keys the shell does not handle
    }
}

void OnEarphone(BYTE bits, NM_ShellState& state, WatchQueries& queries, Actions& out) {
    bool in = (bits & KEYSTATUS_EARPHONE) != 0;
    if (in == (state.earphoneAttached != 0))
        return;
    out.Trace(in ? u"========> Earphone Attached!!!\r\n" : u"========> Earphone Detached!!!\r\n");
    state.earphoneAttached = in ? 1 : 0;
    if (TvOutActive(state) || queries.AudioOutMode() != 0)
        return;
    out.Post(WM_AUDIO_OUTPUT, in ? 2 : 1);
    out.Sleep(50);
}

void OnUsbCable(BYTE bits, NM_ShellState& state, WatchCounters& counters, DWORD modelId,
                WatchQueries& queries, Actions& out) {
    int needed = UsbCablePolls(modelId);
    if (bits & KEYSTATUS_USB) {
        counters.usbDetachPolls = 0;
        counters.usbDetachReported = false;
        if (++counters.usbAttachPolls < needed)
            return;
        counters.usbAttachPolls = 0;
        std::u16string client = queries.UsbClientName();
        if (client == counters.usbReportedClient)
            return;
        if (client == u"Mass_Storage_Class" || client == u"MtpClient") {
            out.Trace(u"#[############ UMS or MTP Mode :: USB Attach]\r\n");
            out.Post(WM_USB_NOTIFY, USB_ATTACH);
            out.Sleep(50);
            counters.usbReportedClient = client;
        } else if (client == u"Serial_Class" && !state.usbSerialAttached) {
            out.Trace(u"#[############ ActiveSync Mode :: USB Attach]\r\n");
            out.Post(WM_USB_CONNECTION, USB_SERIAL_READY);
            out.Sleep(50);
            counters.usbReportedClient = client;
        }
        return;
    }
    counters.usbAttachPolls = 0;
    if (++counters.usbDetachPolls < needed)
        return;
    counters.usbDetachPolls = 0;
    counters.usbReportedClient.clear();
    if (state.usbSerialAttached && !counters.usbDetachReported) {
        out.Trace(u"#[############ ActiveSync Mode :: USB Detach]\r\n");
        out.Post(WM_USB_CONNECTION, USB_SERIAL_DISCONNECTED);
        out.Sleep(50);
        counters.usbDetachReported = true;
    }
}

void OnTvCables(BYTE bits, NM_ShellState& state, Actions& out) {
    if (!state.tvOutOn)
        return;
    if (!(bits & KEYSTATUS_HDMI) && state.hdmiCableSeen) {
        out.Trace(u"MAIN => HDMI Cable Detached!!\r\n");
        state.hdmiCableSeen = 0;
        out.Post(WM_TVOUT_ONOFF, 0, 0);
        out.Sleep(200);
    }
    if (!(bits & KEYSTATUS_AVCABLE) && state.avCableSeen) {
        out.Trace(u"MAIN => AV Cable Detached!!\r\n");
        state.avCableSeen = 0;
        out.Post(WM_TVOUT_ONOFF, 0, 0);
        out.Sleep(200);
    }
}

}  // namespace

int PowerReleasePolls(DWORD modelId) {
    return (modelId & kModelTwoPowerKeyReads) ? 2 : 1;
}

int UsbCablePolls(DWORD modelId) {
    return (modelId & kModelOneUsbRead) ? 1 : 2;
}

std::vector<WatchAction> DeviceWatchStep(const KeyStatus* status, NM_ShellState* state,
                                         WatchCounters& counters, DWORD modelId,
                                         WatchQueries& queries) {
    Actions out;
    if (!status || !state || state->usbStorageAttached) {
        out.Sleep(20);
        return out.Take();
    }
    // A power-off is under way: only the release of every key is of interest.
    if (state->powerKeyHeld) {
        if (status->key != KEYCODE_NONE || state->keysReleased) {
            out.Sleep(20);
        } else {
            state->keysReleased = 1;
            out.Sleep(200);
        }
        return out.Take();
    }
    OnHoldSwitch(status->bits, *state, counters, out);
    OnKeyCode(status->key, *state, counters, modelId, queries, out);
    OnEarphone(status->bits, *state, queries, out);
    OnUsbCable(status->bits, *state, counters, modelId, queries, out);
    OnTvCables(status->bits, *state, out);
    out.Sleep(100);
    return out.Take();
}

std::vector<WatchAction> BatteryStep(NM_ShellState& state, WatchCounters& counters,
                                     WatchQueries& queries) {
    Actions out;
    if (counters.batteryPolls < kBatteryEvery) {
        ++counters.batteryPolls;
        return out.Take();
    }
    counters.batteryPolls = 0;
    SYSTEM_POWER_STATUS_EX status{};
    if (!queries.PowerStatus(&status))
        return out.Take();
    // The flag is a value, not bits: an unknown battery (0xFF) must not read as critical and
    // power the device off.
    if (status.BatteryFlag == BATTERY_FLAG_CRITICAL) {
        // The shell powers the device off at the first report; repeating it would queue
        // further power-offs behind that one.
        if (!counters.criticalReported)
            out.Post(WM_BATTERY_STATE, status.BatteryLifePercent, BATTERY_FLAG_CRITICAL);
        counters.criticalReported = true;
        return out.Take();
    }
    counters.criticalReported = false;
    if (status.BatteryFlag == BATTERY_FLAG_LOW) {
        if (counters.lowBatteryReadings == kLowBatteryEvery) {
            counters.lowBatteryReadings = 0;
            out.Post(WM_BATTERY_STATE, status.BatteryLifePercent, BATTERY_FLAG_LOW);
            return out.Take();
        }
        // Only the reading that reports returns here: the others go on to the charger, so a
        // charger plugged at low battery still wakes the panel and is noted.
        ++counters.lowBatteryReadings;
    }
    if (status.ACLineStatus == 1) {
        if (!state.acOnline) {
            state.acOnline = 1;
            out.Do(WatchActionKind::kSignalActivity);
            if (!TvOutActive(state))
                out.Do(WatchActionKind::kPanelOn);
        }
    } else {
        state.acOnline = 0;
    }
    return out.Take();
}

DWORD TotalSleep(const std::vector<WatchAction>& actions) {
    return std::accumulate(
        actions.begin(), actions.end(), DWORD{0}, [](DWORD sum, const WatchAction& a) {
            return a.kind == WatchActionKind::kSleep ? sum + static_cast<DWORD>(a.wParam) : sum;
        });
}
