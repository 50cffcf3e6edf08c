// The recording control on a test device: the start latch, short recordings, splits, the
// speaker driver's calls, the setting rows and the microphone that does not open. The control
// runs on a plain window of the test; the clock is the test's.
#include "recorder_settings.h"
#include "recorder_test_support.h"

#include "device/registry_helpers.h"

namespace voxcap {
namespace {

using nemar::testing::TakeDriverCalls;

// Drives one RecorderControl through the fixture and reads the outcome from the screen, the
// registry, the voice folder and the list of driver calls. Time moves only when a test sets
// TestClock: TickAt sets it and delivers the clock timer's tick in one step, so hours pass in a
// few calls. Stored settings count once ApplySettings has read them, so the tests write the
// registry first and apply afterwards. Captured sound arrives as window messages and needs
// pumping, while the encoding thread works on its own and has to be waited for.
TEST_F(RecorderControlTest, TheFirstSecondLatchesStartAndStop) {
    m_control.StartRecording();
    // The mask keeps the state and drops flags such as kStateRepaintOnLanguage, which the whole
    // word carries beside it.
    ASSERT_EQ(m_control.StateWord() & 0x70, kStateRecording);
    std::u16string first = m_control.Path();
    m_control.StartRecording();  // a second tap while latched starts nothing new
    m_control.StopRecording();   // and a stop does nothing
    EXPECT_EQ(m_control.StateWord() & 0x70, kStateRecording);
    EXPECT_EQ(m_control.Path(), first);
    EXPECT_TRUE(m_screen.IsVisible(RecorderButton::Stop));
    EXPECT_FALSE(m_screen.IsVisible(RecorderButton::Record));
    // It is the tick that clears the latch, not the time: 500 ms are less than a second and still
    // enough.
    TickAt(500);  // the first tick clears the latch
    EXPECT_FALSE(m_control.StartLatched());
    m_control.StopRecording();
    EXPECT_EQ(m_control.StateWord() & 0x70, kStateStopped);
}

TEST_F(RecorderControlTest, ARecordingOfNoWholeSecondIsDeletedOneOfASecondIsLoaded) {
    m_control.StartRecording();
    // Without this wait the folder could be empty because no file had been made yet, and the check
    // after the stop would prove no deletion.
    EXPECT_TRUE(nemar::testing::Eventually([&] {  // the encoding thread makes the file
        return Recordings() == std::vector<std::string>{"VR_20261217100000.wma"};
    }));
    // 999 ms are 0 whole seconds, so the stop deletes the file and leaves nothing to load.
    TickAt(999);
    m_control.StopRecording();
    EXPECT_TRUE(Recordings().empty());
    EXPECT_EQ(m_control.StateWord(), kStateStopped | kStateRepaintOnLanguage);
    EXPECT_FALSE(m_screen.IsEnabled(RecorderButton::Play));
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Record State"), "dword:00000000");

    // The file name comes from the clock: 60000 ms after 10:00:00 is 10:01:00, hence 100100 in the
    // name.
    TestClock::Ticks() = 60000;
    m_control.StartRecording();
    PumpCapture();
    // The start was at 60000, so this makes exactly 1000 ms, the shortest recording that is kept.
    TickAt(61000);
    m_control.StopRecording();
    EXPECT_EQ(Recordings(), std::vector<std::string>{"VR_20261217100100.wma"});
    EXPECT_EQ(m_control.StateWord(), kStateLoaded | kStateRepaintOnLanguage);
    EXPECT_TRUE(m_screen.IsEnabled(RecorderButton::Play));
    EXPECT_TRUE(m_screen.IsEnabled(RecorderButton::Pause)) << "a playing recording can be paused";
    EXPECT_TRUE(m_screen.IsEnabled(RecorderButton::MicUp));
    // After the stop the total is the length of the sound in the file, not the 1 s the clock
    // moved.
    EXPECT_GE(m_control.TotalS(), 2u);  // the tone's 3 s came at once
}

TEST_F(RecorderControlTest, TwoAndAHalfHoursMakeThreeFilesNamedByTheirStarts) {
    m_control.StartRecording();
    // While recording, the total is the split time; with nothing stored that is one hour.
    EXPECT_EQ(m_control.TotalS(), 3600u);
    EXPECT_EQ(m_screen.TotalText(), u"01:00:00");
    TickAt(1000);
    EXPECT_EQ(m_screen.ElapsedText(), u"00:00:01");
    // One late tick is enough for the split: the control compares times and does not count ticks.
    TickAt(3600 * 1000);
    EXPECT_EQ(m_control.ElapsedS(), 0u) << "a new file starts at the split";
    EXPECT_EQ(m_screen.Title(), u"VR_20261217110000.wma");
    TickAt(7200 * 1000);
    TickAt(9000 * 1000);
    // 9000 s less the 7200 s of the second split leave 1800 s in the third file.
    EXPECT_EQ(m_control.ElapsedS(), 1800u);
    m_control.StopRecording();
    EXPECT_EQ(Recordings(),
              (std::vector<std::string>{"VR_20261217100000.wma", "VR_20261217110000.wma",
                                        "VR_20261217120000.wma"}));
    // Each finished file starts with the kit's header, not the reserved zeros.
    for (const std::string& name : Recordings()) {
        std::string bytes = DeviceFileText("\\NAND\\Media\\Recordings\\Voice\\" + name);
        // The packets begin after 512 bytes, the offset WaitForRecorded also counts from; a
        // shorter file has no complete header.
        ASSERT_GE(bytes.size(), 512u) << name;
        EXPECT_EQ(bytes.substr(0, 4), std::string("\x30\x26\xB2\x75", 4)) << name;
    }
}

TEST_F(RecorderControlTest, SplitTimeOfFiveThousandSecondsCountsAsOneHour) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kSplitTimeValue, 5000);
    // Reads the stored rows again; 5000 is none of the six choices, so the first one, 3600 s, is
    // taken.
    m_control.ApplySettings(9, 9);
    EXPECT_EQ(m_screen.SplitText(), u"1 H");
    m_control.StartRecording();
    EXPECT_EQ(m_control.TotalS(), 3600u);
    // 0x1388 is 5000: the odd value stays in the registry although one hour is in use.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Split File Time"), "dword:00001388")
        << "reading does not write back";
}

TEST_F(RecorderControlTest, MicrophoneSwitchGainAndRouteGoToTheSpeakerDriver) {
    struct Case {
        std::optional<DWORD> audioOutMode;
        std::vector<DWORD> routesAfterStop;
    };
    // The missing value comes first because the later cases write it and nothing removes it again.
    // Missing and 0 both give route 1, 1 gives route 2, and 2 sends no route word.
    const Case kCases[] = {
        {std::nullopt, {SpeakerModeWord(SPK_SETTING_ROUTE, 1)}},
        {0, {SpeakerModeWord(SPK_SETTING_ROUTE, 1)}},
        {1, {SpeakerModeWord(SPK_SETTING_ROUTE, 2)}},
        {2, {}},
    };
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kMicVolumeValue, 4);
    m_control.ApplySettings(9, 9);
    // The clock runs on across the cases, so each recording lasts 5 s: 0 to 5000, then 5000 to
    // 10000. Setting it to 5000 every time would leave the second recording with 0 s.
    DWORD ticks = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.audioOutMode.value_or(99));
        if (c.audioOutMode)
            RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\SOUND", u"Audio Out Mode",
                                *c.audioOutMode);
        // Taking the calls also empties the list, so what follows belongs to this case alone.
        TakeDriverCalls();
        m_control.StartRecording();
        auto started = TakeDriverCalls();
        EXPECT_EQ(SpeakerWords(started, IOCTL_SPK_MIC_INPUT), std::vector<DWORD>{SPK_MIC_ON});
        // The gain goes out before the mode word. Level 4 gives 2 * 4 + 23 = 31, so the first word
        // is 0x2000001F.
        EXPECT_EQ(SpeakerWords(started, IOCTL_SPK_WRITEDATA),
                  (std::vector<DWORD>{0x20000000 | (2 * 4 + 23), SpeakerModeWord(0, 0)}));
        ticks += 5000;
        TickAt(ticks);
        m_control.StopRecording();
        // Closed before the calls are taken, so the list covers the stop and the release of the
        // loaded recording together.
        m_control.Player().Close();
        auto stopped = TakeDriverCalls();
        EXPECT_EQ(SpeakerWords(stopped, IOCTL_SPK_MIC_INPUT), std::vector<DWORD>{SPK_MIC_OFF});
        EXPECT_EQ(SpeakerWords(stopped, IOCTL_SPK_WRITEDATA), c.routesAfterStop);
    }
}

TEST_F(RecorderControlTest, StoredMicrophoneLevelIsClamped) {
    struct Case {
        std::optional<DWORD> stored;
        int level;
    };
    // 0xFFFF counts as not set and gives 6, like a missing value, while 11 is only cut to 10.
    const Case kCases[] = {{0, 1}, {11, 10}, {0xFFFF, 6}, {std::nullopt, 6}, {3, 3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        // Without the delete, the case with no stored value would still find the 0xFFFF of the
        // case before it.
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kMicRecKey, kMicVolumeValue);
        if (c.stored)
            RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kMicVolumeValue, *c.stored);
        m_control.ApplySettings(9, 9);
        EXPECT_EQ(m_control.MicLevel(), c.level);
        EXPECT_EQ(m_screen.MicLevel(), c.level);
    }
    EXPECT_TRUE(SpeakerWords(TakeDriverCalls(), IOCTL_SPK_WRITEDATA).empty())
        << "the microphone is off: the level is only kept";
}

TEST_F(RecorderControlTest, HeldRightArrowStepsAtOnceThenAfterTheSkippedTick) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kMicVolumeValue, 9);
    m_control.ApplySettings(9, 9);
    // The press itself steps from 9 to 10; the timer ticks that follow are those of the held
    // button.
    m_control.OnCommand(13, 2);
    EXPECT_EQ(m_control.MicLevel(), 10);
    m_control.OnTimer(kStepUpTimer);  // the first tick is skipped
    EXPECT_EQ(m_control.MicLevel(), 10);
    m_control.OnTimer(kStepUpTimer);
    EXPECT_EQ(m_control.MicLevel(), 1) << "wraps from 10 to 1";
    m_control.OnTimer(kStepUpTimer);
    EXPECT_EQ(m_control.MicLevel(), 2);
    // The release ends the stepping, and the level reached last, 2, is what the registry holds.
    m_control.OnCommand(14, 2);
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Mic Volume"), "dword:00000002");

    m_control.OnCommand(11, 1);  // "<" on the split row wraps from 1 H to 6 H
    EXPECT_EQ(m_control.SplitIndex(), 5);
    EXPECT_EQ(m_screen.SplitText(), u"6 H");
    // 0x5460 is 21600 s, the six hours of index 5.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Split File Time"), "dword:00005460");
}

TEST_F(RecorderControlTest, ARecordingWithoutAMicrophoneDoesNotStart) {
    UseMicrophone(HostPath("\\NAND\\missing.wav"), false);  // a capture source that does not open
    m_control.StartRecording();
    EXPECT_EQ(m_control.StateWord() & 0x70, kStateStopped);
    // A latch left set would make the next start do nothing, as a second tap does.
    EXPECT_FALSE(m_control.StartLatched());
    EXPECT_TRUE(Recordings().empty());
    EXPECT_TRUE(m_screen.IsVisible(RecorderButton::Record));
    auto calls = TakeDriverCalls();
    // The input is switched on before the capture is opened, so the failed start has to switch it
    // off again.
    EXPECT_EQ(SpeakerWords(calls, IOCTL_SPK_MIC_INPUT),
              (std::vector<DWORD>{SPK_MIC_ON, SPK_MIC_OFF}));
}

TEST_F(RecorderControlTest, CaptureAfterTheCloseIsDroppedAndStoppingEmptiesTheQueue) {
    // A separate AudioInput, not the control's own, so the queue can be looked at directly.
    AudioInput input;
    ASSERT_TRUE(input.Open(m_window));
    input.Close();
    WAVEHDR late{};
    BYTE bytes[64] = {};
    late.lpData = reinterpret_cast<LPSTR>(bytes);
    late.dwBytesRecorded = sizeof bytes;
    // False tells the caller that the buffer was not taken; its 64 bytes must not reach the queue.
    EXPECT_FALSE(input.OnData(&late));
    EXPECT_TRUE(input.Queue().Empty());
    // Filled by hand, since the refused buffer left nothing for Release to drop.
    input.Queue().Append(bytes, sizeof bytes);
    input.Release();
    EXPECT_TRUE(input.Queue().Empty());
}

}  // namespace
}  // namespace voxcap
