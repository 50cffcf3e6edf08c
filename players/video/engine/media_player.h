// MediaPlayer: the video player's one playback object. It owns the media control and the
// caption control and adds what the screen needs around them: opening a file behind the busy
// pop-up with taps locked, starting at a resume position, the progress timer (6026, 1 s) and
// the caption timer (6027, 100 ms) on the player window, and the display-area presets. One
// exists per process; MediaPlayer::Current() finds it. GUI thread only.
#pragma once

#include "media_control.h"

#include "captions/caption_ctrl.h"

#include <windows.h>

#include <string>

namespace skin {
class CSkinEventDispatcher;
}

inline constexpr UINT_PTR kProgressTimerId = 6026;
inline constexpr UINT kProgressTimerMs = 1000;
inline constexpr UINT_PTR kCaptionTimerId = 6027;
inline constexpr UINT kCaptionTimerMs = 100;

class MediaPlayer {
public:
    explicit MediaPlayer(cinora::MediaServices& services = cinora::DeviceServices());
    virtual ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // The process's player while one exists, else null.
    static MediaPlayer* Current();

    // The window gets the graph's events and the timers; the list-preview area is stored.
    void Init(HWND window);
    // The dispatcher whose touch lock is held while a file opens (may be null).
    void SetDispatcher(skin::CSkinEventDispatcher* dispatcher) { m_dispatcher = dispatcher; }
    // The procedures of the two timers (null: WM_TIMER to the window).
    void SetTimerProcs(TIMERPROC progress, TIMERPROC caption);

    void SetFilePath(const WCHAR* path) { m_path = path ? path : u""; }
    const WCHAR* FilePath() const { return m_path.c_str(); }

    void SetProgressTimer(bool on);
    void SetCaptionTimer(bool on);

    // Opens the stored path; false for an empty path or a file that does not open (the player
    // is then closed).
    bool OpenFile();
    // Opens a closed player first and then seeks to startSeconds once running (a file that
    // cannot seek starts from 0); a paused player with resume only goes on.
    bool Play(int startSeconds, bool resume);
    void PausePlayback();
    void StopAndRewind();
    void ClosePlayback();
    int Seek(int seconds) { return m_control.Seek(seconds); }
    LONGLONG SeekExact(LONGLONG positionHns) { return m_control.SeekExact(positionHns); }

    void SetAreaListPreview() { m_control.SetAreaListPreview(); }
    void SetAreaFullPanel() { m_control.SetAreaFullPanel(); }
    void SetAreaNTSC(int offset) { m_control.SetAreaNTSC(offset); }
    void SetAreaPAL() { m_control.SetAreaPAL(); }
    void SetAreaHDMI480() { m_control.SetAreaHDMI480(); }
    void SetAreaHDMI720() { m_control.SetAreaHDMI720(); }
    void SetAreaHDMI1080() { m_control.SetAreaHDMI1080(); }

    // Modes 2 (both ways, after a seek), 0 (backward) and 1 (forward) move the cursors of
    // loaded captions to ms; others do nothing.
    void CaptionSync(int ms, int mode);
    // The caption language choice (0..3, CCaptionCtrl::SelectTrack).
    void SetCaptionOption(int option) { m_captions.SelectTrack(option); }
    // Finds, reads and parses the video's caption file; true when captions are loaded.
    bool LoadCaptions(const WCHAR* path);
    // The caption timer's work: with captions enabled, the text due at the playback position
    // is drawn through the caption control when it changed (arguments as CCaptionCtrl::Draw).
    void DrawCaption(HDC targetDc, HDC memoryDc, const RECT& rect, int captionFont, bool overlay);
    int LastCaptionMs() const { return m_lastCaptionMs; }
    bool CaptionsEnabled() const { return m_captionsEnabled; }
    void SetCaptionsEnabled(bool enabled) { m_captionsEnabled = enabled; }

    _Video::CDSHOWMediaControl& Control() { return m_control; }
    CCaptionCtrl& Captions() { return m_captions; }

private:
    void SetTouchLock(bool locked);

    _Video::CDSHOWMediaControl m_control;
    CCaptionCtrl m_captions;
    bool m_captionsEnabled = true;
    int m_lastCaptionMs = 0;
    HWND m_window = nullptr;
    std::u16string m_path;
    skin::CSkinEventDispatcher* m_dispatcher = nullptr;
    TIMERPROC m_progressProc = nullptr;
    TIMERPROC m_captionProc = nullptr;
};
