// The player wrapper on a test device with a stand-in shell window: opening behind the busy
// pop-up with taps locked, starting at a resume position, resuming a paused file, and the
// refusals.
#include "media_player.h"

#include "fake_video_graph.h"

#include "device/program_messages.h"
#include "skin/skin_dispatcher.h"

#include <nemar/alarm_process.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/recording_window.h>

#include <gtest/gtest.h>

namespace {

using cinora_testing::FakeVideoServices;
using Lines = std::vector<std::string>;

constexpr const WCHAR* kClip = u"\\NAND\\Video\\clip.mp4";

class MediaPlayerTest : public nemar::testing::DeviceTest {
protected:
    // The recording window is registered under the shell's window class before the player exists,
    // so the busy pop-up's posts have a receiver from the first open. The file path is set here
    // but nothing is opened; each test starts with a closed player.
    void SetUp() override {
        DeviceTest::SetUp();
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
        m_player = std::make_unique<MediaPlayer>(m_services);
        m_player->Init(nullptr);
        m_player->SetDispatcher(&m_dispatcher);
        m_player->SetFilePath(kClip);
    }
    void TearDown() override {
        // Posts still queued would reach the next test's windows, whose numbers start again.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // The player goes first, while the shell window, the dispatcher and the fake services it
        // was given still exist.
        m_player.reset();
        m_shell.reset();
        DeviceTest::TearDown();
    }

    // The busy pop-up's posts that reached the shell, as their wParam.
    std::vector<WPARAM> WaitWindowPosts(size_t expected) {
        // Posted messages reach the recording window only when this thread dispatches them, so
        // each try pumps the queue. The queue is emptied before the count is looked at, so surplus
        // posts already waiting are returned too and make an exact comparison fail.
        nemar::testing::Eventually([&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return m_shell->Of(WM_SHOW_WAIT_WINDOW).size() >= expected;
        });
        std::vector<WPARAM> shown;
        for (const auto& post : m_shell->Of(WM_SHOW_WAIT_WINDOW))
            shown.push_back(post.wParam);
        return shown;
    }

    // Declared before the player, which is built on it, so that it is also destroyed after it.
    FakeVideoServices m_services;
    skin::CSkinEventDispatcher m_dispatcher;
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<MediaPlayer> m_player;
};

TEST_F(MediaPlayerTest, PlayOnAClosedPlayerOpensRunsAndSeeksToTheStart) {
    EXPECT_EQ(MediaPlayer::Current(), m_player.get());
    ASSERT_TRUE(m_player->Play(120, false));
    EXPECT_EQ(m_player->Control().State(), media::MEDIA_PLAYING);
    EXPECT_EQ(m_services.Calls("render"), Lines{"render"});
    // The start position is given in seconds and reaches the graph in 100 ns units: 120 x
    // 10,000,000 = 1,200,000,000.
    EXPECT_EQ(m_services.Calls("seek"), Lines{"seek 1200000000 13"});
    // The pop-up is posted as 1 when it appears and 0 when it goes; both must arrive, in this
    // order, and the tap lock must be gone once Play has returned.
    EXPECT_EQ(WaitWindowPosts(2), (std::vector<WPARAM>{1, 0}));
    EXPECT_FALSE(m_dispatcher.TouchLocked());
}

TEST_F(MediaPlayerTest, AFileThatCannotSeekStartsFromTheBeginning) {
    m_services.script.seekable = 0;
    // The position of 120 is dropped rather than treated as an error: Play still succeeds and no
    // seek is issued.
    ASSERT_TRUE(m_player->Play(120, false));
    EXPECT_TRUE(m_services.Calls("seek").empty());
}

TEST_F(MediaPlayerTest, ResumeOfAPausedFileOnlyRuns) {
    ASSERT_TRUE(m_player->Play(0, false));
    m_player->PausePlayback();
    EXPECT_EQ(m_player->Control().State(), media::MEDIA_PAUSED);
    // Clearing the log leaves graphsMade alone, so the count of 1 at the end still covers the
    // first Play and shows that resuming built no second graph.
    m_services.log.clear();
    ASSERT_TRUE(m_player->Play(0, true));
    EXPECT_EQ(m_services.log, Lines{"run"}) << "no open, no clock, no placement";
    EXPECT_EQ(m_services.graphsMade, 1);
}

TEST_F(MediaPlayerTest, ExternalOutputOpensWithoutTheBusyPopUp) {
    m_player->Control().SetOutputFlags(true, false);
    ASSERT_TRUE(m_player->OpenFile());
    // Closed in between so that the second OpenFile really opens again. Had the first open posted
    // as well, four values would come back instead of two.
    m_player->ClosePlayback();
    m_player->Control().SetOutputFlags(false, false);
    ASSERT_TRUE(m_player->OpenFile());
    EXPECT_EQ(WaitWindowPosts(2), (std::vector<WPARAM>{1, 0})) << "only the second open shows it";
}

TEST_F(MediaPlayerTest, RefusalsLeaveThePlayerClosed) {
    m_player->SetFilePath(u"");
    // An empty path is refused before a graph is made, through OpenFile and through Play alike.
    EXPECT_FALSE(m_player->OpenFile());
    EXPECT_FALSE(m_player->Play(120, false));
    EXPECT_EQ(m_services.graphsMade, 0);

    m_player->SetFilePath(kClip);
    // This is a success code in DirectShow, so a plain SUCCEEDED test would let it through; the
    // player has to refuse a file of which only some streams render, and must end closed with taps
    // unlocked.
    m_services.script.renderResult = VFW_S_PARTIAL_RENDER;
    EXPECT_FALSE(m_player->Play(0, false));
    EXPECT_EQ(m_player->Control().State(), media::MEDIA_CLOSED);
    EXPECT_FALSE(m_dispatcher.TouchLocked());
    EXPECT_FALSE(m_player->Captions().Loaded()) << "no caption file is found yet";
}

}  // namespace
