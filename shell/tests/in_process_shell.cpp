// The test process as the shell (see in_process_shell.h).
#include "in_process_shell.h"

#include "shell_window.h"

#include "device/shell_link.h"

#include <memory>

namespace shelltest {

// Runs the shell's state record, controller and window inside the test process and records what
// reaches them. SetUp builds these in turn, and TearDown takes them apart with the window first.
// Service requests land in s_calls through the services factory, and window messages land in
// s_received through TestShellProc. Both recorders are static, so SetUp empties them to keep one
// test's records out of the next.
ServiceCalls InProcessShell::s_calls;
std::vector<RecordedMessage> InProcessShell::s_received;

namespace {

class RecordingServices : public ShellServices {
public:
    explicit RecordingServices(ServiceCalls& calls) : m_calls(calls) {}
    void ShowSystemMessage(int stringId) override { m_calls.systemMessages.push_back(stringId); }
    void ShowWaitWindow(int) override { ++m_calls.waitShown; }
    void HideWaitWindow() override { ++m_calls.waitHidden; }
    void OnKeyEvent(int kind, int key) override { m_calls.keyEvents.push_back({kind, key}); }

private:
    ServiceCalls& m_calls;
};

// Points at s_received between SetUp and TearDown and is null otherwise. The free window procedure
// cannot name the fixture's protected member, so it records through this pointer.
std::vector<RecordedMessage>* g_received = nullptr;

// Creation and destruction stay the test's: the shell's own handlers would run the start-up.
LRESULT CALLBACK TestShellProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_received)
        g_received->push_back({message, wParam, lParam});
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_CLOSE)
        return 0;
    return ShellWndProc(window, message, wParam, lParam);
}

}  // namespace

void InProcessShell::SetUp() {
    ShellDevice::SetUp();
    s_calls = {};
    s_received.clear();
    g_received = &s_received;
    // The lambda needs no capture because s_calls is static. Tests reset it by assignment, so the
    // reference held by the services stays valid.
    SetShellServicesFactory([] { return std::make_unique<RecordingServices>(s_calls); });
    ASSERT_NE(CreateShellState(), nullptr);
    m_controller = new CMainCtl();
    g_shellState->controller = m_controller;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TestShellProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kShellWindowClass;
    RegisterClassW(&windowClass);  // kept from an earlier test of this process
    m_window = CreateWindowExW(kShellWindowExStyle, kShellWindowClass, u"hubcore", 0, 0, 0, 0, 0,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(m_window, nullptr);
    g_shellState->shellWindow = m_window;
}

void InProcessShell::TearDown() {
    if (m_window)
        DestroyWindow(m_window);
    Pump();
    g_received = nullptr;
    // TearDown also runs after a failed SetUp, when there may be no state record. The pointer is
    // cleared before the delete so that the record does not keep a dangling controller.
    if (g_shellState)
        g_shellState->controller = nullptr;
    delete m_controller;
    DestroyShellState();
    SetShellServicesFactory({});
    ShellDevice::TearDown();
}

void InProcessShell::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

std::vector<RecordedMessage> InProcessShell::Received(UINT message) const {
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& m : s_received)
        if (m.message == message)
            found.push_back(m);
    return found;
}

}  // namespace shelltest
