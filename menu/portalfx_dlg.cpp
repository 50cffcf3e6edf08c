// The menu dialog.
#include "portalfx_dlg.h"

#include "device/device_drivers.h"
#include "device/language_strings.h"
#include "device/menu_command_words.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "menu_messages.h"
#include "menu_settings.h"

#include <nm_taskbar.h>
#include <nemar/menu_control.h>
#include <nemar/trace.h>

// Builds the menu screen in OnInitDialog and then reacts to two streams. The movie's commands
// arrive through the event sink in MenuCommandHandler, which posts to the shell, sets movie
// variables or stores the icon layout. Window messages arrive in WindowProc, which shows them to
// the task bar, handles the registered ones itself and leaves the rest to the message map. The
// control may have failed to create, so code that needs its window tests m_flash.m_hWnd first.
NEMAR_TRACE_CHANNEL(portalfx);

using namespace nemar::menu_control;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kStripTop = 448;
const RECT kMovieRect = {0, 0, 801, 449};
DWORD ReadDisplayDword(const WCHAR* name, DWORD fallback) {
    DWORD value = fallback;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kDisplayKey, name, &value, fallback);
    return value;
}

}  // namespace

StringDll& MenuStrings() {
    // Created on the first call and shared by the process; a language change loads into this same
    // object, and OnDestroy unloads it.
    static StringDll strings;
    return strings;
}

CportalfxDlg::CportalfxDlg(CWnd* parent)
    : CDialog(IDD, parent), m_modelId(GetModelID()),
      m_hIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

BOOL CportalfxDlg::OnInitDialog() {
    // WindowProc compares incoming messages with these numbers, so they are renewed before the
    // rest of the set-up.
    RegisterMenuMessages();
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    SetWindowText(kMenuWindowName);

    DWORD language = ReadDisplayDword(kLanguageValue, kDefaultLanguage);
    DWORD subLanguage = ReadDisplayDword(kSubLanguageValue, 0);
    // A failed load is not fatal: AnswerMovieVariable then finds no text and leaves the movie's
    // variable unset.
    if (!MenuStrings().Load(static_cast<WORD>(language), static_cast<WORD>(subLanguage)))
        NEMAR_WARN("no language library for language %u: the menu runs without texts",
                   static_cast<unsigned>(language));

    MoveWindow(0, 0, kScreenWidth, kScreenHeight);
    if (!m_flash.Create(this, kMovieRect, IDC_FLASH_CONTROL))
        NEMAR_ERR("the menu control cannot be created: the menu shows no movie");

    LoadButtonSound();
    TaskBarLoadSkinImageFromRegistry();
    // The strip gets this call once the window has its place and the skin images are loaded.
    TaskBarWndProc(m_hWnd, WM_CREATE, 0, 0);

    LoadMenuMovie(false, false);

    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    if (m_flash.m_hWnd)
        m_flash.SetFocus();
    return FALSE;  // the focus is given
}

void CportalfxDlg::LoadButtonSound() {
    m_buttonSound = 1;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kSoundKey, kButtonSoundValue, &m_buttonSound, 1);
    m_buttonSoundPath = RegReadString(HKEY_LOCAL_MACHINE, kSoundKey, kButtonSoundPathValue,
                                      kDefaultButtonSoundPath);
    // The task bar is given the same setting, so its clicks and the menu's are switched together,
    // at start and on every changeButtonEffect message.
    TaskBarSetButtonSound(m_buttonSound != 0);
}

void CportalfxDlg::LoadMenuMovie(bool stopFirst, bool blank) {
    if (stopFirst)
        m_flash.Stop();
    // With blank set, the address stays the bare prefix and names no file.
    std::u16string url = kUrlPrefix;
    if (!blank)
        url += RegReadString(HKEY_LOCAL_MACHINE, kDisplayKey, kMoviePathValue, kDefaultMoviePath);
    m_flash.LoadMovie(0, url.c_str());
}

void CportalfxDlg::MenuCommandHandler(const WCHAR* command, const WCHAR* argument) {
    // Only a command with both texts empty is dropped here. The null checks also protect the
    // string_views built from either text, here and in AnswerMovieVariable.
    if (!command || !argument || (!*command && !*argument))
        return;
    const std::u16string_view verb(command);
    if (verb == kCommandRun) {
        // The queue is emptied before the click sound, and PostToShell empties it again after
        // posting, so taps made in between are dropped too.
        RemoveQueuedMouseMessages(m_flash.m_hWnd);
        if (m_buttonSound)
            PlayClickSound();
        int index = MenuCommandIndex(argument);
        // An unknown word has index -1: the click is heard, but nothing is posted.
        if (index >= 0)
            PostToShell(static_cast<WPARAM>(index), m_flash.m_hWnd);
    } else if (verb == kCommandSetValue) {
        AnswerMovieVariable(argument);
    } else if (verb == kCommandGetValue) {
        // The data flows the other way here: the host reads the variable from the movie and stores
        // it as the icon layout.
        if (std::u16string_view(argument) == kVarSystemString)
            StoreIconLocation(m_flash.GetVariable(kVarSystemString));
    }
}

void CportalfxDlg::AnswerMovieVariable(const WCHAR* name) {
    const std::u16string_view variable(name);
    if (variable == kVarSetIconLocation) {
        // The temporary string lives until the end of this statement, so its pointer is valid for
        // the whole call.
        m_flash.SetVariable(name, ReadIconLocation().c_str());
    } else if (variable == kVarSetIconResetString) {
        const WCHAR* text = MenuStrings().GetString(kIconResetStringId);
        if (!text)
            return;  // no language library: nothing to show
        if (m_buttonSound)
            PlayClickSound();
        // The text belongs to the language library, so it is passed on at once and not kept past a
        // reload or Unload.
        m_flash.SetVariable(name, text);
    } else if (auto value = MovieFlagValue(name, ReadMenuFacts(m_modelId))) {
        // The facts are read afresh for each question that gets this far, so a folder installed
        // while the menu runs shows in the next answer.
        m_flash.SetVariable(name, value->c_str());
    }
}

LRESULT CportalfxDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter and Escape do not close the menu.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        return 0;
    // Painting is left out because OnPaint has the strip drawn through TaskBarPaint. Other
    // messages go on to the checks below even after the task bar has seen them.
    if (message != WM_PAINT)
        TaskBarWndProc(m_hWnd, message, wParam, lParam);
    if (message == WM_ERASEBKGND)
        return 0;
    if (message == WM_CHANGE_LANGUAGE) {
        // The language is in the low word of wParam and the sublanguage in that of lParam; for
        // Korean, wParam would be 18.
        MenuStrings().Load(LOWORD(wParam), static_cast<WORD>(lParam));
        return 0;
    }
    // Registered numbers are known only at run time, so they are compared one by one instead of
    // being case labels.
    const MenuRegisteredMessages& registered = MenuMessages();
    if (message == registered.changeTheme) {
        // Unload first, so the control lets go of the old movie, then load the theme's.
        LoadMenuMovie(false, true);
        LoadMenuMovie(true, false);
        return 0;
    }
    if (message == registered.changeButtonEffect) {
        LoadButtonSound();
        return 0;
    }
    if (message == registered.mainToFlash) {
        OnMainToFlash(wParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CportalfxDlg::OnMainToFlash(WPARAM code) {
    switch (code) {
        case kMovieDropTouches: RemoveQueuedMouseMessages(m_flash.m_hWnd); break;
        case kMoviePause: m_flash.Pause(); break;
        case kMovieResume: m_flash.Play(); break;
        default: break;  // kMovieContentChanged and unknown codes change nothing here
    }
}

void CportalfxDlg::OnPaint() {
    CPaintDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, kScreenWidth, kScreenHeight);
    // The strip is drawn off screen first, so that a half-drawn state never shows. The bitmap has
    // the size of the whole screen, which lets the same coordinates serve in both contexts.
    memory.SelectObject(&picture);
    TaskBarPaint(dc.m_hDC, memory.m_hDC, &dc.m_ps.rcPaint);
    // Only rows 448 to 479 are copied, 32 in all; the area above belongs to the movie's control.
    dc.BitBlt(0, kStripTop, kScreenWidth, kScreenHeight - kStripTop, &memory, 0, kStripTop,
              SRCCOPY);
    memory.DeleteDC();  // before the bitmap goes
}

void CportalfxDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    // The window test stands before IsPlaying, so a control that was never created is not asked.
    if ((state == WA_ACTIVE || state == WA_CLICKACTIVE) && m_flash.m_hWnd && !m_flash.IsPlaying()) {
        NEMAR_TRACE("%s - %s => Play flash by Force!!!", "CportalfxDlg::OnActivate",
                    state == WA_ACTIVE ? "WA_ACTIVE" : "WA_CLICKACTIVE");
        m_flash.Play();
    }
    CDialog::OnActivate(state, other, minimized);
}

void CportalfxDlg::OnSetFocus(CWnd* old) {
    CDialog::OnSetFocus(old);
    // The dialog does not keep the focus but passes it to the control whenever it gets it.
    if (m_flash.m_hWnd)
        m_flash.SetFocus();
}

void CportalfxDlg::OnLButtonUp(UINT flags, CPoint point) {
    // Tap is given each release that reaches the dialog itself, and quit is posted only when it
    // answers true.
    if (m_cornerExit.Tap(point))
        PostToShell(kMenuCommandQuit, m_flash.m_hWnd);
    CDialog::OnLButtonUp(flags, point);
}

void CportalfxDlg::OnDestroy() {
    MenuStrings().Unload();
    CDialog::OnDestroy();
    // The shell closes the menu by posting WM_DESTROY: end the dialog, so the program ends
    // instead of running on without its language library.
    if (m_continueModal)
        EndDialog(IDCANCEL);
}

LRESULT CportalfxDlg::OnActivateInstance(WPARAM, LPARAM) {
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    if (m_flash.m_hWnd)
        m_flash.SetFocus();
    return 0;
}

// These handlers run from CDialog::WindowProc, so a message for which WindowProc returns early
// never reaches them. In the event map, the VTS_ list of an entry must match its handler's
// parameters: two strings for MenuCommandHandler, none for OnControlEvent.
BEGIN_MESSAGE_MAP(CportalfxDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ACTIVATE()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_ACTIVATE_INSTANCE, OnActivateInstance)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CportalfxDlg, CDialog)
    ON_EVENT(CportalfxDlg, IDC_FLASH_CONTROL, kEventReadyState, OnControlEvent, VTS_NONE)
    ON_EVENT(CportalfxDlg, IDC_FLASH_CONTROL, kEventProgress, OnControlEvent, VTS_NONE)
    ON_EVENT(CportalfxDlg, IDC_FLASH_CONTROL, kEventCommand, MenuCommandHandler, VTS_BSTR VTS_BSTR)
    ON_EVENT(CportalfxDlg, IDC_FLASH_CONTROL, kEventLoaded, OnControlEvent, VTS_NONE)
END_EVENTSINK_MAP()
