// The shell's pop-up windows: a first form that creates nothing yet, so the controller can be
// built against the interface. Each operation checks its window and does nothing without one.
#include "popups.h"

// Answers every visibility query with false and every window query with null, while volume steps
// and mute changes already reach the VolumeControl. As a result VolumeRequests::TogglePopup always
// takes its sync-and-show path here.
class SystemScreen {};
class VolumePopup {};
class BusyPopup {};
class SystemMessageWindow {};

ShellPopups::ShellPopups(VolumeControl* volume, PopupTimers* timers)
    : m_volume(volume), m_timers(timers) {}

ShellPopups::~ShellPopups() = default;

void ShellPopups::Create(HINSTANCE) {}
void ShellPopups::Destroy() {}

void ShellPopups::ShowSystemScreen(SystemPicture) {}
void ShellPopups::HideSystemScreen() {}
bool ShellPopups::IsSystemScreenVisible() const { return false; }

bool ShellPopups::IsVolumeVisible() const { return false; }
void ShellPopups::ShowVolume() {}
void ShellPopups::HideVolume() {}
void ShellPopups::ShowVolumePopup() {}
void ShellPopups::StepVolume(int step, bool) {
    // The second argument has no effect here, and without a volume control the step is dropped.
    if (m_volume)
        m_volume->StepVolume(step);
}
void ShellPopups::SetMute(bool mute) {
    // A request for the mute state already in force makes no call. Otherwise the current level is
    // passed back, so that muting leaves it unchanged.
    if (m_volume && mute != m_volume->Muted())
        m_volume->SetMuteAndLevel(mute, m_volume->Level());
}
void ShellPopups::ToggleMute() {
    if (m_volume)
        m_volume->SetMuteAndLevel(!m_volume->Muted(), m_volume->Level());
}
void ShellPopups::OnVolumeChanged() {}
void ShellPopups::RestartVolumeAutoHide() {}

void ShellPopups::ShowBusy(int) {}
void ShellPopups::HideBusy() {}
bool ShellPopups::IsBusyVisible() const { return false; }

void ShellPopups::ShowSystemMessage(int) {}

HWND ShellPopups::SystemScreenWindow() const { return nullptr; }
HWND ShellPopups::VolumeWindow() const { return nullptr; }
HWND ShellPopups::BusyWindow() const { return nullptr; }
HWND ShellPopups::MessageWindow() const { return nullptr; }

// Unlike the volume control, the timers are not checked for null, so the constructor must be given
// some before this is called.
PopupTimers& ShellPopups::Timers() { return *m_timers; }
