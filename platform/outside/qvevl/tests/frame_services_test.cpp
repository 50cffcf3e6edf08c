// The frame's small services: the recently used list and last folder in the settings store,
// WakeUp bringing an idle device back on, and the interface texts.
#include "qvevl/afk.h"

#include <nemar/device_registry.h>
#include <nemar/hardware_control.h>
#include <nemar/testing/device_hardware.h>
#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>

#include <synchapi.h>
#include <windows.h>

namespace {

// Checks the frame's services through an AFK that has been through InitApp but not InitInstance,
// so none of these tests opens a window. The list and folder tests write through the frame's own
// methods and read the stored values back with Value. The wake-up test instead changes the
// device's power settings and follows the reported power state until it changes.
class FrameServicesTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        m_app.InitApp(GetModuleHandleW(nullptr), u"", u"scribble", 0, 0, 0);
    }
    // A text value of the tool's settings key, or "(none)".
    std::u16string Value(const WCHAR* name) {
        // The buffer starts as "(none)", so a value that does not exist shows up as that text.
        WCHAR text[MAX_PATH] = u"(none)";
        m_app.GetRegistry()->GetString(name, text, MAX_PATH);
        return text;
    }
    AFK m_app{24};
};

TEST_F(FrameServicesTest, TheRecentListKeepsTheNewestFirstOnceEach) {
    for (const WCHAR* path : {u"\\NAND\\a.mmo", u"\\NAND\\b.mmo", u"\\NAND\\A.MMO"})
        m_app.SetMRU(path);
    // Three calls leave two entries, since a.mmo and A.MMO count as one file; the newer spelling
    // is kept.
    EXPECT_EQ(Value(u"MRU0"), u"\\NAND\\A.MMO");
    EXPECT_EQ(Value(u"MRU1"), u"\\NAND\\b.mmo");
    EXPECT_EQ(Value(u"MRU2"), u"(none)");
    // Ten more paths overflow the eight places, MRU0 to MRU7: 9 down to 2 remain, while 1, 0 and
    // the two earlier files drop out.
    for (int i = 0; i < 10; ++i) {
        WCHAR path[32];
        wsprintfW(path, u"\\NAND\\%d.mmo", i);
        m_app.SetMRU(path);
    }
    EXPECT_EQ(Value(u"MRU0"), u"\\NAND\\9.mmo");
    EXPECT_EQ(Value(u"MRU7"), u"\\NAND\\2.mmo");
    EXPECT_EQ(Value(u"MRU8"), u"(none)");
    m_app.SetLastPath(u"\\NAND\\Memo");
    EXPECT_EQ(Value(u"LastPath"), u"\\NAND\\Memo");
}

nemar::host::DevicePowerState PowerState() {
    nemar::host::HardwareReply state{};
    EXPECT_EQ(nemar::testing::ReadHardware(&state), 0u);
    return static_cast<nemar::host::DevicePowerState>(state.powerState);
}

TEST_F(FrameServicesTest, WakeUpBringsAnIdleDeviceBackOn) {
    // A one-second user-idle time-out, read at once by the power manager.
    ASSERT_EQ(nemar::RegSetFromText("HKLM\\System\\CurrentControlSet\\Control\\Power\\TimeOuts",
                                    "BattUserIdle", "dword", "1"),
              0u);
    // The event is signalled after the registry write, so that the reload finds the new time-out.
    HANDLE reload = CreateEventW(nullptr, FALSE, FALSE, u"PowerManager/ReloadActivityTimeouts");
    SetEvent(reload);
    CloseHandle(reload);
    // The idle state has to be reached first; otherwise the device could still be on from before
    // and the last check would pass without WakeUp doing anything.
    ASSERT_TRUE(nemar::testing::Eventually(
        [] { return PowerState() == nemar::host::DevicePowerState::UserIdle; }));
    m_app.WakeUp();
    EXPECT_TRUE(nemar::testing::Eventually(
        [] { return PowerState() == nemar::host::DevicePowerState::On; }));
}

TEST_F(FrameServicesTest, InterfaceTexts) {
    EXPECT_EQ(std::u16string(UMMLS_Text(6)), u"오류");
    EXPECT_EQ(std::u16string(UMMLS_Text(20)), u"파일 열기");
    EXPECT_EQ(std::u16string(UMMLS_Text(7)), u"");
}

}  // namespace
