// leafread's column commands (the text, file, bookmark and option columns), auto-scroll and
// the repeat timers of held buttons.
#include "viewer_window.h"

#include "shell_posts.h"
#include "viewer_messages.h"

namespace leafread {
namespace {

// Turns the button codes of the four columns into calls on the text pane, the list, the bookmarks
// and the option panel. A repeating button acts on its press code and starts a 200 ms timer,
// OnTimer repeats the action for the tab in m_mode, and the release code kills the timer. The list
// and option timers share m_repeatArmed, which a press sets and the next tick clears, so that tick
// does nothing. SetAutoscroll and OnScrollEnded keep the Stop button and the auto-off hold in step
// through m_holdingAutoOff.
constexpr int kFileList = 0;

// A held button of the option column: its press code and the timer that repeats it.
struct OptionRepeat {
    WPARAM press, release;
    UINT_PTR timer;
};
// OnOptionCommand walks this table to start and stop timers. A new repeating option button needs a
// row here and a matching branch in OnTimer.
constexpr OptionRepeat kOptionRepeats[] = {
    {kCodeDecreasePress, kCodeDecreaseRelease, kTimerOptionDecrease},
    {kCodeIncreasePress, kCodeIncreaseRelease, kTimerOptionIncrease},
    {kCodeDownPress, kCodeDownRelease, kTimerOptionDown},
    {kCodeUpPress, kCodeUpRelease, kTimerOptionUp},
};

}  // namespace

// Serves both the first press and the timer ticks. LineMode is asked each time, so a change during
// a hold takes effect at the next tick.
void CTextViewerWnd::PageText(bool up) {
    if (LineMode())
        up ? Pane().LineUp() : Pane().LineDown();
    else
        up ? Pane().PageUp() : Pane().PageDown();
}

// SetTimer with an id already running on the window restarts that timer, so repeated presses do
// not stack. With a null callback the ticks arrive as WM_TIMER messages. Passing false for armed
// leaves the flag as it was rather than clearing it.
void CTextViewerWnd::StartRepeat(UINT_PTR id, bool armed) {
    SetTimer(m_window, id, kRepeatMs, nullptr);
    if (armed)
        m_repeatArmed = true;
}

void CTextViewerWnd::SetAutoscroll(bool on) {
    Pane().Autoscroll(on);
    m_tabBar.ShowStop(on);
    InvalidateRect(m_window, nullptr, FALSE);
    HoldAutoOff(on);
    // Remembers the hold, so that OnScrollEnded gives back only one that is still held.
    m_holdingAutoOff = on;
}

void CTextViewerWnd::OnTextCommand(WPARAM code) {
    switch (code) {
        case kCodeTextUpPress:
        case kCodeTextDownPress:
            // The text repeats from the first tick: no armed step.
            PageText(code == kCodeTextUpPress);
            StartRepeat(code == kCodeTextUpPress ? kTimerTextUp : kTimerTextDown, false);
            break;
        case kCodeTextUpRelease:
            KillTimer(m_window, kTimerTextUp);
            break;
        case kCodeTextDownRelease:
            KillTimer(m_window, kTimerTextDown);
            break;
        case kCodeAddBookmark: {
            if (!m_bookmarks)
                break;
            // With no recorded path, AddBookmark receives null rather than an empty string.
            const WCHAR* path = m_currentPath.empty() ? nullptr : m_currentPath.c_str();
            if (m_bookmarks->AddBookmark(path, Pane().GetFileName(), Pane().GetFileSize(),
                                         Pane().GetFileCurrentOffset()))
                m_parts.message(m_window, MessageKind::kBookmarkAdded);
            break;
        }
        case kCodeAutoscroll:
            // GetDirPath is null while no file is open. The button then does nothing, so Stop is
            // not shown and auto-off is not held.
            if (Pane().GetDirPath())
                SetAutoscroll(true);
            break;
        case kCodeStop:
            SetAutoscroll(false);
            break;
        default:
            break;
    }
}

void CTextViewerWnd::OnFileCommand(WPARAM code) {
    if (!m_list)
        return;
    switch (code) {
        case kCodeUpPress:
            m_list->PageUp(m_window, static_cast<int>(code));
            StartRepeat(kTimerFilesUp, true);
            break;
        case kCodeDownPress:
            m_list->PageDown(m_window, static_cast<int>(code));
            StartRepeat(kTimerFilesDown, true);
            break;
        case kCodeUpRelease:
            KillTimer(m_window, kTimerFilesUp);
            break;
        case kCodeDownRelease:
            KillTimer(m_window, kTimerFilesDown);
            break;
        case kCodeEnter:
            OpenActiveItem();
            break;
        case kCodeFolder:
            m_list->FolderButton(m_window, kCodeFolder);
            InvalidateRect(m_window, nullptr, FALSE);
            break;
        case kCodeDelete:
            m_list->Delete();
            break;
        default:
            break;
    }
}

void CTextViewerWnd::OnBookmarkCommand(WPARAM code) {
    if (!m_list)
        return;
    switch (code) {
        case kCodeUpPress:
            m_list->PageUp(m_window, static_cast<int>(code));
            StartRepeat(kTimerBookmarkUp, true);
            break;
        case kCodeDownPress:
            m_list->PageDown(m_window, static_cast<int>(code));
            StartRepeat(kTimerBookmarkDown, true);
            break;
        case kCodeUpRelease:
            KillTimer(m_window, kTimerBookmarkUp);
            break;
        case kCodeDownRelease:
            KillTimer(m_window, kTimerBookmarkDown);
            break;
        case kCodeEnter:
            OpenBookmark();
            break;
        case kCodeDelete:
            m_list->Delete(m_window, kCodeDelete);
            // The bookmarks are told after the list has changed, so the order of these two calls
            // matters.
            if (m_bookmarks)
                m_bookmarks->OnListChanged();
            break;
        case kCodeDeleteAll:
            // Only an answer of 1 clears the bookmarks; any other result leaves them alone.
            if (m_parts.message(m_window, MessageKind::kDeleteAllQuestion) == 1) {
                m_list->ClearList(kBookmarkList);
                if (m_bookmarks)
                    m_bookmarks->OnListChanged();
            }
            break;
        default:
            break;
    }
}

// The panel sees every code first, then the table decides whether a timer starts or stops. Codes
// without a row go to the panel alone.
void CTextViewerWnd::OnOptionCommand(WPARAM code, LPARAM lParam) {
    m_options.OnCommand(code, lParam);
    for (const OptionRepeat& repeat : kOptionRepeats) {
        if (code == repeat.press)
            StartRepeat(repeat.timer, true);
        else if (code == repeat.release)
            KillTimer(m_window, repeat.timer);
    }
}

void CTextViewerWnd::OnTimer(UINT_PTR id) {
    // A list button pressed at 0 ms acts at once, skips the armed tick at 200 ms and repeats at
    // 400 and 600 ms. The text branch ignores the flag and repeats from 200 ms on.
    bool armed = m_repeatArmed;
    if (m_mode & kModeDocuments) {
        if (id == kTimerTextUp || id == kTimerTextDown)
            PageText(id == kTimerTextUp);
    } else if (!armed && m_list && (m_mode & (kModeFiles | kModeBookmark))) {
        // Only the timers of the current tab count: a Files timer that ticks while Bookmark is
        // showing matches neither id and moves nothing.
        bool files = (m_mode & kModeFiles) != 0;
        UINT_PTR up = files ? kTimerFilesUp : kTimerBookmarkUp;
        UINT_PTR down = files ? kTimerFilesDown : kTimerBookmarkDown;
        if (id == up)
            m_list->PageUp(m_window, kCodeUpPress);
        else if (id == down)
            m_list->PageDown(m_window, kCodeDownPress);
    } else if (!armed && (m_mode & kModeSettings)) {
        if (id == kTimerOptionUp)
            m_options.Previous();
        else if (id == kTimerOptionDown)
            m_options.Next();
        else if (id == kTimerOptionIncrease)
            m_options.Increase();
        else if (id == kTimerOptionDecrease)
            m_options.Decrease();
    }
    // Any tick uses up the flag, whichever timer raised it.
    m_repeatArmed = false;
}

void CTextViewerWnd::OnScrollEnded() {
    // The text ended: Autoscroll shows again, and the holds go with the scrolling, so the
    // device may switch off again.
    m_tabBar.ShowStop(false);
    InvalidateRect(m_window, nullptr, FALSE);
    // Stop may already have released the hold through SetAutoscroll, so the flag keeps it from
    // being released a second time.
    if (m_holdingAutoOff) {
        HoldAutoOff(false);
        m_holdingAutoOff = false;
    }
}

}  // namespace leafread
