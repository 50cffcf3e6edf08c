// The audio player's window procedure, its creation and its exit path (see audio_window.h).
#include "audio_window.h"

#include "audio_app.h"
#include "main_ctl.h"

#include "engine/album_art.h"
#include "engine/lyrics_panel.h"
#include "engine/now_playing.h"
#include "player/command_line.h"
#include "player/player_control.h"

#include "device/device_drivers.h"
#include "device/frame_window_class.h"
#include "device/imaging_factory.h"
#include "device/key_repeat.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"

#include <nemar/list_provider.h>
#include <nemar/sonafx_panel.h>
#include <nm_taskbar.h>
#include <nm_textview.h>

#include <objbase.h>

#include <memory>

namespace tunora {
namespace {

constexpr int kTitleString = 1;
constexpr UINT kPartnerStarted = 6914;  // the shell's notes that program 41 started or ended
constexpr UINT kPartnerEnded = 6915;
constexpr WPARAM kPartnerProgram = 41;
constexpr UINT kPanelAsks = nemar::sonafx::kPanelAsks;
constexpr int kAskBeforePanelChange = 341;
constexpr UINT kFirstPanelMessage = 3021;
constexpr UINT kLastPanelMessage = 3023;
constexpr UINT kSkinOnlyMessage = 6813;
constexpr WCHAR kNoLanguageLibrary[] = u"rscEng.dll 파일이 없습니다.";
// The text colours of the theme: 554 the first, 571 the second, the information texts the
// third.
constexpr int kThirdColourTexts[] = {701, 702, 705, 703, 555, 556, 558, 900};

// These two own the panel and the art. AudioProcess and NowPlaying get plain pointers to them, so
// they may be reset only once their users are gone, as ExitPlayer does.
std::unique_ptr<LyricsPanel> g_lyrics;
std::unique_ptr<AlbumArt> g_art;

// Set while a message box is up. The box's loop takes the release of the finger that opened
// it, so a held button's auto-repeat ends here; it would press again and again under the box
// (the reset button's question would come back after every answer).
void SetTouchLock(bool locked) {
    if (locked)
        StopKeyRepeat();
    // The controller can be null: the message box gets this hook before OnCreateWindow makes the
    // controller, and LoadLanguage may show a box in between.
    if (CMainCtl* controller = Process().controller)
        controller->Dispatcher().SetTouchLock(locked);
}

// The language library of the DISPLAY settings; without one the player cannot show a word.
void LoadLanguage(AudioAppState* state) {
    DWORD language = 9, subLanguage = 0;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"language", &language, 9);
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\DISPLAY", u"sublanguage", &subLanguage,
                        0);
    state->language = language;
    state->subLanguage = subLanguage;
    // The text of this box is built in because LanguageString has nothing to read when the library
    // fails to load. Past this block the strings are loaded, since EndDuringCreate ends the
    // process.
    if (!Process().strings.Load(static_cast<WORD>(language), static_cast<WORD>(subLanguage))) {
        ShowMessageBox(kNoLanguageLibrary, 49, 3000, nullptr);
        EndDuringCreate(0);
    }
}

void OnCreateWindow(HWND window) {
    AudioProcess& process = Process();
    process.window = window;
    // Made before anything that can fail or store a value: LoadLanguage and the start request both
    // write into it, and HandleMessage takes a null state to mean that there is nothing to shut
    // down.
    process.state = new AudioAppState;
    process.state->systemLanguage = PRIMARYLANGID(GetSystemDefaultLangID());
    g_lyrics = std::make_unique<LyricsPanel>();
    g_art = std::make_unique<AlbumArt>();
    process.lyrics = g_lyrics.get();
    process.art = g_art.get();
    // The lyrics panel and the art must exist by now, because their pointers are handed over here.
    // The controller is made later, after the language and the command line are known.
    NowPlayingParts parts;
    parts.usbProductId = process.productId;
    parts.lyrics = g_lyrics.get();
    parts.art = g_art.get();
    parts.touchLock = SetTouchLock;
    NowPlaying::Create(parts)->SetWindow(window);
    // The box library and its touch lock are set up before LoadLanguage, which needs a message box
    // to report a missing language library.
    LoadMsgBoxLibrary();
    SetMessageBoxTouchLock(SetTouchLock);
    LoadLanguage(process.state);

    const StartRequest request = ParseCommandLine(process.commandLine);
    process.state->alarmStart = request.alarm;
    // The path is only stored here; nothing is opened before the controller and its screen exist.
    if (request.openRequest) {
        process.state->openRequest = 2;
        process.state->requestPath = request.path;
    }
    // This blocks the window's thread for two seconds, before the controller is made. The play
    // timer at the end of this function adds another second.
    if (request.alarm)
        Sleep(kAlarmCreateDelayMs);

    if (!process.controller)
        process.controller = new CMainCtl;
    CMainCtl* controller = process.controller;
    // The skin gets the window before Init uses the controller, and the theme colours are loaded
    // before the loop below asks for them.
    controller->Skin().SetWindow(window);
    controller->Init(window, process.instance);
    controller->Skin().LoadThemeColors();
    controller->OnCreate();

    skin::CSkinManager& kit = controller->Skin();
    // Each colour is set in both lists, so a control has the same colour whichever list it is
    // drawn from.
    for (skin::SkinList list : {skin::SkinList::All, skin::SkinList::Visible}) {
        kit.SetControlColor(554, kit.ThemeColor(0), list);
        kit.SetControlColor(571, kit.ThemeColor(1), list);
        for (int id : kThirdColourTexts)
            kit.SetControlColor(id, kit.ThemeColor(2), list);
    }
    g_lyrics->Create(window);
    // Starts the delay after which AudioWndProc sends a single play/pause command; without an
    // alarm start no such command comes from here.
    if (request.alarm)
        SetTimer(window, kAlarmPlayTimer, kAlarmPlayDelayMs, nullptr);
}

// A USB notice (not on the models that pass it by): the menu movie pauses while the host
// uses the storage, and the lists and the drawing rest.
void OnUsbNotice(WPARAM code) {
    CMainCtl* controller = Process().controller;
    NMListProvider* lists = controller ? controller->Lists() : nullptr;
    PlayerView* view = controller ? controller->View() : nullptr;
    // The two codes mirror each other for the menu, the lists and the drawing, but only the first
    // also decides the power mode again. Other codes change nothing.
    if (code == USB_VOLUME_REDRAW_OFF) {
        PostToShell(WM_MAIN_COMMAND, MAIN_CMD_MENU_FOCUS, 1);
        if (lists)
            lists->Suspend();
        if (NowPlaying* nowPlaying = NowPlaying::Instance())
            nowPlaying->DecidePowerMode();
        if (view)
            view->SetDrawingOn(false);
    } else if (code == USB_VOLUME_REDRAW_ON) {
        PostToShell(WM_MAIN_COMMAND, MAIN_CMD_MENU_FOCUS, 0);
        if (lists)
            lists->Resume();
        if (view)
            view->SetDrawingOn(true);
    }
}

// Step 5 of the procedure: the list provider's and the panel's own timers, and every other
// message passed on to both. Returns a result when the procedure ends here.
std::optional<LRESULT> Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Needs a controller, which AudioWndProc checks before calling. The lists, the view and its
    // panel may each still be null and are tested below.
    CMainCtl* controller = Process().controller;
    NMListProvider* lists = controller->Lists();
    NMSonafxPanel* panel = controller->View() ? controller->View()->Panel() : nullptr;
    // Timers in these two ranges end here even when their owner is missing, so they never reach
    // the controller through HandleMessage.
    if (message == WM_TIMER && wParam >= nemar::list::kFirstListTimer && wParam < 1990)
        return lists ? lists->WndProc(window, message, wParam, lParam) : 0;
    if (message == WM_TIMER && wParam >= nemar::sonafx::kFirstPanelTimer &&
        wParam <= nemar::sonafx::kLastPanelTimer)
        return panel ? panel->WndProc(window, message, wParam, lParam) : 0;
    // Neither part sees WM_DESTROY; it goes on to HandleMessage, whose exit path saves and deletes
    // the controller.
    if (message == WM_DESTROY)
        return std::nullopt;
    // The provider's result is dropped, so the panel and the rest of the procedure still get the
    // message.
    if (lists)
        lists->WndProc(window, message, wParam, lParam);
    if (!panel)
        return std::nullopt;
    // Any answer but 1 ends the message with 0 before the panel sees it, so the change it asked
    // about is not passed on.
    if (message == kPanelAsks &&
        ShowMessageBox(LanguageString(kAskBeforePanelChange), 35, 3000, nullptr) != 1)
        return 0;
    panel->WndProc(window, message, wParam, lParam);
    return std::nullopt;
}

void OnPartnerNote(bool running) {
    if (NowPlaying* nowPlaying = NowPlaying::Instance()) {
        // The new state is stored first, so that the power decision on the next line can take it
        // into account.
        nowPlaying->SetPartnerRunning(running);
        nowPlaying->DecidePowerMode();
    }
}

LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a controller nobody paints, so the window is marked valid; otherwise Windows would
    // keep sending WM_PAINT.
    if (CMainCtl* controller = Process().controller)
        controller->Dispatch(message, wParam, lParam);
    else if (message == WM_PAINT)
        ValidateRect(Process().window, nullptr);
    return 0;
}

// Step 9: the message table. Nothing when the message goes to DefWindowProc.
std::optional<LRESULT> HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AudioProcess& process = Process();
    // Both pointers are read before the switch. In WM_CREATE they still hold the values from
    // before OnCreateWindow, and that case does not use them.
    CMainCtl* controller = process.controller;
    AudioAppState* state = process.state;
    switch (message) {
        case WM_CREATE:
            OnCreateWindow(window);
            TextViewLoadSkinImageFromRegistry();
            return 0;
        case WM_DESTROY:
            // A null state means that ExitPlayer has already run, for example after
            // WM_REQUEST_EXIT, so the second shutdown and quit message are skipped.
            if (!state)
                return 0;
            ExitPlayer();
            PostQuitMessage(0);
            return 0;
        case WM_KILLFOCUS:
        // Returning here keeps DefWindowProc from erasing the background before a paint.
        case WM_ERASEBKGND:
            return 0;
        case WM_PAINT:
        case WM_TIMER:
        case nemar::list::kListItemChosen:
        case kSkinOnlyMessage:
        case _Audio::WM_GRAPH_EVENT:
            return Dispatch(message, wParam, lParam);
        case WM_COPYDATA:
            if (controller)
                controller->OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            // A touch at y 0 is the panel's noise.
            return HIWORD(lParam) == 0 ? 0 : Dispatch(message, wParam, lParam);
        case nemar::list::kListSelectionMoved:
            if (controller && controller->View())
                controller->View()->UpdateTabButtons();
            return 0;
        case WM_REQUEST_EXIT:
            if (state && !state->exitBegun) {
                // Set before the box is closed and the exit runs, so that a request arriving in
                // the meantime is passed by. ExitPlayer deletes the state, so it must not be
                // touched after that call.
                state->exitBegun = true;
                CallCloseMsgBox();
                ExitPlayer();
                PostQuitMessage(0);
            }
            return 0;
        case kPlayPendingFile:
            // The tag in wParam must match as well, so the same message number with another value
            // is ignored.
            if (wParam == kPlayPendingFileTag && controller)
                controller->OnAudioOpenRequest();
            return 0;
        case WM_PLAYER_CONTROL:
            if (controller)
                controller->OnPlayerControl(wParam);
            return 0;
        case kAdvanceMessage:
            // The flow belongs to the view, so each link is tested; an advance that comes before
            // the screen is ready is dropped.
            if (controller && controller->View() && controller->View()->Flow()) {
                PlaybackFlow* flow = controller->View()->Flow();
                flow->AdvanceTrack(wParam != 0, flow->PlayAfterAdvance(), 0);
            }
            return 0;
        case kPlayScopeChanged:
            if (controller)
                controller->OnPlayScopeChanged(wParam, lParam);
            return 0;
        case kFirstPaintDone:
            if (controller)
                controller->OnFirstPaint();
            return 0;
        default:
            // Both ends count, so 3021, 3022 and 3023 go to the controller; an empty result for
            // the rest lets DefWindowProc answer.
            if (message >= kFirstPanelMessage && message <= kLastPanelMessage)
                return Dispatch(message, wParam, lParam);
            return std::nullopt;
    }
}

}  // namespace

BOOL InitInstance(HINSTANCE instance, int showCommand) {
    AudioProcess& process = Process();
    // Must be stored before CreateWindowExW, because OnCreateWindow passes it to the controller's
    // Init while that call is still running.
    process.instance = instance;
    frame::RegisterWindowClass(instance,
                               {kAudioPlayerWindowClass, AudioWndProc, CS_HREDRAW | CS_VREDRAW,
                                static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH))});
    // Zeroed, so the window gets an empty title if the string cannot be loaded.
    WCHAR title[64] = {};
    LoadStringW(instance, kTitleString, title, 64);
    HWND window =
        CreateWindowExW(WS_EX_NOANIMATION, kAudioPlayerWindowClass, title, WS_VISIBLE, 0, 0,
                        kWindowWidth, kWindowHeight, nullptr, nullptr, instance, nullptr);
    if (!window)
        return FALSE;
    ShowWindow(window, showCommand);
    // Sends a pending WM_PAINT straight to the window procedure instead of leaving it to the
    // message loop.
    UpdateWindow(window);
    return TRUE;
}

// A message passes through ordered stages: some are answered at once, the others are offered to
// the lists and the panel, then to the text view and the task bar, then to HandleMessage, and last
// to DefWindowProcW. A stage that returns hides the message from all later ones, so moving a test
// changes who sees it.
LRESULT CALLBACK AudioWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    AudioProcess& process = Process();
    CMainCtl* controller = process.controller;
    AudioAppState* state = process.state;
    if (message == WM_TIMER && wParam == kAlarmPlayTimer) {
        // SetTimer repeats until killed, and play/pause is a toggle, so a second tick would undo
        // the first.
        KillTimer(window, kAlarmPlayTimer);
        if (controller)
            controller->OnPlayerControl(kPlayerPlayPause);
        return 0;
    }
    if (message == WM_USB_NOTIFY) {
        // Notices are dropped once an exit has begun, and on models that ignore them. One that is
        // handled does not return after OnUsbNotice but goes on through the later stages.
        if (!state || state->exitBegun || IgnoresUsbNotice(process.productId))
            return 0;
        OnUsbNotice(wParam);
    }
    if (message == WM_CHANGE_LANGUAGE) {
        if (controller)
            controller->OnLanguageChange();
        return 0;
    }
    // The number of a registered message is known only at run time, so it is compared here and
    // cannot be a case label in HandleMessage.
    if (message == ButtonEffectMessage()) {
        ReadButtonSound(state);
        return 0;
    }
    // Painting skips the lists and the panel and goes to HandleMessage. An empty result from
    // Forward means that the message carries on below.
    if (controller && message != WM_PAINT && message != WM_CREATE) {
        if (const std::optional<LRESULT> result = Forward(window, message, wParam, lParam))
            return *result;
    }
    // The partner notes do not end the message; both kinds continue to the stages below.
    if (message == kPartnerStarted && wParam == kPartnerProgram)
        OnPartnerNote(true);
    else if (message == kPartnerEnded && wParam == kPartnerProgram)
        OnPartnerNote(false);
    if (message != WM_PAINT) {
        TextViewWndProc(window, message, wParam, lParam);
        TaskBarWndProc(window, message, wParam, lParam);
    }
    if (message == GuideSoundMessage() && controller) {
        controller->OnGuideSound(wParam);
        return 1;
    }
    if (const std::optional<LRESULT> result = HandleMessage(window, message, wParam, lParam))
        return *result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void ExitPlayer() {
    AudioProcess& process = Process();
    NowPlaying* nowPlaying = NowPlaying::Instance();
    CMainCtl* controller = process.controller;
    PlayerView* view = controller ? controller->View() : nullptr;
    // The settings are saved while the media object still has its file, because the path, position
    // and duration are read from it and Close comes further down.
    if (view && nowPlaying) {
        const int state = nowPlaying->Media().State();
        ResumeState resume;
        resume.playingOrPaused = state == _Audio::MEDIA_PLAYING || state == _Audio::MEDIA_PAUSED;
        resume.currentFile = nowPlaying->GetPath();
        // Negative values are raised to 0 before the cast, since -1 would become 4294967295 as a
        // DWORD.
        resume.positionSec = static_cast<DWORD>(std::max(0, nowPlaying->Media().GetPosition()));
        resume.durationSec = static_cast<DWORD>(std::max(0, nowPlaying->Media().GetDuration()));
        view->Settings()->Save(resume);
    }
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramAudio);
    if (nowPlaying) {
        // The callback is removed first, so that pausing and closing cannot call back into parts
        // that are about to be deleted.
        nowPlaying->Media().SetCallback(nullptr, nullptr);
        nowPlaying->Pause();
        nowPlaying->Close();
    }
    if (controller) {
        // SaveState needs the living controller. The pointer is cleared after the delete because
        // AudioWndProc still runs for later messages and tests it.
        controller->SaveState();
        delete controller;
        process.controller = nullptr;
    }
    // NowPlaying was given plain pointers to the lyrics panel and the art, so it is destroyed
    // before they are.
    NowPlaying::Destroy();
    g_lyrics.reset();
    g_art.reset();
    process.lyrics = nullptr;
    process.art = nullptr;
    delete process.state;
    // The null state is what tells a following WM_DESTROY that the exit is already done.
    process.state = nullptr;
    FreeMsgBoxLibrary();
    ReleaseImagingFactory();
    // COM is closed only after the imaging factory and the parts above have been released, since
    // COM objects must not outlive it.
    CoUninitialize();
    audioplayer::NM_SetSpeakerLevel(0);
}

}  // namespace tunora
