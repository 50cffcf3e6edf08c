// The tools' skeleton with a stand-in shell window: the start and end notices, the resource
// failure, LoadButtonImages' names and alpha, and the window hook's answers. The test binary
// carries a "PFL" resource 129 made from skeleton_test_art.json (no "bt_close_foc" picture).
#include "button_images.h"
#include "tool_app.h"
#include "tool_main.h"

#include "device/program_messages.h"

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>
#include <nemar/testing/recording_window.h>

#include <windows.h>

#include <memory>

namespace toolkit {
namespace {

using nemar::testing::Received;

// Deskpal's row with three fields replaced, so its caption, file filter, program id and hook bits
// are the values the tests below expect. The separate name lets FindWindowW look for this window
// alone, and pflId picks the outcome: 129 is in the test binary, 999 is not.
ToolProfile TestProfile(int pflId) {
    ToolProfile profile = kDeskpalProfile;
    profile.appName = u"skeletontest";
    profile.startFlag = 0;
    profile.pflId = pflId;
    return profile;
}

// Text and caption are copied into strings, so a record stays readable whatever becomes of the
// pointers ShowBox was given.
struct Box {
    std::u16string text, caption;
    UINT flags;
    DWORD timeoutMs;
};

class TestTool : public ToolApp {
public:
    explicit TestTool(const ToolProfile& profile) : ToolApp(profile) {}
    bool OnCommand(WORD id, WORD notification, LPARAM) override {
        commands.push_back(id);
        return true;
    }
    bool OnTimer(UINT_PTR id) override {
        timers.push_back(UINT(id));
        return true;
    }
    std::vector<WORD> commands;
    std::vector<UINT> timers;
    std::vector<Box> boxes;
    AImage* buttons[4] = {};
    int found = 0;

protected:
    // The frame frees the container as soon as this returns, so the pictures are all taken here.
    // KeepPicture passes over the null entry of the missing focus picture and owns the others; the
    // pointers in buttons are therefore dead after OnDestroy.
    void CreateWidgets(const PACKED_FILE_LIST_INFO& skin) override {
        CreateMainView(KeepPicture(PFL_GetAImage(&skin, u"bg.adb", -1)), nullptr);
        found = LoadButtonImages(&skin, buttons, u"bt_close", 100);
        for (AImage* picture : buttons)
            KeepPicture(picture);
    }
    int ShowBox(const WCHAR* text, const WCHAR* caption, UINT flags, DWORD timeoutMs) override {
        boxes.push_back({text, caption, flags, timeoutMs});
        return 0;
    }
};

class ToolAppTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Has to exist before Start: OnCreate posts the start notice before anything else, and
        // TellShell drops a notice when it finds no shell window.
        m_shell = std::make_unique<nemar::testing::RecordingWindow>(kShellWindowClass);
    }
    void TearDown() override {
        // The window goes while the tool is still whole, so OnDestroy can reach TestTool's
        // overrides. The shell window is released last, so the end notice still has a receiver.
        if (m_tool && m_tool->GetWindow())
            DestroyWindow(m_tool->GetWindow());
        m_tool.reset();
        m_shell.reset();
        DeviceTest::TearDown();
    }
    // The same two steps as RunToolMain but without Run, which leaves the test in control once the
    // window is up. A missing container makes OnCreate return 0, and that comes back here as
    // false.
    bool Start(int pflId) {
        m_profile = TestProfile(pflId);
        m_tool = std::make_unique<TestTool>(m_profile);
        return m_tool->InitApp(GetModuleHandleW(nullptr), u"", m_profile.appName, 0, 0, 0) &&
               m_tool->InitInstance(nullptr, WS_VISIBLE, m_profile.options, 0, ToolWindowHook,
                                    0, Rect(int(0x80000000u), 0, int(0x80000000u), 0));
    }
    // The shell notices (wParam) that have arrived, after running this thread's messages.
    std::vector<WPARAM> Notices() {
        // TellShell posts its notices, so they reach the recording window only when this thread
        // dispatches them. The log keeps what came before, so a call returns the whole list so
        // far; a test can poll for the count and then compare the contents.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::vector<WPARAM> notices;
        for (const Received& r : m_shell->Log().Of(WM_MAIN_COMMAND)) {
            EXPECT_EQ(r.lParam, LPARAM(kProgramOfficeTool));
            notices.push_back(r.wParam);
        }
        return notices;
    }

    // ToolApp holds a reference to this profile, not a copy, so it must outlive m_tool and stands
    // before it in the declaration order. A field changed here takes effect at the next hook call.
    ToolProfile m_profile{};
    std::unique_ptr<nemar::testing::RecordingWindow> m_shell;
    std::unique_ptr<TestTool> m_tool;
};

TEST_F(ToolAppTest, ARunTellsTheShellOneStartAndOneEnd) {
    ASSERT_TRUE(Start(129));
    EXPECT_TRUE(m_tool->boxes.empty());
    ASSERT_NE(m_tool->MainView(), nullptr);
    EXPECT_EQ(m_tool->MainView()->GetRect(), Rect(0, 0, m_tool->GetClientWidth(),
                                                  m_tool->GetClientHeight()));
    EXPECT_EQ(m_tool->GetManager()->GetFocus(), m_tool->MainView());
    EXPECT_EQ(std::u16string(m_tool->GetFileFilter()), u"데스크팔 파일(*.cxd)");
    // Posted, not sent: the message waits in the queue until the loop in Run takes it, so the
    // window closes inside Run and Run can return.
    PostMessageW(m_tool->GetWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_tool->Run(), 0);
    EXPECT_TRUE(nemar::testing::Eventually([&] { return Notices().size() >= 2; }));
    EXPECT_EQ(Notices(), (std::vector<WPARAM>{MAIN_CMD_APP_START, MAIN_CMD_APP_END}));
    EXPECT_EQ(m_tool->MainView(), nullptr) << "widgets go in OnDestroy";
}

TEST_F(ToolAppTest, AMissingContainerShowsTheResourceBoxAndFailsTheStart) {
    // OpenSkin finds no resource 999, so OnCreate leaves before CreateWidgets. The start notice is
    // already posted by then, while the end notice comes from OnDestroy alone.
    EXPECT_FALSE(Start(999));
    ASSERT_EQ(m_tool->boxes.size(), 1u);
    EXPECT_EQ(m_tool->boxes[0].text,
              u"리소스를 로드하는동안 오류가 발생했습니다. 프로그램을 종료합니다.");
    EXPECT_EQ(m_tool->boxes[0].caption, u"데스크팔");
    EXPECT_EQ(m_tool->boxes[0].flags, UINT(MB_ICONHAND));
    EXPECT_EQ(m_tool->boxes[0].timeoutMs, 5000u);
    EXPECT_EQ(FindWindowW(nullptr, u"skeletontest"), nullptr);
    EXPECT_TRUE(nemar::testing::Eventually([&] { return !Notices().empty(); }));
    EXPECT_EQ(Notices(), (std::vector<WPARAM>{MAIN_CMD_APP_START})) << "no end after a failed start";
}

TEST_F(ToolAppTest, ButtonPicturesByStateWithTheirAlpha) {
    ASSERT_TRUE(Start(129));
    EXPECT_EQ(m_tool->found, 3);
    ASSERT_NE(m_tool->buttons[0], nullptr);
    EXPECT_NE(m_tool->buttons[1], nullptr);
    EXPECT_EQ(m_tool->buttons[2], nullptr) << "no bt_close_foc in the container";
    EXPECT_NE(m_tool->buttons[3], nullptr);
    EXPECT_EQ(m_tool->buttons[0]->GetPixel(1, 1), 0xFF0000u);
    // This is the alpha stored for one pixel, about half although the load asked for 100 percent.
    // The loop below checks GetAlpha, the value for the picture as a whole.
    EXPECT_NEAR(*m_tool->buttons[0]->GetAlphaData(1, 1), 128, 1);

    HRSRC resource = FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129), u"PFL");
    ASSERT_NE(resource, nullptr);
    // OnCreate has already freed its own view of the container, so the test opens the same
    // resource again and frees it at the end.
    PACKED_FILE_LIST_INFO skin{};
    ASSERT_TRUE(PFL_GetInfo(&skin, LockResource(LoadResource(GetModuleHandleW(nullptr), resource)),
                            SizeofResource(GetModuleHandleW(nullptr), resource)));
    struct Case {
        int percent;
        int alpha;
    };
    // Integer division cuts the fraction: 50 * 255 / 100 is 127.5 and gives 127, 99 * 255 / 100 is
    // 252.45 and gives 252.
    for (const Case& c : {Case{100, 255}, Case{50, 127}, Case{0, 0}, Case{99, 252}}) {
        SCOPED_TRACE(c.percent);
        AImage* pictures[4] = {};
        LoadButtonImages(&skin, pictures, u"bt_close", c.percent);
        ASSERT_NE(pictures[0], nullptr);
        EXPECT_EQ(pictures[0]->GetAlpha(), c.alpha);
        // These pictures never went through KeepPicture, so the test deletes them itself; deleting
        // the null focus entry does nothing.
        for (AImage* p : pictures)
            delete p;
    }
    PFL_FreeInfo(&skin);
}

TEST_F(ToolAppTest, TheHookTakesWhatTheProfileGivesTheTool) {
    ASSERT_TRUE(Start(129));
    HWND window = m_tool->GetWindow();
    struct Case {
        const char* name;
        unsigned takes;
        UINT message;
        WPARAM wParam;
        LONG expected;
    };
    const Case kCases[] = {
        {"deskpal: a command", kDeskpalProfile.hookMessages, WM_COMMAND, MAKEWPARAM(32773, 0), 0},
        {"deskpal: a timer", kDeskpalProfile.hookMessages, WM_TIMER, 100, 0},
        {"deskpal: a key", kDeskpalProfile.hookMessages, WM_KEYDOWN, VK_LEFT, 1},
        {"deskpal: anything else", kDeskpalProfile.hookMessages, WM_LBUTTONDOWN, 0, 1},
        {"calculator: a key is swallowed", kCalculatorProfile.hookMessages, WM_KEYDOWN, 'A', 0},
        {"calculator: a timer is not its", kCalculatorProfile.hookMessages, WM_TIMER, 1, 1},
        {"measurex: a command", kMeasurexProfile.hookMessages, WM_COMMAND, 999, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // One running tool plays all the profiles, since the hook reads hookMessages afresh for
        // each message.
        m_profile.hookMessages = c.takes;
        EXPECT_EQ(ToolWindowHook(window, c.message, c.wParam, 0), c.expected);
    }
    // Only messages whose bit is set get through: 32773 and 999 are the low words of the two
    // commands, and the calculator's timer 1 is absent because its row lacks kHookTimer.
    EXPECT_EQ(m_tool->commands, (std::vector<WORD>{32773, 999}));
    EXPECT_EQ(m_tool->timers, (std::vector<UINT>{100}));
}

}  // namespace
}  // namespace toolkit
