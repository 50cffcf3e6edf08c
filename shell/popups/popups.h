// The shell's four pop-up windows: the full-screen system screen (power off, sleep, low
// battery), the volume pop-up with its slider and buttons, the busy pop-up that programs ask for
// while they load, and the hidden window that shows system messages through the message-box
// library. The controller owns one ShellPopups and calls it from its services; the volume pop-up
// draws and edits the volume through the VolumeControl the controller hands it and keeps none of
// the volume state itself.
//
// Threads: everything runs on the shell's GUI thread, except StepVolume and HideVolume, which
// the device-watch thread may call as well; from another thread they are posted to the pop-up's
// window and carried out there, so timers and the capture are only touched by their owner.
#pragma once

#include <windows.h>

#include <memory>

// What the volume pop-up reads and changes of the shell's volume model. Levels run 0..40.
class VolumeControl {
public:
    virtual ~VolumeControl() = default;

    virtual int Level() const = 0;
    virtual bool Muted() const = 0;
    // 0 follows the earphone jack, 1 speaker only, 2 earphone only.
    virtual int OutputMode() const = 0;
    // The output whose level and mute are current: 1 speaker, 2 earphone.
    virtual int OutputPath() const = 0;

    // Sets the wave-out volume for the level (0 when muted) and stores it; save writes the
    // registry and broadcasts the change.
    virtual void ApplyLevel(int level, bool save) = 0;
    // Sets the current output's mute, then ApplyLevel(level, save).
    virtual void SetMuteAndLevel(bool mute, int level) = 0;
    // Re-reads the wave-out level, moves it by step (-1, 0, +1) within 0..40, unmutes on a
    // step, and applies it.
    virtual void StepVolume(int step) = 0;
    // The output buttons: 2 speaker only, 3 earphone only, 4 automatic. Takes over the level
    // and mute of the output that becomes current and saves.
    virtual void SetOutputMode(int button) = 0;
};

// The system screen's pictures.
enum class SystemPicture : int {
    kPowerOff = 0,
    kSuspend = 1,
    kLowBattery = 2,
};

// The seam through which the pop-ups set and kill their timers; tests put a recording one in
// its place to see the periods and to fire timers by hand.
class PopupTimers {
public:
    virtual ~PopupTimers() = default;
    virtual void Set(HWND window, UINT_PTR id, UINT periodMs) = 0;
    virtual void Kill(HWND window, UINT_PTR id) = 0;
};

class SystemScreen;
class VolumePopup;
class BusyPopup;
class SystemMessageWindow;

class ShellPopups {
public:
    // volume may be null: the volume pop-up then shows level 0 and its buttons change nothing.
    // timers null uses SetTimer and KillTimer. Both must outlive the pop-ups.
    explicit ShellPopups(VolumeControl* volume, PopupTimers* timers = nullptr);
    ~ShellPopups();
    ShellPopups(const ShellPopups&) = delete;
    ShellPopups& operator=(const ShellPopups&) = delete;

    // Creates the four windows owned by instance, all hidden. A window that cannot be created
    // leaves its operations without effect.
    void Create(HINSTANCE instance);
    // Hides and destroys them: system screen, volume, busy, system message.
    void Destroy();

    // ---- System screen -----------------------------------------------------------------
    // Shows the picture at once and makes the screen the foreground window.
    void ShowSystemScreen(SystemPicture picture);
    void HideSystemScreen();
    bool IsSystemScreenVisible() const;

    // ---- Volume pop-up -----------------------------------------------------------------
    bool IsVolumeVisible() const;
    // Shows it (when hidden) and restarts its 3 s auto-hide.
    void ShowVolume();
    void HideVolume();
    // The volume keys and the menu's volume command: shows the pop-up, or, while a volume key
    // steps the level and a player runs full screen, hides it.
    void ShowVolumePopup();
    // Steps the level through the model; restartAutoHide restarts the 3 s auto-hide. The
    // pop-up repaints while the state record's redrawVolumeOnStep is set.
    void StepVolume(int step, bool restartAutoHide);
    // WM_SET_MUTE: toggles through the pop-up when it is visible, else sets the mute quietly.
    void SetMute(bool mute);
    void ToggleMute();
    // The model changed behind the pop-up's back (output switched, level restored): repaint
    // the icon and the slider when visible.
    void OnVolumeChanged();
    void RestartVolumeAutoHide();

    // ---- Busy pop-up -------------------------------------------------------------------
    // Shows it (or counts one more show) and locks the menu commands; it goes after as many
    // HideBusy calls or after the time-out: seconds, 0 meaning 5 s, at most 60 s.
    void ShowBusy(int seconds);
    void HideBusy();
    bool IsBusyVisible() const;

    // ---- System messages ---------------------------------------------------------------
    // Shows the language string id in a message box owned by the message window and returns
    // when the box closes; 355 and 356 ask whether to switch WiFi off or on.
    void ShowSystemMessage(int stringId);

    // The windows, null before Create or when one could not be made.
    HWND SystemScreenWindow() const;
    HWND VolumeWindow() const;
    HWND BusyWindow() const;
    HWND MessageWindow() const;

private:
    PopupTimers& Timers();

    VolumeControl* m_volume;
    PopupTimers* m_timers;
    std::unique_ptr<PopupTimers> m_ownTimers;
    std::unique_ptr<SystemScreen> m_systemScreen;
    std::unique_ptr<VolumePopup> m_volumePopup;
    std::unique_ptr<BusyPopup> m_busyPopup;
    std::unique_ptr<SystemMessageWindow> m_messageWindow;
};
