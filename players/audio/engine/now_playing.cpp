// NowPlaying: loading a file, the transport with the shell's auto-off hold and the lyrics,
// the album-art slide show and the backlight power mode.
#include "now_playing.h"

#include "picture_file.h"
#include "power_mode.h"

#include "device/device_drivers.h"
#include "device/program_messages.h"
#include "device/shell_link.h"
#include "tags/tag_reader_factory.h"

namespace tunora {

namespace {

// Holds the one playing file and ties the media control, its tags, album art, lyrics and device
// power state together. Open only reads the file's record and picture; the graph is built by the
// first Play after it, and later Plays resume the same graph. Close shuts the graph down and
// forgets the path, so Open must come before the next Play. While music plays, the shell is asked
// to hold its auto-off, and pausing, stopping or closing lifts that hold.
std::unique_ptr<NowPlaying> g_nowPlaying;

// Kinds whose record must be read for the file to be opened at all.
bool NeedsItsRecord(const WCHAR* path, const TagInfo& info) {
    if (info.kind == MediaKind::WavPack || info.kind == MediaKind::Mp4)
        return true;
    // The extension is checked too, so a .wv or .m4a file is refused even if the failed read left
    // no kind in the record.
    const WCHAR* dot = wcsrchr(path, u'.');
    return dot && (_wcsicmp(dot, u".wv") == 0 || _wcsicmp(dot, u".m4a") == 0);
}

}  // namespace

NowPlaying::NowPlaying(const NowPlayingParts& parts)
    : m_usbProductId(parts.usbProductId),
      m_media(_Audio::HasFullEffectEngine(parts.usbProductId),
              parts.factory ? *parts.factory : ComGraphFactory()),
      m_lyrics(parts.lyrics),
      m_art(parts.art),
      m_touchLock(parts.touchLock) {}

NowPlaying::~NowPlaying() {
    // The constructor adds no reference to the art object, so the caller's reference passes to
    // this object and is released here.
    if (m_art)
        m_art->Release();
    FreeTagPictures(&m_info);
}

NowPlaying* NowPlaying::Create(const NowPlayingParts& parts) {
    // The parts count only for the call that creates the object; later calls get the existing one
    // and their parts are ignored.
    if (!g_nowPlaying)
        g_nowPlaying = std::make_unique<NowPlaying>(parts);
    return g_nowPlaying.get();
}

NowPlaying* NowPlaying::Instance() {
    return g_nowPlaying.get();
}

void NowPlaying::Destroy() {
    g_nowPlaying.reset();
}

void NowPlaying::SetWindow(HWND window) {
    m_window = window;
    m_media.SetNotifyWindow(window);
}

bool NowPlaying::Open(const WCHAR* path) {
    if (!path)
        return false;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    TagInfo info{};
    // All checks come before anything is changed, so a refused path leaves the current file
    // playing. Other kinds may be opened without a readable record.
    if (!CreateTagReader(path, &info) && NeedsItsRecord(path, info)) {
        FreeTagPictures(&info);
        return false;
    }
    int state = m_media.State();
    if (state == _Audio::MEDIA_PLAYING || state == _Audio::MEDIA_PAUSED ||
        state == _Audio::MEDIA_STOPPED)
        Close();
    m_path = path;
    m_slideIndex = 0;
    m_albumArt = nullptr;
    // The old pictures are freed before the record is overwritten, since the assignment would lose
    // the pointers to them.
    FreeTagPictures(&m_info);
    m_info = info;  // the pictures move over with the record
    LoadAlbumArt();
    return true;
}

// The first embedded picture; a file without any gets a picture file from its folder. A
// picture that does not decode leaves no album art (the folder is not searched then).
void NowPlaying::LoadAlbumArt() {
    if (!m_art)
        return;
    if (m_info.pictureCount > 0 && m_info.pictures) {
        const TagPicture& picture = m_info.pictures[0];
        // m_albumArt is either m_art itself or null, so it also tells whether there is a picture
        // to show. Each load reuses the same object.
        if (picture.data && m_art->LoadFromMemory(picture.data, picture.size))
            m_albumArt = m_art;
        return;
    }
    std::u16string file = FindPictureFile(m_path.c_str());
    if (!file.empty() && m_art->LoadFromFile(file.c_str()))
        m_albumArt = m_art;
}

void NowPlaying::KillPlayTimers() {
    if (!m_window)
        return;
    KillTimer(m_window, kSecondTimerId);
    KillTimer(m_window, kLyricsTimerId);
}

// A missing shell gets nothing: a post to no window would land in this thread's own queue.
void NowPlaying::PostAutoOffHold(bool hold) {
    if (HWND shell = FindShellWindow())
        PostMessageW(shell, WM_POWER_AUTOOFF_STATE, kAudioProgramId, hold ? 1 : 0);
}

bool NowPlaying::BuildGraph() {
    // Returning before the touch lock is taken means there is nothing to undo; past this point
    // both outcomes reach the unlock.
    if (m_path.empty())
        return false;
    if (m_touchLock)
        m_touchLock(true);
    if (m_lyrics)
        m_lyrics->SetActive(m_lyrics->Load(m_path.c_str(), m_info.title));
    // Close also empties m_path, so after a failed open another Play answers false until Open is
    // given a file again.
    if (FAILED(m_media.OpenMedia(m_path.c_str())))
        Close();
    PostWaitWindow(0, 0);
    if (m_touchLock)
        m_touchLock(false);
    return m_media.State() != _Audio::MEDIA_CLOSED;
}

bool NowPlaying::Play(int startSeconds) {
    KillPlayTimers();
    if (m_media.State() == _Audio::MEDIA_CLOSED) {
        if (!BuildGraph())
            return false;
        // The start position counts only for a graph built by this call; resuming a paused or
        // stopped file ignores it. The graph is paused before the seek, and the Play below then
        // runs it from there.
        if (startSeconds != 0) {
            m_media.Pause();
            Seek(startSeconds);
        }
    }
    if (m_media.State() == _Audio::MEDIA_CLOSED || !m_media.Play())
        return false;
    DecidePowerMode();
    if (m_lyrics && m_lyrics->HasLyrics()) {
        m_lyrics->Show(true);
        if (m_window)
            SetTimer(m_window, kLyricsTimerId, kLyricsTimerMs, nullptr);
    }
    if (m_window)
        SetTimer(m_window, kSecondTimerId, kSecondTimerMs, nullptr);
    PostAutoOffHold(true);
    return true;
}

void NowPlaying::Pause() {
    KillPlayTimers();
    m_media.Pause();
    PostAutoOffHold(false);
}

void NowPlaying::Stop() {
    KillPlayTimers();
    // Rewinding comes before the stop, so the next Play starts at the beginning. Stop(true) adds a
    // 300 ms sleep, during which the calling thread is blocked.
    m_media.Seek(0);
    m_media.Stop(true);
    PostAutoOffHold(false);
}

void NowPlaying::Seek(int seconds) {
    m_media.Seek(seconds);
    if (m_lyrics && m_lyrics->HasLyrics()) {
        m_lyrics->Restart();
        // The position is read back from the graph rather than taken from the argument, which the
        // media control may have clamped.
        m_lyrics->Update(m_media.GetPositionMs());
    }
}

void NowPlaying::Close() {
    // Tested before Shutdown, which resets the state. Only a playing file still has the hold;
    // Pause and Stop have already lifted it.
    if (m_media.State() == _Audio::MEDIA_PLAYING)
        PostAutoOffHold(false);
    m_media.Shutdown();
    m_path.clear();
    m_slideIndex = 0;
    m_albumArt = nullptr;
    if (m_lyrics)
        m_lyrics->SetActive(false);
}

bool NowPlaying::NextSlide(int n) {
    DWORD count = m_info.pictures ? m_info.pictureCount : 0;
    if (count == 0)
        return false;
    if (count == 1) {
        m_slideIndex = 0;
        return false;
    }
    // The unsigned conversion turns a negative n into a huge number, which means advance by one.
    // With three pictures and index 2, n = -1 gives index 3, which wraps to 0 below, while n = 1
    // selects the second picture directly.
    if (DWORD(n) > count)
        ++m_slideIndex;
    else
        m_slideIndex = n;
    if (m_slideIndex < 0 || DWORD(m_slideIndex) >= count)
        m_slideIndex = 0;
    const TagPicture& picture = m_info.pictures[m_slideIndex];
    // The index has already moved on, so a picture without data is passed over by the next
    // advance, and the art shown until now stays.
    if (!picture.data || picture.size == 0 || !m_art)
        return false;
    if (m_art->LoadFromMemory(picture.data, picture.size)) {
        m_albumArt = m_art;
        return true;
    }
    m_albumArt = nullptr;
    return false;
}

void NowPlaying::DecidePowerMode() {
    PowerInputs in{};
    in.effectActive = m_media.IsSoundEffectActive();
    in.speedPercent = m_media.PlaybackSpeed();
    in.partnerRunning = m_partnerRunning;
    in.kind = m_info.kind;
    in.variableBitRate = m_info.variableBitRate != 0;
    in.bitRateBps = m_info.bitRateBps;
    in.usbProductId = m_usbProductId;
    BYTE mode = ChoosePowerMode(in);
    // The window is looked for only when a mode would be set. Finding it sets the mode to 0, and
    // the flag goes into the inputs of the next decision.
    if (mode != 0 && PartnerWindowExists()) {
        m_partnerRunning = true;
        mode = 0;
    }
    SetPowerMode(mode);
}

void NowPlaying::SetPowerMode(BYTE mode) {
    // The driver is called only on a change, so deciding again at every Play costs nothing while
    // the mode stays the same.
    if (mode == m_powerMode)
        return;
    if (mode != 0)
        audioplayer::NM_SetBKLPowerMode(2, BYTE(mode - 2));
    else
        audioplayer::NM_SetBKLPowerMode(0, 0);
    m_powerMode = mode;
    NKDbgPrintfW(u"SetLCDOffStatus => %d\n", int(mode));
}

}  // namespace tunora
