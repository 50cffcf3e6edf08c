// The shell's pop-ups as one object: creation and teardown in the controller's order, and the
// operations the controller and the shell window ask for, each handed to its pop-up.
#include "popups/popups.h"

#include "popups/busy_popup.h"
#include "popups/system_message_window.h"
#include "popups/system_screen.h"
#include "popups/volume_popup.h"
#include "shell_state.h"

#include "device/message_box.h"

namespace {

// Ties the pop-ups together behind one object that creates them, tears them down and forwards
// requests to them. The pop-ups share one PopupTimers, either the caller's or a WindowTimers made
// here, and it has to exist before they are constructed because each receives a reference to it.
// Most operations are plain hand-offs; ShowSystemMessage is the one that coordinates several
// pop-ups and the menu lock.
class WindowTimers : public PopupTimers {
public:
    void Set(HWND window, UINT_PTR id, UINT periodMs) override {
        // With no callback the timer arrives as WM_TIMER in the window's procedure and so reaches
        // the pop-up's OnMessage.
        SetTimer(window, id, periodMs, nullptr);
    }
    void Kill(HWND window, UINT_PTR id) override { KillTimer(window, id); }
};

}  // namespace

ShellPopups::ShellPopups(VolumeControl* volume, PopupTimers* timers)
    : m_volume(volume), m_timers(timers) {
    if (!m_timers) {
        m_ownTimers = std::make_unique<WindowTimers>();
        m_timers = m_ownTimers.get();
    }
    m_systemScreen = std::make_unique<SystemScreen>(*m_timers);
    m_volumePopup = std::make_unique<VolumePopup>(*m_timers, m_volume);
    m_busyPopup = std::make_unique<BusyPopup>(*m_timers);
    m_messageWindow = std::make_unique<SystemMessageWindow>(*m_timers);
}

ShellPopups::~ShellPopups() {
    Destroy();
}

// Results are ignored on purpose of independence: one window that fails does not keep the others
// from being created, and its operations return early on the null handle.
void ShellPopups::Create(HINSTANCE instance) {
    m_systemScreen->Create(instance);
    m_volumePopup->Create(instance);
    m_busyPopup->Create(instance);
    m_messageWindow->Create(instance);
}

void ShellPopups::Destroy() {
    // Hide needs the window handle to release the capture and kill the volume timers, so it has to
    // come before Destroy clears it.
    m_volumePopup->Hide();
    m_systemScreen->Destroy();
    m_volumePopup->Destroy();
    m_busyPopup->Destroy();
    m_messageWindow->Destroy();
}

void ShellPopups::ShowSystemScreen(SystemPicture picture) {
    m_systemScreen->Show(picture);
}

void ShellPopups::HideSystemScreen() {
    m_systemScreen->Hide();
}

bool ShellPopups::IsSystemScreenVisible() const {
    return m_systemScreen->IsVisible();
}

bool ShellPopups::IsVolumeVisible() const {
    return m_volumePopup->IsVisible();
}

void ShellPopups::ShowVolume() {
    m_volumePopup->Show();
}

void ShellPopups::HideVolume() {
    m_volumePopup->Hide();
}

void ShellPopups::ShowVolumePopup() {
    // Unlike ShowVolume, this may hide the pop-up instead, because ShowForKey first looks for a
    // full-screen player.
    m_volumePopup->ShowForKey();
}

void ShellPopups::StepVolume(int step, bool restartAutoHide) {
    m_volumePopup->Step(step, restartAutoHide);
}

void ShellPopups::SetMute(bool mute) {
    m_volumePopup->SetMute(mute);
}

void ShellPopups::ToggleMute() {
    m_volumePopup->ToggleMute();
}

void ShellPopups::OnVolumeChanged() {
    m_volumePopup->Refresh();
}

void ShellPopups::RestartVolumeAutoHide() {
    m_volumePopup->RestartAutoHide();
}

void ShellPopups::ShowBusy(int seconds) {
    m_busyPopup->Show(seconds);
}

void ShellPopups::HideBusy() {
    m_busyPopup->Hide();
}

bool ShellPopups::IsBusyVisible() const {
    return m_busyPopup->IsVisible();
}

void ShellPopups::ShowSystemMessage(int stringId) {
    if (!m_messageWindow->Window())
        return;
    // The lock is set before the box opens and holds for as long as Show blocks; the busy pop-up's
    // visibility then decides whether it stays.
    if (g_shellState)
        g_shellState->menuLocked = 1;
    if (m_volumePopup->IsVisible())
        m_volumePopup->Hide();
    // An open box is closed first because Show does not return until its own box is gone.
    CloseOpenMsgBox();
    m_messageWindow->Show(stringId);
    // The busy pop-up may still be up and keeps its own lock on the menu commands.
    if (g_shellState)
        g_shellState->menuLocked = m_busyPopup->IsVisible() ? 1 : 0;
}

HWND ShellPopups::SystemScreenWindow() const {
    return m_systemScreen->Window();
}

HWND ShellPopups::VolumeWindow() const {
    return m_volumePopup->Window();
}

HWND ShellPopups::BusyWindow() const {
    return m_busyPopup->Window();
}

HWND ShellPopups::MessageWindow() const {
    return m_messageWindow->Window();
}

PopupTimers& ShellPopups::Timers() {
    return *m_timers;
}
