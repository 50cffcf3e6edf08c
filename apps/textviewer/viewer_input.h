// leafread's decisions about its input, without a window: the command line the shell starts it
// with, the placements of the text pane per tab and in full screen, the double tap that
// switches full screen, and the swipe that turns a page.
#pragma once

#include <windows.h>

#include <string>

namespace leafread {

// The tab bits of the viewer's mode; kFullScreen is added to the tab's bit while full screen.
enum ViewerMode : DWORD {
    kModeDocuments = 0x1,
    kModeFiles = 0x2,
    kModeBookmark = 0x4,
    kModeSettings = 0x8,
    kModeFullScreen = 0x10,
};

struct ViewerCommandLine {
    bool autoplay = false;
    std::u16string path;
};
// "/AUTOPLAY" (any case) with a ':' somewhere: the text after the last ':' without its first
// and last characters (the quotes) is the file to open. Anything else is a normal start.
ViewerCommandLine ParseViewerCommandLine(const WCHAR* commandLine);

struct PaneRect {
    int x, y, w, h;
};
struct ViewerLayout {
    PaneRect pane;      // given to the text pane
    PaneRect textArea;  // where taps and swipes act on the text
    bool fullScreen;
};
// The placement of a mode (a tab bit, with or without kModeFullScreen).
const ViewerLayout& LayoutOf(DWORD mode);
bool InArea(const PaneRect& area, int x, int y);

// Two taps on the text within 300 ms (400 ms in full screen) make a double tap.
class DoubleTap {
public:
    // Counts a tap at `nowMs`; true when it ends a double tap.
    bool Tap(DWORD nowMs, bool fullScreen);

private:
    DWORD m_lastMs = 0;
    bool m_tapped = false;
};

// A release after a press on the text: +1 a page back (the finger moved down, or right in full
// screen) , -1 a page on, 0 nothing (12 pixels or less, or line mode).
int SwipeStep(int pressX, int pressY, int releaseX, int releaseY, bool fullScreen, bool lineMode);

}  // namespace leafread
