// CMainView's playback flow: which file opens from where and at which position, play, pause,
// stop, previous and next by repeat mode, the end of a file and open failures, resume points,
// bookmarks and the removal of the card the playing file is on.
#include "main_view.h"

#include "app_state.h"
#include "card_removal.h"
#include "resume_point.h"

#include "device/file_helpers.h"
#include "device/message_box.h"
#include "device/shell_link.h"
#include "engine/media_player.h"
#include "skin/kit_strings.h"
#include "skin/skin_manager.h"

#include <nm_textview.h>

namespace cinora {

namespace {

constexpr int kStringOpenFailed = 288;
constexpr int kStringBookmarkAdded = 295;
constexpr int kStringBookmarkFailed = 296;
constexpr int kStringBookmarkGone = 329;
constexpr int kStringCardRemoved = 332;
constexpr int kDeleteButton = 154;

// Every path that opens another file runs this just before Play, so that free heap blocks are
// merged while the previous file's memory is already given back. Each Sleep(1) gives other threads
// a turn between the two passes.
void CompactMemory() {
    Sleep(1);
    CompactAllHeaps();
    Sleep(1);
    HeapCompact(GetProcessHeap(), 0);
    Sleep(1);
}

}  // namespace

int CMainView::PlayerPosition() { return m_env.player->Control().GetPosition(); }
int CMainView::PlayerDuration() { return m_env.player->Control().GetDuration(); }
bool CMainView::Seekable() { return m_env.player->Control().IsSeekable(); }

// Seekable and DurationUpdated are asked of the player, not of path, so the path given has to be
// the loaded file. A position of 600 in 5400 is stored; a position of -1, a duration of 0 or 5500
// in 5400 is refused with FALSE, and neither the list nor the stored point changes. The folder row
// is updated together with the stored point because GetItemResume reads the row.
BOOL CMainView::SaveResume(const std::u16string& path, int position, int duration) {
    auto& control = m_env.player->Control();
    if (!m_menu->IsFileResume() || path.empty() || !control.IsSeekable() ||
        control.DurationUpdated() || duration <= 0 || position < 0 || position > duration)
        return FALSE;
    m_lists->UpdateFolderItemValues(path.c_str(), position, duration);
    return WriteResumePoint(path, position, duration);
}

// Path, position and duration are all read from the player at the call, so this has to run before
// ClosePlayback or StopPlayback; the callers here keep that order.
void CMainView::SaveResumeOfLoaded() { SaveResume(LoadedPath(), PlayerPosition(), PlayerDuration()); }

// The row is set to 0 of 0, which GetItemResume takes as no resume point because the duration is
// zero. With the resume setting off neither the row nor the stored point is touched.
void CMainView::DeleteResume(const std::u16string& path) {
    if (!m_menu->IsFileResume() || path.empty())
        return;
    m_lists->UpdateFolderItemValues(path.c_str(), 0, 0);
    DeleteResumePoint(path);
}

// Reads the current row of the folder list, not a path, so the caller has to select the row of the
// file it is about to open first. A row with 600 of 5400 gives 600; 0 of 0, or a position beyond
// the duration, gives false. On false the two outputs are left as they were.
bool CMainView::GetItemResume(DWORD* position, DWORD* duration) {
    DWORD a = 0, b = 0;
    if (!m_menu->IsFileResume() || !m_lists->GetCurrentValues(kFolderList, &a, &b) || b == 0 ||
        a > b)
        return false;
    *position = a;
    *duration = b;
    return true;
}

// One flag per folder row, all cleared. An empty list leaves m_hasPlayedFlags false, so the next
// caller tries again instead of using an empty vector.
void CMainView::ResetPlayedFlags() {
    const int count = m_lists->GetCount(kFolderList);
    m_played.assign(count > 0 ? count : 0, 0);
    m_hasPlayedFlags = count > 0;
}

// Marks the current row and tells whether some other row is still unmarked. It is called when a
// file fails, and so limits how long failing files can hand over to one another: with three files
// that all fail it returns true, true and then false, and the chain ends. While CommonOpen is
// running it returns false at once, so a file the user chose does not give way to its neighbour
// when it fails.
bool CMainView::MarkPlayed() {
    if (m_opening)
        return false;
    if (!m_hasPlayedFlags) {
        ResetPlayedFlags();
        if (!m_hasPlayedFlags)
            return false;
    }
    const int index = m_lists->GetCurrentIndex(kFolderList);
    if (index >= 0 && index < static_cast<int>(m_played.size()))
        m_played[index] = 1;
    // The list can have changed length since the flags were made; the smaller of the two counts
    // keeps the index inside the vector.
    int count = m_lists->GetCount(kFolderList);
    if (count > static_cast<int>(m_played.size()))
        count = static_cast<int>(m_played.size());
    for (int i = 0; i < count; ++i) {
        if (!m_played[i])
            return true;
    }
    return false;
}

// The caption timer goes off before the file closes. No resume point is saved here, so callers
// that want one call SaveResumeOfLoaded first.
void CMainView::StopPlayback() {
    ClearABRepeat();
    m_env.player->SetCaptionTimer(false);
    m_env.player->ClosePlayback();
}

// Seeks in the file that is still open instead of opening it again, so it must not follow
// StopPlayback. The progress timer is started here because PlayNeighbour and PlayNextFile switch
// it off before calling.
void CMainView::RestartFile() {
    m_env.state->ab.CheckRange(0);
    m_env.player->Seek(0);
    m_env.player->SetProgressTimer(true);
    m_env.player->SetCaptionTimer(true);
    RefreshDisplay(false);
    if (CurrentPage() == kPageFull && GetForegroundWindow() == m_env.window)
        ApplyDecoderClock(false);
}

// The hide-menu timer is restarted even if nothing plays, as any key on the menu page does. If a
// file does play, the timer is then killed on that page, so the menu stays up for as long as the
// pause lasts.
void CMainView::Pause() {
    RestartHideMenuTimer();
    if (PlayerState() != media::MEDIA_PLAYING)
        return;
    if (CurrentPage() == kPageFullMenu)
        KillTimer(m_env.window, kHideMenuTimer);
    m_env.player->SetCaptionTimer(false);
    m_env.player->PausePlayback();
    // A paused file no longer keeps the device awake; PlayPause takes the hold again on resuming.
    HoldAutoOff(false);
}

// Unlike StopPlayback this rewinds and does not call ClosePlayback. The resume point is deleted as
// well, so the next start of the file is from the beginning.
void CMainView::Stop() {
    if (m_env.state->tvOutActive)
        SendToShell(WM_TVOUT_ONOFF, 0, 0);
    m_env.player->StopAndRewind();
    m_env.player->SetCaptionTimer(false);
    // A zero lastDuration is the mark for no remembered position: SetTitle, PlayPause and
    // AddBookmark all test it before they use lastPosition.
    m_env.state->lastPosition = m_env.state->lastDuration = 0;
    DeleteResume(LoadedPath());
    if (CurrentPage() == kPageFullMenu) {
        KillTimer(m_env.window, kHideMenuTimer);
        GoSmallPage();
    }
    ResetDisplay();
    HoldAutoOff(false);
}

// Brings the screen back to the idle small page and lets auto-off work again. It does not close
// the player; callers such as OnCardRemoved run StopPlayback before it.
void CMainView::EndPlayback() {
    if (m_env.state->tvOutActive)
        SendToShell(WM_TVOUT_ONOFF, 0, 0);
    if (CurrentPage() == kPageFull || CurrentPage() == kPageFullMenu)
        GoSmallPage();
    ResetDisplay();
    ShowVideoSurface(false);
    HoldAutoOff(false);
}

// The common end of opening from the file list, from a bookmark and from a pending path. The
// caller has already closed the old file, except when sought is true: then the bookmark lies in
// the file that is playing, the seek is done, and the display is not reset.
void CMainView::CommonOpen(const std::u16string& path, bool fromBookmark,
                           DWORD bookmarkPosition, DWORD bookmarkTotal, bool sought) {
    m_env.player->SetProgressTimer(false);
    ClearABRepeat();
    // The flags count rows of the folder list, and ShowFolderOf below can fill that list with
    // another folder.
    m_played.clear();
    m_hasPlayedFlags = false;
    // Stays set until the end of the function, so that a failure reported while Play runs finds it
    // in MarkPlayed and does not go on to the next file.
    m_opening = true;
    std::u16string folder, name;
    if (skin::SplitPath(path, folder, name)) {
        m_menu->SetLastFolder(folder);
        m_menu->SetLastFile(path);
        // Has to come before GetItemResume, which reads the position from the current folder row;
        // otherwise the row of the file shown before would decide where this one starts.
        m_lists->ShowFolderOf(folder.c_str(), path.c_str());
    }
    m_env.player->SetFilePath(path.c_str());
    m_env.state->lastPosition = m_env.state->lastDuration = 0;
    if (CurrentPage() != kPageFullMenu && !sought)
        ResetDisplay();
    CompactMemory();
    DWORD start = 0, duration = 0;
    // A bookmark wins over a stored resume point: with a bookmark at 300 and a resume point at 900
    // the file starts at 300. With the resume setting on, the folder row takes over the bookmark's
    // values too.
    if (fromBookmark) {
        start = bookmarkPosition;
        if (m_menu->IsFileResume())
            m_lists->UpdateFolderItemValues(path.c_str(), bookmarkPosition, bookmarkTotal);
    } else if (!GetItemResume(&start, &duration)) {
        start = 0;
    }
    ShowVideoSurface(true);
    // A file that does not open has released the hold in the failure handling already; it
    // must not be taken again for nothing that plays.
    if (m_env.player->Play(static_cast<int>(start), false))
        HoldAutoOff(true);
    SetTitle(false, CurrentPage() != kPageFullMenu);
    GoSmallPage();
    if (fromBookmark)
        m_env.player->SetProgressTimer(true);
    // Captions do not start with the picture: their timer is held off here, and kCaptionStartTimer
    // is set only if the file brought captions.
    m_env.player->SetCaptionTimer(false);
    if (m_env.player->Captions().Loaded())
        SetTimer(m_env.window, kCaptionStartTimer, kCaptionStartMs, nullptr);
    m_opening = false;
}

// A pending open source goes before the page and is used once: it is cleared first, so the next
// call goes by the current page again. An empty pending path closes the loaded file and opens
// nothing.
void CMainView::Open() {
    VideoAppState& state = *m_env.state;
    if (state.openSource != OpenSource::None) {
        state.openSource = OpenSource::None;
        LeaveLoadedFile();
        if (state.pendingPath.empty())
            ShowVideoSurface(false);
        else
            CommonOpen(state.pendingPath, false, 0, 0, false);
        return;
    }
    switch (CurrentPage()) {
    case kPageFiles:
        OpenFromFileList();
        break;
    case kPageBookmarks:
        OpenFromBookmarks();
        break;
    case kPageDocuments:
        OpenDocument();
        break;
    default:
        break;
    }
}

// Choosing a folder enters it and gives back an empty path. Callers therefore need one test for
// both cases, nothing selected and a folder entered, and open nothing in either.
std::u16string CMainView::ChosenFileOf(int list) {
    const std::u16string path = m_lists->GetCurrentPath(list);
    if (path.empty() || !m_lists->IsFolderItem(list, 0, true))
        return path;
    m_lists->EnterFolder();
    return u"";
}

// Does nothing unless a file is playing, paused or stopped. The resume point is saved before the
// close because the position comes from the player.
void CMainView::LeaveLoadedFile() {
    WaitForCapture();  // a capture still writing finishes before its file closes
    const int playerState = PlayerState();
    if (playerState != media::MEDIA_PLAYING && playerState != media::MEDIA_PAUSED &&
        playerState != media::MEDIA_STOPPED)
        return;
    SaveResumeOfLoaded();
    m_env.player->ClosePlayback();
    HoldAutoOff(false);
}

void CMainView::OpenFromFileList() {
    const std::u16string path = ChosenFileOf(kFileList);
    if (path.empty())
        return;
    // Choosing the file that is already playing leaves it running. Choosing it while it is paused
    // goes on below: its position is saved, the file closes, and it opens again at the saved point
    // if resume is on.
    if (path == LoadedPath() && PlayerState() == media::MEDIA_PLAYING)
        return;
    LeaveLoadedFile();
    CommonOpen(path, false, 0, 0, false);
}

// A bookmark in the file that is playing or paused is reached by a seek; any other one closes the
// loaded file first. The file is looked for only after that, so a bookmark whose file is gone
// still ends what was playing before.
void CMainView::OpenFromBookmarks() {
    NMListItem item;
    if (!m_lists->GetCurrentItem(kBookmarkList, &item) || item.path[0] == 0)
        return;
    // Ends the fixed buffer by force, so that building the string cannot run past it when the path
    // fills the whole array.
    item.path[MAX_PATH - 1] = 0;
    const std::u16string path = item.path;
    bool sought = false;
    if (IsPlayingOrPaused() && path == LoadedPath() && Seekable()) {
        SeekTo(static_cast<int>(item.position), false);
        sought = true;
    } else {
        SaveResumeOfLoaded();
        m_env.player->ClosePlayback();
        HoldAutoOff(false);
    }
    if (!FileExists(path.c_str())) {
        m_lists->DeleteCurrentItem(kBookmarkList);
        NM_ShowMsgBox(m_env.window, Text(kStringBookmarkGone).c_str(), 32, 500, 0, 0);
        // After a seek the old file is still on screen, so the picture is hidden only if that file
        // was closed.
        if (!sought)
            ShowVideoSurface(false);
        return;
    }
    CommonOpen(path, true, item.position, item.total, sought);
}

// A nonzero m_documentMode means that a text is already open, and the call is ignored. EnterPage
// reads the same value to show the text again instead of the list when the user returns to this
// page.
void CMainView::OpenDocument() {
    if (m_documentMode != 0)
        return;
    const std::u16string path = ChosenFileOf(kDocumentList);
    if (path.empty())
        return;
    m_env.skin->ShowHideControl(kDeleteButton, false, false);
    m_documentMode = 2;
    m_lists->Hide();
    TextViewShow();
    TextViewSetTextFile(path.c_str());
    InvalidateRect(m_env.window, nullptr, FALSE);
}

// Works on the selected folder row, not simply on the loaded file. With pausingAllowed false a
// playing file is left alone, while a paused or idle one still starts.
void CMainView::PlayPause(bool pausingAllowed) {
    const std::u16string path = m_lists->GetCurrentPath(kFolderList);
    if (path.empty())
        return;
    RestartHideMenuTimer();
    // Only the small page lets the selection differ from the loaded file in a way that counts.
    // With A playing and B selected there, the call opens B; on another page the same call pauses
    // or resumes A.
    const bool other = CurrentPage() == kPageSmall && path != LoadedPath();
    const int playerState = PlayerState();
    if (!other) {
        if (playerState == media::MEDIA_PLAYING) {
            if (pausingAllowed)
                Pause();
            return;
        }
        if (playerState == media::MEDIA_PAUSED) {
            // Resuming passes true as the second argument, where the calls that open a file pass
            // false. The caption timer and the auto-off hold that Pause gave up are taken back
            // here.
            m_env.player->Play(0, true);
            m_env.player->SetCaptionTimer(true);
            HoldAutoOff(true);
            return;
        }
    }
    LeaveLoadedFile();
    m_env.player->SetProgressTimer(false);
    ClearABRepeat();
    const int index = m_lists->GetCurrentIndex(kFolderList);
    m_lists->SelectFolderItem(index);
    m_env.player->SetFilePath(path.c_str());
    if (!m_hasPlayedFlags)
        ResetPlayedFlags();
    DWORD start = 0, duration = 0;
    VideoAppState& state = *m_env.state;
    // Has to be worked out before SetLastFile(path) below, which would make the path comparison
    // true for every file. With 1200 of 3600 remembered for this path, playback starts at 1200,
    // whatever resume point the row holds.
    const bool lastExitFile = state.lastDuration != 0 && path == m_menu->GetLastFile() &&
                              state.lastPosition <= state.lastDuration;
    m_menu->SetLastFile(path);
    if (lastExitFile) {
        start = state.lastPosition;
    } else if (!GetItemResume(&start, &duration)) {
        start = 0;
    }
    if (!lastExitFile && CurrentPage() != kPageFullMenu)
        ResetDisplay();
    // The remembered position serves one start only; left in place, it would be used again the
    // next time this file is started.
    state.lastPosition = state.lastDuration = 0;
    CompactMemory();
    ShowVideoSurface(true);
    const bool started = m_env.player->Play(static_cast<int>(start), false);
    m_env.player->SetCaptionTimer(false);
    if (started)
        HoldAutoOff(true);
    SetTimer(m_env.window, kCaptionStartTimer, kCaptionStartMs, nullptr);
    SetTitle(false, CurrentPage() != kPageFullMenu);
}

void CMainView::Next(bool useSkipSetting) { PlayNeighbour(true, useSkipSetting); }
void CMainView::Previous(bool useSkipSetting) { PlayNeighbour(false, useSkipSetting); }

// Depending on state, page and setting a press moves the selection, skips within the file,
// restarts it or changes to the neighbouring file. With useSkipSetting false the skip is left out,
// even if a step is set.
void CMainView::PlayNeighbour(bool next, bool useSkipSetting) {
    // Both seek timers end first, so a rewind or forward still running cannot act on the file
    // opened below.
    KillTimer(m_env.window, kRewindTimer);
    KillTimer(m_env.window, kForwardTimer);
    RestartHideMenuTimer();
    const int playerState = PlayerState();
    const bool page7 = CurrentPage() == kPageFullMenu;
    auto moveSelection = [&] { m_lists->MoveSelection(next); };
    if (playerState != media::MEDIA_PLAYING && playerState != media::MEDIA_PAUSED) {
        moveSelection();
        return;
    }
    // Paused outside the menu page, the file is closed with its position saved and only the
    // selection moves; nothing starts. On the menu page a paused file goes on to the steps below
    // like a playing one.
    if (playerState == media::MEDIA_PAUSED && !page7) {
        SaveResumeOfLoaded();
        StopPlayback();
        ShowVideoSurface(false);
        HoldAutoOff(false);
        moveSelection();
        return;
    }
    const int skip = m_menu->GetPrevNextStep();
    // With a step of 30 at position 100, next seeks to 130 and previous to 70. A step of 0 turns
    // skipping off and the press changes files.
    if (useSkipSetting && skip > 0) {
        SeekTo(PlayerPosition() + (next ? skip : -skip), true);
        return;
    }
    // Previous goes back to the start of the file first: at position 5 the file restarts, at 4 or
    // less the file before it opens.
    if (!next && PlayerPosition() > 4) {
        m_env.player->SetProgressTimer(false);
        RestartFile();
        return;
    }
    SaveResumeOfLoaded();
    StopPlayback();
    // Taken before the next file opens, so that auto-off stays held across the change. PlayIndex
    // with an empty row and EndPlayback both release it again if nothing follows.
    HoldAutoOff(true);
    if (next)
        PlayNextFile(true);
    else
        PlayPrevFile();
}

// NextStep chooses the action from the row, the row count, the repeat mode and whether the user
// asked; this function only carries it out. userRequest is true for a button press and false when
// a file ended or failed.
void CMainView::PlayNextFile(bool userRequest) {
    m_env.player->SetProgressTimer(false);
    ClearABRepeat();
    const Step step = NextStep(m_lists->GetCurrentIndex(kFolderList),
                               m_lists->GetCount(kFolderList), userRequest, Repeat());
    switch (step.action) {
    case StepAction::RestartFile:
        RestartFile();
        return;
    case StepAction::EndPlayback:
        EndPlayback();
        return;
    case StepAction::Wrap:
        // The device set the current index to -1 and posted the next-file message to itself
        // to play item 0; item 0 is played here at once, which is the same without a round
        // through the queue that a list ignoring index -1 would turn into a loop.
        m_env.player->ClosePlayback();
        PlayIndex(0, userRequest);
        return;
    case StepAction::PlayIndex:
        PlayIndex(step.index, userRequest);
        return;
    }
}

// The repeat mode is not passed to PreviousStep. Any action other than PlayIndex ends playback, so
// going back does not wrap here.
void CMainView::PlayPrevFile() {
    m_env.player->SetProgressTimer(false);
    ClearABRepeat();
    const Step step =
        PreviousStep(m_lists->GetCurrentIndex(kFolderList), m_lists->GetCount(kFolderList));
    if (step.action == StepAction::PlayIndex)
        PlayIndex(step.index, true);
    else
        EndPlayback();
}

void CMainView::PlayIndex(int index, bool userRequest) {
    const std::u16string path = m_lists->GetItemText(kFolderList, index);
    if (path.empty()) {
        // Nothing opens: the hold taken for the file that was left goes too.
        HoldAutoOff(false);
        return;
    }
    // The row is selected before GetItemResume below, which reads the current row; in the other
    // order the new file would start at the position of the one before it.
    m_lists->SelectFolderItem(index);
    m_env.player->SetFilePath(path.c_str());
    m_menu->SetLastFile(path);
    // Noted before Play, because a file that fails to open can switch to the small page. The check
    // for kPageFull further down asks for the page anew, so no file name is laid over a page that
    // has been left.
    const bool page7 = CurrentPage() == kPageFullMenu;
    if (!page7)
        ResetDisplay();
    CompactMemory();
    DWORD start = 0, duration = 0;
    if (!GetItemResume(&start, &duration))
        start = 0;
    ShowVideoSurface(true);
    // The next file of a folder whose previous file failed to open takes the hold here: the
    // failure released it.
    if (m_env.player->Play(static_cast<int>(start), false))
        HoldAutoOff(true);
    SetTitle(false, !page7);
    if (!page7) {
        if (CurrentPage() == kPageFull || m_env.state->tvOutActive) {
            // Without the menu, full screen and TV-out show the file name for 3000 ms.
            // HideFileName clears the flag and kills the timer if something else ends it sooner.
            m_env.state->fileNameDisplay = true;
            SetTimer(m_env.window, kFileNameTimer, 3000, nullptr);
            RefreshDisplay(false);
            ShowTVFileName(skin::GetFileNameFromPath(path));
        }
    } else if (userRequest) {
        RestartHideMenuTimer();
    }
}

// Treats the file as watched to the end: its resume point is deleted while LoadedPath still names
// it, then it is closed and the next one is chosen as after a natural end.
void CMainView::FinishAndPlayNext() {
    DeleteResume(LoadedPath());
    StopPlayback();
    HoldAutoOff(true);
    PlayNextFile(false);
}

// The message filter holds just WM_GRAPH_EVENT at both ends, so other messages of the window stay
// queued.
void CMainView::RemoveQueuedGraphEvents() {
    MSG message;
    while (PeekMessageW(&message, m_env.window, media::WM_GRAPH_EVENT, media::WM_GRAPH_EVENT,
                        PM_REMOVE)) {
    }
}

// Takes one event per call. Two kinds only refresh the display, completion and the four error
// codes end the file, and everything else is ignored. A finished file goes on by repeat mode; a
// failed one goes on only while MarkPlayed finds an untried row.
void CMainView::OnMediaNotify() {
    LONG_PTR param1 = 0, param2 = 0;
    const int event = m_env.player->Control().GetEvents(&param1, &param2);
    const int page = CurrentPage();
    if (event == 73 && param1 == 1) {
        if (page == kPageFull && GetForegroundWindow() == m_env.window)
            ApplyDecoderClock(false);
        else if (IsWindowedPage())
            SetFileInfo(true);
        return;
    }
    if (event == 33773) {
        if (param1 != 0 && IsPlayingOrPaused()) {
            if (IsWindowedPage())
                UpdateProgress(PlayerPosition(), PlayerDuration());
            else if (page == kPageFullMenu)
                RefreshOverlayProgress();
        }
        return;
    }
    const bool complete = event == EC_COMPLETE;
    const bool error = event == EC_ERRORABORT || event == 33769 || event == 33771 || event == 33775;
    if (!complete && !error)
        return;
    m_env.player->SetProgressTimer(false);
    ApplyDecoderClock(true);
    // Both an end and an error drop the resume point, so the file does not start again right at
    // the place where it ended or broke.
    DeleteResume(LoadedPath());
    HideFileName();
    const RepeatMode mode = Repeat();
    if (complete) {
        m_seek.Reset();
        m_seek.SetTarget(0);
        if (IsWindowedPage()) {
            // Drawn as duration of duration, so the bar reaches its end, and painted at once by
            // UpdateWindow. It has to precede StopPlayback, since the duration comes from the
            // player.
            UpdateProgress(PlayerDuration(), PlayerDuration());
            UpdateWindow(m_env.window);
        } else if (page == kPageFullMenu) {
            KillTimer(m_env.window, kHideMenuTimer);
        }
        // In RepeatFile mode the file stays open, because RestartFile can only seek in an open
        // file. The other modes close it before the next one is chosen.
        if (mode == RepeatMode::RepeatFile)
            ClearABRepeat();
        else
            StopPlayback();
        RestartHideMenuTimer();
        if (mode == RepeatMode::Once) {
            EndPlayback();
            return;
        }
        Sleep(100);
        PlayNextFile(false);
        return;
    }
    m_env.player->Control().Stop();
    // Events already queued by the same failure are dropped here and once more after the close, so
    // that one broken file does not run this branch several times.
    RemoveQueuedGraphEvents();
    if (event == 33771) {
        if (param1 == static_cast<LONG_PTR>(0x80040211))
            NKDbgPrintfW(u"%s - EC_USER_GET_SAMPLE_FAIL::VFW_E_NOT_COMMITTED(Cannot allocate a "
                         u"sample when the allocator is not active)\r\n",
                         u"CMainView::OnMediaNotify");
        else
            NKDbgPrintfW(u"%s - EC_USER_GET_SAMPLE_FAIL::Unknown - 0x%X\r\n",
                         u"CMainView::OnMediaNotify", static_cast<unsigned>(param1));
    }
    if (page == kPageFull || page == kPageFullMenu)
        GoSmallPage();
    ResetDisplay();
    if (!m_env.state->tvOutActive)
        NM_ShowMsgBox(m_env.window, Text(kStringOpenFailed).c_str(), 48, 1000, 0, 0);
    Sleep(100);
    StopPlayback();
    RemoveQueuedGraphEvents();
    // MarkPlayed stands first so that the row is marked in every repeat mode. RepeatFile stops
    // here, since repeating a file that fails would not end.
    if (!MarkPlayed() || mode == RepeatMode::RepeatFile) {
        ShowVideoSurface(false);
        HoldAutoOff(false);
        return;
    }
    if (mode == RepeatMode::Once) {
        EndPlayback();
        return;
    }
    Sleep(100);
    PlayNextFile(false);
}

// Brings title, button, file information and decoder clock in line with the player's new state. A
// failed open is handled here too, apart from the errors during playback that OnMediaNotify deals
// with.
void CMainView::OnPlayerStateChanged(int state) {
    const int page = CurrentPage();
    if (state == media::MEDIA_PLAYING || state == media::MEDIA_STOPPED ||
        state == media::MEDIA_CLOSED || state == media::MEDIA_OPEN_FAILED) {
        // The audio and caption tracks of the file just opened, or none after it closed.
        m_menu->RefreshAudioTrackText();
        m_menu->RefreshCaptionTrackText();
    }
    if (state == media::MEDIA_OPEN_FAILED) {
        ApplyDecoderClock(true);
        HideFileName();
        if (page == kPageFull || page == kPageFullMenu)
            GoSmallPage();
        DeleteResume(LoadedPath());
        if (!m_env.state->tvOutActive)
            NM_ShowMsgBox(m_env.window, Text(kStringOpenFailed).c_str(), 48, 1000, 0, 0);
        m_env.player->ClosePlayback();
        const RepeatMode mode = Repeat();
        if (MarkPlayed() && mode != RepeatMode::RepeatFile && mode != RepeatMode::Once) {
            // Posted rather than called, because this can run inside the Play call of PlayIndex or
            // CommonOpen; the message waits until that function has finished its own steps. With
            // three files that all fail, two messages are posted and the third failure ends
            // playback.
            PostMessageW(m_env.window, WM_PLAY_NEXT_FILE, 0, 0);
            return;
        }
        ShowVideoSurface(false);
        HoldAutoOff(false);
        return;
    }
    if (state == media::MEDIA_STOPPED || state == media::MEDIA_CLOSED) {
        // State 4 is never reported by the player; it is handled as the device handled it.
        ApplyDecoderClock(true);
        HideFileName();
        SetTitle(true, page != kPageFullMenu);
        SetFileInfo(false);
        SetPlayButton(true, page != kPageFullMenu);
        if (page == kPageFullMenu) {
            RefreshDisplay(true);
        } else {
            InvalidateRect(m_env.window, nullptr, FALSE);
            RefreshDisplay(true);
            UpdateWindow(m_env.window);
        }
        return;
    }
    if ((state != media::MEDIA_PLAYING && state != media::MEDIA_PAUSED) ||
        m_env.state->tvOutActive)
        return;
    // The button shows what a press would do. A playing file normally gets pause, but with another
    // row selected on the small page it gets play, matching PlayPause, which would open that row.
    bool showPlay = state == media::MEDIA_PAUSED;
    if (state == media::MEDIA_PLAYING) {
        if (page == kPageFull && GetForegroundWindow() == m_env.window) {
            ApplyDecoderClock(false);
        } else if (IsWindowedPage()) {
            SetFileInfo(true);
            if (page == kPageSmall && m_lists->GetCurrentPath(kFolderList) != LoadedPath())
                showPlay = true;
        }
    }
    m_env.player->Captions().ResetCache();
    SetPlayButton(showPlay, page != kPageFullMenu);
    if (page != kPageFullMenu) {
        RefreshDisplay(false);
        UpdateWindow(m_env.window);
    }
}

// The page decides which file is meant: the selected row on the small page and the file list, the
// loaded file elsewhere. A folder in the file list leaves the path empty, and nothing is added.
void CMainView::AddBookmark() {
    RestartHideMenuTimer();
    const int page = CurrentPage();
    std::u16string path;
    if (page == kPageSmall) {
        path = m_lists->GetCurrentPath(kFolderList);
    } else if (page == kPageFiles) {
        if (!m_lists->IsFolderItem(kFileList, 0, true))
            path = m_lists->GetCurrentPath(kFileList);
    } else if (IsPlayingOrPaused()) {
        path = LoadedPath();
    }
    if (path.empty())
        return;
    // Three sources in order: the live position if this file is loaded and seekable, the
    // remembered position if it was the last file, and otherwise 0 of 1, a bookmark at the start.
    DWORD position = 0, duration = 1;
    auto& control = m_env.player->Control();
    if (IsPlayingOrPaused() && control.IsSeekable() && !control.DurationUpdated() &&
        path == LoadedPath()) {
        position = PlayerPosition();
        duration = PlayerDuration();
    } else if (m_env.state->lastDuration != 0 && path == m_menu->GetLastFile()) {
        position = m_env.state->lastPosition;
        duration = m_env.state->lastDuration;
    }
    if (!m_lists->AddBookmark(path.c_str(), position, duration, 0)) {
        NM_ShowMsgBox(m_env.window, Text(kStringBookmarkFailed).c_str(), 48, 500, 0, 0);
        return;
    }
    NM_ShowMsgBox(m_env.window, Text(kStringBookmarkAdded).c_str(), 32, 500, 0, 0);
    m_lists->SelectBookmarkPath(path.c_str());
}

void CMainView::OnCardRemoved() {
    if (!IsCardPath(LoadedPath()))
        return;
    WaitForCardAbsent();
    // Asked only after the wait, since the player may have left the file in the meantime.
    const int playerState = PlayerState();
    if (playerState != media::MEDIA_PLAYING && playerState != media::MEDIA_PAUSED &&
        playerState != media::MEDIA_STOPPED)
        return;
    // Pauses first, so playback does not run on while the message is shown. Then the file is
    // closed and the idle page restored; no resume point is written on this path.
    m_env.player->PausePlayback();
    if (!m_env.state->tvOutActive)
        NM_ShowMsgBox(m_env.window, Text(kStringCardRemoved).c_str(), 48, 1000, 0, 0);
    StopPlayback();
    EndPlayback();
}

}  // namespace cinora
