// leafread's texts from the language library, which stays loaded while the viewer runs (the
// option menu keeps pointers into it), and its six kinds of message box.
#pragma once

#include <windows.h>

namespace leafread {

// Ids of the texts leafread shows.
enum ViewerString : int {
    kStringSecondInstance = 239,
    kStringNoListLibrary = 240,
    kStringSkinFailed = 242,
    kStringOpenFailed = 260,
    kStringBookmarkAdded = 295,
    kStringBookmarkRoot = 3,
    kStringDeleteAll = 266,
    kStringSettingsTitle = 4,
    kStringScrollType = 94,
    kStringScrollSeconds = 95,
    kStringBrightness = 26,
    kStringBrightness2D = 364,
    kStringFontSize = 96,
    kStringUnderline = 97,
    kStringColours = 99,
    kStringByPage = 133,
    kStringByLine = 134,
    kStringSecondsFormat = 145,
    kStringOn = 111,
    kStringOff = 112,
    kStringLineBreaks = 98,
    kStringShown = 175,
    kStringHidden = 176,
};

// Loads the library of "language" under NEMAR\CONFIG\Display (missing: 9, English) again.
// False when none loads; the texts then read as empty.
bool LoadViewerStrings();
void FreeViewerStrings();
// The text of an id; "" without a library or text.
const WCHAR* ViewerText(int id);

enum class MessageKind : int {
    kSecondInstance = 1,
    kNoListLibrary = 2,
    kSkinFailed = 3,
    kBookmarkAdded = 4,
    kOpenFailed = 5,
    kDeleteAllQuestion = 6,
};
// Shows the box of a kind over `owner` through NM_MSGBOX.dll (loaded on first use) and returns
// its answer (1 yes or continue); -1 when the library is missing.
int ShowViewerMessage(HWND owner, MessageKind kind);
void FreeViewerMessages();

}  // namespace leafread
