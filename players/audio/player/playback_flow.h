// The audio player's playback flow: which file plays when the user picks an item, presses
// play, next or previous, or a file ends; repeat, shuffle and skip; the marks and messages of
// files that cannot be played ("CANNOT PLAY nn"). It drives the now-playing object through
// PlayerPort and shows its results through FlowScreen, so tests run it on fakes.
#pragma once

#include <windows.h>

#include <string>

class NMListProvider;

namespace tunora {

class AudioSettings;

// The now-playing object as the flow uses it. States are the media control's (0 opened,
// 1 playing, 2 paused, 3 stopped, 4 closed, 5 open failed).
class PlayerPort {
public:
    virtual ~PlayerPort() = default;
    virtual int State() = 0;
    // False for a file that cannot be opened (missing, a folder, an unreadable record).
    virtual bool Open(const std::u16string& path) = 0;
    virtual void Play(int startSec) = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    virtual void Seek(int seconds) = 0;
    virtual int PositionSec() = 0;
    virtual int DurationSec() = 0;
    virtual std::u16string Path() = 0;
    virtual void SetPowerMode(BYTE mode) = 0;
    virtual void DecidePowerMode() = 0;
    // The graph's next event: 0 nothing, 1 completed, 3 aborted (param1 its error code).
    virtual int GetEvents(LONG_PTR* param1, LONG_PTR* param2) = 0;
};

// What the flow shows and asks of the main screen.
class FlowScreen {
public:
    virtual ~FlowScreen() = default;
    virtual int Page() = 0;
    // Language string 288 ("cannot play") or 329 (no audio in the folder) for one second.
    virtual void ShowMessage(int stringId) = 0;
    virtual void RefreshPlayButtons() = 0;
    virtual void RedrawStrip() = 0;
    virtual void ResetAB() = 0;
    virtual int AbState() = 0;
    virtual int PointA() = 0;
    // Message 7025 (manual, 0) to the main window.
    virtual void PostAdvance(bool manual) = 0;
    // Timer 6026 again (1000 ms); the seek timers 6029 and 6030 killed; 6026 and 6244 killed.
    virtual void RestartSecondTimer() = 0;
    virtual void KillSeekTimers() = 0;
    virtual void KillPlayTimers() = 0;
    // A completed file ends a running seek run's acceleration.
    virtual void ResetSeekRun() = 0;
    // Page 1 with the tab buttons refreshed.
    virtual void ShowPlayingPage() = 0;
    // A chosen item on page 4 (the effect panel) or on page 5 (the text list).
    virtual void EffectPanelChosen() = 0;
    virtual void TextItemChosen() = 0;
    virtual void LyricsToFirstLine() = 0;
};

inline constexpr UINT kAdvanceMessage = 7025;
inline constexpr int kStringCannotPlay = 288;
inline constexpr int kStringNoAudioInFolder = 329;

// The 14 extensions of the folder scan (no case), "mp3" to "mp2".
bool IsScannedAudioExtension(const std::u16string& name);
// TRUE when folder (or, with subfolders, a folder below it) holds a file with a scanned audio
// extension. Names without "." are skipped among files only; folders are searched whatever
// their names.
BOOL FolderHasAudio(const std::u16string& folder, BOOL includeSubfolders);

class PlaybackFlow {
public:
    PlaybackFlow(NMListProvider* lists, AudioSettings* settings, PlayerPort* player,
                 FlowScreen* screen)
        : m_lists(lists), m_settings(settings), m_player(player), m_screen(screen) {}

    // An open request (WM_COPYDATA or "/FN:") waits for StartChosen.
    void SetOpenRequest(std::u16string path) {
        m_requestPending = true;
        m_requestPath = std::move(path);
    }
    bool RequestPending() const { return m_requestPending; }

    void OnListItemChosen(bool openingMedia);
    void StartChosen();
    void PlayPause(bool toggle, bool force);
    void Next(bool skip);
    void Previous(bool skip);
    void AdvanceTrack(bool manual, bool play, BYTE highlight);
    void PreviousTrack(bool play);
    void OnGraphEvent(int handlerArgument);
    void OnMediaState(int state, int parameter);
    void StopAndForget();

    int CurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(int index) { m_currentIndex = index; }
    bool PlayAfterAdvance() const { return m_playAfterAdvance; }
    void SetPlayAfterAdvance(bool play) { m_playAfterAdvance = play; }
    bool StoppedByUser() const { return m_stoppedByUser; }
    bool Busy() const { return m_busy; }
    // The index of the now-playing file in list 0; TRUE when found.
    BOOL FindPlayingIndex();

private:
    void StartRequest();
    void StartFromFolders();
    void StartFromPlayList();
    void FillNowPlaying(const std::u16string& folder);
    void StartedFromFolders();
    void OpenNeighbour(bool forward);
    void CannotPlay(const WCHAR* trace);
    void SetPathsFrom(const std::u16string& path);

    NMListProvider* m_lists;
    AudioSettings* m_settings;
    PlayerPort* m_player;
    FlowScreen* m_screen;
    int m_currentIndex = -1;
    bool m_playAfterAdvance = false;
    bool m_stoppedByUser = false;
    bool m_busy = false;
    bool m_requestPending = false;
    std::u16string m_requestPath;
};

}  // namespace tunora
