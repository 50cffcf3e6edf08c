// The volume pop-up's window: showing and hiding, the slider drag, the buttons with their
// repeat, and the steps the shell's keys ask for.
#include "popups/volume_popup.h"

#include "popups/popups.h"
#include "shell_state.h"

#include "device/registry_helpers.h"
#include "device/shell_link.h"

namespace {

using namespace volume_layout;

// Hide and Step arrive from the device-watch thread as this message, so that timers and the
// capture are only ever touched by the window's own thread.
constexpr UINT kCallFromOtherThread = WM_APP + 1;
constexpr WPARAM kCallHide = 0;
constexpr WPARAM kCallStep = 1;
// This bit lies just above the low byte that carries the step, so both fit in one lParam: -1 with
// a restart travels as 0x1FF.
constexpr LPARAM kStepRestartsAutoHide = 0x100;

// The repeat of a held step button: 700 ms, then 400, then 100 ms for as long as it is held.
constexpr UINT kRepeatShortening = 300;
// Only delays above this are shortened, so the unsigned subtraction cannot wrap: 700 becomes 400,
// 400 becomes 100, and 100 stays.
constexpr UINT kShortenWhileAbove = 350;

POINT PointOf(LPARAM lParam) {
    // While the mouse is captured, points left of or above the window are negative. The cast to
    // short restores the sign: 0xFFFB becomes -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool IsStepButton(int button) {
    return button == kVolumeDown || button == kVolumeUp;
}

// "IsFullscreen" of the players that may run full screen; the last one read decides.
bool PlayerRunsFullScreen() {
    if (!g_shellState)
        return false;
    struct Player {
        DWORD programId;
        const WCHAR* key;
        DWORD modelBit;  // 0: on every model
    };
    static const Player kPlayers[] = {
        {kProgramDmb, u"NEMAR\\CONFIG\\DMB", 0},
        {kProgramVideo, u"NEMAR\\CONFIG\\VIDEO", 0},
        {kProgramImage, u"NEMAR\\CONFIG\\IMAGE", kModel3DPanel},
    };
    DWORD fullScreen = 0;
    for (const Player& player : kPlayers) {
        if (player.modelBit && !g_shellState->HasModelBit(player.modelBit))
            continue;
        if (!g_shellState->IsRunning(player.programId))
            continue;
        DWORD value = 0;
        RegReadDWORDDefault(HKEY_LOCAL_MACHINE, player.key, u"IsFullscreen", &value, 0);
        // Each running player overwrites the value before it: video at 1 followed by image at 0
        // gives false.
        fullScreen = value;
    }
    return fullScreen != 0;
}

}  // namespace

VolumePopup::VolumePopup(PopupTimers& timers, VolumeControl* volume)
    : PopupWindow(timers), m_volume(volume) {}

bool VolumePopup::Create(HINSTANCE instance) {
    const PopupWindowSpec spec = {u"21804C29-40E1-4358-9D60-6C3CFFA34811", u"SysVolWnd",
                                  CS_HREDRAW | CS_VREDRAW, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                  WS_POPUP | WS_VISIBLE,
                                  CentredOnScreen(kWidth, kHeight, kCentringHeight)};
    return PopupWindow::Create(instance, spec);
}

void VolumePopup::Show() {
    HWND window = Window();
    // A pop-up that is already visible is left as it is, with its auto-hide still counting from
    // the earlier start.
    if (!window || IsWindowVisible(window))
        return;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    RestartAutoHide();
}

void VolumePopup::Hide() {
    HWND window = Window();
    if (!window)
        return;
    if (!OnWindowThread()) {
        // The caller does not wait: the pop-up may still be visible when this returns, and Hide
        // runs again on the window's own thread.
        PostMessageW(window, kCallFromOtherThread, kCallHide, 0);
        return;
    }
    if (GetCapture() == window)
        ReleaseCapture();
    Timers().Kill(window, kAutoHideTimer);
    Timers().Kill(window, kRepeatTimer);
    m_dragging = false;
    // A press cut short by hiding would otherwise show as pressed at the next show.
    m_pressed = kNoButton;
    m_repeatDelayMs = kFirstRepeatMs;
    ShowWindow(window, SW_HIDE);
}

void VolumePopup::ShowForKey() {
    if (!Window())
        return;
    // The key flag is tested first, so the registry is read only while a volume key is active.
    if (g_shellState && g_shellState->volumeKeyActive && PlayerRunsFullScreen()) {
        Hide();
        return;
    }
    Show();
}

void VolumePopup::Step(int step, bool restartAutoHide) {
    HWND window = Window();
    if (window && !OnWindowThread()) {
        PostMessageW(window, kCallFromOtherThread, kCallStep,
                     (step & 0xFF) | (restartAutoHide ? kStepRestartsAutoHide : 0));
        return;
    }
    // Without a window this does nothing, but the model is still stepped below, so the keys work
    // even if the pop-up could not be created.
    if (restartAutoHide)
        RestartAutoHide();
    if (m_volume)
        m_volume->StepVolume(step);
    if (!g_shellState || g_shellState->redrawVolumeOnStep) {
        if (window) {
            // The two areas are only marked here; the single UpdateWindow then paints both in one
            // WM_PAINT.
            InvalidateRect(window, &kOutputIcon, FALSE);
            InvalidateRect(window, &kSliderArea, FALSE);
            UpdateWindow(window);
        }
    }
}

void VolumePopup::ToggleMute() {
    if (!m_volume)
        return;
    m_volume->SetMuteAndLevel(!m_volume->Muted(), m_volume->Level());
    Repaint(kOutputIcon);
    RestartAutoHide();
}

void VolumePopup::SetMute(bool mute) {
    if (!m_volume || mute == m_volume->Muted())
        return;
    // Equal values have already returned, so toggling gives exactly the requested mute. The hidden
    // case changes the model without a repaint or a timer.
    if (IsVisible())
        ToggleMute();
    else
        m_volume->SetMuteAndLevel(mute, m_volume->Level());
}

void VolumePopup::SetOutputMode(int button) {
    // A negative mode marks a button that selects no output. Choosing the mode already in force
    // also stops here, so nothing is applied or saved again.
    if (!m_volume || ModeOfButton(button) < 0 || ModeOfButton(button) == m_volume->OutputMode())
        return;
    m_volume->SetOutputMode(button);
    Refresh();
}

void VolumePopup::Refresh() {
    if (IsVisible())
        Repaint(RECT{0, 0, kWidth, kHeight});
}

void VolumePopup::RestartAutoHide() {
    if (HWND window = Window())
        Timers().Set(window, kAutoHideTimer, kAutoHideMs);
}

std::optional<LRESULT> VolumePopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: OnButtonDown(PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(PointOf(lParam)); return 0;
    case kButtonReleased: OnButtonReleased(static_cast<int>(wParam)); return 0;
    case WM_TIMER:
        if (wParam == kAutoHideTimer)
            Hide();
        else if (wParam == kRepeatTimer)
            OnRepeat();
        return 0;
    case kCallFromOtherThread:
        if (wParam == kCallHide)
            Hide();
        else if (wParam == kCallStep)
            Step(static_cast<signed char>(lParam & 0xFF), (lParam & kStepRestartsAutoHide) != 0);
        return 0;
    default: return std::nullopt;
    }
}

void VolumePopup::OnButtonDown(POINT point) {
    HWND window = Window();
    // The capture brings the release here even when it happens outside the window. The auto-hide
    // stays off while the button is down, and OnButtonUp starts it again.
    SetCapture(window);
    Timers().Kill(window, kAutoHideTimer);
    if (InLevelBar(point)) {
        m_dragging = true;
        m_dragLevel = LevelFromX(point.x);
        // Until the level differs from the model's, the slider already shows the right picture.
        if (m_dragLevel != Level())
            Repaint(kSliderArea);
        return;
    }
    const int button = ButtonAt(point);
    if (button == kNoButton)
        return;
    ClickSound();
    m_pressed = button;
    RepaintButton(button);
    // The delay is back at its first value here, since Hide and ResetRepeat restore it when a
    // press ends.
    if (IsStepButton(button))
        Timers().Set(window, kRepeatTimer, m_repeatDelayMs);
}

void VolumePopup::OnMove(POINT point) {
    if (m_dragging) {
        if (InSliderArea(point)) {
            const int level = LevelFromX(point.x);
            if (level != m_dragLevel) {
                m_dragLevel = level;
                Repaint(kSliderArea);
            }
        } else {
            // Leaving the slider area cancels the drag, and coming back does not resume it.
            // ShownLevel then returns the model's level, so a repaint is needed if the drag had
            // moved away from it.
            m_dragging = false;
            if (m_dragLevel != Level())
                Repaint(kSliderArea);
        }
        return;
    }
    if (m_pressed == kNoButton || ButtonAt(point) == m_pressed)
        return;
    const int left = m_pressed;
    // The press is cleared before the repaint because IsButtonActive counts the pressed button as
    // active. Sliding back onto the button does not press it again.
    m_pressed = kNoButton;
    RepaintButton(left);
    if (IsStepButton(left))
        ResetRepeat();
}

void VolumePopup::OnButtonUp(POINT point) {
    if (GetCapture() == Window())
        ReleaseCapture();
    if (m_dragging) {
        // With the flag cleared first, the repaint below takes its level from the model instead of
        // the drag.
        m_dragging = false;
        if (InSliderArea(point))
            DropLevel(LevelFromX(point.x));
        // The bar showed the drag level; show the level that holds now.
        Repaint(kSliderArea);
    } else if (m_pressed != kNoButton && ButtonAt(point) == m_pressed) {
        const int button = m_pressed;
        m_pressed = kNoButton;
        // Output buttons are left alone here: a new mode repaints the whole pop-up through
        // Refresh, and the button of the current mode looks active either way.
        if (ModeOfButton(button) < 0)
            RepaintButton(button);
        if (IsStepButton(button))
            ResetRepeat();
        // Posting lets this handler finish first. Close depends on it: Hide then kills the
        // auto-hide timer started below, where a direct call would leave it running on a hidden
        // window.
        PostMessageW(Window(), kButtonReleased, static_cast<WPARAM>(button), 0);
    }
    RestartAutoHide();
}

void VolumePopup::DropLevel(int level) {
    if (!m_volume || level == m_volume->Level())
        return;
    // Choosing a level by hand also ends the mute, so the icon has to be redrawn along with the
    // slider.
    if (m_volume->Muted()) {
        m_volume->SetMuteAndLevel(false, level);
        Repaint(kOutputIcon);
    } else {
        m_volume->ApplyLevel(level, true);
    }
}

void VolumePopup::OnButtonReleased(int button) {
    switch (button) {
    case kMute: ToggleMute(); break;
    case kClose: Hide(); break;
    case kSpeakerOnly:
    case kEarphoneOnly:
    case kAutomatic: SetOutputMode(button); break;
    // The release steps once in addition to the repeats: held for one second, the button steps at
    // about 700 ms and again when let go. The auto-hide was already restarted by OnButtonUp.
    case kVolumeDown: Step(-1, false); break;
    case kVolumeUp: Step(+1, false); break;
    default: break;  // a posted number that is no button
    }
}

void VolumePopup::OnRepeat() {
    HWND window = Window();
    // Timers are periodic, so this one is stopped and set again below with the shorter delay.
    Timers().Kill(window, kRepeatTimer);
    // A repeat that was already queued when the button was let go steps nothing.
    if (!IsStepButton(m_pressed))
        return;
    ClickSound();
    Step(m_pressed == kVolumeUp ? +1 : -1, false);
    if (m_repeatDelayMs > kShortenWhileAbove)
        m_repeatDelayMs -= kRepeatShortening;
    Timers().Set(window, kRepeatTimer, m_repeatDelayMs);
}

void VolumePopup::ResetRepeat() {
    Timers().Kill(Window(), kRepeatTimer);
    m_repeatDelayMs = kFirstRepeatMs;
}

void VolumePopup::Repaint(const RECT& rect) {
    if (HWND window = Window()) {
        InvalidateRect(window, &rect, FALSE);
        UpdateWindow(window);
    }
}

void VolumePopup::RepaintButton(int button) {
    Repaint(ButtonAt(button).drawn);
}

void VolumePopup::ClickSound() const {
    if (g_shellState && g_shellState->buttonSound)
        PlayClickSound();
}

int VolumePopup::Level() const {
    return m_volume ? m_volume->Level() : 0;
}

bool VolumePopup::Muted() const {
    return m_volume && m_volume->Muted();
}

int VolumePopup::ShownLevel() const {
    // During a drag the model keeps its old level; only the drop in OnButtonUp writes the new one.
    return m_dragging ? m_dragLevel : Level();
}

bool VolumePopup::IsButtonActive(int button) const {
    if (button == m_pressed)
        return true;
    const int mode = ModeOfButton(button);
    // Without a model no output button is shown as active, and buttons without a mode are active
    // only while pressed.
    return mode >= 0 && m_volume && m_volume->OutputMode() == mode;
}
