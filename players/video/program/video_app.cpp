/*
 * Ties the player, its view, the skin and the external list library together for the main window,
 * from start to exit. Start builds them in dependency order, OnSkinReady then initialises the
 * player, and SaveAndRelease stores the list positions and takes everything down. A file handed
 * over from outside travels through the shared state as openSource and pendingPath and is opened
 * by a posted message. Remote control codes and list or language changes are passed on to the
 * view.
 */
#include "video_app.h"

#include "app_state.h"
#include "bookmark_file.h"
#include "command_line.h"

#include "device/language_strings.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "skin/kit_strings.h"

#include <nm_taskbar.h>

namespace cinora {

namespace {

constexpr int kSkinScript = 122;
constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\SOUND";
constexpr int kStringFolderLabel = 1, kStringBookmarkLabel = 3;

struct LabelText {
    int control;
    int stringId;
};
// Pairs of control and string id, walked both at start and on a language change, so a label added
// here is covered in both places.
constexpr LabelText kFileInfoLabels[] = {{558, 6}, {560, 85}, {562, 7},
                                         {564, 31}, {566, 8}, {568, 9}};

// The default covers a missing value; the second check covers one that was stored empty, which
// SaveAndRelease can do.
std::u16string ReadFolder(LPCWSTR name) {
    std::u16string folder = RegReadString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, name, kDefaultVideoFolder);
    return folder.empty() ? kDefaultVideoFolder : folder;
}

}  // namespace

VideoApp::VideoApp(HWND window, VideoAppState* state, const StringDll* strings,
                   MediaServices& services)
    : m_window(window), m_state(state), m_strings(strings), m_player(services) {}

VideoApp::~VideoApp() {
    // CoUninitialize must balance a successful CoInitializeEx only, so a Start that failed there
    // skips it, while one that failed later still gets it.
    if (m_comStarted)
        CoUninitialize();
}

void VideoApp::LoadBitmaps(HINSTANCE instance) {
    m_instance = instance;
    for (size_t i = 0; i < kStateBitmapIds.size(); ++i)
        m_state->bitmaps[i] = LoadBitmapW(instance, MAKEINTRESOURCEW(kStateBitmapIds[i]));
}

void VideoApp::FreeBitmaps() {
    for (HBITMAP& bitmap : m_state->bitmaps) {
        if (bitmap)
            DeleteObject(bitmap);
        // Cleared so that a second call does not delete the same handle again.
        bitmap = nullptr;
    }
}

// Returns false when COM or the list library fails. What was built by then stays in the members
// for SaveAndRelease and the destructor to release.
bool VideoApp::Start(HINSTANCE instance) {
    if (FAILED(CoInitializeEx(nullptr, 0)))
        return false;
    m_comStarted = true;
    m_skin.SetWindow(m_window);
    m_player.SetDispatcher(&m_dispatcher);
    m_view = std::make_unique<CMainView>(
        ViewEnvironment{m_window, &m_player, &m_skin, &m_dispatcher, m_strings, m_state});
    // The view has to exist before InitLists, which reads the last folder, last file and resume
    // setting from it.
    m_view->Create();
    m_lists = std::make_unique<ListCtrlProxy>();
    if (!InitLists()) {
        NKDbgPrintfW(u"Failed to initialize external ListCtrl DLL!!!\r\n");
        return false;
    }
    LoadButtonSound();
    // Clears a value of 1 that a run without an orderly exit may have left.
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"IsFullscreen", 0);
    m_skin.SetCurrentPage(kPageSmall);
    m_skin.LoadSkin(kSkinScript, instance, skin::kLoadFirstPage);
    m_dispatcher.ActivatePage();
    TaskBarLoadSkinImageFromRegistry();
    for (const LabelText& label : kFileInfoLabels) {
        const WCHAR* text = m_strings ? m_strings->GetString(label.stringId) : nullptr;
        m_view->SetText(label.control, text ? text : u"", true);
    }
    m_lists->ShowList(kFolderList);
    m_view->SetTitle(false, true);
    m_view->SetFileInfo(false);
    m_view->SetPlayButton(true, false);
    m_view->ShowVideoSurface(false);
    return true;
}

// Without a file handed over, the lists open at the last folder and file from the settings;
// otherwise at the pending path. The view gets the list pointer only once loading has succeeded.
bool VideoApp::InitLists() {
    std::u16string folder, file;
    if (m_state->openSource == OpenSource::None) {
        folder = m_view->Settings().GetLastFolder();
        file = m_view->Settings().GetLastFile();
    } else {
        skin::SplitPath(m_state->pendingPath, folder, file);
        // Only the folder part of the split is kept; ShowFolderOf is given the full path, not the
        // bare name.
        file = m_state->pendingPath;
    }
    const std::u16string files = ReadFolder(u"Current Filelist Path");
    const std::u16string documents = ReadFolder(u"Current Doclist Path");
    const WCHAR* folderLabel = m_strings ? m_strings->GetString(kStringFolderLabel) : nullptr;
    const WCHAR* bookmarkLabel = m_strings ? m_strings->GetString(kStringBookmarkLabel) : nullptr;
    if (!m_lists->Load(m_window, files.c_str(), documents.c_str(), folderLabel, bookmarkLabel))
        return false;
    m_lists->ShowFolderOf(folder.c_str(), file.c_str());
    m_lists->SetFileResume(m_view->Settings().IsFileResume());
    if (m_lists->LoadBookmarks(kBookmarkFile)) {
        const std::u16string selected =
            RegReadString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current BMKList Path", u"");
        if (!selected.empty())
            m_lists->SelectBookmarkPath(selected.c_str());
    }
    // The view gets a plain pointer; ownership stays with m_lists.
    m_view->SetListProxy(m_lists.get());
    return true;
}

void VideoApp::LoadButtonSound() {
    DWORD sound = 1;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSoundKey, u"Button Sound", &sound, 1);
    m_state->buttonSound = sound;
    // The path already in the state serves as the default, so a missing registry value leaves it
    // unchanged.
    m_state->buttonSoundPath = RegReadString(HKEY_LOCAL_MACHINE, kSoundKey,
                                             u"ButtonSoundFilePath", m_state->buttonSoundPath.c_str());
    TaskBarSetButtonSound(sound != 0);
}

// A second call is harmless to the saved paths: m_lists is null by then, so they are not
// overwritten.
void VideoApp::SaveAndRelease() {
    // Comes first, while the bitmaps, skin controls and lists that the view works with still
    // exist.
    if (m_view)
        m_view->ReleaseForExit();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"IsFullscreen", 0);
    FreeBitmaps();
    m_dispatcher.ClearHandlers();
    m_skin.ClearControls();
    if (m_lists) {
        // With no file selected the folder is stored instead, so the next start still opens the
        // list in the same place.
        std::u16string files = m_lists->GetCurrentPath(kFileList);
        if (files.empty())
            files = m_lists->GetCurrentFolder(kFileList);
        std::u16string documents = m_lists->GetCurrentPath(kDocumentList);
        if (documents.empty())
            documents = m_lists->GetCurrentFolder(kDocumentList);
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current Filelist Path", files.c_str());
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current Doclist Path", documents.c_str());
        RegWriteString(HKEY_LOCAL_MACHINE, kVideoSettingsKey, u"Current BMKList Path",
                       m_lists->GetCurrentPath(kBookmarkList).c_str());
        m_lists->SaveBookmarks(kBookmarkFile);
        // Paths and bookmarks come from the library, so all reading and saving has to be done
        // before it is unloaded.
        m_lists->Unload();
        m_lists.reset();
    }
    m_view.reset();
}

void VideoApp::DispatchToPage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Page number 0 means no page is current, and the message is dropped.
    if (m_skin.CurrentPage() != 0)
        m_dispatcher.Dispatch(m_window, message, wParam, lParam, false, true);
}

void VideoApp::OnCopyData(const COPYDATASTRUCT& data) {
    const std::optional<std::u16string> path = PendingPathFromCopyData(data);
    // Data of another kind or without a usable path leaves the state untouched, so a path already
    // pending survives.
    if (!path)
        return;
    m_state->openSource = OpenSource::CopyData;
    m_state->pendingPath = *path;
    // Posted rather than opened here, so the sender, which WM_COPYDATA blocks until this returns,
    // does not wait for the file to open. The path was copied first because the sender's block is
    // valid only during the call.
    PostMessageW(m_window, WM_PLAY_PENDING_FILE, kPlayPendingFileTag, 0);
}

void VideoApp::OnSkinReady() {
    // The player must be initialised before the pending file message posted below can reach Open.
    m_player.Init(m_window);
    PostWaitWindow(0, 0);
    m_skin.Store().SetReloadPending(false);
    m_dispatcher.SetTouchLock(false);
    if (m_state->openSource != OpenSource::None)
        PostMessageW(m_window, WM_PLAY_PENDING_FILE, kPlayPendingFileTag, 0);
}

void VideoApp::OnPlayPendingFile() {
    SetForegroundWindow(m_window);
    if (m_view)
        m_view->Open();
}

// Plays a press and release of the seek button as one step. The caller must have checked m_view;
// nothing happens unless a seekable file is playing or paused.
void VideoApp::SeekOneStep(bool forward) {
    if (!m_view->IsPlayingOrPaused() || !m_player.Control().IsSeekable())
        return;
    if (m_view->CurrentPage() == kPageFull) {
        m_view->GoFullScreenWithMenu();
        Sleep(50);
    }
    // Both timers are stopped before the step, so that neither updates from the old position
    // during the seek.
    m_player.SetProgressTimer(false);
    m_player.SetCaptionTimer(false);
    m_view->SeekStep(forward ? kForwardTimer : kRewindTimer);
    // The step uses the same id as the held button's timer; killing it keeps a single command from
    // repeating like a hold.
    KillTimer(m_window, forward ? kForwardTimer : kRewindTimer);
    m_view->SeekRelease();
}

void VideoApp::OnPlayerControl(WPARAM code) {
    if (!m_view)
        return;
    switch (code) {
    case kPlayerPlayPause:
        m_view->PlayPause(true);
        break;
    case kPlayerStop:
        m_view->Stop();
        break;
    case kPlayerSeekBack:
    case kPlayerSeekForward:
        SeekOneStep(code == kPlayerSeekForward);
        break;
    case kPlayerPrevious:
        m_view->Previous(false);
        break;
    case kPlayerNext:
        m_view->Next(false);
        break;
    // Pause acts only while playing, and the playback code below only while paused, so sending
    // either twice does not flip the state back as a toggle would.
    case kPlayerPause:
        if (m_view->PlayerState() == media::MEDIA_PLAYING)
            m_view->Pause();
        break;
    case kPlayerPlaybackPlayPause:
        if (m_view->PlayerState() == media::MEDIA_PAUSED)
            m_view->PlayPause(true);
        break;
    default:
        break;
    }
}

void VideoApp::OnListSelectionChanged() {
    if (!m_view || m_view->PlayerState() != media::MEDIA_PLAYING)
        return;
    const int page = m_view->CurrentPage();
    if (page != kPageSmall && page != kPageFullMenu)
        return;
    // True is also what Start passes with nothing playing: selecting another file brings that
    // button face back, and reselecting the loaded file undoes it.
    m_view->SetPlayButton(m_lists->GetCurrentPath(kFolderList) != m_view->LoadedPath(), true);
}

void VideoApp::OnLanguageChanged() {
    if (!m_strings)
        return;
    if (m_lists) {
        m_lists->SetRootLabel(kFolderList, m_strings->GetString(kStringFolderLabel));
        m_lists->SetRootLabel(kBookmarkList, m_strings->GetString(kStringBookmarkLabel));
    }
    if (m_view) {
        for (const LabelText& label : kFileInfoLabels) {
            const WCHAR* text = m_strings->GetString(label.stringId);
            m_view->SetText(label.control, text ? text : u"", true);
        }
        m_view->SetTitle(false, true);
        // File details are filled in again only if a file is playing or paused; otherwise the
        // fields are set as at start.
        m_view->SetFileInfo(m_view->IsPlayingOrPaused());
        m_view->Settings().ReloadTexts();
    }
}

}  // namespace cinora
