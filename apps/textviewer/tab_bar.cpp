// leafread's tab bar (see tab_bar.h).
#include "tab_bar.h"

#include "viewer_messages.h"

#include <iterator>

namespace leafread {
namespace {

// Builds the viewer's two side columns once, from constant tables, as arrays of control records
// that point into the object's own members. Construction first makes the bitmap faces, then fills
// button slots and control rows that refer to them, each column closed by an end record. Later
// calls change only state: Highlight picks the radio and the current right column, and ShowStop
// swaps two visibility flags. The images hold addresses of SkinBitmaps records, so that object has
// to outlive the tab bar.
constexpr int kColumnWidth = 55;
// With the 55-pixel width added, the right column ends at 800.
constexpr int kRightX = 745;
constexpr int kColumnHeight = 448;
constexpr int kTopButtonHeight = 58;
constexpr int kButtonHeight = 65;
// Tops of the buttons below the 58-pixel Home or Close, 65 apart; the last starts at 318 and ends
// at 383, within the 448-pixel column.
constexpr int kButtonRows[] = {58, 123, 188, 253, 318};
constexpr WPARAM kNone = 0;  // a button that posts only on release

struct FaceSpec {
    UINT bitmapId;
    int height;
};
constexpr FaceSpec kFaceSpecs[] = {
    {kBitmapHome, kTopButtonHeight},      {kBitmapClose, kTopButtonHeight},
    {kBitmapDocumentsTab, kButtonHeight}, {kBitmapFilesTab, kButtonHeight},
    {kBitmapBookmarkTab, kButtonHeight},  {kBitmapSettingsTab, kButtonHeight},
    {kBitmapUp, kButtonHeight},           {kBitmapDown, kButtonHeight},
    {kBitmapAddBookmark, kButtonHeight},  {kBitmapAutoscroll, kButtonHeight},
    {kBitmapStop, kButtonHeight},         {kBitmapPageUp, kButtonHeight},
    {kBitmapPageDown, kButtonHeight},     {kBitmapEnter, kButtonHeight},
    {kBitmapFolder, kButtonHeight},       {kBitmapDelete, kButtonHeight},
    {kBitmapDeleteAll, kButtonHeight},    {kBitmapIncrease, kButtonHeight},
    {kBitmapDecrease, kButtonHeight},
};

// The radios top-down: bitmap and the WM_TV_TAB code they post when turned on.
struct RadioSpec {
    UINT bitmapId;
    WPARAM code;
};
constexpr RadioSpec kRadioSpecs[kTabCount] = {
    {kBitmapDocumentsTab, kTabDocuments},
    {kBitmapFilesTab, kTabFiles},
    {kBitmapBookmarkTab, kTabBookmark},
    {kBitmapSettingsTab, kTabSettings},
};

// The right columns' buttons below Close, top-down.
struct ColumnButton {
    UINT bitmapId;
    WPARAM down, up;
};
struct ColumnSpec {
    UINT message;
    ColumnButton buttons[5];
    // Entries of buttons past this count are zero-filled, and BuildRight stops before them.
    int count;
};
constexpr ColumnSpec kColumns[kTabCount] = {
    {WM_TV_TEXT_CMD,
     {{kBitmapUp, kCodeTextUpPress, kCodeTextUpRelease},
      {kBitmapDown, kCodeTextDownPress, kCodeTextDownRelease},
      {kBitmapAddBookmark, kNone, kCodeAddBookmark},
      {kBitmapAutoscroll, kNone, kCodeAutoscroll}},
     4},
    {WM_TV_FILE_CMD,
     {{kBitmapPageUp, kCodeUpPress, kCodeUpRelease},
      {kBitmapPageDown, kCodeDownPress, kCodeDownRelease},
      {kBitmapEnter, kNone, kCodeEnter},
      {kBitmapFolder, kNone, kCodeFolder},
      {kBitmapDelete, kNone, kCodeDelete}},
     5},
    {WM_TV_BOOKMARK_CMD,
     {{kBitmapPageUp, kCodeUpPress, kCodeUpRelease},
      {kBitmapPageDown, kCodeDownPress, kCodeDownRelease},
      {kBitmapEnter, kNone, kCodeEnter},
      {kBitmapDelete, kNone, kCodeDelete},
      {kBitmapDeleteAll, kNone, kCodeDeleteAll}},
     5},
    {WM_TV_OPTION_CMD,
     {{kBitmapUp, kCodeUpPress, kCodeUpRelease},
      {kBitmapDown, kCodeDownPress, kCodeDownRelease},
      {kBitmapIncrease, kCodeIncreasePress, kCodeIncreaseRelease},
      {kBitmapDecrease, kCodeDecreasePress, kCodeDecreaseRelease}},
     4},
};
// In the Documents column: the rows of Autoscroll and of Stop, which takes its place.
constexpr int kAutoscrollRow = 5;
// Rows count the background and Close first: 0 background, 1 Close, 2 to 5 the four table buttons,
// 6 Stop. Adding or moving a Documents button means adjusting these two constants.
constexpr int kStopRow = 6;

constexpr UICTRL kEnd{0, 0, 0, 0, 0, 0, kUiEnd, 0};

}  // namespace

CTabBar::CTabBar(SkinBitmaps& bitmaps) {
    static_assert(std::size(kFaceSpecs) == kFaceCount);
    // Faces come before the columns: FaceOf looks ids up in m_faceIds, and while those are still
    // zero every lookup would fall back to face 0, the Home picture.
    MakeFaces(bitmaps);
    BuildLeft();
    BuildRight(bitmaps);
    m_leftBackground = {bitmaps.Get(kBitmapLeftBackground),
                        0,
                        0,
                        kColumnWidth,
                        kColumnHeight,
                        SRCCOPY,
                        kUiNoColor,
                        0,
                        0};
    Highlight(Tab::kFiles);
}

void CTabBar::MakeFaces(SkinBitmaps& bitmaps) {
    for (size_t i = 0; i < std::size(kFaceSpecs); ++i) {
        const FaceSpec& spec = kFaceSpecs[i];
        UIBITMAP* bitmap = bitmaps.Get(spec.bitmapId);
        m_faceIds[i] = spec.bitmapId;
        m_faces[i].normal = {bitmap, 0, 0, kColumnWidth, spec.height, SRCCOPY, kUiNoColor, 0, 0};
        m_faces[i].pressed = {
            bitmap, kColumnWidth, 0, kColumnWidth, spec.height, SRCCOPY, kUiNoColor, 0, 0};
    }
}

CTabBar::Face& CTabBar::FaceOf(UINT bitmapId) {
    for (int i = 0; i < kFaceCount; ++i)
        if (m_faceIds[i] == bitmapId)
            return m_faces[i];
    return m_faces[0];  // every id of the tables above has its face
}

UIIMAGE* CTabBar::Normal(UINT bitmapId) {
    return &FaceOf(bitmapId).normal;
}

UIIMAGE* CTabBar::Pressed(UINT bitmapId) {
    return &FaceOf(bitmapId).pressed;
}

UICTRL CTabBar::ButtonRecord(int x, int y, int h, UINT bitmapId, UINT message, WPARAM down,
                             WPARAM up) {
    // Slots are handed out in build order and never returned: 1 for Home, 4 for Close, 18 from the
    // column tables and 1 for Stop make the 24 of kButtonCount, so a new button needs that count
    // raised.
    Button& slot = m_buttons[m_buttonsUsed++];
    // A button without a press code gets message 0 as well as code 0. Home, for example, has {0,
    // 0, 0} for the press and {WM_USER, kUserHome, 0} for the release.
    UIMSG press{down == kNone ? 0u : message, static_cast<DWORD>(down), 0};
    slot.command = {press, {message, static_cast<DWORD>(up), 0}};
    // The button points at the command in its own slot, and the returned control at the button.
    // Both addresses hold because m_buttons is a member array and the class cannot be copied.
    slot.button = {kUiNormal, &slot.command, Normal(bitmapId), Pressed(bitmapId), nullptr,
                   0,         nullptr};
    return UICTRL{0, 1, x, y, kColumnWidth, h, kUiButton, &slot.button};
}

void CTabBar::BuildLeft() {
    int row = 0;
    m_left[row++] = {0, 1, 0, 0, kColumnWidth, kColumnHeight, kUiImage, &m_leftBackground};
    m_left[row++] = ButtonRecord(0, 0, kTopButtonHeight, kBitmapHome, WM_USER, kNone, kUserHome);
    for (int i = 0; i < kTabCount; ++i) {
        const RadioSpec& spec = kRadioSpecs[i];
        m_radioMessages[i] = {WM_TV_TAB, static_cast<DWORD>(spec.code), 0};
        // Off shows the left half, on the right half; the toolkit posts "off" when it turns on.
        m_radios[i] = {0, nullptr, &m_radioMessages[i], Pressed(spec.bitmapId),
                       Normal(spec.bitmapId)};
        m_left[row++] = {0,        1,           0, kButtonRows[i], kColumnWidth, kButtonHeight,
                         kUiRadio, &m_radios[i]};
    }
    m_left[row] = kEnd;
}

void CTabBar::BuildRight(SkinBitmaps& bitmaps) {
    m_rightBackground = {bitmaps.Get(kBitmapRightBackground),
                         0,
                         0,
                         kColumnWidth,
                         kColumnHeight,
                         SRCCOPY,
                         kUiNoColor,
                         0,
                         0};
    // All four columns are built up front and share one background image. The fullest take 8 of
    // their 9 rows, for example background, Close, five buttons and the end record.
    for (int tab = 0; tab < kTabCount; ++tab) {
        const ColumnSpec& spec = kColumns[tab];
        UICTRL* column = m_right[tab];
        int row = 0;
        column[row++] = {
            0, 1, kRightX, 0, kColumnWidth, kColumnHeight, kUiImage, &m_rightBackground};
        column[row++] =
            ButtonRecord(kRightX, 0, kTopButtonHeight, kBitmapClose, WM_USER, kNone, kUserClose);
        for (int i = 0; i < spec.count; ++i) {
            const ColumnButton& button = spec.buttons[i];
            column[row++] = ButtonRecord(kRightX, kButtonRows[i], kButtonHeight, button.bitmapId,
                                         spec.message, button.down, button.up);
        }
        if (tab == static_cast<int>(Tab::kDocuments)) {
            // kButtonRows[3] is 253, the place of Autoscroll, the fourth table button. The two
            // overlap, so only one may be visible; Stop starts hidden, the same state as after
            // ShowStop(false).
            column[row] = ButtonRecord(kRightX, kButtonRows[3], kButtonHeight, kBitmapStop,
                                       spec.message, kNone, kCodeStop);
            column[row++].visible = 0;
        }
        column[row] = kEnd;
    }
}

void CTabBar::Highlight(Tab tab) {
    // This also decides which column RightColumn returns from now on. No message is posted here.
    m_tab = tab;
    for (int i = 0; i < kTabCount; ++i)
        m_radios[i].state = i == static_cast<int>(tab) ? 1 : 0;
}

void CTabBar::ShowStop(bool scrolling) {
    // Works on the Documents column whichever tab is current, so its flags are already right when
    // that tab comes back.
    UICTRL* column = m_right[static_cast<int>(Tab::kDocuments)];
    column[kAutoscrollRow].visible = scrolling ? 0 : 1;
    column[kStopRow].visible = scrolling ? 1 : 0;
}

bool CTabBar::StopShown() const {
    return m_right[static_cast<int>(Tab::kDocuments)][kStopRow].visible != 0;
}

}  // namespace leafread
