// The device-watch cycle as a function: keys, hold switch, earphone, USB cable, TV-out cables
// and battery, poll by poll, without threads or a device.
#include "watchers/device_watch_step.h"

#include "shell_messages.h"

#include <nemar/driver_contract.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = WatchActionKind;

// Answers the step's questions from public fields, which a test may change between two polls to
// act out a panel going dark or another USB host. powerReads tells a call that really read the
// battery from one that only counted a cycle.
class FakeQueries : public WatchQueries {
public:
    bool ImageViewerRunning() override { return imageViewer; }
    bool PanelOn() override { return panelOn; }
    std::u16string UsbClientName() override {
        ++clientReads;
        return usbClient;
    }
    DWORD AudioOutMode() override { return audioOutMode; }
    bool PowerStatus(SYSTEM_POWER_STATUS_EX* status) override {
        ++powerReads;
        *status = power;
        return true;
    }

    bool imageViewer = false;
    bool panelOn = true;
    std::u16string usbClient = u"Serial_Class";
    DWORD audioOutMode = 0;
    SYSTEM_POWER_STATUS_EX power{};
    int clientReads = 0;
    int powerReads = 0;
};

// Key messages share WM_MAIN_COMMAND. wParam says how to read lParam: a key or switch state under
// MAIN_CMD_KEY_STATE, a command number under MAIN_CMD_KEY.
WatchAction Key(WPARAM kind, LPARAM key) {
    return {K::kPostShell, WM_MAIN_COMMAND, kind, key};
}
WatchAction Post(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return {K::kPostShell, message, wParam, lParam};
}
// For actions that carry no window message. wParam matters only where the kind takes an argument,
// as kStepVolume does with its direction.
WatchAction Act(K kind, WPARAM wParam = 0) {
    return {kind, 0, wParam};
}

// The actions that reach something outside the thread: messages, the panel, the pop-up.
bool IsEffect(const WatchAction& a) {
    return a.kind != K::kSleep && a.kind != K::kTrace;
}

// Drives the step one poll at a time. What must outlast a poll lives in the shell state and in the
// counters, so both persist across the calls within a test. GoogleTest builds a new fixture for
// each TEST_F, but a test that loops over a table has to reset the counters itself, and also any
// state field a row depends on.
class DeviceWatchStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // state.
        ASSERT_NE(CreateShellState(), nullptr);
        state = g_shellState;
    }
    void TearDown() override { DestroyShellState(); }

    // One poll with this key and these bits; the effects it had.
    std::vector<WatchAction> Poll(BYTE key, BYTE bits = 0) {
        KeyStatus status{key, bits};
        std::vector<WatchAction> all = DeviceWatchStep(&status, state, counters, model, queries);
        // The total is taken from the full list, because the filter below drops the sleeps.
        lastSleep = TotalSleep(all);
        std::vector<WatchAction> effects;
        for (const WatchAction& a : all)
            if (IsEffect(a))
                effects.push_back(a);
        return effects;
    }
    // Polls each key in turn, with the same bits; every effect, in order.
    std::vector<WatchAction> Polls(const std::vector<BYTE>& keys, BYTE bits = 0) {
        std::vector<WatchAction> effects;
        for (BYTE key : keys) {
            std::vector<WatchAction> one = Poll(key, bits);
            effects.insert(effects.end(), one.begin(), one.end());
        }
        return effects;
    }
    // One battery reading: the eleven calls it takes.
    std::vector<WatchAction> BatteryReading() {
        // Ten calls only count and the eleventh reads, so starting from fresh counters each use
        // ends exactly on a reading and the next one starts a new cycle. BatteryStep is called
        // directly and its actions are not filtered, so a sleep or trace would show up in the
        // result.
        std::vector<WatchAction> effects;
        for (int i = 0; i < 11; ++i) {
            std::vector<WatchAction> one = BatteryStep(*state, counters, queries);
            effects.insert(effects.end(), one.begin(), one.end());
        }
        return effects;
    }

    NM_ShellState* state = nullptr;
    WatchCounters counters;
    FakeQueries queries;
    DWORD model = 0;
    DWORD lastSleep = 0;
};

// Zero times gives an empty list, which the USB detach test relies on for the model that needs
// only one clean poll.
std::vector<BYTE> Repeat(BYTE key, int times) {
    return std::vector<BYTE>(static_cast<size_t>(times), key);
}

TEST_F(DeviceWatchStepTest, PowerKeyHeldEightPollsPowersOffOnceAndItsReleaseTogglesNothing) {
    std::vector<WatchAction> effects = Polls(Repeat(KEYCODE_POWER, 7));
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(state->powerKeyHeld, 0);

    effects = Poll(KEYCODE_POWER);
    // Vector equality checks the order too: the panel is lit first, then an open message box is
    // closed, and the key message is posted last.
    std::vector<WatchAction> expected = {Act(K::kPanelOn), Act(K::kCloseMessageBox),
                                         Key(MAIN_CMD_KEY_STATE, KEYCODE_POWER)};
    EXPECT_EQ(effects, expected);
    EXPECT_EQ(state->powerKeyHeld, 1);

    // Held on, then released: only the release is noted, once.
    EXPECT_TRUE(Polls(Repeat(KEYCODE_POWER, 5)).empty());
    EXPECT_EQ(state->keysReleased, 0);
    // The same release after a short press would toggle the panel. After the long press it only
    // raises keysReleased, and that poll sleeps 200 instead of the usual 20.
    EXPECT_TRUE(Poll(KEYCODE_NONE).empty());
    EXPECT_EQ(state->keysReleased, 1);
    EXPECT_EQ(lastSleep, 200u);
    EXPECT_TRUE(Polls(Repeat(KEYCODE_NONE, 3)).empty());
    EXPECT_EQ(lastSleep, 20u);
}

TEST_F(DeviceWatchStepTest, PowerTapTogglesThePanelAfterTheModelsReleaseCount) {
    struct Case {
        const char* name;
        DWORD model;
        bool panelOn;
        std::vector<BYTE> keys;
        std::vector<WatchAction> expected;
    };
    // A release counts after one clean poll on model 0 and after two in a row on the two-read
    // model. In the bounce row the first clean poll is cancelled when the key reads as down again,
    // and only the last two complete the release, so five polls give one toggle.
    const Case kCases[] = {
        {"one-poll tap turns a lit panel off",
         0,
         true,
         {KEYCODE_POWER, KEYCODE_NONE},
         {Act(K::kHideVolume), Act(K::kPanelOff)}},
        {"one-poll tap turns a dark panel on",
         0,
         false,
         {KEYCODE_POWER, KEYCODE_NONE},
         {Act(K::kPanelOn)}},
        {"two-read model: a one-poll tap waits for the second clean poll",
         kModelTwoPowerKeyReads,
         true,
         {KEYCODE_POWER, KEYCODE_NONE},
         {}},
        {"two-read model: a one-poll tap toggles after two clean polls",
         kModelTwoPowerKeyReads,
         true,
         {KEYCODE_POWER, KEYCODE_NONE, KEYCODE_NONE},
         {Act(K::kHideVolume), Act(K::kPanelOff)}},
        {"two-read model: a bounce within the press is one press",
         kModelTwoPowerKeyReads,
         true,
         {KEYCODE_POWER, KEYCODE_NONE, KEYCODE_POWER, KEYCODE_NONE, KEYCODE_NONE},
         {Act(K::kHideVolume), Act(K::kPanelOff)}},
        {"two-read model: a two-poll press toggles",
         kModelTwoPowerKeyReads,
         false,
         {KEYCODE_POWER, KEYCODE_POWER, KEYCODE_NONE, KEYCODE_NONE},
         {Act(K::kPanelOn)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The row that expects nothing ends with a press still waiting for its second clean poll.
        // Without the reset that press would carry over into the next row.
        counters = {};
        model = c.model;
        queries.panelOn = c.panelOn;
        EXPECT_EQ(Polls(c.keys), c.expected);
    }
}

// Each short press toggles the panel, however short and whatever the pauses: a press must not
// leave a count behind for the next one.
TEST_F(DeviceWatchStepTest, EveryShortPowerPressTogglesThePanel) {
    struct Case {
        const char* name;
        DWORD model;
        int pollsDown;
        int pollsUp;
    };
    // Two polls up is the shortest pause on the two-read model, since a single clean poll there is
    // taken for a bounce and would join two taps into one press.
    const Case kCases[] = {
        {"two-read model, one-poll taps", kModelTwoPowerKeyReads, 1, 10},
        {"two-read model, two-poll presses", kModelTwoPowerKeyReads, 2, 3},
        {"two-read model, taps with the shortest pause", kModelTwoPowerKeyReads, 1, 2},
        {"one-read model, one-poll taps", 0, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        counters = {};
        model = c.model;
        queries.panelOn = true;
        std::vector<bool> panel;
        for (int press = 0; press < 6; ++press) {
            std::vector<BYTE> keys = Repeat(KEYCODE_POWER, c.pollsDown);
            std::vector<BYTE> up = Repeat(KEYCODE_NONE, c.pollsUp);
            keys.insert(keys.end(), up.begin(), up.end());
            // The fake panel takes on the result once the whole press has been polled, so the next
            // press decides from what the last one left. Starting lit, six presses must alternate
            // from off to on, and a lost press would break that pattern.
            for (const WatchAction& a : Polls(keys)) {
                if (a.kind == K::kPanelOn || a.kind == K::kPanelOff)
                    queries.panelOn = a.kind == K::kPanelOn;
            }
            panel.push_back(queries.panelOn);
        }
        EXPECT_EQ(panel, (std::vector<bool>{false, true, false, true, false, true}));
    }
}

TEST_F(DeviceWatchStepTest, HoldSwitchLocksThePowerKey) {
    // This poll itself posts the hold change, so its effects are not checked here. The assertion
    // makes sure the lock is in place before the keys are tried.
    Poll(KEYCODE_NONE, KEYSTATUS_HOLD);
    ASSERT_EQ(state->holdOn, 1);
    EXPECT_TRUE(Polls({KEYCODE_POWER, KEYCODE_NONE, KEYCODE_NONE}, KEYSTATUS_HOLD).empty());
    // Twelve polls go well past the eight that power off when unlocked.
    EXPECT_TRUE(Polls(Repeat(KEYCODE_POWER, 12), KEYSTATUS_HOLD).empty()) << "nor a held key";
    EXPECT_EQ(state->powerKeyHeld, 0);
    // A press that began before the switch locked is forgotten with it.
    Poll(KEYCODE_NONE);
    Poll(KEYCODE_POWER);
    // The lock arrives on the very poll where the key is let go, which would otherwise complete a
    // tap. The returned effects are ignored because the switch posts its own message; the polls
    // after it show that no toggle was left pending.
    Poll(KEYCODE_NONE, KEYSTATUS_HOLD);
    EXPECT_TRUE(Polls(Repeat(KEYCODE_NONE, 3), KEYSTATUS_HOLD).empty());
}

TEST_F(DeviceWatchStepTest, PowerTapDuringTvOutSwitchesBackToThePanelBySending) {
    state->tvOutRequested = 1;
    EXPECT_TRUE(Polls({KEYCODE_POWER, KEYCODE_NONE}).empty()) << "requested only: nothing";
    state->tvOutOn = 1;
    // The kind is part of the comparison: this request is sent, while the pulled-cable case posts
    // the same message.
    std::vector<WatchAction> expected = {{K::kSendShell, WM_TVOUT_ONOFF, 0, 0}};
    EXPECT_EQ(Polls({KEYCODE_POWER, KEYCODE_NONE}), expected);
    // The eighth poll leaves the panel alone while TV-out runs.
    expected = {Act(K::kCloseMessageBox), Key(MAIN_CMD_KEY_STATE, KEYCODE_POWER)};
    // Compared with the ordinary long press, only the kPanelOn action is missing. The message box
    // is still closed and the key still posted.
    EXPECT_EQ(Polls(Repeat(KEYCODE_POWER, 8)), expected);
}

TEST_F(DeviceWatchStepTest, VolumeKeysByModeHoldAndTvOut) {
    struct Case {
        const char* name;
        DWORD model;
        BYTE holdOn;
        DWORD holdSetting;
        BYTE tvOutOn;
        BYTE redraw;
        bool imageViewer;
        std::vector<BYTE> keys;
        std::vector<WatchAction> expected;
    };
    // An ordinary volume step carries the key code itself, while the hold and TV-out meanings
    // carry command numbers: 5 previous, 6 play/pause, 7 next, 8 forward and 11 rewind.
    const WatchAction up = Key(MAIN_CMD_KEY_STATE, KEYCODE_VOLUP);
    const WatchAction rewind = Key(MAIN_CMD_KEY, 11);
    const WatchAction forward = Key(MAIN_CMD_KEY, 8);
    // Where a key has a short and a long meaning, nothing happens until the sixth poll or the
    // release, whichever comes first. Seven polls of volume up therefore give two rewinds, on
    // polls six and seven, and the release adds nothing. Plain volume stepping needs no such wait
    // and acts on each poll while the key is down. Under the image viewer a long press yields
    // neither the long action nor a short one at release.
    const Case kCases[] = {
        {"unlocked: every poll steps",
         0,
         0,
         1,
         0,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_NONE},
         {up, up}},
        {"hold 0: locked", 0, 1, 0, 0, 1, false, {KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_NONE}, {}},
        {"hold 1 with redraw: like unlocked",
         0,
         1,
         1,
         0,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_NONE},
         {up}},
        {"hold 1 without redraw: steps quietly",
         0,
         1,
         1,
         0,
         0,
         false,
         {KEYCODE_VOLDOWN, KEYCODE_NONE},
         {Act(K::kStepVolume, static_cast<WPARAM>(-1))}},
        {"hold 2: short up is previous",
         0,
         1,
         2,
         0,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_NONE},
         {Key(MAIN_CMD_KEY, 5)}},
        {"hold 2: short down is next",
         0,
         1,
         2,
         0,
         1,
         false,
         {KEYCODE_VOLDOWN, KEYCODE_NONE},
         {Key(MAIN_CMD_KEY, 7)}},
        {"hold 2: short up on the swapped model is next",
         kModelSwappedVolumeKeys,
         1,
         2,
         0,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_NONE},
         {Key(MAIN_CMD_KEY, 7)}},
        {"hold 2: long up rewinds on every poll from the sixth",
         0,
         1,
         2,
         0,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_VOLUP, KEYCODE_VOLUP,
          KEYCODE_VOLUP, KEYCODE_NONE},
         {rewind, rewind}},
        {"hold 2: long down on the swapped model rewinds",
         kModelSwappedVolumeKeys,
         1,
         2,
         0,
         1,
         false,
         Repeat(KEYCODE_VOLDOWN, 6),
         {rewind}},
        {"TV-out: short down goes to the video player",
         0,
         0,
         1,
         1,
         1,
         false,
         {KEYCODE_VOLDOWN, KEYCODE_NONE},
         {{K::kPostVideoPlayer, WM_TVOUT_VOLUME_KEY, 0, 0}}},
        {"TV-out: short up is play/pause",
         0,
         0,
         1,
         1,
         1,
         false,
         {KEYCODE_VOLUP, KEYCODE_NONE},
         {Key(MAIN_CMD_KEY, 6)}},
        {"TV-out: long down fast-forwards",
         0,
         0,
         1,
         1,
         1,
         false,
         {KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN,
          KEYCODE_VOLDOWN, KEYCODE_NONE},
         {forward}},
        {"TV-out: long press ignored under the image viewer",
         0,
         0,
         1,
         1,
         1,
         true,
         {KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_VOLDOWN,
          KEYCODE_VOLDOWN, KEYCODE_VOLDOWN, KEYCODE_NONE},
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The long press on the swapped model ends with the key still down, so its count would
        // otherwise run on into the next row.
        counters = {};
        model = c.model;
        state->holdOn = c.holdOn;
        state->holdSetting = c.holdSetting;
        state->tvOutOn = c.tvOutOn;
        state->tvOutRequested = c.tvOutOn;
        state->redrawVolumeOnStep = c.redraw;
        queries.imageViewer = c.imageViewer;
        // The status bit has to agree with the holdOn set above. If they differed, the first poll
        // would see the switch move and add its message to the effects of the row.
        BYTE bits = c.holdOn ? KEYSTATUS_HOLD : 0;
        EXPECT_EQ(Polls(c.keys, bits), c.expected);
    }
}

TEST_F(DeviceWatchStepTest, SwitchingVolumeKeysRestartsTheLongPressCount) {
    state->holdOn = 1;
    state->holdSetting = 2;
    // Five polls up and one down make six in all, enough for a long press if the count ran across
    // keys. Only the short action of volume down is expected, and the abandoned volume up is not
    // reported as a short press either.
    std::vector<BYTE> keys = Repeat(KEYCODE_VOLUP, 5);
    keys.push_back(KEYCODE_VOLDOWN);  // the count starts again: this is poll 1 of a new press
    keys.push_back(KEYCODE_NONE);
    std::vector<WatchAction> expected = {Key(MAIN_CMD_KEY, 7)};
    EXPECT_EQ(Polls(keys, KEYSTATUS_HOLD), expected);
}

TEST_F(DeviceWatchStepTest, HoldSwitchPostsEachChangeOnceAndForgetsTheVolumeKey) {
    // Under MAIN_CMD_KEY_STATE the 8 stands for the switch being locked and 0 for it being open.
    // It is not the forward command, which has the same number under MAIN_CMD_KEY.
    std::vector<WatchAction> expected = {Key(MAIN_CMD_KEY_STATE, 8)};
    EXPECT_EQ(Poll(KEYCODE_NONE, KEYSTATUS_HOLD), expected);
    EXPECT_EQ(state->holdOn, 1);
    EXPECT_EQ(lastSleep, 300u);  // 200 after the switch, 100 for the cycle
    // The bit now matches holdOn, so there is no change to post.
    EXPECT_TRUE(Poll(KEYCODE_NONE, KEYSTATUS_HOLD).empty());
    expected = {Key(MAIN_CMD_KEY_STATE, 0)};
    EXPECT_EQ(Poll(KEYCODE_NONE), expected);
    EXPECT_EQ(state->holdOn, 0);
}

TEST_F(DeviceWatchStepTest, EarphonePostsTheOutputOnlyInAutomaticModeWithoutTvOut) {
    // Output 2 goes with a plugged earphone and output 1 with the speaker side after it is pulled.
    std::vector<WatchAction> expected = {Post(WM_AUDIO_OUTPUT, 2)};
    EXPECT_EQ(Poll(KEYCODE_NONE, KEYSTATUS_EARPHONE), expected);
    EXPECT_EQ(state->earphoneAttached, 1);
    EXPECT_TRUE(Poll(KEYCODE_NONE, KEYSTATUS_EARPHONE).empty());
    expected = {Post(WM_AUDIO_OUTPUT, 1)};
    EXPECT_EQ(Poll(KEYCODE_NONE), expected);

    // Any post depends on mode 0, but the attached flag is updated in either mode. Were it left
    // stale, a later return to mode 0 would meet a false change.
    queries.audioOutMode = 1;
    EXPECT_TRUE(Poll(KEYCODE_NONE, KEYSTATUS_EARPHONE).empty());
    EXPECT_EQ(state->earphoneAttached, 1) << "the jack is still followed";
    queries.audioOutMode = 0;
    // A request for TV-out is enough to hold back the message, even though tvOutOn is still 0.
    state->tvOutRequested = 1;
    EXPECT_TRUE(Poll(KEYCODE_NONE).empty());
    EXPECT_EQ(state->earphoneAttached, 0);
}

TEST_F(DeviceWatchStepTest, UsbCableReportsEachHostOnceAfterTheDebounce) {
    struct Case {
        const char* name;
        DWORD model;
        std::u16string client;
        int polls;
        std::vector<WatchAction> expected;
    };
    // Serial hosts are announced through WM_USB_CONNECTION, mass storage and MTP through
    // WM_USB_NOTIFY. Ten polls with the cable in still give one message, and an unknown client
    // gives none however long it stays.
    const Case kCases[] = {
        {"serial: one attach over many polls",
         0,
         u"Serial_Class",
         10,
         {Post(WM_USB_CONNECTION, USB_SERIAL_READY)}},
        {"serial: one poll is not enough", 0, u"Serial_Class", 1, {}},
        {"serial: one poll on the one-read model",
         kModelOneUsbRead,
         u"Serial_Class",
         1,
         {Post(WM_USB_CONNECTION, USB_SERIAL_READY)}},
        {"mass storage", 0, u"Mass_Storage_Class", 10, {Post(WM_USB_NOTIFY, USB_ATTACH)}},
        {"MTP", 0, u"MtpClient", 4, {Post(WM_USB_NOTIFY, USB_ATTACH)}},
        {"unknown client: nothing", 0, u"Other", 6, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // No unplugged poll lies between the rows, so this reset is what lets the one-read row
        // report the serial host that the first row already reported.
        counters = {};
        model = c.model;
        queries.usbClient = c.client;
        EXPECT_EQ(Polls(Repeat(KEYCODE_NONE, c.polls), KEYSTATUS_USB), c.expected);
    }
}

TEST_F(DeviceWatchStepTest, UsbSerialDetachNeedsTheModelsCountOfCleanPolls) {
    // Both elements are spelled as DWORD because a braced list in a range-for needs one common
    // type.
    for (DWORD m : {DWORD{0}, DWORD{kModelOneUsbRead}}) {
        SCOPED_TRACE(m);
        model = m;
        counters = {};
        // Set by hand, since no shell runs here to take in an attach.
        state->usbSerialAttached = 1;
        int needed = m ? 1 : 2;
        // One clean poll short of the limit must stay silent. For the one-read model that means no
        // poll at all.
        EXPECT_TRUE(Polls(Repeat(KEYCODE_NONE, needed - 1)).empty());
        std::vector<WatchAction> expected = {Post(WM_USB_CONNECTION, USB_SERIAL_DISCONNECTED)};
        EXPECT_EQ(Poll(KEYCODE_NONE), expected);
        // Not again while the shell has not yet taken it in.
        EXPECT_TRUE(Polls(Repeat(KEYCODE_NONE, 4)).empty());
        // A bounce of the cable restarts the count.
        counters = {};
        // The three polls run clean, plugged, clean. Two clean polls were seen but not in a row,
        // so no detach is due, and the single plugged poll is too short for a new attach. The
        // one-read model reports on its first clean poll, so it has no count to restart.
        if (needed == 2) {
            EXPECT_TRUE(Polls({KEYCODE_NONE}).empty());
            EXPECT_TRUE(Poll(KEYCODE_NONE, KEYSTATUS_USB).empty());
            EXPECT_TRUE(Polls({KEYCODE_NONE}).empty());
        }
    }
}

TEST_F(DeviceWatchStepTest, AHostChangeOnAPluggedCableIsReportedAndAReplugReportsAgain) {
    queries.usbClient = u"Serial_Class";
    // The serial attach is expected here but not checked, as the table test above covers it.
    Polls(Repeat(KEYCODE_NONE, 4), KEYSTATUS_USB);
    queries.usbClient = u"Mass_Storage_Class";
    std::vector<WatchAction> expected = {Post(WM_USB_NOTIFY, USB_ATTACH)};
    EXPECT_EQ(Polls(Repeat(KEYCODE_NONE, 4), KEYSTATUS_USB), expected);
    // Two clean polls are enough to forget the reported host. That is why the same storage client
    // is announced again after two plugged polls, although nothing about it changed.
    Polls(Repeat(KEYCODE_NONE, 2));
    EXPECT_EQ(Polls(Repeat(KEYCODE_NONE, 2), KEYSTATUS_USB), expected);
}

TEST_F(DeviceWatchStepTest, NothingHappensWhileEnteringStorageModeOrWithoutAReading) {
    state->usbStorageAttached = 1;
    // Ten polls would pass the power-off limit, and the hold bit would normally post a change.
    // Storage mode suppresses both, and only the 20 sleep remains.
    EXPECT_TRUE(Polls(Repeat(KEYCODE_POWER, 10), KEYSTATUS_HOLD).empty());
    EXPECT_EQ(lastSleep, 20u);
    state->usbStorageAttached = 0;
    std::vector<WatchAction> none = DeviceWatchStep(nullptr, state, counters, model, queries);
    EXPECT_EQ(TotalSleep(none), 20u);
    // The sleep is the whole result, so a cycle without a reading still pauses before the next
    // poll.
    EXPECT_EQ(none.size(), 1u);
    KeyStatus status{KEYCODE_POWER, 0};
    none = DeviceWatchStep(&status, nullptr, counters, model, queries);
    EXPECT_EQ(TotalSleep(none), 20u);
    // The counters were not reset in this test, so this also shows that the ten polls under
    // storage mode left no part of a press behind.
    EXPECT_EQ(counters.powerPolls, 0);
}

TEST_F(DeviceWatchStepTest, PulledTvCablesSwitchBackOnlyWhileTvOutRuns) {
    state->hdmiCableSeen = 1;
    state->avCableSeen = 1;
    // This poll must also leave both cable marks set. If it cleared them, the pulls below would
    // have nothing to compare with.
    EXPECT_TRUE(Poll(KEYCODE_NONE).empty()) << "TV-out not on";
    state->tvOutOn = 1;
    std::vector<WatchAction> expected = {Post(WM_TVOUT_ONOFF, 0, 0)};
    // Only the AV bit is present, so the HDMI cable counts as pulled. Its mark is cleared in the
    // same poll, which keeps the message from repeating, while the AV mark stays for the next
    // step.
    EXPECT_EQ(Poll(KEYCODE_NONE, KEYSTATUS_AVCABLE), expected);
    EXPECT_EQ(state->hdmiCableSeen, 0);
    EXPECT_EQ(state->avCableSeen, 1);
    EXPECT_EQ(Poll(KEYCODE_NONE), expected);
    // tvOutOn is still 1 here, but no cable is marked as seen any more, so there is no further
    // pull to report.
    EXPECT_TRUE(Poll(KEYCODE_NONE).empty());
}

TEST_F(DeviceWatchStepTest, BatteryIsReadEveryEleventhCycle) {
    queries.power.BatteryFlag = BATTERY_FLAG_HIGH;
    for (int i = 0; i < 10; ++i)
        BatteryStep(*state, counters, queries);
    EXPECT_EQ(queries.powerReads, 0);
    BatteryStep(*state, counters, queries);
    EXPECT_EQ(queries.powerReads, 1);
    BatteryReading();
    EXPECT_EQ(queries.powerReads, 2);
}

TEST_F(DeviceWatchStepTest, LowBatteryIsReportedOnThe31stLowReadingAndEvery31stAfter) {
    queries.power.BatteryFlag = BATTERY_FLAG_LOW;
    queries.power.BatteryLifePercent = 9;
    std::vector<int> reportedAt;
    // A non-empty result can stand for a low-battery report because the charger stays unplugged
    // throughout and adds no effects.
    for (int reading = 1; reading <= 93; ++reading)
        if (!BatteryReading().empty())
            reportedAt.push_back(reading);
    EXPECT_EQ(reportedAt, (std::vector<int>{31, 62, 93}));
    queries.power.BatteryFlag = BATTERY_FLAG_LOW;
    std::vector<WatchAction> expected = {Post(WM_BATTERY_STATE, 9, BATTERY_FLAG_LOW)};
    // Reading 93 reported and restarted the count, so thirty silent readings follow and the next
    // one reports. The message carries the percentage in wParam and the flag in lParam.
    for (int reading = 1; reading < 31; ++reading)
        BatteryReading();
    EXPECT_EQ(BatteryReading(), expected);
}

TEST_F(DeviceWatchStepTest, CriticalBatteryIsReportedOnceUntilItRecovers) {
    queries.power.BatteryFlag = BATTERY_FLAG_CRITICAL;
    queries.power.BatteryLifePercent = 2;
    std::vector<WatchAction> expected = {Post(WM_BATTERY_STATE, 2, BATTERY_FLAG_CRITICAL)};
    // A critical battery is reported on its first reading, with no count to reach as for a low
    // one.
    EXPECT_EQ(BatteryReading(), expected);
    EXPECT_TRUE(BatteryReading().empty());
    // One good reading is enough to arm the report again.
    queries.power.BatteryFlag = BATTERY_FLAG_HIGH;
    BatteryReading();
    queries.power.BatteryFlag = BATTERY_FLAG_CRITICAL;
    EXPECT_EQ(BatteryReading(), expected);
}

TEST_F(DeviceWatchStepTest, BatteryFlagsAreValuesAndOnlyTheReportingLowReadingSkipsTheCharger) {
    struct Case {
        const char* name;
        BYTE flag;
        BYTE acLine;
        std::vector<WatchAction> expected;
    };
    // The flag is compared as a whole value. BATTERY_FLAG_UNKNOWN has all bits set, so a bit test
    // would take it for critical, and critical combined with charging must not count either. The
    // low row is only the first low reading of 31, so it reports no battery state and the charger
    // is handled as usual.
    const Case kCases[] = {
        {"unknown battery: not critical", BATTERY_FLAG_UNKNOWN, 0, {}},
        {"critical while charging: not critical",
         BATTERY_FLAG_CRITICAL | BATTERY_FLAG_CHARGING,
         0,
         {}},
        {"critical", BATTERY_FLAG_CRITICAL, 0, {Post(WM_BATTERY_STATE, 5, BATTERY_FLAG_CRITICAL)}},
        {"charger plugged at low battery wakes the panel",
         BATTERY_FLAG_LOW,
         1,
         {Act(K::kSignalActivity), Act(K::kPanelOn)}},
        {"charger plugged with an unknown battery wakes the panel",
         BATTERY_FLAG_UNKNOWN,
         1,
         {Act(K::kSignalActivity), Act(K::kPanelOn)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        counters = {};
        // The charger acts on a change only, so each row starts from unplugged. Otherwise the
        // second charger row would find it already noted and expect a wake that never comes.
        state->acOnline = 0;
        queries.power.BatteryFlag = c.flag;
        queries.power.ACLineStatus = c.acLine;
        queries.power.BatteryLifePercent = 5;
        EXPECT_EQ(BatteryReading(), c.expected);
    }
    // The charger is noted on a low reading too.
    EXPECT_EQ(state->acOnline, 1);
}

TEST_F(DeviceWatchStepTest, ChargerWakesThePanelOnceAndIsForgottenWhenPulled) {
    queries.power.BatteryFlag = BATTERY_FLAG_HIGH;
    queries.power.ACLineStatus = 1;
    std::vector<WatchAction> expected = {Act(K::kSignalActivity), Act(K::kPanelOn)};
    EXPECT_EQ(BatteryReading(), expected);
    EXPECT_EQ(state->acOnline, 1);
    EXPECT_TRUE(BatteryReading().empty());
    queries.power.ACLineStatus = 0;
    // Pulling the charger has no effect outside the thread, but it clears acOnline, which lets the
    // next plug count as new.
    EXPECT_TRUE(BatteryReading().empty());
    EXPECT_EQ(state->acOnline, 0);
    queries.power.ACLineStatus = 1;
    state->tvOutOn = 1;
    // With TV-out running the charger still signals activity but leaves the panel alone.
    expected = {Act(K::kSignalActivity)};
    EXPECT_EQ(BatteryReading(), expected);
}

}  // namespace
