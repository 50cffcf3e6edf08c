// The settings window test fixture (see settings_test_window.h).
#include "settings_test_window.h"

#include "settings_ids.h"

#include "device/device_drivers.h"
#include "device/settings_registry.h"
#include "skin/skin_control_info.h"

namespace setdesk::testing {

// Drives the settings window inside the test process and records what it sends to other programs.
// SetUp stands in the shell and listener classes before it creates their windows, since
// CreateWindowExW fails for an unregistered class. Open then builds a record, starts the window on
// it and empties both logs. Presses and releases go straight to the page set, and Pump delivers
// whatever they posted. The helpers that touch pages or controls dereference SettingsMain(), so
// they need a successful Open first.
void SettingsWindowTest::SetUp() {
    DeviceTest::SetUp();
    ASSERT_TRUE(InstallFromImage("Windows/libnemar_platform.so"));
    ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/NM_RSCENG.dll"));
    m_shellClass.StandIn();
    m_listenerClass.StandIn();
    m_shell = CreateWindowExW(0, kShellWindowClass, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
    m_listener = CreateWindowExW(0, u"SettingsTestListener", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(m_shell, nullptr);
    ASSERT_NE(m_listener, nullptr);
}

// The settings window goes first, while the strings it was created with are still loaded.
void SettingsWindowTest::TearDown() {
    Close();
    DestroyWindow(m_shell);
    DestroyWindow(m_listener);
    m_strings.Unload();
    DeviceTest::TearDown();
}

void SettingsWindowTest::Open(int page, int row) {
    m_record = SettingsRecord{};
    m_record.modelId = GetModelID();
    LoadSettings(m_record);
    ValidateSettings(m_record);
    // Page and row are set after loading and validating, so they replace whatever those steps left
    // in the record.
    m_record.mode = static_cast<DWORD>(page);
    m_record.subMode = static_cast<DWORD>(row);
    ASSERT_TRUE(m_strings.Load(9, 0));
    ASSERT_TRUE(CreateSettingsWindow(nullptr, m_record, m_strings));
    // Messages posted during opening are delivered first and then cleared from the logs, so later
    // counts start with the test's own actions.
    Pump();
    m_shellClass.log().Clear();
    m_listenerClass.log().Clear();
}

void SettingsWindowTest::Close() {
    // With no window open this does nothing, so TearDown can call it for a test that never opened
    // one.
    if (!SettingsMain())
        return;
    HWND window = Window();
    SendMessageW(window, WM_DESTROY, 0, 0);
    DestroyWindow(window);
    MSG msg;
    // Leftover messages are removed undispatched, so that none, WM_QUIT included, reaches the next
    // test's Pump.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void SettingsWindowTest::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Timer messages are dropped so that a test's result does not depend on elapsed time.
        if (msg.message == WM_QUIT || msg.message == WM_TIMER)
            continue;
        DispatchMessageW(&msg);
    }
}

void SettingsWindowTest::Press(int id, WPARAM wParam) {
    Pages().OnButtonDown(wParam, 0, id);
    Pump();
}

void SettingsWindowTest::Release(int id) {
    Pages().OnButtonUp(1, 0, id);
    Pump();
}

void SettingsWindowTest::Tap(int id) {
    Press(id);
    Release(id);
}

void SettingsWindowTest::FocusRow(int row) { Tap(RowControl(row)); }

bool SettingsWindowTest::Shown(int id) {
    skin::SkinControlInfo control;
    if (!Kit().Store().FindControl(id, skin::SkinList::Visible, false, &control, nullptr))
        return false;
    // Being in the visible list is not enough: a control there can still carry the hidden bit.
    return !(control.role & skin::kRoleHidden);
}

std::u16string SettingsWindowTest::TextOf(int id) {
    skin::SkinControlInfo control;
    if (!Kit().Store().FindControl(id, skin::SkinList::Visible, false, &control, nullptr))
        return u"<none>";
    return std::u16string(control.text.text.View());
}

std::optional<DWORD> SettingsWindowTest::Dword(const WCHAR* key, const WCHAR* name) {
    // Stands for "no value", so a stored 0xDEADBEEF would also be reported as missing.
    constexpr DWORD kMissing = 0xDEADBEEF;
    const DWORD value = RegGetDwordValue(HKEY_LOCAL_MACHINE, key, name, kMissing);
    return value == kMissing ? std::nullopt : std::optional<DWORD>(value);
}

size_t SettingsWindowTest::ShellGot(UINT message) {
    // Posted messages reach the log only once they are dispatched, so the count needs a pump
    // first.
    Pump();
    return m_shellClass.log().Of(message).size();
}

size_t SettingsWindowTest::Broadcasts(UINT message) {
    Pump();
    return m_listenerClass.log().Of(message).size();
}

}  // namespace setdesk::testing
