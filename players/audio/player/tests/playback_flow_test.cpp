// The playback flow on fakes: a list provider, a now-playing object that records what it is
// asked and a screen that records messages and posts. The cases are the advance, next and
// previous rules, the graph's events, play/pause with the resume point, open requests and the
// folder scan.
#include "player/playback_flow.h"

#include "fake_list_provider.h"
#include "silent_settings_screen.h"
#include "player/audio_settings.h"
#include "player/track_choice.h"

#include "device/registry_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tunora {
namespace {

using nemar::testing::TempDeviceRoot;
using testing::FakeListProvider;

// A player without a graph. Its state is 0 after Open, 1 after Play, 2 after Pause, 3 after Stop
// and 4 after Close or before any use. The position moves only when a call or a test sets it, so
// results do not depend on time.
class FakePlayer : public PlayerPort {
public:
    int State() override { return state; }
    // Counts the attempt even when it fails. For a path in missing it returns before touching
    // path, state or position, so the previous file still appears loaded and, if it was playing,
    // still playing.
    bool Open(const std::u16string& p) override {
        ++opens;
        if (missing.count(p))
            return false;
        path = p;
        state = 0;
        position = 0;
        return true;
    }
    // A start of 0 leaves the position where it is, so Play(0) after Pause carries on from there.
    // The value is recorded either way.
    void Play(int startSec) override {
        state = 1;
        if (startSec)
            position = startSec;
        plays.push_back(startSec);
    }
    void Pause() override { state = 2; }
    void Stop() override {
        position = 0;
        state = 3;
    }
    void Close() override { state = 4; }
    // Sets the position and records the same number in one step, so a test can check the seek
    // itself as well as where it led.
    void Seek(int seconds) override { seeks.push_back(position = seconds); }
    int PositionSec() override { return position; }
    int DurationSec() override { return duration; }
    std::u16string Path() override { return path; }
    void SetPowerMode(BYTE) override {}
    void DecidePowerMode() override {}
    // The event is not used up: each call returns the same code, so a caller that read until 0
    // would never finish while event is set.
    int GetEvents(LONG_PTR* p1, LONG_PTR* p2) override {
        *p1 = eventParam;
        *p2 = 0;
        return event;
    }

    int state = 4;
    int position = 0;
    // The skip cases lean on this length: 190 + 10 reaches 200 and counts as the end, while 100 +
    // 10 does not.
    int duration = 200;
    int opens = 0;
    int event = 0;
    LONG_PTR eventParam = 0;
    std::u16string path;
    std::set<std::u16string> missing;
    std::vector<int> plays;
    std::vector<int> seeks;
};

// One object serves as the flow's screen and, through SilentSettingsScreen, as the settings'
// screen. Requests to advance are only recorded, never carried out, so a test that wants the
// advance calls AdvanceTrack itself.
class FakeScreen : public FlowScreen, public testing::SilentSettingsScreen {
public:
    int Page() override { return page; }
    void ShowMessage(int id) override { messages.push_back(id); }
    void RefreshPlayButtons() override {}
    void RedrawStrip() override {}
    // Clears the state but leaves pointA, which means something only while abState says a point is
    // set.
    void ResetAB() override { abState = 0; }
    int AbState() override { return abState; }
    int PointA() override { return pointA; }
    void PostAdvance(bool manual) override { advances.push_back(manual); }
    void RestartSecondTimer() override {}
    void KillSeekTimers() override {}
    void KillPlayTimers() override {}
    void ResetSeekRun() override {}
    void ShowPlayingPage() override { page = 1; }
    void EffectPanelChosen() override {}
    void TextItemChosen() override {}
    void LyricsToFirstLine() override {}


    int page = 1;
    int abState = 0;
    int pointA = 0;
    std::vector<int> messages;
    std::vector<bool> advances;
};

// Wires a real PlaybackFlow and real settings to the fakes. flow is declared last because it takes
// the addresses of the other members, which must be built before it and outlive it.
class PlaybackFlowTest : public ::testing::Test {
protected:
    // Three items are the fewest with a first, a middle and a last. GraphEvents calls this again
    // for each row to start from a newly filled list.
    void SetUp() override {
        lists.Fill(0, {u"\\M\\a.mp3", u"\\M\\b.mp3", u"\\M\\c.mp3"});
    }
    // All three values are written each time, so a second call within a test does not inherit the
    // first one's choices. Load follows the writes.
    void Load(DWORD repeat, DWORD skipIndex = 0, DWORD boundary = 1) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Repeat", repeat);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Term Of Skip", skipIndex);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Boundary", boundary);
        settings.Load();
    }
    // Plays item index as the flow would have started it.
    void Playing(int index, int position = 0) {
        // Sets the scene without going through the flow's own rules. The position is set after
        // Open, which resets it to 0, and plays and opens are cleared last so that a test counts
        // only what the flow does next. seeks is not cleared, and index must name a file that Open
        // accepts.
        flow.SetCurrentIndex(index);
        player.Open(lists.lists[0].items[index].path);
        player.Play(0);
        player.position = position;
        player.plays.clear();
        player.opens = 0;
    }

    TempDeviceRoot root{"tunora-flow"};
    FakeListProvider lists;
    FakePlayer player;
    FakeScreen screen;
    AudioSettings settings{&screen};
    PlaybackFlow flow{&lists, &settings, &player, &screen};
};

TEST_F(PlaybackFlowTest, RepeatOnePlaysTheSameFileAgainAndNextMovesOn) {
    Load(1);
    Playing(1);
    flow.AdvanceTrack(false, true, 0);
    // No open together with one Play(0) shows that the file is started again as it stands, not
    // loaded a second time.
    EXPECT_EQ(player.opens, 0);
    EXPECT_EQ(player.path, u"\\M\\b.mp3");
    EXPECT_EQ(player.plays, std::vector<int>{0});

    // The same repeat setting does not hold Next back: from item 1 it goes on to item 2.
    flow.Next(false);
    EXPECT_EQ(player.path, u"\\M\\c.mp3");
    EXPECT_EQ(player.state, 1);
}

TEST_F(PlaybackFlowTest, RepeatOffLoadsTheFirstItemWithoutPlayingAtTheEnd) {
    Load(2);
    // Index 2 is the last of the three items, so the advance wraps to 0. The file there is opened,
    // which leaves the fake in state 0, but not played.
    Playing(2);
    flow.AdvanceTrack(false, true, 0);
    EXPECT_EQ(flow.CurrentIndex(), 0);
    EXPECT_EQ(lists.lists[0].current, 0);  // highlighted
    EXPECT_EQ(player.path, u"\\M\\a.mp3");
    EXPECT_NE(player.state, 1);

    Playing(2);
    flow.Next(false);  // manual from the last item plays the first
    EXPECT_EQ(player.path, u"\\M\\a.mp3");
    EXPECT_EQ(player.state, 1);
}

TEST_F(PlaybackFlowTest, MissingNextFileIsMarkedAndPassedOverLater) {
    Load(0);
    player.missing.insert(u"\\M\\b.mp3");
    Playing(0);
    flow.AdvanceTrack(false, true, 0);
    EXPECT_EQ(lists.GetItemMark(0, 1), kMarkOpenFailed);
    EXPECT_EQ(screen.messages, std::vector<int>{kStringCannotPlay});
    // Playing left the state at 1 and a refused Open does not change it, so the flow itself has to
    // take the player out of the playing state.
    EXPECT_NE(player.state, 1);

    // Starts again from the first item with b.mp3 now marked. The advance goes past it to c.mp3
    // and plays, where the first attempt ended with a message.
    Playing(0);
    flow.AdvanceTrack(false, true, 0);
    EXPECT_EQ(player.path, u"\\M\\c.mp3");
    EXPECT_EQ(player.state, 1);
}

TEST_F(PlaybackFlowTest, PreviousAndNextWithSkipAndAB) {
    struct Case {
        const char* name;
        bool next;
        bool skip;
        DWORD skipIndex;  // 5: 10 seconds
        int position;
        int abState;
        std::u16string path;
        int seek;  // -1: none
    };
    // Previous changes file at 4 s and restarts at 5 s. With a skip of 10 it lands one second
    // further back, 30 - 10 - 1 = 19. Next adds just the skip, 100 + 10 = 110, and moves to the
    // following file when that reaches the length, 190 + 10 = 200. With A-B set, previous goes to
    // A at 42 whatever the skip.
    const std::vector<Case> kCases = {
        {"previous at 4 s goes back a file", false, false, 0, 4, 0, u"\\M\\a.mp3", 0},
        {"previous at 5 s restarts", false, false, 0, 5, 0, u"\\M\\b.mp3", 0},
        {"previous with skip 10 at 30 s", false, true, 5, 30, 0, u"\\M\\b.mp3", 19},
        {"previous with A-B seeks to A", false, true, 5, 60, 2, u"\\M\\b.mp3", 42},
        {"next with skip 10 near the end advances", true, true, 5, 190, 0, u"\\M\\c.mp3", 0},
        {"next with skip 10 seeks", true, true, 5, 100, 0, u"\\M\\b.mp3", 110},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Load(0, c.skipIndex);
        Playing(1, c.position);
        // Playing does not clear the seeks, so without this a row could pass on the seek of the
        // row before.
        player.seeks.clear();
        screen.abState = c.abState;
        screen.pointA = 42;
        c.next ? flow.Next(c.skip) : flow.Previous(c.skip);
        EXPECT_EQ(player.path, c.path);
        EXPECT_EQ(player.seeks.empty() ? -1 : player.seeks.back(), c.seek);
        EXPECT_EQ(player.state, 1);
    }
}

TEST_F(PlaybackFlowTest, GraphEvents) {
    struct Case {
        const char* name;
        int event;
        LONG_PTR param;
        int state;
        bool advances;
        WORD mark;
    };
    // DirectShow numbers completion 1 and an error abort 3, with the error code as the parameter.
    // The general failure 0x80004005 is ignored while the state is 1 but acted on in state 3;
    // another code such as 0x8007000E marks the item and advances even in state 1.
    const Case kCases[] = {
        {"completed", 1, 0, 1, true, 0},
        {"nothing", 0, 0, 1, false, 0},
        {"unspecified abort while running", 3, LONG_PTR(0x80004005), 1, false, 0},
        {"unspecified abort once stopped", 3, LONG_PTR(0x80004005), 3, true, kMarkGraphError},
        {"other abort", 3, LONG_PTR(0x8007000E), 1, true, kMarkGraphError},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // flow and screen live through the whole loop, so the flag and the recorded posts are
        // reset by hand before each row.
        flow.SetPlayAfterAdvance(false);
        screen.advances.clear();
        flow.SetCurrentIndex(1);
        player.state = c.state;
        player.event = c.event;
        player.eventParam = c.param;
        flow.OnGraphEvent(0);
        EXPECT_EQ(screen.advances.size(), c.advances ? 1u : 0u);
        EXPECT_EQ(lists.GetItemMark(0, 1), c.mark);
        // The flag has to follow the post: set in the rows that ask for an advance, still false in
        // those that do not.
        EXPECT_EQ(flow.PlayAfterAdvance(), c.advances);
    }
}

TEST_F(PlaybackFlowTest, PlayPauseResumesTheSavedPointOnceAndMarksAnEmptyItem) {
    // The saved point has to be in the registry before Load, and the saved path is that of item 0,
    // the one the first PlayPause starts.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Start Pos", 77);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kAudioKey, u"Total Time", 200);
    RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current File Path", u"\\M\\a.mp3");
    Load(0);
    flow.PlayPause(false, false);
    EXPECT_EQ(player.plays, std::vector<int>{77});
    // Zero after its first use, so a later start of another file does not jump to 77 s.
    EXPECT_EQ(settings.StartPos(), 0u);
    flow.PlayPause(true, false);
    EXPECT_EQ(player.state, 2);

    lists.lists[0].items[0].unreadable = true;
    // State 3 makes the next call a fresh start, which needs the item's path; from state 2 it
    // could simply resume.
    player.state = 3;
    flow.PlayPause(false, false);
    EXPECT_EQ(lists.GetItemMark(0, 0), kMarkNoPath);
    EXPECT_EQ(screen.messages, std::vector<int>{kStringCannotPlay});
}

TEST_F(PlaybackFlowTest, OpenRequestWithPlayListBoundaryPlaysTheFileFolder) {
    // Boundary 3 takes list 0 from the play list, which does not fit a file opened by path. The
    // flow is expected to change the boundary to 1 and fill list 0 from the file's folder.
    Load(0, 0, 3);
    screen.page = 3;
    flow.SetOpenRequest(u"\\SD Card\\Music\\x.mp3");
    flow.StartChosen();
    EXPECT_FALSE(flow.RequestPending());
    EXPECT_EQ(settings.Boundary(), 1u);
    EXPECT_EQ(lists.Paths(0), std::vector<std::u16string>{u"\\SD Card\\Music\\"});
    // The player gets the requested file itself, although the fake's list 0 holds nothing but the
    // folder.
    EXPECT_EQ(player.path, u"\\SD Card\\Music\\x.mp3");
    EXPECT_EQ(screen.page, 1);
}

TEST_F(PlaybackFlowTest, FolderScan) {
    CreateDirectoryW(u"\\NAND", nullptr);
    CreateDirectoryW(u"\\NAND\\A", nullptr);
    CreateDirectoryW(u"\\NAND\\A\\Sub", nullptr);
    CreateDirectoryW(u"\\NAND\\A\\Sub\\Deeper", nullptr);
    // Only names matter to the scan, so the files stay empty. Each handle is closed at once, which
    // keeps the file from staying locked.
    const auto touch = [](const WCHAR* path) {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    };
    touch(u"\\NAND\\A\\mp3");          // no "." : not audio
    touch(u"\\NAND\\A\\notes.txt");
    touch(u"\\NAND\\A\\Sub\\Deeper\\song.FLAC");
    // The one audio file lies two folders down, with its extension in capitals. Without subfolders
    // the scan finds nothing; with them it must go down both levels and ignore case. The trailing
    // backslash in the second call must not matter.
    EXPECT_FALSE(FolderHasAudio(u"\\NAND\\A", FALSE));
    EXPECT_TRUE(FolderHasAudio(u"\\NAND\\A\\", TRUE));  // dotless folders are searched
    EXPECT_FALSE(FolderHasAudio(u"", TRUE));
    EXPECT_FALSE(FolderHasAudio(u"\\NAND\\Missing", TRUE));
}

}  // namespace
}  // namespace tunora
