// NowPlaying: the audio player's holder of the loaded file. It embeds the media control, keeps
// the file's path and media information record, picks and rotates the album-art picture,
// keeps the lyrics panel in step, tells the shell when power auto-off must be held (message
// 6810 for program 3) and sets the backlight power mode allowed while the file plays. It never
// draws. GUI thread only.
#pragma once

#include "album_art_image.h"
#include "lyrics_panel.h"
#include "media_control.h"

#include "tags/tag_info.h"

#include <functional>
#include <memory>
#include <string>

namespace tunora {

// Timers on the main window.
inline constexpr UINT_PTR kSecondTimerId = 6026;  // 1 s: time display, slide show
inline constexpr UINT_PTR kLyricsTimerId = 6244;  // 200 ms: the lyrics panel
inline constexpr UINT kSecondTimerMs = 1000;
inline constexpr UINT kLyricsTimerMs = 200;
// The program id the shell's power auto-off hold is kept for.
inline constexpr WPARAM kAudioProgramId = 3;

struct NowPlayingParts {
    DWORD usbProductId = 0;
    GraphFactory* factory = nullptr;  // null: the device's COM classes
    LyricsPanel* lyrics = nullptr;
    AlbumArtImage* art = nullptr;  // the process-wide image; null: no album art
    // Called with true while a graph builds (taps are dropped), false afterwards.
    std::function<void(bool)> touchLock;
};

class NowPlaying {
public:
    explicit NowPlaying(const NowPlayingParts& parts);
    virtual ~NowPlaying();
    NowPlaying(const NowPlaying&) = delete;
    NowPlaying& operator=(const NowPlaying&) = delete;

    // The process's object: made once by Create, gone with Destroy.
    static NowPlaying* Create(const NowPlayingParts& parts);
    static NowPlaying* Instance();
    static void Destroy();

    void SetWindow(HWND window);
    // Loads a file without rendering it: false for a missing file, a folder, or a WavPack or
    // MP4 file whose record cannot be read (then nothing changes).
    bool Open(const WCHAR* path);
    // Builds the graph when closed and runs it, from startSeconds when not 0 (only right after
    // building).
    bool Play(int startSeconds);
    void Pause();
    void Stop();
    void Seek(int seconds);
    void Close();
    // The next embedded picture (n = -1); true when a new picture was decoded.
    bool NextSlide(int n);
    void DecidePowerMode();
    void SetPowerMode(BYTE mode);
    std::u16string GetPath() const { return m_path; }

    _Audio::CDSHOWMediaControl& Media() { return m_media; }
    const TagInfo& Info() const { return m_info; }
    int SlideIndex() const { return m_slideIndex; }
    AlbumArtImage* AlbumArt() const { return m_albumArt; }
    BYTE PowerMode() const { return m_powerMode; }
    void SetPartnerRunning(bool running) { m_partnerRunning = running; }

private:
    void LoadAlbumArt();
    void KillPlayTimers();
    void PostAutoOffHold(bool hold);
    bool BuildGraph();

    DWORD m_usbProductId;
    _Audio::CDSHOWMediaControl m_media;
    LyricsPanel* m_lyrics;
    AlbumArtImage* m_art;
    std::function<void(bool)> m_touchLock;
    HWND m_window = nullptr;
    std::u16string m_path;
    BYTE m_powerMode = 0;
    int m_slideIndex = 0;
    AlbumArtImage* m_albumArt = nullptr;
    bool m_partnerRunning = false;
    TagInfo m_info{};
};

}  // namespace tunora
