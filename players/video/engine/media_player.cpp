// The player wrapper: opening behind the busy pop-up, starting at a position, the two timers
// and the caption path: loading a video's captions and drawing the one due.
#include "media_player.h"

#include "device/shell_link.h"
#include "skin/skin_dispatcher.h"

namespace {

// Leads the media control from closed to running and back, keeping timers, captions and the touch
// lock in step with it. Play opens a closed player itself, and ClosePlayback clears up both before
// a new file and after a failed open. Init has to supply the window before timers are set, and a
// timer takes the procedure stored at the moment it starts. The pointer below names the player
// constructed last, until that one is destroyed.
MediaPlayer* g_player = nullptr;

// After Run, the graph settles before a seek to the resume position is asked for.
constexpr DWORD kSettleBeforeSeekMs = 100;

}  // namespace

MediaPlayer::MediaPlayer(cinora::MediaServices& services) : m_control(services) {
    m_control.SetCaptions(&m_captions);
    g_player = this;
}

MediaPlayer::~MediaPlayer() {
    // A player made later may have taken the pointer over; destroying the older one must not clear
    // it.
    if (g_player == this)
        g_player = nullptr;
}

MediaPlayer* MediaPlayer::Current() {
    return g_player;
}

void MediaPlayer::Init(HWND window) {
    m_window = window;
    m_control.SetNotifyWindow(window);
    m_control.SetAreaListPreview();
}

void MediaPlayer::SetTimerProcs(TIMERPROC progress, TIMERPROC caption) {
    m_progressProc = progress;
    m_captionProc = caption;
}

void MediaPlayer::SetProgressTimer(bool on) {
    // Killing first means that switching on restarts the full period.
    KillTimer(m_window, kProgressTimerId);
    if (on)
        SetTimer(m_window, kProgressTimerId, kProgressTimerMs, m_progressProc);
}

void MediaPlayer::SetCaptionTimer(bool on) {
    KillTimer(m_window, kCaptionTimerId);
    // Needs Loaded() to be up to date, so callers set the loaded flag before they ask for the
    // timer.
    if (on && m_captionsEnabled && m_captions.Loaded())
        SetTimer(m_window, kCaptionTimerId, kCaptionTimerMs, m_captionProc);
}

void MediaPlayer::SetTouchLock(bool locked) {
    if (m_dispatcher)
        m_dispatcher->SetTouchLock(locked);
}

bool MediaPlayer::OpenFile() {
    if (m_path.empty())
        return false;
    // Held until just before the final return. An early return added in between would have to
    // release the lock and take the pop-up down too.
    SetTouchLock(true);
    // Read once, so the pop-up is closed exactly when it was shown, even if the output changes
    // while opening.
    bool external = m_control.ExternalOutput();
    if (!external)
        PostWaitWindow(1, 0);
    // Must come before the captions are loaded, because ClosePlayback clears their loaded flag.
    if (m_control.State() != media::MEDIA_CLOSED)
        ClosePlayback();
    m_captions.SetLoaded(LoadCaptions(m_path.c_str()));
    SetCaptionTimer(m_captions.Loaded());
    bool opened = SUCCEEDED(m_control.OpenMedia(m_path.c_str()));
    if (!opened)
        ClosePlayback();
    if (!external)
        PostWaitWindow(0, 0);
    SetTouchLock(false);
    return opened;
}

bool MediaPlayer::Play(int startSeconds, bool resume) {
    // Stopped first, so a failed open or run leaves no progress ticks behind.
    SetProgressTimer(false);
    bool seekAfterStart = false;
    if (m_control.State() == media::MEDIA_CLOSED) {
        if (!OpenFile())
            return false;
        // The start position counts only for a file opened here; a player that was already open
        // ignores startSeconds. A fresh graph has nothing to resume.
        seekAfterStart = startSeconds > 0;
        resume = false;
    }
    if (m_control.State() == media::MEDIA_CLOSED || !m_control.Run(resume))
        return false;
    SetProgressTimer(true);
    if (seekAfterStart) {
        Sleep(1);
        // A file that cannot seek skips the waits and goes on from its beginning.
        if (m_control.IsSeekable()) {
            m_control.WaitForGraphState(State_Running);
            Sleep(kSettleBeforeSeekMs);
            m_control.Seek(startSeconds);
        }
    }
    return true;
}

void MediaPlayer::PausePlayback() {
    SetProgressTimer(false);
    m_control.Pause();
}

void MediaPlayer::StopAndRewind() {
    SetProgressTimer(false);
    m_control.Seek(0);
    m_control.Stop();
}

// The path and the captions-enabled choice survive, so Play can open the same file again.
void MediaPlayer::ClosePlayback() {
    SetProgressTimer(false);
    m_captions.SetLoaded(false);
    SetCaptionTimer(false);
    m_control.Shutdown();
}

void MediaPlayer::CaptionSync(int ms, int mode) {
    // The range test relies on the three modes being consecutive values.
    if (m_captions.Loaded() && mode >= kSeekBackward && mode <= kSeekBothWays)
        m_captions.SeekTracks(ms, mode);
}

bool MediaPlayer::LoadCaptions(const WCHAR* path) {
    return m_captions.Load(path);
}

void MediaPlayer::DrawCaption(HDC targetDc, HDC memoryDc, const RECT& rect, int captionFont,
                              bool overlay) {
    if (!m_captionsEnabled)
        return;
    const int positionMs = m_control.GetPositionMs();
    std::u16string text;
    if (m_captions.GetCaptionText(positionMs, text))
        m_captions.Draw(m_window, targetDc, memoryDc, rect, text, captionFont, overlay);
    // Noted even when no caption was due, but not while captions are disabled.
    m_lastCaptionMs = positionMs;
}
