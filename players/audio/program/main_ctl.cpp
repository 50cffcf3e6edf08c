// The audio player's controller (see main_ctl.h).
#include "main_ctl.h"

#include "audio_app.h"

#include "engine/album_art.h"
#include "engine/lyrics_panel.h"
#include "engine/now_playing.h"
#include "player/play_queue_file.h"
#include "player/player_control.h"
#include "player/player_lists.h"

#include "device/imaging_factory.h"
#include "device/proc_address.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <nemar/list_provider.h>
#include <nemar/sonafx_panel.h>
#include <nemar/trace.h>
#include <nm_taskbar.h>

#include <objbase.h>

// Builds the player's view, skin, lists and start file, passes window messages on to them, and
// writes their state back at the end. OnCreate needs the window and instance from Init. It makes
// the view first, because the list provider and the start lists are set up from the view's
// settings; the playback flow exists once FillStartLists has handed the lists to the view. The
// later handlers work on that same list provider and flow. An open request is kept in the process
// state as well as in the flow, so one noted before the view exists still reaches OnCreate.
NEMAR_TRACE_CHANNEL(tunora);

namespace tunora {
namespace {

constexpr WCHAR kDisplayKey[] = u"NEMAR\\CONFIG\\DISPLAY";
constexpr WCHAR kSoundKey[] = u"NEMAR\\CONFIG\\Sound";
// Index of the text-file list among the provider's four lists: the last entry of the table in
// CreateListProvider.
constexpr int kTextFilesList = 3;
constexpr DWORD kBoundaryPlayList = 3;
constexpr int kRightTitle = 571;
// Pairs of control id and colour. A COLORREF holds blue, green and red from the high byte down, so
// 0x435158 gives control 578 red 0x58, green 0x51 and blue 0x43.
constexpr COLORREF kFirstPaintColors[][2] = {{578, 0x435158}, {577, 0x818181}};

// Keeps the closing backslash: "\Music\a.mp3" has its last one at index 6, so the first 7
// characters, "\Music\", are returned. A path without a backslash gives an empty string.
std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// The variable starts at the default and the call's result is not looked at, so the caller gets a
// defined number even if the read leaves it untouched.
DWORD ReadDword(const WCHAR* key, const WCHAR* name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, key, name, &value, defaultValue);
    return value;
}

}  // namespace

// The build, the string table and the script rules must be in place before OnCreate loads the skin
// script.
CMainCtl::CMainCtl() {
    m_skin.Store().SetBuild(skin::SkinKitBuild::AudioPlayer);
    m_skin.Store().SetLanguage(&Process().strings);
    // The audio script has no "B" token for images and no "NE" role.
    m_skin.SetScriptRules(skin::SkinScriptRules{false, false});
}

CMainCtl::~CMainCtl() = default;

void CMainCtl::Init(HWND window, HINSTANCE instance) {
    m_window = window;
    m_instance = instance;
    // The script comes from the resources; the theme values are read so they exist.
    RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Theme Path",
                  u"\\Program Files\\NemarApp\\Skin\\Default");
    RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, u"Theme", u"Theme00");
    // The bitmaps live in the process state, where DrawStrip looks them up and SaveState deletes
    // them. Without a state they are not loaded, and the strip is painted with null digit bitmaps.
    if (AudioAppState* state = Process().state) {
        state->elapsedDigits = LoadBitmapW(instance, MAKEINTRESOURCEW(kElapsedDigitsBitmap));
        state->totalDigits = LoadBitmapW(instance, MAKEINTRESOURCEW(kTotalDigitsBitmap));
    }
}

void CMainCtl::OnCreate() {
    // COM has to be up before the imaging factory is made. A thread that had already initialised
    // it gets S_FALSE, which FAILED does not count as an error.
    if (FAILED(CoInitializeEx(nullptr, 0)))
        EndDuringCreate(1);
    CreateImagingFactory();

    AudioProcess& process = Process();
    NowPlaying* nowPlaying = NowPlaying::Instance();
    // The view gets raw pointers to the skin manager and dispatcher held here. Both are declared
    // before m_view, so they are destroyed after it; keep that member order.
    if (!m_view) {
        PlayerViewParts parts;
        parts.window = m_window;
        parts.skin = &m_skin;
        parts.dispatcher = &m_dispatcher;
        parts.nowPlaying = nowPlaying;
        parts.lyrics = process.lyrics;
        parts.art = process.art;
        parts.state = process.state;
        parts.productId = process.productId;
        m_view = std::make_unique<PlayerView>(parts);
        m_view->SetUp();
    }
    m_skin.SetCurrentPage(kPageNowPlaying);
    ReadStartSettings();

    m_skin.LoadSkin(kSkinScriptId, m_instance, skin::kLoadFirstPage);
    m_dispatcher.ActivatePage();
    AudioSettings* settings = m_view->Settings();
    settings->UpdateToggleImages();
    m_view->ShowPresetName();
    TaskBarLoadSkinImageFromRegistry();
    m_view->CreateStrip();

    std::u16string folder = settings->CurrentDirPath();
    std::u16string file = settings->CurrentFilePath();
    AudioAppState* state = process.state;
    // A requested file takes the place of the saved one, and its folder becomes the start folder.
    // The resume point belonged to the saved file, so it is cleared before StartPos is read
    // further down.
    if (state && state->openRequest != 0) {
        folder = FolderOf(state->requestPath);
        file = state->requestPath;
        settings->ClearResumePoint();
    }
    if (!CreateListProvider())
        EndDuringCreate(0);
    // This call also makes the flow, through SetLists, so the request can be handed to the flow
    // only after it. OnFirstPaint later finds the request pending and posts the message that
    // starts it.
    FillStartLists(folder, file);
    if (state && state->openRequest != 0)
        m_view->Flow()->SetOpenRequest(state->requestPath);

    if (settings->Boundary() == kBoundaryPlayList)
        m_skin.SetControlColor(kRightTitle, m_skin.ThemeColor(1), skin::SkinList::Visible);
    if (state)
        state->language = ReadDword(kDisplayKey, u"language", 9);
    if (ReadDword(kSoundKey, u"List Display", 0) != 0)
        m_lists->SetDisplayMode(1);
    if (ReadDword(kSoundKey, u"Album Display", 0) != 0)
        m_view->SetAlbumDisplay(true);

    // The start file is opened and moved to its saved position, but no Play is called here. A
    // failed Open skips the seek, and a position of 0 needs none.
    if (!file.empty() && nowPlaying && nowPlaying->Open(file.c_str()) && settings->StartPos() != 0)
        nowPlaying->Seek(static_cast<int>(settings->StartPos()));
    m_view->ShowPage(kPageNowPlaying);
    m_view->UpdatePlayButtons(false);
    m_view->ShowTrackTexts();
    m_view->DrawStrip(static_cast<int>(settings->StartPos()),
                      static_cast<int>(settings->TotalTime()));
}

// List 0 from the start folder (unless the play list is the boundary), then the play list
// from its file; the start file is selected in list 0.
void CMainCtl::FillStartLists(const std::u16string& folder, const std::u16string& file) {
    AudioSettings* settings = m_view->Settings();
    if (settings->Boundary() != kBoundaryPlayList) {
        // Neither 0 nor -1 counts as a filled list, so no selection is tried for them. The start
        // file is selected before the shuffle.
        const int added =
            m_lists->AddFolder(kNowPlayingList, folder.c_str(), settings->IncludeSubfolders(), 0);
        if (added != 0 && added != -1 && !m_lists->SelectPath(kNowPlayingList, file.c_str(), 1))
            NKDbgPrintfW(u"CMainCtl:OnCreate: Sel playlistpath fail\n");
        if (settings->IsShuffleOn())
            m_lists->Shuffle(kNowPlayingList);
    }
    // The view makes its flow here, with shuffle and folder contents already settled. With the
    // play list as the boundary the block above is skipped, so the selection below is the first
    // one for list 0.
    m_view->SetLists(m_lists);
    if (ReadDynamicPlaylist(m_lists, *settings) == 1)
        m_lists->SelectPath(kNowPlayingList, file.c_str(), 1);
}

void CMainCtl::ReadStartSettings() {
    ReadButtonSound(Process().state);
    // The default font is the store's: it reads NEMAR\CONFIG\FONT\Default when it is made.
}

// On failure both the library handle and the list pointer are null again, so SaveState neither
// calls the provider nor frees the library a second time.
bool CMainCtl::CreateListProvider() {
    m_listLibrary = LoadLibraryW(u"NM_LIST.dll");
    auto getLists =
        m_listLibrary ? ProcAddressAs<GetDllClassFn>(m_listLibrary, "GetDllClass") : nullptr;
    m_lists = getLists ? getLists() : nullptr;
    if (!m_lists) {
        if (m_listLibrary)
            FreeLibrary(m_listLibrary);
        m_listLibrary = nullptr;
        return false;
    }
    AudioSettings* settings = m_view->Settings();
    // The descriptors below carry bare pointers into these three strings, which therefore have to
    // stay alive until Create has returned.
    const std::u16string nowPlayingLabel = settings->BuildNowPlayingLabel();
    const std::u16string folders =
        RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current filelist Path", kDefaultMusicFolder);
    const std::u16string texts =
        RegReadString(HKEY_LOCAL_MACHINE, kAudioKey, u"Current textlist Path", kDefaultMusicFolder);
    // The order fixes the list numbers used elsewhere: 0 now playing, 1 folders, 2 play list, 3
    // text files. ShowPage relies on it when it selects list page - 1, and on 3 for the texts
    // page.
    const NMListDesc lists[4] = {
        {0x22, 0x2FFFF, nullptr, nowPlayingLabel.c_str()},
        {0x21, 0x2FFFF, folders.c_str(), u"NEMAR K1"},
        {0x22, 0x2FFFF, nullptr, LanguageString(2)},
        {0x1, 0x8FFFF, texts.c_str(), u"NEMAR K1"},
    };
    // The provider object comes out of the library, so it is not deleted here; freeing the library
    // and dropping the pointer is the whole clean-up.
    if (m_lists->Create(m_window, 4, 0, lists) == 0) {
        FreeLibrary(m_listLibrary);
        m_listLibrary = nullptr;
        m_lists = nullptr;
        return false;
    }
    m_lists->SetPosition(445, 0, 300, 448, 0);
    m_lists->SetListOption(0, 2);
    return true;
}

// Without a current page there is nothing to draw, yet WM_PAINT must still be answered: Windows
// keeps sending it while the window has an invalid area. Other messages are dropped in that state.
void CMainCtl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_skin.CurrentPage() > 0) {
        if (NowPlaying* nowPlaying = NowPlaying::Instance())
            nowPlaying->SetWindow(m_window);
        m_dispatcher.Dispatch(m_window, message, wParam, lParam, false, true);
    } else if (message == WM_PAINT) {
        ValidateRect(m_window, nullptr);
    }
}

void CMainCtl::OnCopyData(const COPYDATASTRUCT* data) {
    const std::optional<std::u16string> path = data ? CopyDataOpenPath(*data) : std::nullopt;
    AudioAppState* state = Process().state;
    if (!path || !state)
        return;
    // The request is stored in the state first. If the view or its flow does not exist yet,
    // OnCreate picks it up from there.
    state->openRequest = 1;
    state->requestPath = *path;
    if (m_view && m_view->Flow())
        m_view->Flow()->SetOpenRequest(*path);
    // Posted rather than run here, because the sender of WM_COPYDATA is blocked until this handler
    // returns.
    PostMessageW(m_window, kPlayPendingFile, kPlayPendingFileTag, 0);
}

// The rest of the script is read: taps may come in, the shell's busy pop-up goes, and a file
// named on the command line starts now that the first screen is up.
void CMainCtl::OnFirstPaint() {
    m_skin.Store().SetReloadPending(false);
    m_dispatcher.SetTouchLock(false);
    PostToShell(WM_SHOW_WAIT_WINDOW, 0, 0);
    for (const auto& [id, colour] : kFirstPaintColors)
        m_skin.SetControlColor(static_cast<int>(id), colour, skin::SkinList::All);
    // Covers a request that OnCreate passed to the flow. The start is posted, so it runs after
    // this handler is done.
    if (m_view && m_view->Flow() && m_view->Flow()->RequestPending())
        PostMessageW(m_window, kPlayPendingFile, kPlayPendingFileTag, 0);
    InvalidateRect(m_window, nullptr, FALSE);
}

void CMainCtl::OnAudioOpenRequest() {
    SetForegroundWindow(m_window);
    if (m_view && m_view->Flow())
        m_view->Flow()->StartChosen();
}

void CMainCtl::OnLanguageChange() {
    AudioProcess& process = Process();
    const DWORD language = ReadDword(kDisplayKey, u"language", 9);
    const DWORD subLanguage = ReadDword(kDisplayKey, u"sublanguage", 0);
    if (process.state) {
        process.state->language = language;
        process.state->subLanguage = subLanguage;
    }
    // The new string table must be loaded before anything below asks for a text, or the screen
    // would be refreshed in the old language.
    process.strings.Load(static_cast<WORD>(language), static_cast<WORD>(subLanguage));
    m_skin.Store().RefreshTexts();
    if (!m_view)
        return;
    if (NMSonafxPanel* panel = m_view->Panel())
        panel->ReloadTexts();
    // Lists 0 and 2 have labels built from the string table. Lists 1 and 3 were created with a
    // fixed label and need no change.
    if (m_lists) {
        m_lists->SetRootLabel(kNowPlayingList, m_view->Settings()->BuildNowPlayingLabel().c_str());
        m_lists->SetRootLabel(kPlayList, LanguageString(2));
    }
    if (m_skin.CurrentPage() == kPageSettings)
        m_view->Settings()->RefreshPageTexts();
    m_view->ShowTrackTexts();
}

void CMainCtl::OnPlayScopeChanged(WPARAM kind, LPARAM value) {
    if (!m_lists || !m_view)
        return;
    AudioSettings* settings = m_view->Settings();
    // The selected path is noted before the list is rebuilt or reordered, since its row number
    // means nothing afterwards. It is used for the selection at the end.
    WCHAR current[MAX_PATH] = {};
    m_lists->GetCurrentFolder(kNowPlayingList, current, MAX_PATH);
    const std::u16string folder = settings->CurrentDirPath();
    // Turning shuffle off has two ways back: a folder's list 0 restores its own order, while with
    // the play list as the boundary it is copied afresh from list 2.
    if (kind == kScopeShuffle) {
        if (value == 1)
            m_lists->Shuffle(kNowPlayingList);
        else if (settings->Boundary() != kBoundaryPlayList)
            m_lists->RestoreOrder(kNowPlayingList);
        else
            m_lists->CopyList(kPlayList, kNowPlayingList, 1);
    } else if (kind == kScopeBoundary) {
        // Values 1 and 2 both refill list 0 from the current folder, 2 with its subfolders. Value
        // 3 copies the play list, and a copy that returns 0 leaves list 0 cleared, so no tracks of
        // the old scope stay behind.
        if (value == 1 || value == 2) {
            m_lists->ClearList(kNowPlayingList);
            m_lists->AddFolder(kNowPlayingList, folder.c_str(), value == 2 ? 1 : 0, 0);
        } else if (value == 3 && m_lists->CopyList(kPlayList, kNowPlayingList, 1) == 0) {
            m_lists->ClearList(kNowPlayingList);
        }
        if (settings->IsShuffleOn())
            m_lists->Shuffle(kNowPlayingList);
    } else {
        return;
    }
    // The selection is restored after the last reordering, and then the flow looks up the playing
    // track's row again, because its stored index refers to the former order.
    m_lists->SelectPath(kNowPlayingList, current, 1);
    m_view->Flow()->FindPlayingIndex();
}

void CMainCtl::OnPlayerControl(WPARAM code) {
    if (!m_view || !m_view->Flow() || m_dispatcher.TouchLocked())
        return;  // a message box is up, or a graph is being built
    PlaybackFlow* flow = m_view->Flow();
    NowPlaying* nowPlaying = NowPlaying::Instance();
    const int page = m_skin.CurrentPage();
    const bool playing = nowPlaying && nowPlaying->Media().State() == _Audio::MEDIA_PLAYING;
    // What a code does depends on the page, so the mapping from code and page to action is left to
    // PlayerControlAction and this switch just carries the action out.
    switch (PlayerControlAction(code, page)) {
        case ControlAction::PlayPause:
            flow->PlayPause(true, false);
            break;
        case ControlAction::PlayPauseNoToggle:
            flow->PlayPause(false, false);
            break;
        case ControlAction::ToggleAB:
            m_view->ToggleAB();
            break;
        case ControlAction::Stop:
            if (nowPlaying)
                nowPlaying->Stop();
            break;
        case ControlAction::SeekBack:
        case ControlAction::SeekForward:
            // One press makes one step: the timer id merely tells SeekStep the direction, and
            // EndSeek closes the seek at once. Nothing happens unless a track is playing.
            if (playing) {
                const UINT_PTR timer = PlayerControlAction(code, page) == ControlAction::SeekBack
                                           ? kRewindTimerId
                                           : kForwardTimerId;
                m_view->SeekStep(timer);
                m_view->EndSeek();
            }
            break;
        case ControlAction::Previous:
            flow->Previous(false);
            break;
        case ControlAction::Next:
            flow->Next(false);
            break;
        case ControlAction::ListPageUp:
            m_lists->PageUp();
            break;
        case ControlAction::ListPageDown:
            m_lists->PageDown();
            break;
        case ControlAction::ViewUp:
            m_view->Up();
            break;
        case ControlAction::ViewDown:
            m_view->Down();
            break;
        case ControlAction::ViewBack:
            m_view->Back();
            break;
        case ControlAction::ViewDecrease:
            m_view->Decrease();
            break;
        case ControlAction::ViewIncrease:
            m_view->Increase();
            break;
        case ControlAction::StartChosen:
            flow->StartChosen();
            break;
        case ControlAction::NextTab:
            m_view->PressTab(NextTabPage(page));
            break;
        case ControlAction::FolderTab:
            m_view->PressTab(kPageFolders);
            break;
        case ControlAction::Pause:
            if (nowPlaying)
                nowPlaying->Pause();
            break;
        case ControlAction::None:
            break;
    }
}

// The volume in force before is not remembered: a zero argument sets 10000, whatever was set
// earlier.
void CMainCtl::OnGuideSound(WPARAM mute) {
    if (NowPlaying* nowPlaying = NowPlaying::Instance())
        nowPlaying->Media().SetVolume(mute ? 0 : 10000);
}

void CMainCtl::SaveState() {
    if (AudioAppState* state = Process().state) {
        DeleteObject(state->elapsedDigits);
        DeleteObject(state->totalDigits);
        state->elapsedDigits = state->totalDigits = nullptr;
    }
    // The registered handlers carry the view's pointer, so they are removed before the view is
    // released at the end.
    m_dispatcher.ClearHandlers();
    m_skin.ClearControls();
    if (m_lists) {
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, u"List Display",
                      static_cast<DWORD>(m_lists->GetDisplayMode(0)));
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kSoundKey, u"Album Display",
                      m_view && m_view->AlbumDisplay() ? 1 : 0);
        const std::pair<int, const WCHAR*> kFolders[] = {
            {kFolderList, u"Current filelist Path"},
            {kPlayList, u"Current DPL Path"},
            {kTextFilesList, u"Current textlist Path"}};
        // A list that reports no folder is skipped, which leaves its earlier registry value in
        // place for the next start.
        for (const auto& [list, name] : kFolders) {
            WCHAR folder[MAX_PATH] = {};
            if (m_lists->GetCurrentFolder(list, folder, MAX_PATH))
                RegWriteString(HKEY_LOCAL_MACHINE, kAudioKey, name, folder);
        }
        WriteDynamicPlaylist(m_lists);
        // The provider handles WM_DESTROY with code from its own library, so this has to come
        // before FreeLibrary.
        m_lists->WndProc(m_window, WM_DESTROY, 0, 0);
    }
    if (m_listLibrary)
        FreeLibrary(m_listLibrary);
    m_listLibrary = nullptr;
    m_lists = nullptr;
    m_view.reset();
}

}  // namespace tunora
