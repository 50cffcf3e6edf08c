// The volume model on a device: the level read back from the wave-out volume, steps and
// clamps, mute, outputs and speaker routes, storage and the broadcast request.
#include "controller/volume_model.h"

#include "shell_messages.h"

#include "device/registry_helpers.h"

#include <mmsystem.h>
#include <nemar/driver_contract.h>
#include <nemar/testing.h>
#include <nemar/testing/device_hardware.h>

#include <gtest/gtest.h>

namespace {

using hubcore::VolumeModel;

// Checks VolumeModel by what it leaves in the wave-out volume, the registry values under the sound
// key, the test hardware's speaker route and the volume block of the shell state. The fixture
// creates the shell state, binds a new model to it and counts the model's notifications in
// changes. WaveOut, Stored and SpeakerRoute read results from outside the model, so a test can
// tell a level that was merely remembered from one that was applied or saved. Table cases share
// one model and one registry, so each case sets its starting values again.
constexpr WCHAR kSound[] = u"NEMAR\\CONFIG\\SOUND";

// The low word is the left channel and the high word the right, which is why some tests mask with
// 0xFFFF and others compare both halves.
DWORD WaveOut() {
    DWORD value = 0;
    waveOutGetVolume(nullptr, &value);
    return value;
}

// Expects a 16-bit value and copies it to both channels: 65535 becomes 0xFFFFFFFF.
void SetWaveOutLevel(DWORD value) {
    waveOutSetVolume(nullptr, value | (value << 16));
}

DWORD Stored(const WCHAR* name) {
    // Starting from 0xDEAD keeps a read that leaves the variable untouched from passing as a
    // stored 0.
    DWORD value = 0xDEAD;
    RegReadDWORD(HKEY_LOCAL_MACHINE, kSound, name, &value);
    return value;
}

DWORD SpeakerRoute() {
    nemar::host::HardwareReply reply{};
    nemar::testing::ReadHardware(&reply);
    return reply.speakerRoute;
}

// A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
void PlugEarphone(bool in) {
    ASSERT_EQ(nemar::testing::ControlHardware(nemar::host::HardwareOp::Plug, KEYSTATUS_EARPHONE,
                                              in ? 1 : 0),
              0u);
}

class VolumeModelTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The model is built from *g_shellState, so this stops the setup before a null state would
        // be dereferenced.
        ASSERT_NE(CreateShellState(), nullptr);
        model = std::make_unique<VolumeModel>(*g_shellState);
        model->SetChangeListener([this] { ++changes; });
    }
    // Takes things down in reverse: the model goes before the state it was built on.
    void TearDown() override {
        model.reset();
        DestroyShellState();
        DeviceTest::TearDown();
    }
    VolumeState& Block() { return g_shellState->volumeState; }

    std::unique_ptr<VolumeModel> model;
    int changes = 0;
};

TEST_F(VolumeModelTest, LevelOfAWaveOutVolume) {
    const VolumeState block;
    // One level is 1638 wave-out units, rounded down: 3275 is still 1 and 3276 is 2. The top is
    // the exception: 63882 is exactly 39 * 1638 and gives 39, but from 63883 on the result is
    // already 40.
    const DWORD kCases[][2] = {{0, 0},      {1637, 0},   {1638, 1},   {3275, 1},   {3276, 2},
                               {63881, 38}, {63882, 39}, {63883, 40}, {65520, 40}, {65535, 40}};
    for (const auto& c : kCases)
        EXPECT_EQ(VolumeModel::LevelOfWaveOut(block, c[0]), static_cast<int>(c[1])) << c[0];
}

TEST_F(VolumeModelTest, SyncWithoutAStepTakesOverTheWaveOutLevelAndSavesIt) {
    SetWaveOutLevel(65535);
    model->SyncVolumeLevel(0);
    EXPECT_EQ(model->Level(), 40);
    EXPECT_EQ(Block().speakerVolume, 40u);
    EXPECT_EQ(Stored(u"Speaker Volume"), 40u);
    EXPECT_EQ(changes, 1);
    model->SyncVolumeLevel(0);  // nothing new
    EXPECT_EQ(changes, 1);
}

TEST_F(VolumeModelTest, MutedReadsOfZeroKeepTheLevel) {
    model->SetMuteAndLevel(true, 12);
    // Muting writes 0 to the wave-out while the model remembers 12. The sync below reads that 0
    // and must not take it for a level, or unmuting would come back silent.
    EXPECT_EQ(WaveOut(), 0u);
    model->SyncVolumeLevel(0);
    EXPECT_EQ(model->Level(), 12);
    EXPECT_TRUE(model->Muted());
}

TEST_F(VolumeModelTest, StepsStayWithin0To40AndAStepUnmutes) {
    struct Case {
        const char* name;
        int start;
        bool muted;
        int step;
        int level;
        bool mutedAfter;
        DWORD waveOut;
    };
    // The last two rows belong together. From a muted 10 a step up gives 11, unmutes and writes
    // 18018 to the wave-out; from a muted 40 the clamp leaves nothing to change, so the mute and
    // the silence stay.
    const Case kCases[] = {
        {"up", 20, false, +1, 21, false, 21 * 1638},
        {"down", 20, false, -1, 19, false, 19 * 1638},
        {"up at the top stays", 40, false, +1, 40, false, 40 * 1638},
        {"down at the bottom is silence, not mute", 0, false, -1, 0, false, 0},
        {"down to zero", 1, false, -1, 0, false, 0},
        {"a step unmutes", 10, true, +1, 11, false, 11 * 1638},
        {"no move at the top keeps the mute", 40, true, +1, 40, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        model->SetMuteAndLevel(c.muted, c.start);
        model->StepVolume(c.step);
        EXPECT_EQ(model->Level(), c.level);
        EXPECT_EQ(model->Muted(), c.mutedAfter);
        EXPECT_EQ(WaveOut(), c.waveOut | (c.waveOut << 16));
        // The level is stored apart from the mute, so the last row expects 40 here beside a
        // wave-out of 0.
        EXPECT_EQ(Stored(u"Speaker Volume"), static_cast<DWORD>(c.level));
        EXPECT_EQ(Stored(u"Speaker Mute"), c.mutedAfter ? 1u : 0u);
    }
}

TEST_F(VolumeModelTest, ApplyLevelClampsAndASavedChangeAsksTheShellToBroadcast) {
    // A plain STATIC window takes the place of the shell's window; messages posted to it wait in
    // this thread's queue for PeekMessageW.
    HWND window =
        CreateWindowExW(0, u"STATIC", u"shell", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    model->SetShellWindow(window);
    model->ApplyLevel(99, false);
    EXPECT_EQ(model->Level(), 40);
    MSG msg;
    // Checked before the saving call, so a message found later can only come from that one.
    EXPECT_FALSE(PeekMessageW(&msg, window, WM_BROADCAST_SYSVOL, WM_BROADCAST_SYSVOL, PM_REMOVE));
    model->ApplyLevel(-5, true);
    EXPECT_EQ(model->Level(), 0);
    ASSERT_TRUE(PeekMessageW(&msg, window, WM_BROADCAST_SYSVOL, WM_BROADCAST_SYSVOL, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 1);  // the speaker's path
    DestroyWindow(window);
}

TEST_F(VolumeModelTest, RestoreRoutesByModeAndJackAndTakesThatOutputsLevel) {
    struct Case {
        const char* name;
        DWORD mode;
        bool jack;
        DWORD route;
        DWORD path;
        int level;
        bool muted;
    };
    // Modes 0, 1 and 2 are automatic, speaker and earphone, with routes 1, 2 and 0. Only automatic
    // follows the jack, and its route is 1 either way; the two forced rows set the jack against
    // their mode to show that it is ignored.
    const Case kCases[] = {
        {"automatic, no jack: speaker", 0, false, 1, 1, 7, false},
        {"automatic, jack in: earphone", 0, true, 1, 2, 33, true},
        {"speaker only", 1, true, 2, 1, 7, false},
        {"earphone only", 2, false, 0, 2, 33, true},
        {"an unknown mode counts as automatic", 9, false, 1, 1, 7, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Audio Out Mode", c.mode);
        // The outputs get different levels and opposite mutes, so the result shows whose settings
        // were taken.
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Speaker Volume", 7);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Earphone Volume", 33);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Speaker Mute", 0);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Earphone Mute", 1);
        PlugEarphone(c.jack);
        model->RestoreVolume();
        EXPECT_EQ(SpeakerRoute(), c.route);
        EXPECT_EQ(static_cast<DWORD>(model->OutputPath()), c.path);
        EXPECT_EQ(model->Level(), c.level);
        EXPECT_EQ(model->Muted(), c.muted);
        EXPECT_EQ(g_shellState->earphoneAttached, c.jack ? 1 : 0);
        // An unmuted 7 gives 11466; a muted 33 gives 0 although the model still reports 33.
        DWORD expectedWave = c.muted ? 0 : static_cast<DWORD>(c.level) * 1638;
        EXPECT_EQ(WaveOut() & 0xFFFF, expectedWave);
    }
}

TEST_F(VolumeModelTest, RestoreBringsStoredLevelsAboveTheTopDownToIt) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSound, u"Speaker Volume", 1000);
    model->RestoreVolume();
    EXPECT_EQ(model->Level(), 40);
    EXPECT_EQ(Block().speakerVolume, 40u);
    EXPECT_EQ(Stored(u"Speaker Volume"), 40u);
}

TEST_F(VolumeModelTest, TheJackSwitchesOutputsOnlyInAutomaticMode) {
    // These go straight into the shared block, past the registry, so the switch must take the
    // earphone's values from memory.
    Block().speakerVolume = 5;
    Block().earphoneVolume = 30;
    Block().earphoneMuted = 1;
    model->ApplyLevel(5, false);
    model->SwitchOutput(2);
    EXPECT_EQ(model->OutputPath(), 2);
    EXPECT_EQ(model->Level(), 30);
    EXPECT_TRUE(model->Muted());
    EXPECT_EQ(WaveOut(), 0u);
    EXPECT_EQ(Stored(u"Audio Out Path"), 2u);
    EXPECT_EQ(changes, 1);
    model->SwitchOutput(2);  // already current
    EXPECT_EQ(changes, 1);
    model->SwitchOutput(1);
    EXPECT_EQ(model->Level(), 5);
    EXPECT_FALSE(model->Muted());

    // Mode 1 is speaker only, so the request for the earphone changes nothing.
    Block().audioOutMode = 1;
    model->SwitchOutput(2);
    EXPECT_EQ(model->OutputPath(), 1);
}

TEST_F(VolumeModelTest, OutputButtonsSetRouteAndModeAndStoreTheModeEvenWhenThePathStays) {
    PlugEarphone(false);
    model->RestoreVolume();   // automatic, speaker
    // Button numbers are not mode numbers: 2, 3 and 4 select modes 1, 2 and 0.
    model->SetOutputMode(2);  // speaker only: the path stays the speaker
    EXPECT_EQ(model->OutputMode(), 1);
    EXPECT_EQ(SpeakerRoute(), 2u);
    EXPECT_EQ(Stored(u"Audio Out Mode"), 1u);

    Block().earphoneVolume = 25;
    model->SetOutputMode(3);  // earphone only
    EXPECT_EQ(model->OutputMode(), 2);
    EXPECT_EQ(model->OutputPath(), 2);
    EXPECT_EQ(model->Level(), 25);
    EXPECT_EQ(SpeakerRoute(), 0u);
    EXPECT_EQ(Stored(u"Audio Out Mode"), 2u);

    model->SetOutputMode(4);  // automatic, no jack: back to the speaker
    EXPECT_EQ(model->OutputMode(), 0);
    EXPECT_EQ(model->OutputPath(), 1);
    EXPECT_EQ(SpeakerRoute(), 1u);
}

TEST_F(VolumeModelTest, FullVolumeLeavesTheLevelAlone) {
    model->ApplyLevel(10, false);
    model->SetFullVolume();
    // 65520 is 40 * 1638, the top level's volume, while the model goes on reporting 10.
    EXPECT_EQ(WaveOut() & 0xFFFF, 65520u);
    EXPECT_EQ(model->Level(), 10);
}

}  // namespace
