// The volume pop-up: the system volume as a slider with a number, buttons for mute, close, the
// three output modes and one step down or up (held: repeated), and an icon of the current
// output. It reads and changes the volume only through VolumeControl. It hides itself 3 s after
// the last input.
//
// Input (window coordinates): a press on the level bar starts a drag, which the release inside
// the slider area turns into the new level; leaving the slider area while dragging drops it.
// A press on a button is carried out when the pointer is released on the same button, by the
// message kButtonReleased posted to the pop-up itself.
#pragma once

#include "popups/popup_window.h"
#include "popups/volume_popup_layout.h"

#include <windows.h>

class VolumeControl;

class VolumePopup : public PopupWindow {
public:
    static constexpr UINT_PTR kAutoHideTimer = 6030;
    static constexpr UINT_PTR kRepeatTimer = 6031;
    static constexpr UINT kAutoHideMs = 3000;
    static constexpr UINT kFirstRepeatMs = 700;
    static constexpr UINT kButtonReleased = 5156;  // wParam: the button

    VolumePopup(PopupTimers& timers, VolumeControl* volume);

    bool Create(HINSTANCE instance);

    // Shown when hidden: in front, auto-hide restarted.
    void Show();
    // Gives up the capture, stops both timers and any drag or press, hides.
    void Hide();
    // Volume keys and the menu's volume command: hidden instead while a key steps the volume
    // and a player runs full screen.
    void ShowForKey();
    void Step(int step, bool restartAutoHide);
    void ToggleMute();
    void SetMute(bool mute);
    void SetOutputMode(int button);
    // Repaints the icon, the slider and the output buttons when visible.
    void Refresh();
    void RestartAutoHide();

    int PressedButton() const { return m_pressed; }
    bool Dragging() const { return m_dragging; }
    int DragLevel() const { return m_dragLevel; }
    UINT RepeatDelayMs() const { return m_repeatDelayMs; }

    void Draw(HDC dc) const override;

private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnButtonDown(POINT point);
    void OnMove(POINT point);
    void OnButtonUp(POINT point);
    void OnButtonReleased(int button);
    void OnRepeat();
    void DropLevel(int level);
    void ResetRepeat();
    void Repaint(const RECT& rect);
    void RepaintButton(int button);
    void ClickSound() const;

    int Level() const;
    bool Muted() const;
    // What the slider shows: the drag level while dragging, else the level.
    int ShownLevel() const;
    bool IsButtonActive(int button) const;

    VolumeControl* m_volume;
    int m_pressed = volume_layout::kNoButton;
    UINT m_repeatDelayMs = kFirstRepeatMs;
    bool m_dragging = false;
    int m_dragLevel = 0;
};
