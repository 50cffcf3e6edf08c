// What the programs of the set say to each other: every window class and window name one
// program finds another by, every message number, WM_COPYDATA tag and registered-message name
// that crosses from one program to another, with the codes their parameters carry, and the
// ProgramID values the programs name themselves with. Each entry says who sends it and what
// wParam and lParam carry. A program keeps in its own header only what it sends itself (the
// shell's in shell/shell_messages.h). The numbers and names are the device's: programs of other
// makers use them too, so none may change.
#pragma once

#include <nemar/alarm_process.h>
#include <nemar/button_sound.h>
#include <nemar/status_broadcasts.h>
#include <windows.h>

// ---- Windows: FindWindow by class (the name is null) or by name (the class is null) ----------

// The shell (hubcore) and setdesk: kShellWindowClass, kSettingsWindowClass in
// nemar/alarm_process.h.
inline constexpr WCHAR kAudioPlayerWindowClass[] = u"B3F3866F-D7A5-4e93-8EB9-3FB22731D9B4";
inline constexpr WCHAR kVideoPlayerWindowClass[] = u"5014689D-D9F6-4dd3-B6C0-200E9D9C5FB6";
inline constexpr WCHAR kImageViewerWindowClass[] = u"675F33B1-359A-4578-8D6E-C7F29BBDFEFC";
inline constexpr WCHAR kTextViewerWindowClass[] = u"7707D7FD-41EB-4af0-873B-3A6E4EAA6D98";
inline constexpr WCHAR kFileBrowserWindowClass[] = u"84DF53DB-CFBE-4a82-B9DE-C3295830F920";
inline constexpr WCHAR kRecorderWindowClass[] = u"8FF10B41-DA67-4e8f-8AF8-34D76DC29EFE";
inline constexpr WCHAR kCalendarWindowClass[] = u"83A46C82-E9D0-4ab0-9A9A-EBD53F23B6AD";
inline constexpr WCHAR kUsbScreenWindowClass[] = u"361BDFAC-2343-43f2-B432-54AC71E772C1";
inline constexpr WCHAR kLauncherWindowClass[] = u"B6237FB9-CC29-4807-AE13-5583BF888725";
inline constexpr WCHAR kContentPlayerWindowClass[] = u"FLASHPLAYER";
// The power-off pop-up is found by both its class and its name.
inline constexpr WCHAR kPowerOffScreenWindowClass[] = u"powerdown";
inline constexpr WCHAR kPowerOffScreenWindowName[] = u"System Off";
inline constexpr WCHAR kMenuWindowName[] = u"D4723B30-8C72-4498-9254-FC3BD60579AB";  // portalfx
inline constexpr WCHAR kStudyPlayerWindowName[] = u"LEXIPLAY";
// The button-sound program's window name: nemar/button_sound.h (kButtonSoundWindowName).
// The tools on the outside UI framework.
inline constexpr WCHAR kMemoPadWindowName[] = u"scribble";
inline constexpr WCHAR kCalculatorWindowName[] = u"Calculator";
inline constexpr WCHAR kWorldClockWindowName[] = u"globetime";
inline constexpr WCHAR kUnitConverterWindowName[] = u"Converter";
inline constexpr WCHAR kOfficeToolWindowName[] = u"deskpal";
// Another maker's program the shell starts and closes like the players.
inline constexpr WCHAR kDmbPlayerWindowClass[] = u"B4CB4E9B-A793-46e5-B777-2C53B4B3F696";

// ---- Numbered messages ------------------------------------------------------------------------
// All lie between WM_USER and the registered messages (0xC000).

// The button-sound program's click (WM_BUTTON_SOUND_PLAY): nemar/button_sound.h.
// updater -> launcher and shell, posted: wParam 1 an update is about to run (the launcher ends,
// the shell quits); any other value: no update (the launcher resumes its recovery, the shell
// opens the menu when "Start Program" is 0).
#define WM_FIRMWARE_UPGRADE 1034
// setdesk -> every window, broadcast: wParam the language id, lParam the sub-language id; the
// receivers load their language library again.
#define WM_CHANGE_LANGUAGE 4056
// programs -> shell: wParam a MAIN_CMD_* sub-command (below), lParam its argument.
#define WM_MAIN_COMMAND 6028
// -> shell: wParam a kMovie* code, lParam its value; the shell relays both to the menu window
// as kMainToFlashMessage.
#define WM_TO_MENU 6036
// shell -> a program of the set: close; no parameters.
#define WM_REQUEST_EXIT 6044
// USB notices, from the shell's device-watch thread to the shell (USB_ATTACH) and from the
// system to the programs; wParam a USB_* code (below).
#define WM_USB_NOTIFY 6074
// The hold switch (WM_HOLD_ON 6100, WM_HOLD_OFF 6101) and WiFi (WM_WIFI_STATE 6363)
// broadcasts: nemar/status_broadcasts.h.
// programs -> shell, posted: wParam 1 shows the busy pop-up (lParam its time-out in seconds),
// 0 hides it.
#define WM_SHOW_WAIT_WINDOW 6579
// shell -> the first player window it finds, posted: wParam a kPlayer* command, lParam 0.
#define WM_PLAYER_CONTROL 6624
// The alarm process's WM_ALARM_NOTIFICATION (6625) and WM_ALARM_CHANGED (6626):
// nemar/alarm_process.h.
// shell -> content player, sent: wParam 2 plays the file named by NEMAR\CONFIG\MAIN
// "New Flash File", 1 only comes to the front.
#define WM_FLASH_COMMAND 6627
// setdesk -> shell, sent, on models with WiFi: lParam 0 off, 1 on with a message, 2 reports
// the state, 3 on, 4 opens the WiFi dialog.
#define WM_WIFI_CONTROL 6693
// setdesk -> shell, posted: wParam 1, 2 or 3 an LCD time-out changed, 5, 6 or 7 a power
// time-out (the shell reads them again from the registry); lParam seconds.
#define WM_AUTOOFF_TIMEOUT 6804
// programs -> shell: wParam the sender's ProgramID (kNoProgram for none), lParam 1 holds the
// LCD auto-off (LCD_) or the power auto-off (POWER_), any other value releases it.
#define WM_LCD_AUTOOFF_STATE 6809
#define WM_POWER_AUTOOFF_STATE 6810
// programs -> shell: wParam 1 TV-out on, 0 off; lParam the TV-out mode.
#define WM_TVOUT_ONOFF 6910
// shell -> video player, posted: a short volume-down press during TV-out; no parameters.
#define WM_TVOUT_VOLUME_KEY 6911
// a second copy of a program -> the first, posted: come to the front (the shell then opens the
// menu); no parameters.
#define WM_ACTIVATE_INSTANCE 0x9001
// powerdown -> shell, posted: wParam the power-off choice, 1 or 2.
#define WM_SYSTEMOFF_SELECT 0x9002

// WM_MAIN_COMMAND sub-commands (wParam) and their lParam.
#define MAIN_CMD_KEY_STATE 8         // a key's state: the key code in the low byte
#define MAIN_CMD_KEY 9               // a key event: the key code in the low byte
#define SET_SLEEP_TIMER 4036         // the sleep timer: milliseconds, 0 off
#define MAIN_CMD_TOGGLE_VOLUME 6029  // shows or hides the volume pop-up
#define MAIN_CMD_RUN_CALENDAR 6031   // opens the calendar
#define MAIN_CMD_HOLD_TIMER 6806     // 1 stops the hold timer, other values start or re-arm it
#define MAIN_CMD_APP_START 6914      // the sender's ProgramID: it started
#define MAIN_CMD_APP_END 6915        // the sender's ProgramID: it ends
#define MAIN_CMD_MENU_FOCUS 6925     // 1 pauses the menu movie, other values resume it

// WM_USB_NOTIFY codes (wParam).
#define USB_ATTACH 6075             // a host uses the storage or MTP client
#define WM_UMS_DETACH 6076          // the host went away (the USB driver's notice)
#define USB_VOLUME_REDRAW_ON 6124   // the volume pop-up redraws on each step
#define USB_VOLUME_REDRAW_OFF 6125  // the volume pop-up steps without redrawing

// WM_PLAYER_CONTROL commands (wParam).
inline constexpr WPARAM kPlayerPlayPause = 1;
inline constexpr WPARAM kPlayerStop = 4;  // video player only
inline constexpr WPARAM kPlayerSeekBack = 6;
inline constexpr WPARAM kPlayerSeekForward = 7;
inline constexpr WPARAM kPlayerPrevious = 36;
inline constexpr WPARAM kPlayerNext = 37;
inline constexpr WPARAM kPlayerPause = 300;
inline constexpr WPARAM kPlayerPlaybackPlayPause = 301;  // video player, on its playback page

// ---- WM_COPYDATA tags (dwData) ----------------------------------------------------------------

// shell -> a player, the text viewer or the image viewer, and a second copy of the shell -> the
// first: open a file. The data is the path in a block of kOpenFileBlockChars characters,
// zero-filled after the path.
#define COPYDATA_OPEN_FILE 6634
inline constexpr DWORD kOpenFileBlockChars = 260;
inline constexpr DWORD kOpenFileBlockBytes = kOpenFileBlockChars * sizeof(WCHAR);

// ---- Registered messages: RegisterWindowMessage gives every program the same number ------------

// menu -> shell, posted: wParam the menu command index 0..39, or kMenuCommandQuit; lParam 0.
inline constexpr WCHAR kFlashToMainMessage[] = u"FLASH_TO_MAIN";
// shell -> menu window (sent for kMovieDropTouches, kMoviePause and kMovieResume, posted
// otherwise): wParam a kMovie* code, lParam its value.
inline constexpr WCHAR kMainToFlashMessage[] = u"MAIN_TO_FLASH";
// The volume broadcast (kChangeSysVolMessage): nemar/status_broadcasts.h.
// setdesk and the image viewer -> every window, broadcast: wParam the level 1..10, lParam 0
// the panel's brightness, 1 the 3D brightness; the shell applies and stores it.
inline constexpr WCHAR kChangeBrightnessMessage[] = u"WM_CHANGE_BRIGHTNESS";
// setdesk -> every window, broadcast: the button-sound setting changed; no parameters.
inline constexpr WCHAR kChangeButtonEffectMessage[] = u"WM_CHANGE_BTNEFFECT";
// setdesk -> every window, broadcast: the menu animation (theme) changed; no parameters.
inline constexpr WCHAR kChangeThemeMessage[] = u"WM_CHANGE_THEME";
// shell -> every window, broadcast and posted, while it closes the programs; no parameters.
inline constexpr WCHAR kTalpThreadExitMessage[] = u"TALP_THREAD_EXIT";
// Registered by the programs that name them; no program of the set sends or handles them.
inline constexpr WCHAR kChangeGuideSoundMessage[] = u"WM_CHANGE_GUIDESND";
inline constexpr WCHAR kRequestBatteryInfoMessage[] = u"WM_REQUEST_BATTERY_INFO";
inline constexpr WCHAR kLcdUpsideDownMessage[] = u"WM_LCD_UPSIDE_DOWN";

// kFlashToMainMessage's wParam that makes the shell quit.
inline constexpr WPARAM kMenuCommandQuit = 0xFFFF;
// kMainToFlashMessage codes (wParam): what the menu's movie is told.
inline constexpr WPARAM kMovieContentChanged = 1;  // the content folders changed
inline constexpr WPARAM kMovieDropTouches = 4;     // forget the touches queued for the movie
inline constexpr WPARAM kMoviePause = 5;
inline constexpr WPARAM kMovieResume = 6;

// ---- ProgramID: how a program names itself to the shell ---------------------------------------
// In WM_MAIN_COMMAND(MAIN_CMD_APP_START / MAIN_CMD_APP_END) and the auto-off holds.
enum ProgramId : DWORD {
    kProgramDmb = 1,
    kProgramVideo = 2,
    kProgramAudio = 3,
    kProgramRecorder = 5,
    kProgramText = 6,
    kProgramImage = 7,
    kProgramStudy = 9,
    kProgramContent = 11,
    kProgramFileBrowser = 12,
    kProgramUsbSerial = 37,   // the shell itself while a host is attached in serial mode
    kProgramUsbStorage = 38,  // the shell itself while a host is attached in storage mode
    kProgramPartnerStudy = 41,
    kProgramCalculator = 42,
    kProgramUnitConverter = 43,
    kProgramMemoPad = 46,
    kProgramOfficeTool = 47,
    kProgramWorldClock = 48,
    kProgramOutsideGame = 54,
};
inline constexpr DWORD kNoProgram = 0xFFFFFFFF;  // -1: "no program" in the hold messages
