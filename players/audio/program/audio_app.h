// The audio player's process-wide values: the instance, the controller, the model's USB product
// id, the registered messages, the command line, the effect preset's name, the language library
// and the application state the window procedure and the main screen share.
#pragma once

#include "device/language_strings.h"

#include <windows.h>

#include <string>

namespace tunora {

class AlbumArt;
class CMainCtl;
class LyricsPanel;

inline constexpr WCHAR kAudioMutexName[] = u"NEMAR K1 AUDIO";
inline constexpr int kSkinScriptId = 131;
inline constexpr int kElapsedDigitsBitmap = 191;
inline constexpr int kTotalDigitsBitmap = 192;
// Posted to the main window by the kit after the first paint has read the rest of the script.
inline constexpr UINT kFirstPaintDone = 11023;
inline constexpr UINT kPlayPendingFile = 6459;
inline constexpr WPARAM kPlayPendingFileTag = 6458;
inline constexpr UINT_PTR kAlarmPlayTimer = 6810;
inline constexpr UINT kAlarmPlayDelayMs = 1000;
inline constexpr DWORD kAlarmCreateDelayMs = 2000;

// Created at WM_CREATE, deleted on the exit path.
struct AudioAppState {
    bool alarmStart = false;
    bool exitBegun = false;      // later exit requests and USB notices are passed by
    bool seeking = false;        // a rewind or fast-forward run has made a step
    bool seekBarTapped = false;  // the current tap went to the seek bar
    bool handleDragged = false;  // the seek handle follows the finger
    DWORD language = 0;
    DWORD subLanguage = 0;
    DWORD systemLanguage = 0;
    DWORD buttonSound = 0;
    int openRequest = 0;  // 0 none, 1 WM_COPYDATA, 2 "/FN:"
    std::u16string requestPath;
    HBITMAP elapsedDigits = nullptr;
    HBITMAP totalDigits = nullptr;
};

struct AudioProcess {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    CMainCtl* controller = nullptr;
    LyricsPanel* lyrics = nullptr;  // the lyrics panel and the album art live as long as the window
    AlbumArt* art = nullptr;
    AudioAppState* state = nullptr;
    DWORD productId = 0;
    std::u16string commandLine;
    std::u16string presetName = u"Normal";
    StringDll strings;
};

AudioProcess& Process();

// RegisterWindowMessage("WM_CHANGE_BTNEFFECT") and ("WM_CHANGE_GUIDESND"), registered once.
UINT ButtonEffectMessage();
UINT GuideSoundMessage();

// A language string of the player's library; "" when it has none.
const WCHAR* LanguageString(int id);

// Reads SOUND "Button Sound" into the state and tells the status strip whether taps click.
void ReadButtonSound(AudioAppState* state);

// Ends the process inside WM_CREATE (no list library, COM or language library): the shell is
// told first, so its running flag and busy pop-up do not stay behind.
[[noreturn]] void EndDuringCreate(UINT exitCode);

}  // namespace tunora
