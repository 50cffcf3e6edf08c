// leafread's input decisions (see viewer_input.h).
#include "viewer_input.h"

#include <cwctype>

namespace leafread {
namespace {

// Answers the viewer's input questions from plain values, without touching a window: what the
// command line asks for, where the text lies, and whether a touch is a double tap or a page swipe.
// DoubleTap alone keeps state between calls, namely the time of the last tap.
constexpr WCHAR kAutoplay[] = u"/AUTOPLAY";
constexpr size_t kAutoplayLength = 9;
constexpr DWORD kDoubleTapMs = 300;
constexpr DWORD kFullScreenDoubleTapMs = 400;
constexpr int kSwipeThreshold = 12;

bool StartsWithAutoplay(const std::u16string& text) {
    if (text.size() < kAutoplayLength)
        return false;
    for (size_t i = 0; i < kAutoplayLength; ++i) {
        // Only the input is upper-cased, so kAutoplay itself must stay in capitals.
        if (std::towupper(text[i]) != static_cast<wint_t>(kAutoplay[i]))
            return false;
    }
    return true;
}

// Narrow tab layouts share the text area; Documents is wide; full screen has the whole panel.
constexpr ViewerLayout kDocumentsLayout{{55, 0, 690, 448}, {55, 30, 673, 418}, false};
constexpr ViewerLayout kNarrowLayout{{55, 0, 390, 448}, {55, 30, 373, 418}, false};
constexpr ViewerLayout kFullScreenLayout{{0, 0, 800, 480}, {30, 17, 770, 463}, true};

}  // namespace

ViewerCommandLine ParseViewerCommandLine(const WCHAR* commandLine) {
    ViewerCommandLine parsed;
    std::u16string text = commandLine ? commandLine : u"";
    size_t colon = text.rfind(u':');
    if (!StartsWithAutoplay(text) || colon == std::u16string::npos)
        return parsed;
    std::u16string quoted = text.substr(colon + 1);
    // The quotes around the path: its first and last characters, whatever they are.
    parsed.path = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::u16string();
    parsed.autoplay = true;
    return parsed;
}

const ViewerLayout& LayoutOf(DWORD mode) {
    // Full screen is tested first because its bit is combined with a tab bit: 0x11 has the
    // Documents bit too.
    if (mode & kModeFullScreen)
        return kFullScreenLayout;
    return (mode & kModeDocuments) ? kDocumentsLayout : kNarrowLayout;
}

bool InArea(const PaneRect& area, int x, int y) {
    // The right and bottom edges are outside: x = 55 with w = 373 accepts 55 to 427.
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

bool DoubleTap::Tap(DWORD nowMs, bool fullScreen) {
    DWORD limit = fullScreen ? kFullScreenDoubleTapMs : kDoubleTapMs;
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // Without m_tapped, a first tap soon after time zero would count as a double.
    bool isDouble = m_tapped && nowMs - m_lastMs <= limit;
    m_lastMs = nowMs;
    m_tapped = true;
    return isDouble;
}

int SwipeStep(int pressX, int pressY, int releaseX, int releaseY, bool fullScreen, bool lineMode) {
    if (lineMode)
        return 0;
    // In a window, y from 100 to 113 moves 13 and gives 1, while 112 moves 12 and gives 0.
    int moved = fullScreen ? releaseX - pressX : releaseY - pressY;
    if (moved > kSwipeThreshold)
        return 1;
    if (moved < -kSwipeThreshold)
        return -1;
    return 0;
}

}  // namespace leafread
