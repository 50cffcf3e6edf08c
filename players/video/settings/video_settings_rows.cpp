// The settings list: its 21 options, the ten rows on screen, selection by tap, scrolling by
// drag and by the page buttons, the arrows' hit test and the scroll bar's life.
//
// Touch states: 0 idle --down on a row--> 1 pressed --move to another row--> 2 dragging;
// up in 1 selects the row (OnTouchUp), up in 2 ends the drag; a move or up off the rows
// returns to 0. A down on an arrow of the selected row presses that button instead.
#include "video_settings_menu.h"

#include "video_settings_texts.h"

#include "engine/media_player.h"

#include "skin/skin_store.h"

#include <algorithm>

namespace {

// Facts fixed for each option. The constructor copies kind, captionFont and arrowOffset into
// m_options once, while LoadLabels goes back to labelId on every language change.
struct OptionSpec {
    int labelId;
    int kind;
    int captionFont;
    int arrowOffset;
};
constexpr int kHeader = 0;
constexpr int kOption = 1;
constexpr int kLast = 2;
// Indexed by SettingsOption, so the entries must keep that enum's order. The array size rejects an
// extra entry but not a missing one: the tail would be zero-filled and turn into headers with
// label id 0.
constexpr OptionSpec kOptionSpecs[kOptionCount] = {
    {14, kHeader, 0, 0},   {16, kOption, 0, -26}, {15, kOption, 0, 0},    {19, kOption, 0, 26},
    {20, kOption, 0, 26},  {21, kLast, 0, 0},     {23, kHeader, 0, 0},    {24, kOption, 0, -6},
    {25, kOption, 0, 30},  {26, kLast, 0, 0},     {30, kHeader, 0, 0},    {172, kOption, 0, 0},
    {31, kLast, 0, 0},     {35, kHeader, 0, 0},   {36, kOption, 0, 0},    {41, kOption, 1, -36},
    {37, kOption, 0, -16}, {42, kOption, 0, 0},   {38, kOption, 1, 0},    {358, kOption, 0, -60},
    {39, kLast, 0, 0},
};

// Visible row i spans (445, 28 + 42 i, 745, 70 + 42 i).
constexpr int kListLeft = 445;
constexpr int kListTop = 28;
constexpr int kListRight = 745;
constexpr int kRowHeight = 42;
constexpr RECT kListArea = {kListLeft, kListTop, kListRight, kListTop + kVisibleRows * kRowHeight};
// Must cover what PaintScrollBar draws. At the last scroll position, 11, its thumb runs from 105 +
// 229 = 334 to 375, exactly this bottom edge.
constexpr RECT kScrollBarArea = {729, 105, 737, 375};

bool IsHeader(int option) {
    return kOptionSpecs[option].kind == kHeader;
}

}  // namespace

// The mask keeps the primary language, which PaintValue compares with LANG_HEBREW. The visible
// rows get only their rectangles here; their texts arrive with the first RefreshRows, for instance
// through BuildValueTexts.
VideoSettingsMenu::VideoSettingsMenu(VideoSettingsHost& host, MediaPlayer& player, LANGID language)
    : m_host(host), m_player(player), m_language(WORD(language & 0x3FF)) {
    // Rows stay where they are for the object's life. Scrolling changes m_firstVisible, and with
    // it the option a row shows.
    for (int i = 0; i < kVisibleRows; ++i)
        m_rows[i].rect = {kListLeft, kListTop + kRowHeight * i, kListRight,
                          kListTop + kRowHeight * (i + 1)};
    for (int option = 0; option < kOptionCount; ++option) {
        m_options[option].kind = kOptionSpecs[option].kind;
        m_options[option].captionFont = kOptionSpecs[option].captionFont;
        m_options[option].arrowOffset = kOptionSpecs[option].arrowOffset;
    }
    LoadLabels();
    EnumerateFonts();
}

VideoSettingsMenu::~VideoSettingsMenu() = default;

// Updates m_options only. The visible rows hold copies of the labels, so a RefreshRows has to
// follow before the new language is painted.
void VideoSettingsMenu::LoadLabels() {
    for (int option = 0; option < kOptionCount; ++option)
        m_options[option].label = Str(kOptionSpecs[option].labelId);
}

void VideoSettingsMenu::ReloadTexts() {
    LoadLabels();
    BuildValueTexts();
    if (m_host.CurrentPage() == kSettingsPage) {
        m_host.SetControlText(kControlSettingsTitle, Str(kTextSettingsTitle), true);
        RefreshRows(true);
    }
}

void VideoSettingsMenu::FetchPageFonts(const skin::CSkinStore& store) {
    store.FindTextControl(kControlSettingsTitle, skin::SkinList::All, nullptr, &m_listFont);
    store.FindTextControl(573, skin::SkinList::All, nullptr, &m_titleFont);
    store.FindTextControl(572, skin::SkinList::All, nullptr, &m_otherFont);
}

// Rows can change while another page is up; invalidating then would repaint that page for nothing.
void VideoSettingsMenu::InvalidateOnPage(const RECT& rect) {
    if (m_host.CurrentPage() == kSettingsPage)
        m_host.Invalidate(rect);
}

// Must run after each change of m_firstVisible: PaintRow takes labels and kinds from these copies
// but works out the option, and so its value text, from m_firstVisible. Without the copy, labels
// and values would belong to different options.
void VideoSettingsMenu::RefreshRows(bool invalidate) {
    for (int i = 0; i < kVisibleRows && m_firstVisible + i < kOptionCount; ++i) {
        const SettingsRow& option = m_options[m_firstVisible + i];
        SettingsRow& row = m_rows[i];
        row.kind = option.kind;
        row.captionFont = option.captionFont;
        row.arrowOffset = option.arrowOffset;
        row.label = option.label;
        row.valueText = option.valueText;
    }
    if (invalidate)
        InvalidateOnPage(kListArea);
}

// The text is stored in m_options even when the option is off screen, and a later RefreshRows
// picks it up. With m_firstVisible 5, option 3 gives row -2 and only the stored text changes.
void VideoSettingsMenu::RefreshRow(int option, bool invalidate) {
    m_options[option].valueText = ValueText(option);
    const int row = option - m_firstVisible;
    if (row < 0 || row >= kVisibleRows)
        return;
    m_rows[row].valueText = m_options[option].valueText;
    if (invalidate)
        InvalidateOnPage(m_rows[row].rect);
}

// PtInRect leaves out the right and bottom edges, so adjoining rows never both match: y = 70
// belongs to row 1, not row 0.
int VideoSettingsMenu::RowAt(int x, int y) const {
    const POINT point{x, y};
    for (int i = 0; i < kVisibleRows; ++i)
        if (PtInRect(&m_rows[i].rect, point))
            return i;
    return -1;
}

// The arrows and the reset button of the selected row; empty when that row is off screen.
RECT VideoSettingsMenu::ButtonRect(int button) const {
    const int row = m_selected - m_firstVisible;
    if (row < 0 || row >= kVisibleRows)
        return {};
    const int x = m_rows[row].rect.left;
    // PaintRow draws the content of a section's last row one pixel higher, so the hit area moves
    // up with it.
    const int y = m_rows[row].rect.top - (m_options[m_selected].kind == kLast ? 1 : 0);
    const int offset = m_options[m_selected].arrowOffset;
    switch (button) {
    case kButtonLeftArrow:
        // Matches the 31-pixel button in PaintSelectedControls. With option 1 selected in row 1
        // (top 70, offset -26), the arrow spans x 547 to 578 and y 75 to 106.
        return {x + 128 + offset, y + 5, x + 159 + offset, y + 36};
    case kButtonRightArrow:
        return {x + 252, y + 5, x + 283, y + 36};
    case kButtonReset:
        return m_selected == kOptCaptionSync ? RECT{x + 88, y + 5, x + 119, y + 36} : RECT{};
    default:
        return {};
    }
}

int VideoSettingsMenu::OnTouchDown(int x, int y) {
    m_touchState = 0;
    m_touchRow = -1;
    const POINT point{x, y};
    // The arrows lie inside the selected row, so they are tested before RowAt. A hit leaves
    // m_touchState at 0, which is how OnTouchUp knows to release a button instead of selecting a
    // row.
    for (int button : {kButtonLeftArrow, kButtonRightArrow, kButtonReset}) {
        const RECT rect = ButtonRect(button);
        if (!IsRectEmpty(&rect) && PtInRect(&rect, point)) {
            m_pressedButton = button;
            m_pressed = 1;
            InvalidateOnPage(rect);
            m_host.PlayClick();
            return button;
        }
    }
    const int row = RowAt(x, y);
    if (row >= 0) {
        // A header counts as a row here, so a drag can start on it; SelectOption turns it down if
        // the touch ends as a tap.
        m_touchState = 1;
        m_touchRow = row;
    }
    return -1;
}

// The finger moved to another row: the list follows it by whole rows.
void VideoSettingsMenu::DragTo(int row) {
    if (row == m_touchRow)
        return;
    const int oldRow = m_touchRow;
    m_touchRow = row;
    // Stays 2 even if the finger returns to its first row, so a drag never ends in a selection.
    m_touchState = 2;
    ShowScrollBar();
    // Moving up from row 6 to row 3 with m_firstVisible 4 gives 4 - 3 + 6 = 7. m_touchRow has
    // moved on even when the clamp stops the list, so turning back scrolls at once.
    m_firstVisible = std::clamp(m_firstVisible - row + oldRow, 0, kLastFirstVisible);
    RefreshRows(true);
}

void VideoSettingsMenu::OnTouchMove(int x, int y) {
    if (m_touchState != 1 && m_touchState != 2)
        return;
    const int row = RowAt(x, y);
    // Leaving the rows ends the gesture: further moves are ignored until the next touch down, and
    // the timer is set to hide the bar.
    if (row < 0) {
        m_touchState = 0;
        m_touchRow = -1;
        m_host.SetScrollBarTimer(true);
        return;
    }
    DragTo(row);
}

void VideoSettingsMenu::OnTouchUp(int x, int y) {
    if (m_touchState != 1 && m_touchState != 2) {
        if (m_pressed) {
            m_pressed = 0;
            InvalidateOnPage(ButtonRect(m_pressedButton));
        }
    } else if (const int row = RowAt(x, y); row < 0) {
        m_host.SetScrollBarTimer(true);
    } else {
        // The finger may lift on a new row with no move reported before. DragTo then sets state 2,
        // and the touch counts as a scroll, not a tap.
        DragTo(row);
        if (m_touchState == 1) {
            SelectOption(m_firstVisible + row);
            // A tap soon after a scroll hides the bar without waiting for its timer.
            if (m_scrollBarShown) {
                m_scrollBarShown = 0;
                InvalidateOnPage(kScrollBarArea);
            }
        } else {
            m_host.SetScrollBarTimer(true);
        }
    }
    m_touchState = 0;
    m_touchRow = -1;
}

// Headers cannot be selected. The click sounds only when the selection changes, and the old row is
// invalidated too so that its box and arrows disappear.
void VideoSettingsMenu::SelectOption(int option) {
    if (option < 0 || option >= kOptionCount || IsHeader(option))
        return;
    const int old = m_selected;
    if (option != old)
        m_host.PlayClick();
    m_selected = option;
    if (old != option)
        InvalidateRow(old);
    InvalidateRow(option);
}

void VideoSettingsMenu::InvalidateRow(int option) {
    const int row = option - m_firstVisible;
    if (row >= 0 && row < kVisibleRows)
        InvalidateOnPage(m_rows[row].rect);
}

// The last step is cut short so the list stays full: paging down goes 0, 10, 11 and paging up 11,
// 1, 0. At either end the command does nothing, not even show the bar.
void VideoSettingsMenu::OnPageScroll(int cmd) {
    int first = m_firstVisible;
    if (cmd == kCmdPageDown && first < kLastFirstVisible)
        first = std::min(first + kVisibleRows, kLastFirstVisible);
    else if (cmd == kCmdPageUp && first > 0)
        first = std::max(first - kVisibleRows, 0);
    else
        return;
    m_firstVisible = first;
    ShowScrollBar();
    RefreshRows(true);
    m_host.SetScrollBarTimer(true);
}

// Starts no timer. OnPageScroll and the end of a drag do that, so the countdown begins when the
// scroll is over.
void VideoSettingsMenu::ShowScrollBar() {
    m_scrollBarShown = 1;
    InvalidateOnPage(kScrollBarArea);
}

// A window timer repeats until it is killed, so it is stopped first.
void VideoSettingsMenu::HideScrollBar() {
    m_host.SetScrollBarTimer(false);
    m_scrollBarShown = 0;
    InvalidateOnPage(kScrollBarArea);
}
