/*
 * Turns list choices, transport commands and graph events into calls on the player, the list
 * provider and the screen. A start from the folder list or the play list rebuilds list 0, selects
 * the file there and keeps its position in m_currentIndex, from which the next or previous track
 * is chosen. That index fits only the current contents of list 0, so a refill has to be followed
 * by a new selection and a new read of the index. The end of a file and a reported failure do not
 * advance directly: they set m_playAfterAdvance and post a message through the screen.
 */
#include "playback_flow.h"

#include "audio_settings.h"
#include "player_lists.h"
#include "track_choice.h"

#include <nemar/crt_wide.h>
#include <nemar/list_provider.h>

#include <vector>

namespace tunora {
namespace {

constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kStopped = 3;
constexpr int kClosed = 4;
constexpr int kOpenFailed = 5;
// Results of GetEvents, not media states: 1 and 3 occur in both sets with different meanings.
constexpr int kGraphCompleted = 1;
constexpr int kGraphAborted = 3;
constexpr LONG_PTR kUnspecifiedFailure = static_cast<LONG_PTR>(0x80004005);
// At 4 seconds Previous goes to the track before; from 5 on it restarts the current one.
constexpr int kPreviousRestartSec = 5;

// Compared without case, in the scan's order.
const WCHAR* const kScannedExtensions[] = {u"mp3", u"wma", u"ogg", u"flc", u"flac",
                                           u"wav", u"dcf", u"aac", u"ape", u"mpc",
                                           u"wv",  u"tta", u"m4a", u"mp2"};

struct SplitPath {
    std::u16string folder;  // with its trailing backslash
    std::u16string name;
};

// Cuts after the last backslash, so folder + name always gives the path back: "\NAND\Music\a.mp3"
// becomes "\NAND\Music\" and "a.mp3". Without a backslash the folder is empty and the whole text
// is the name.
SplitPath Split(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    if (slash == std::u16string::npos)
        return {u"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

bool IsScannedAudioExtension(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos)
        return false;
    // Only the part after the last dot counts: "a.b.MP3" gives "MP3" and matches, while "song."
    // gives an empty extension that matches nothing.
    const std::u16string extension = name.substr(dot + 1);
    for (const WCHAR* known : kScannedExtensions)
        if (_wcsicmp(extension.c_str(), known) == 0)
            return true;
    return false;
}

// Walks the tree with its own stack instead of recursion and stops at the first match, so a large
// folder is read to its end only when it holds no audio.
BOOL FolderHasAudio(const std::u16string& folder, BOOL includeSubfolders) {
    if (folder.empty())
        return FALSE;
    std::u16string root = folder;
    if (root.back() != u'\\')
        root += u'\\';
    // One empty relative path stands for the root itself; subfolders are added as "sub\" and
    // joined to root for the search.
    std::vector<std::u16string> pending(1);
    while (!pending.empty()) {
        const std::u16string relative = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((root + relative + u"*.*").c_str(), &found);
        // A folder that cannot be listed is passed over, and the rest of the stack is still
        // searched.
        if (search == INVALID_HANDLE_VALUE)
            continue;
        BOOL hasAudio = FALSE;
        do {
            // The two dot entries must be left out: pushing "." would queue the same folder again
            // without end. The continue jumps to the loop's condition, so the next entry is still
            // fetched.
            const std::u16string name = found.cFileName;
            if (name == u"." || name == u"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Folder names are searched whether or not they hold a ".".
                if (includeSubfolders)
                    pending.push_back(relative + name + u"\\");
            } else if (IsScannedAudioExtension(name)) {
                hasAudio = TRUE;
            }
        } while (!hasAudio && FindNextFileW(search, &found));
        // Closed before the result is looked at, so the early return does not leak the search
        // handle.
        FindClose(search);
        if (hasAudio)
            return TRUE;
    }
    return FALSE;
}

void PlaybackFlow::OnListItemChosen(bool openingMedia) {
    if (openingMedia && m_screen->Page() != 1)
        m_screen->ShowPlayingPage();
    // Read again because ShowPlayingPage may just have changed it; on page 1 the chosen item of
    // list 0 is then started with force, even if that file is already playing. Page 4 does nothing
    // here.
    const int page = m_screen->Page();
    if (page == 1)
        PlayPause(false, true);
    else if (page == 2 || page == 3 || page == 5)
        StartChosen();
}

void PlaybackFlow::StartChosen() {
    const int page = m_screen->Page();
    if (page == 4) {
        m_screen->EffectPanelChosen();  // a pending open request stays pending
        return;
    }
    // Outside page 4 a waiting request wins over whatever is selected on the page.
    if (m_requestPending) {
        StartRequest();
        return;
    }
    switch (page) {
    case 2:
        StartFromFolders();
        break;
    case 3:
        StartFromPlayList();
        break;
    case 5:
        m_screen->TextItemChosen();
        break;
    default:
        break;
    }
}

void PlaybackFlow::SetPathsFrom(const std::u16string& path) {
    SplitPath split = Split(path);
    m_settings->SetCurrentPaths(std::move(split.folder), std::move(split.name));
}

// Replaces list 0 with the folder's contents. The shuffle comes last, so callers select their file
// and read its index only after this returns.
void PlaybackFlow::FillNowPlaying(const std::u16string& folder) {
    m_lists->ClearList(kNowPlayingList);
    m_lists->AddFolder(kNowPlayingList, folder.c_str(), m_settings->IncludeSubfolders(), 0);
    if (m_settings->IsShuffleOn())
        m_lists->Shuffle(kNowPlayingList);
}

void PlaybackFlow::StartRequest() {
    // Cleared before the path is checked, so an empty request is used up as well and cannot block
    // later choices.
    m_requestPending = false;
    const std::u16string path = m_requestPath;
    if (path.empty())
        return;
    SetPathsFrom(path);
    FillNowPlaying(Split(path).folder);
    m_lists->SelectPath(kNowPlayingList, path.c_str(), 1);
    m_currentIndex = m_lists->GetCurrentIndex(kNowPlayingList);
    // By now the settings and list 0 already describe the requested file. If the open fails, the
    // resume point stays, Play is not called, and the playing page is shown all the same.
    if (m_player->Open(path)) {
        m_screen->ResetAB();
        m_settings->ClearResumePoint();
        m_player->Play(0);
    }
    StartedFromFolders();
    if (m_screen->Page() != 1)
        m_screen->ShowPlayingPage();
}

// A start from the files while the play list was the boundary: the boundary becomes the folder.
void PlaybackFlow::StartedFromFolders() {
    if (m_settings->Boundary() == 3)
        m_settings->StepBoundaryQuietly();
}

void PlaybackFlow::StartFromFolders() {
    NMListItem item{};
    if (!m_lists->GetCurrentItem(kFolderList, &item))
        return;
    const std::u16string path = item.path;
    if (item.flags & nemar::list::kItemFolder) {
        // Checked before the refill, so a folder without audio leaves list 0 and the current
        // playback as they were.
        if (!FolderHasAudio(path, m_settings->IncludeSubfolders())) {
            m_screen->ShowMessage(kStringNoAudioInFolder);
            return;
        }
        FillNowPlaying(path);
        if (m_lists->GetCount(kNowPlayingList) == 0)
            return;
        // Makes entry 0 the current item, which the next call reads back. With shuffle on this is
        // the first of the shuffled order, not of the folder.
        m_lists->Highlight(kNowPlayingList, 0, 1);
        NMListItem first{};
        m_lists->GetCurrentItem(kNowPlayingList, &first);
        m_settings->SetCurrentPaths(path, first.name);
        m_currentIndex = m_lists->GetCurrentIndex(kNowPlayingList);
        m_screen->ResetAB();
        StartedFromFolders();
        m_settings->ClearResumePoint();
        if (!m_player->Open(first.path)) {
            CannotPlay(u"CANNOT PLAY 06\n");
            return;
        }
        m_player->Play(0);
        m_screen->ShowPlayingPage();
        return;
    }
    if (path.empty())
        return;
    // For a single file the open comes first: on failure list 0, the stored paths and
    // m_currentIndex are still the old ones. The folder branch above has to fill the list first to
    // learn which file to open.
    if (!m_player->Open(path)) {
        CannotPlay(u"CANNOT PLAY 07\n");
        return;
    }
    // Busy() reports true from here until the page is shown; a return added in between would leave
    // it set.
    m_busy = true;
    SetPathsFrom(path);
    FillNowPlaying(Split(path).folder);
    m_lists->SelectPath(kNowPlayingList, path.c_str(), 1);
    m_currentIndex = m_lists->GetCurrentIndex(kNowPlayingList);
    m_screen->ResetAB();
    m_settings->ClearResumePoint();
    m_player->Play(0);
    StartedFromFolders();
    m_screen->ShowPlayingPage();
    m_busy = false;
}

void PlaybackFlow::StartFromPlayList() {
    if (m_lists->GetCount(kPlayList) == 0)
        return;
    NMListItem item{};
    m_lists->GetCurrentItem(kPlayList, &item);
    const std::u16string path = item.path;
    if (path.empty())
        return;
    if (!m_player->Open(path)) {
        CannotPlay(u"CANNOT PLAY 08\n");
        return;
    }
    m_busy = true;
    SetPathsFrom(path);
    // The play list is copied and only the copy is shuffled, so the user's own order in list 2 is
    // kept. The selection by path follows because the shuffle can move the file.
    m_lists->CopyList(kPlayList, kNowPlayingList, 1);
    if (m_settings->IsShuffleOn())
        m_lists->Shuffle(kNowPlayingList);
    m_lists->SelectPath(kNowPlayingList, path.c_str(), 1);
    m_currentIndex = m_lists->GetCurrentIndex(kNowPlayingList);
    m_screen->ResetAB();
    m_settings->ClearResumePoint();
    m_player->Play(0);
    // Marks the play list as the source (boundary 3); a later start from files leaves it again
    // through StartedFromFolders.
    m_settings->SetBoundaryToPlayList();
    m_screen->ShowPlayingPage();
    m_screen->RefreshPlayButtons();
    m_busy = false;
}

void PlaybackFlow::PlayPause(bool toggle, bool force) {
    NMListItem item{};
    m_lists->GetCurrentItem(kNowPlayingList, &item);
    const std::u16string path = item.path;
    m_stoppedByUser = false;
    const int state = m_player->State();
    // While playing, toggle pauses whatever plays. Without toggle, choosing the playing file
    // pauses it too, unless force is set; then, as with a different file, control falls through to
    // the open below and the file starts anew.
    if (state == kPlaying && (toggle || (path == m_player->Path() && !force))) {
        m_player->Pause();
        m_screen->RefreshPlayButtons();
        return;
    }
    // Force is not looked at here: a paused file that is chosen again resumes rather than
    // restarts.
    if (state == kPaused && (toggle || path == m_player->Path())) {
        m_player->Play(0);  // resumes where it paused
        m_screen->RefreshPlayButtons();
        return;
    }
    if (path.empty()) {
        m_lists->SetCurrentMark(kNowPlayingList, kMarkNoPath);
        CannotPlay(u"CANNOT PLAY 04\n");
        return;
    }
    if (!m_player->Open(path)) {
        m_lists->SetCurrentMark(kNowPlayingList, kMarkOpenFailed);
        CannotPlay(u"CANNOT PLAY 05\n");
        return;
    }
    m_currentIndex = static_cast<int>(item.index);
    m_lists->SetCurrentMark(kNowPlayingList, 0);
    m_screen->ResetAB();
    // Both values must be non-zero for a resume point to count. With a total of 240 and a start of
    // 95, the stored file starts at 95; any other file starts at 0.
    const bool resumeSet = m_settings->TotalTime() != 0 && m_settings->StartPos() != 0;
    if (resumeSet && m_settings->CurrentFilePath() == m_player->Path())
        m_player->Play(static_cast<int>(m_settings->StartPos()));
    else
        m_player->Play(0);
    // Dropped even when another file was opened, so an old position cannot be applied later.
    if (resumeSet)
        m_settings->ClearResumePoint();
}

void PlaybackFlow::Next(bool skip) {
    m_screen->KillSeekTimers();
    const int state = m_player->State();
    if (state == kStopped || state == kClosed) {
        OpenNeighbour(true);
        return;
    }
    if (state != kPlaying && state != kPaused)
        return;
    const int skipSec = m_settings->SkipSeconds();
    if (skip && skipSec >= 1) {
        // At 100 of 240 seconds with a skip of 30 this seeks to 130. At 220 the target 250 is past
        // the end, so the next track is taken instead.
        const int target = m_player->PositionSec() + skipSec;
        if (target < m_player->DurationSec()) {
            m_player->Seek(target);
            m_screen->RestartSecondTimer();
            return;
        }
    }
    // Manual, so repeat of one file does not hold it back; from pause the next file is loaded but
    // asked not to play.
    AdvanceTrack(true, state == kPlaying, 1);
}

// Stopped or closed: the selection moves one item and that item is loaded; nothing plays.
void PlaybackFlow::OpenNeighbour(bool forward) {
    forward ? m_lists->SelectNext() : m_lists->SelectPrevious();
    NMListItem item{};
    m_lists->GetCurrentItem(kNowPlayingList, &item);
    if (m_player->Open(item.path)) {
        m_screen->RedrawStrip();
        m_screen->ResetAB();
        m_screen->RefreshPlayButtons();
    }
}

void PlaybackFlow::Previous(bool skip) {
    m_screen->KillSeekTimers();
    const int state = m_player->State();
    if (state == kStopped || state == kClosed) {
        OpenNeighbour(false);
        return;
    }
    if (state != kPlaying && state != kPaused)
        return;
    // With an A-B state set, Previous only returns to point A and never leaves the track.
    if (m_screen->AbState() != 0) {
        m_player->Seek(m_screen->PointA());
        m_screen->RestartSecondTimer();
        m_screen->RedrawStrip();
        return;
    }
    const int position = m_player->PositionSec();
    const int skipSec = m_settings->SkipSeconds();
    // With a skip of 30, position 50 goes to 19. Position 31 fails the test (30 is not above 30)
    // and falls to the restart rule below.
    if (skip && skipSec >= 1 && position - 1 > skipSec) {
        const int target = position - skipSec - 1;
        if (target > 0) {
            m_player->Seek(target);
            m_screen->RestartSecondTimer();
            return;
        }
    }
    if (position < kPreviousRestartSec) {
        PreviousTrack(state == kPlaying);
        return;
    }
    m_player->Seek(0);
    m_screen->RedrawStrip();
    m_screen->RestartSecondTimer();
    m_screen->LyricsToFirstLine();
    m_screen->RefreshPlayButtons();
}

void PlaybackFlow::AdvanceTrack(bool manual, bool play, BYTE highlight) {
    m_player->SetPowerMode(0);
    // When a file ends by itself under repeat mode 1 it stays open: the close, the choice and the
    // open are skipped, and the seek to 0 below rewinds it.
    const bool sameFile = m_settings->Repeat() == 1 && !manual;
    if (!sameFile) {
        m_player->Close();
        if (m_lists->GetCount(kNowPlayingList) == 0) {
            m_currentIndex = -1;
            m_screen->RefreshPlayButtons();
            m_player->DecidePowerMode();
            return;
        }
        const NextTrack next = ChooseNextTrack(m_lists, m_currentIndex, m_settings->Repeat(),
                                               manual, play, m_settings->IsShuffleOn());
        if (!next.found) {
            m_currentIndex = 0;
            m_player->DecidePowerMode();
            return;
        }
        m_currentIndex = next.index;
        // The choice may overrule the caller's wish to play.
        play = next.play;
        // A failed open does not try another track: the item is marked, play is turned off, and
        // the highlight still moves to it.
        if (!m_player->Open(next.path)) {
            m_lists->SetItemMark(kNowPlayingList, m_currentIndex, kMarkOpenFailed);
            play = false;
            CannotPlay(u"CANNOT PLAY 03-1\n");
        }
    }
    m_player->Seek(0);
    m_screen->RedrawStrip();
    m_screen->ResetAB();
    m_lists->Highlight(kNowPlayingList, m_currentIndex, highlight);
    if (play)
        m_player->Play(0);
    m_screen->RefreshPlayButtons();
}

void PlaybackFlow::PreviousTrack(bool play) {
    m_player->Close();
    const PreviousItem previous = ChoosePreviousTrack(m_lists, m_currentIndex);
    // Index and found are separate answers: a valid index is kept even when there is no item to
    // open.
    if (previous.index >= 0)
        m_currentIndex = previous.index;
    if (!previous.found)
        return;
    m_screen->ResetAB();
    // The open's result is not looked at: a file that cannot be opened leaves nothing playing.
    m_player->Open(previous.path);
    m_player->Seek(0);
    m_screen->RedrawStrip();
    m_lists->SelectPath(kNowPlayingList, previous.path.c_str(), 1);
    if (play)
        m_player->Play(0);
    m_screen->RefreshPlayButtons();
}

void PlaybackFlow::OnGraphEvent(int handlerArgument) {
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    const int result = m_player->GetEvents(&param1, &param2);
    NKDbgPrintfW(u"Media Notify %d %u %u %d\n", result, static_cast<unsigned>(param1),
                 static_cast<unsigned>(param2), handlerArgument);
    // The device ignored this abort in every state, so a graph that had stopped on it showed
    // "playing" with the auto-off hold kept; now only a running graph passes it by.
    if (result == kGraphAborted && param1 == kUnspecifiedFailure &&
        m_player->State() == kPlaying)
        return;
    if (result != kGraphCompleted && result != kGraphAborted)
        return;
    m_screen->KillPlayTimers();
    if (result == kGraphCompleted) {
        m_screen->ResetSeekRun();
        m_screen->RedrawStrip();
    } else {
        CannotPlay(u"CANNOT PLAY 01\n");
        // Set before the advance is handled, while m_currentIndex still names the file that
        // failed.
        m_lists->SetItemMark(kNowPlayingList, m_currentIndex, kMarkGraphError);
    }
    // The posted message carries no wish to play, so it is left here for PlayAfterAdvance().
    m_playAfterAdvance = true;
    m_screen->PostAdvance(false);
}

void PlaybackFlow::OnMediaState(int state, int parameter) {
    if (state != kOpenFailed) {
        m_screen->RefreshPlayButtons();
        return;
    }
    // The parameter decides only about the message; the mark and the advance follow either way.
    if (parameter == 0)
        CannotPlay(u"CANNOT PLAY 01\n");
    m_lists->SetItemMark(kNowPlayingList, m_currentIndex, kMarkOpenReported);
    m_playAfterAdvance = true;
    m_screen->PostAdvance(false);
}

void PlaybackFlow::StopAndForget() {
    m_settings->ClearResumePoint();
    m_player->Stop();
    // Stays set until the next PlayPause clears it.
    m_stoppedByUser = true;
}

BOOL PlaybackFlow::FindPlayingIndex() {
    m_currentIndex = -1;
    const std::u16string playing = m_player->Path();
    const int count = m_lists->GetCount(kNowPlayingList);
    if (playing.empty())
        return FALSE;
    // Compares exactly, case included. If the file is listed twice the first entry wins; with no
    // match the index stays -1.
    for (int i = 0; i < count; ++i) {
        NMListItem item{};
        if (m_lists->GetItem(kNowPlayingList, i, &item) && playing == item.path) {
            m_currentIndex = i;
            return TRUE;
        }
    }
    return FALSE;
}

void PlaybackFlow::CannotPlay(const WCHAR* trace) {
    // The trace is itself the format string, so it must not contain a percent sign. The user sees
    // the same message for every trace number.
    NKDbgPrintfW(trace);
    m_screen->ShowMessage(kStringCannotPlay);
}

}  // namespace tunora
