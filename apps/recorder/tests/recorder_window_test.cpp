// The recorder's window as the program sets it up: its place and layer, dragging, the exit's
// messages to the shell and "/AUTOREC".
#include "recorder_settings.h"
#include "recorder_test_support.h"
#include "recorder_window.h"

#include "device/registry_helpers.h"

namespace voxcap {
namespace {

class RecorderWindowTest : public RecorderDeviceTest {
protected:
    HWND SetUpWindow(bool autoRecord = false) {
        LOGFONTW font{};
        font.lfHeight = 12;
        m_window = SetUpRecorderWindow({GetModuleHandleW(nullptr), autoRecord, &font});
        return m_window;
    }
    void TearDown() override {
        if (m_window && IsWindow(m_window))
            DestroyWindow(m_window);
        RecorderDeviceTest::TearDown();
    }
    POINT Place() const {
        RECT rect{};
        GetWindowRect(m_window, &rect);
        return {rect.left, rect.top};
    }
    HWND m_window = nullptr;
};

// Each coordinate is cut to 16 bits; negative ones work because the reader takes them as signed,
// so -400 travels as 0xFE70.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

TEST_F(RecorderWindowTest, StoredPlaceAndTheNotSetMark) {
    struct Case {
        DWORD x, y;
        POINT place;
    };
    // 65535 in both values means no stored place. The window then stands at (208, 93), half of the
    // furthest place (416, 187) that dragging allows.
    const Case kCases[] = {{100, 50, {100, 50}}, {65535, 65535, {208, 93}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kWindowXValue, c.x);
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, kWindowYValue, c.y);
        ASSERT_NE(SetUpWindow(), nullptr);
        EXPECT_EQ(Place().x, c.place.x);
        EXPECT_EQ(Place().y, c.place.y);
        // The next case needs a new window, since the stored place is read during set-up.
        DestroyWindow(m_window);
    }
}

TEST_F(RecorderWindowTest, StaysOnTopOnlyOnTheModelWithProductId8711) {
    struct Case {
        DWORD productId;
        bool topmost;
    };
    for (const Case& c : {Case{8705, false}, Case{8707, false}, Case{8711, true}}) {
        SCOPED_TRACE(c.productId);
        // Written before the window exists, because its layer is chosen at set-up from this
        // product id.
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE,
                            u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct",
                            c.productId);
        ASSERT_NE(SetUpWindow(), nullptr);
        EXPECT_EQ((GetWindowLongW(m_window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost);
        DestroyWindow(m_window);
    }
}

TEST_F(RecorderWindowTest, DraggingTheTitleBandStaysOnThePanelAndIsStored) {
    ASSERT_NE(SetUpWindow(), nullptr);
    ASSERT_EQ(Place().x, 208);
    // The press at (100, 20) lies in the title band and fixes the point by which the window is
    // held.
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 20));
    // Unlimited, the window would go to 208 - 500 = -292 and 93 - 320 = -227; both are held at 0.
    SendMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, At(-400, -300));  // far up and left
    EXPECT_EQ(Place().x, 0);
    EXPECT_EQ(Place().y, 0);
    SendMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, At(1000, 900));  // far down and right
    EXPECT_EQ(Place().x, 416);
    EXPECT_EQ(Place().y, 187);
    SendMessageW(m_window, WM_LBUTTONUP, 0, At(1000, 900));
    // 0x1a0 is 416 and 0xbb is 187: the limited place is stored, not the mouse's.
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Window Position X"), "dword:000001a0");
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Window Position Y"), "dword:000000bb");

    // A press below the title band moves nothing.
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    // If the press had taken hold, this move would have pulled the window 100 pixels to the left.
    SendMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, At(0, 0));
    SendMessageW(m_window, WM_LBUTTONUP, 0, At(0, 0));
    EXPECT_EQ(Place().x, 416);
}

TEST_F(RecorderWindowTest, StopDoesNotEvenShowAPressInTheFirstSecond) {
    ASSERT_NE(SetUpWindow(true), nullptr);  // "/AUTOREC": recording as soon as the window is up
    ASSERT_TRUE(Control().StartLatched());
    XYWH stop = Screen().Rect(RecorderButton::Stop);
    // The middle of the button, so the press hits it whatever its size.
    LPARAM onStop = At(stop.x + stop.width / 2, stop.y + stop.height / 2);
    // SendMessageW runs the window procedure directly and nothing here pumps messages, so no
    // waiting timer message can clear the latch in between.
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, onStop);
    EXPECT_FALSE(Screen().IsPressed(RecorderButton::Stop));
    // Ends the ignored press, so the next one starts from a released mouse button.
    SendMessageW(m_window, WM_LBUTTONUP, 0, onStop);

    Control().OnTimer(kClockTimer);  // the first tick ends the first second
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, onStop);
    EXPECT_TRUE(Screen().IsPressed(RecorderButton::Stop));
    SendMessageW(m_window, WM_LBUTTONUP, 0, onStop);
}

TEST_F(RecorderWindowTest, ExitTellsTheShellInOrder) {
    ASSERT_NE(SetUpWindow(true), nullptr);
    ASSERT_EQ(Control().StateWord() & kStateRecording, kStateRecording);
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Record State"), "dword:00000001");
    // Posted, so the exit runs inside the pumping below and not in this call.
    PostMessageW(m_window, WM_REQUEST_EXIT, 0, 0);
    // MAIN_CMD_APP_END is the last message of the exit; once it is there, the others can be
    // checked too.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& m : ShellMessages())
            if (m.message == WM_MAIN_COMMAND && m.wParam == MAIN_CMD_APP_END)
                return true;
        return false;
    }));
    EXPECT_EQ(RegRead("HKLM\\NEMAR\\CONFIG\\MIC_REC", "Record State"), "dword:00000000");
    EXPECT_FALSE(IsWindowVisible(m_window));
    std::vector<nemar::testing::Received> messages = ShellMessages();
    struct Expected {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Expected kTail[] = {{WM_LCD_AUTOOFF_STATE, 5, 0},
                              {WM_POWER_AUTOOFF_STATE, 5, 0},
                              {WM_MAIN_COMMAND, MAIN_CMD_APP_END, 5}};
    // Guards the index below: with fewer than three messages the unsigned subtraction would wrap
    // around.
    ASSERT_GE(messages.size(), std::size(kTail));
    for (std::size_t i = 0; i < std::size(kTail); ++i) {
        // Counted from the end, so that messages between the start and the exit do not matter: of
        // 7 messages, numbers 4, 5 and 6 are compared.
        const auto& got = messages[messages.size() - std::size(kTail) + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.message, kTail[i].message);
        EXPECT_EQ(got.wParam, kTail[i].wParam);
        EXPECT_EQ(got.lParam, kTail[i].lParam);
    }
    // The shell hears of the start before anything else, even though this window begins recording
    // at once.
    EXPECT_EQ(messages.front().message, UINT(WM_MAIN_COMMAND));
    EXPECT_EQ(messages.front().wParam, WPARAM(MAIN_CMD_APP_START));
    EXPECT_TRUE(Recordings().empty()) << "the recording of 0 seconds was finished and deleted";
}

}  // namespace
}  // namespace voxcap
