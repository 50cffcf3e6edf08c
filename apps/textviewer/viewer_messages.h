// The messages leafread's own controls post to its window, and their codes.
#pragma once

#include <windows.h>

namespace leafread {

inline constexpr UINT WM_TV_TAB = 1124;           // wParam: kTab*
inline constexpr UINT WM_TV_BOOKMARK_CMD = 1125;  // the Bookmark column
inline constexpr UINT WM_TV_OPTION_CMD = 1126;    // the Settings column and the option panel
inline constexpr UINT WM_TV_FILE_CMD = 1127;      // the Files column
inline constexpr UINT WM_TV_TEXT_CMD = 1128;      // the Documents column

// WM_USER codes of the Home and Close buttons.
inline constexpr WPARAM kUserClose = 9;
inline constexpr WPARAM kUserHome = 16;

// WM_TV_TAB codes.
inline constexpr WPARAM kTabBookmark = 17;
inline constexpr WPARAM kTabFiles = 18;
inline constexpr WPARAM kTabSettings = 19;
inline constexpr WPARAM kTabDocuments = 20;

// Codes of the column buttons: a press and a release code for the repeating ones.
enum ColumnCode : WPARAM {
    kCodeAddBookmark = 2,
    kCodeAutoscroll = 3,
    kCodeStop = 4,
    kCodeDelete = 5,
    kCodeDeleteAll = 6,
    kCodeDecreasePress = 7,
    kCodeDecreaseRelease = 8,
    kCodeIncreasePress = 10,
    kCodeIncreaseRelease = 11,
    kCodeDownPress = 12,  // Page Down, and the option panel's Down
    kCodeDownRelease = 13,
    kCodeUpPress = 14,  // Page Up, and the option panel's Up
    kCodeUpRelease = 15,
    kCodeTextDownPress = 21,
    kCodeTextDownRelease = 22,
    kCodeTextUpPress = 23,
    kCodeTextUpRelease = 24,
    kCodeEnter = 27,
    kCodeFolder = 30,
};

// The window timers of the held buttons (200 ms).
enum RepeatTimer : UINT_PTR {
    kTimerTextUp = 1,
    kTimerTextDown = 2,
    kTimerFilesUp = 3,
    kTimerFilesDown = 4,
    kTimerBookmarkUp = 5,
    kTimerBookmarkDown = 6,
    kTimerOptionUp = 7,
    kTimerOptionDown = 8,
    kTimerOptionIncrease = 9,
    kTimerOptionDecrease = 10,
};
inline constexpr UINT kRepeatMs = 200;

}  // namespace leafread
