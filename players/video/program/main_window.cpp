/*
 * Runs the player's top-level window from creation to teardown and hands its messages to the
 * objects that deal with them. InitInstance creates the window, and WM_CREATE arrives before that
 * call returns, so SetCommandLine and SetMediaServices must have been called earlier for OnCreate
 * to use their values. MainWndProc sees messages first: it compares the registered ones by hand,
 * offers the rest to the list, text view and task bar code, and ends in HandleTableMessage. The
 * app lives in a global that is null outside its lifetime, so handlers test it before use.
 */
#include "main_window.h"

#include "app_state.h"
#include "command_line.h"
#include "main_view.h"
#include "video_app.h"


#include "device/device_drivers.h"
#include "device/language_strings.h"
#include "device/message_box.h"
#include "device/program_messages.h"
#include "device/shell_link.h"
#include "skin/skin_view.h"

#include <dbt.h>
#include <nemar/status_broadcasts.h>
#include <nm_taskbar.h>
#include <nm_textview.h>

namespace cinora {

namespace {

StringDll g_strings;
VideoApp* g_app = nullptr;
HINSTANCE g_instance = nullptr;
std::u16string g_commandLine;
// OnCreate clears both flags, so a window created later in the same process gets its own exit
// sequence and end notice.
bool g_destroyed = false;
bool g_endAnnounced = false;
MediaServices* g_services = &DeviceServices();

constexpr UINT_PTR kVolumeDisplayMs = 3000;

}  // namespace

// The initialisers fill the struct by position, so their order must match the member order in the
// header. The system assigns the numbers at run time, so they cannot be case labels in the message
// table.
const RegisteredMessages& Messages() {
    static const RegisteredMessages messages{
        RegisterWindowMessageW(kChangeBrightnessMessage),
        RegisterWindowMessageW(kChangeButtonEffectMessage),
        RegisterWindowMessageW(kChangeSysVolMessage),
        RegisterWindowMessageW(u"TC_SUSPEND_ACK"),
        RegisterWindowMessageW(u"VIZ_VPU_DEC_GMC_USED"),
        RegisterWindowMessageW(u"VIZ_CDK_DEMUX_FILTER_READ_FAIL"),
        RegisterWindowMessageW(u"VIZ_CDK_DEMUX_UPDATE_SEEKABLE"),
        RegisterWindowMessageW(u"VIZ_CDK_DEMUX_FIRST_DATA_FAIL"),
    };
    return messages;
}

StringDll& Strings() { return g_strings; }

void SetCommandLine(std::u16string_view line) { g_commandLine = line; }

void SetMediaServices(MediaServices& services) { g_services = &services; }

void AnnounceEnd() {
    if (g_endAnnounced)
        return;
    g_endAnnounced = true;
    PostToShell(WM_MAIN_COMMAND, MAIN_CMD_APP_END, kProgramVideo);
}

namespace {

CMainView* View() { return g_app ? g_app->View() : nullptr; }

bool OnCreate(HWND window) {
    g_destroyed = false;
    g_endAnnounced = false;
    // The state must exist before the VideoApp, which takes it in its constructor; the back
    // pointer can be filled in only afterwards.
    VideoAppState* state = CreateVideoAppState();
    LoadMsgBoxDll();
    g_app = new VideoApp(window, state, &g_strings, *g_services);
    state->application = g_app;
    state->modelId = GetModelID();
    g_app->LoadBitmaps(g_instance);
    if (const auto path = PendingPathFromCommandLine(g_commandLine)) {
        state->openSource = OpenSource::CommandLine;
        state->pendingPath = *path;
    }
    if (!g_app->Start(g_instance))
        return false;
    return true;
}

// The exit sequence. It runs once: a second WM_DESTROY (the quit button's post after a shell
// request, or the other way round) finds the objects gone and does nothing.
void OnDestroy(HWND) {
    if (g_destroyed)
        return;
    // Raised before the work, so a WM_DESTROY that arrives while the steps below still run is
    // ignored as well.
    g_destroyed = true;
    if (g_app && g_app->View()) {
        // Resume point and settings are saved first, while the view still exists and the player
        // has not been closed.
        g_app->View()->SaveResumeOfLoaded();
        g_app->View()->Settings().SaveSettings();
    }
    AnnounceEnd();
    if (g_app) {
        // The callback is taken off before pause and close, so closing the player cannot call back
        // into objects about to be deleted.
        g_app->Player().Control().SetCallback(nullptr, nullptr);
        g_app->Player().PausePlayback();
        g_app->Player().ClosePlayback();
    }
    videoplayer::NM_SetStereoWidening(FALSE);
    if (g_app) {
        g_app->SaveAndRelease();
        delete g_app;
        g_app = nullptr;
    }
    FreeMsgBoxDll();
    PostMessageW(HWND_BROADCAST, Messages().suspendAck, 3, 0);
    DeleteVideoAppState();
}

void StopFromVendorNotice() {
    if (CMainView* view = View())
        view->Stop();
}

// The chip vendor's notices; true when the message was one of them.
bool OnVendorNotice(UINT message, LPARAM lParam) {
    const RegisteredMessages& names = Messages();
    if (message == names.gmcUsed) {
        NKDbgPrintfW(u"msg: VIZ_MSG_VPU_GMC_USED - GMC Encoding Option Enabled!!\r\n");
        StopFromVendorNotice();
    } else if (message == names.demuxReadFail) {
        NKDbgPrintfW(u"msg: VIZ_MSG_DMX_READ_FAIL\r\n");
        StopFromVendorNotice();
    } else if (message == names.demuxUpdateSeekable) {
        NKDbgPrintfW(u"msg: VIZ_MSG_DMX_UPDATE_SEEKABLE\r\n");
        if (g_app)
            g_app->Player().Control().UpdateSeekable();
    } else if (message == names.demuxFirstDataFail) {
        NKDbgPrintfW(u"msg: VIZ_MSG_DMX_FIRST_DATA_FAIL - lParam = %d\r\n", static_cast<int>(lParam));
        // Only a video failure (1) stops playback; an audio failure (2) is just logged. Both count
        // as handled, so the window procedure returns at once.
        if (lParam == 1) {
            NKDbgPrintfW(u"Failed to decode video first data!!\r\n");
            StopFromVendorNotice();
        } else if (lParam == 2) {
            NKDbgPrintfW(u"Failed to decode audio first data!!\r\n");
        }
    } else {
        return false;
    }
    return true;
}

void OnSystemVolume(HWND window, WPARAM wParam, LPARAM lParam) {
    VideoAppState* state = AppState();
    if (!state || !g_app)
        return;
    // wParam packs two values: 0x0001000A gives volume 10 and mute 1. The state is updated on any
    // page, but the volume display is raised only on the full-screen page.
    state->volume = LOWORD(wParam);
    state->mute = HIWORD(wParam);
    state->output = static_cast<DWORD>(lParam);
    if (View() && View()->CurrentPage() == kPageFull) {
        state->volumeDisplay = true;
        // Setting a timer with the same id restarts it, so the 3 seconds count from the last
        // volume change.
        SetTimer(window, kVolumeDisplayTimer, kVolumeDisplayMs, nullptr);
        View()->RefreshDisplay(false);
    }
}

void OnRequestExit(HWND window) {
    NKDbgPrintfW(u"VIDEO => WM_REQUEST_EXIT +++\r\n");
    VideoAppState* state = AppState();
    // The flag is raised before anything else happens, so a repeated request, for instance one
    // that arrives while the message box closes, does nothing.
    if (state && !state->exitRequested) {
        state->exitRequested = true;
        CloseOpenMsgBox();
        // SendMessageW runs the whole exit sequence before it returns, and that deletes the state,
        // so state must not be touched after this line.
        SendMessageW(window, WM_DESTROY, 0, 0);
    }
    NKDbgPrintfW(u"VIDEO => WM_REQUEST_EXIT ---\r\n");
}

LRESULT HandleTableMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!OnCreate(window)) {
            // Every start failure tells the shell the program ends and takes its busy
            // pop-up down before the window goes.
            PostWaitWindow(0, 0);
            return -1;
        }
        TextViewLoadSkinImageFromRegistry();
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
    case WM_PAINT:
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case nemar::list::kListItemChosen:
        // With no app there is nothing to draw, but the update region must still be validated, or
        // the system would keep sending WM_PAINT.
        if (g_app)
            g_app->DispatchToPage(message, wParam, lParam);
        else if (message == WM_PAINT)
            ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    case WM_COPYDATA:
        if (g_app && lParam)
            g_app->OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return 0;
    case WM_DEVICECHANGE:
        if (AppState() && !AppState()->exitRequested && wParam == DBT_DEVICEREMOVECOMPLETE &&
            View())
            View()->OnCardRemoved();
        return 0;
    case nemar::list::kListSelectionMoved:
        if (g_app)
            g_app->OnListSelectionChanged();
        return 0;
    case media::WM_GRAPH_EVENT:
        if (View())
            View()->OnMediaNotify();
        return 0;
    case kMsgBroadcastBrightness:
        // The broadcast reaches this window too. MainWndProc then gives the registered message to
        // DispatchToPage under this same number and not to this case, so the broadcast does not
        // repeat itself.
        PostMessageW(HWND_BROADCAST, Messages().changeBrightness, wParam, lParam);
        return 0;
    case WM_REQUEST_EXIT:
        OnRequestExit(window);
        return 0;
    case WM_PLAY_PENDING_FILE:
        if (wParam == kPlayPendingFileTag && g_app)
            g_app->OnPlayPendingFile();
        return 0;
    case WM_PLAYER_CONTROL:
        if (g_app)
            g_app->OnPlayerControl(wParam);
        return 0;
    case WM_PLAY_NEXT_FILE:
        if (View())
            View()->PlayNextFile(wParam != 0);
        return 0;
    case WM_TVOUT_ONOFF:
        if (View())
            View()->OnTVOutOnOff(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_TVOUT_VOLUME_KEY:
        if (wParam == 0 && View())
            View()->OnTvOutVolumeKey();
        return 0;
    case WM_REFRESH_PROGRESS:
        if (View())
            View()->RefreshDisplay(false);
        return 0;
    case skin::WM_SKIN_REDRAW:
        if (g_app)
            g_app->OnSkinReady();
        return 0;
    case WM_ACTIVATE_INSTANCE:
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // Touches at y 0 are taken as touchscreen errors and dropped before any other code sees them.
    if (message == WM_LBUTTONDOWN && HIWORD(lParam) == 0) {
        NKDbgPrintfW(u"\t====>Video - Touchscreen Input Error??? WM_LBUTTONDOWN(%d, %d)\r\n\r\n",
                     static_cast<int>(LOWORD(lParam)), 0);
        return 0;
    }
    if (OnVendorNotice(message, lParam))
        return 0;
    const RegisteredMessages& names = Messages();
    // There is no return here or for brightness and button effect below: these messages go on
    // through the lists, text view and task bar to DefWindowProcW.
    if (message == names.changeSystemVolume)
        OnSystemVolume(window, wParam, lParam);
    if (message == WM_CHANGE_LANGUAGE) {
        // The strings are loaded in place before the app is told, so OnLanguageChanged runs with
        // the new language already loaded.
        g_strings.Load(LOWORD(wParam), LOWORD(lParam));
        if (g_app)
            g_app->OnLanguageChanged();
        return 0;
    }
    if (message == names.changeBrightness && g_app)
        g_app->DispatchToPage(kMsgBroadcastBrightness, wParam, lParam);
    if (message == names.changeButtonEffect && g_app)
        g_app->LoadButtonSound();
    if (message != WM_PAINT) {
        if (message != WM_CREATE && message != WM_DESTROY && g_app && g_app->Lists()) {
            g_app->Lists()->WndProc(window, message, wParam, lParam);
            // Timer ids in this range belong to the lists and end here; otherwise the page would
            // receive them through HandleTableMessage.
            if (message == WM_TIMER && wParam >= nemar::list::kFirstListTimer &&
                wParam <= nemar::list::kLastListTimer)
                return 1;
        }
        TextViewWndProc(window, message, wParam, lParam);
        TaskBarWndProc(window, message, wParam, lParam);
    }
    return HandleTableMessage(window, message, wParam, lParam);
}

BOOL InitInstance(HINSTANCE instance, int showMode) {
    // Must be set before CreateWindowExW, because OnCreate runs inside that call and loads bitmaps
    // from g_instance.
    g_instance = instance;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(101));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = kVideoPlayerWindowClass;
    if (!RegisterClassW(&windowClass))
        return FALSE;
    WCHAR title[32] = u"cinora";
    LoadStringW(instance, 1, title, 32);
    HWND window = CreateWindowExW(0x04000000, kVideoPlayerWindowClass, title, WS_VISIBLE, 0, 0,
                                  800, 480, nullptr, nullptr, instance, nullptr);
    if (!window)
        return FALSE;
    ShowWindow(window, showMode);
    UpdateWindow(window);
    return TRUE;
}

}  // namespace cinora
