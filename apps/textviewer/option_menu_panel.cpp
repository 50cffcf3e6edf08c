// The option menu's panel: its control table (header, rows, selection bar, value box and
// arrows, colour chooser), where the selection puts them, and the texts painted over them.
#include "option_menu.h"

#include "colour_tables.h"
#include "viewer_messages.h"
#include "viewer_strings.h"

#include "uikit/ui_toolkit.h"

#include <iterator>

namespace leafread {
namespace {

constexpr int kPanelX = 445;
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 448;
constexpr int kRowsTop = 28;
// A row's 40 pixels plus the one-pixel line between rows.
constexpr int kRowPitch = 41;
constexpr int kRowHeight = 40;
constexpr COLORREF kHeaderColour = 0x797979;
constexpr COLORREF kLineColour = 0xDDDDDD;
constexpr COLORREF kRowsColour = 0xC1C1C1;
constexpr COLORREF kTextColour = 0x777777;
constexpr int kArrowWidth = 32;
constexpr int kArrowHeight = 30;
constexpr int kIncreaseX = 701;
constexpr int kChooserX = 459;
constexpr int kChooserY = 316;
constexpr int kSampleSize = 38;
constexpr int kFrameSize = 48;
constexpr int kSamplesPerRow = 6;
constexpr COLORREF kFrameKey = 0xFF00FF;

// Row 2 starts at 28 + 41 * 2 = 110.
int RowTop(int index) {
    return kRowsTop + kRowPitch * index;
}
// Relative to the chooser group, not the window. Table 7 is the second sample of the second line,
// so x is 5 + 45 = 50 and y is 5 + 46 = 51.
int SampleX(int table) {
    return 5 + 45 * (table % kSamplesPerRow);
}
int SampleY(int table) {
    return 5 + 46 * (table / kSamplesPerRow);
}

// The rows of the table, by what they hold.
constexpr int kFirstBulletRow = 11;
// These indexes must follow the order in which BuildTable fills the rows: hotspots from 18, the
// bar at 25, box 26, arrows 27 and 28, chooser 29. PlaceSelection changes rows through them, so a
// row added earlier in the table shifts them all.
constexpr int kFirstHotspotRow = kFirstBulletRow + kOptionCount;
constexpr int kBarRow = kFirstHotspotRow + kOptionCount;
constexpr int kBoxRow = kBarRow + 1;
constexpr int kDecreaseRow = kBoxRow + 1;
constexpr int kIncreaseRow = kDecreaseRow + 1;
constexpr int kChooserRow = kIncreaseRow + 1;
constexpr int kFrameRow = 2 * kColourTableCount;  // in the chooser's table

// Where an item's label and value text go; the seconds row is laid out narrower.
RECT LabelRect(int index) {
    int width = index == static_cast<int>(OptionKind::kScrollSeconds) ? 125 : 115;
    // 13 pixels below the row's top, which centres the 15-pixel text in the 40-pixel row.
    int top = 41 + kRowPitch * index;
    return {475, top, 475 + width, top + 15};
}
// Both layouts end at 693, short of the increase arrow at 701; the seconds row only starts further
// right.
RECT ValueRect(int index) {
    int top = 41 + kRowPitch * index;
    if (index == static_cast<int>(OptionKind::kScrollSeconds))
        return {643, top, 693, top + 15};
    return {613, top, 693, top + 15};
}

bool Meets(const RECT& rect, const RECT* update) {
    return CUIToolkit::RectsIntersect(&rect, update);
}

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a
// language text from becoming an underline.
void DrawLine(HDC dc, const WCHAR* text, RECT rect, COLORREF colour, UINT format) {
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

// Runs once, from the constructor. The bar, box, arrows and frame get only provisional places
// here; PlaceSelection moves them once Create has run.
void COptionMenu::BuildTable(SkinBitmaps& bitmaps) {
    auto image = [](UIBITMAP* bitmap, int x, int w, int h) {
        return UIIMAGE{bitmap, x, 0, w, h, SRCCOPY, kUiNoColor, 0, 0};
    };
    m_headerIcon = image(bitmaps.Get(kBitmapOptionHeader), 34, 33, 28);
    m_bullet = image(bitmaps.Get(kBitmapOptionBullet), 0, 6, 6);
    m_bar = image(bitmaps.Get(kBitmapSelectionBar), 0, kPanelWidth, kRowHeight);
    m_box = image(bitmaps.Get(kBitmapValueBox), 0, 99, kArrowHeight);
    // The narrow box for the seconds row is the left 69 pixels of the same bitmap.
    m_narrowBox = image(bitmaps.Get(kBitmapValueBox), 0, 69, kArrowHeight);
    m_frame = image(bitmaps.Get(kBitmapColourFrame), 0, kFrameSize, kFrameSize);
    m_frame.transparent = kFrameKey;  // the chosen sample shows through the frame
    // The four arrow pictures lie side by side, so they start at x 0, 32, 64 and 96.
    for (int i = 0; i < 4; ++i)
        m_arrows[i] = image(bitmaps.Get(kBitmapArrows), i * kArrowWidth, kArrowWidth, kArrowHeight);
    m_arrowCommands[0] = {{WM_TV_OPTION_CMD, kCodeDecreasePress, 0},
                          {WM_TV_OPTION_CMD, kCodeDecreaseRelease, 0}};
    m_arrowCommands[1] = {{WM_TV_OPTION_CMD, kCodeIncreasePress, 0},
                          {WM_TV_OPTION_CMD, kCodeIncreaseRelease, 0}};
    // Each button takes a pair of pictures, normal then pressed: button 1 uses pictures 2 and 3.
    for (int i = 0; i < 2; ++i)
        m_arrowButtons[i] = {
            kUiNormal, &m_arrowCommands[i], &m_arrows[2 * i], &m_arrows[2 * i + 1], nullptr, 0,
            nullptr};

    int row = 0;
    m_table[row++] = {0, 1, kPanelX, 0, kPanelWidth, 27, kUiColorFill, kHeaderColour};
    m_table[row++] = {0, 1, kPanelX, 27, kPanelWidth, 1, kUiColorFill, kLineColour};
    m_table[row++] = {0, 1, kPanelX, 0, 33, 28, kUiImage, &m_headerIcon};
    m_table[row++] = {
        0, 1, kPanelX, kRowsTop, kPanelWidth, kPanelHeight - kRowsTop, kUiColorFill, kRowsColour};
    // Six lines for seven rows, each in the pixel above its row: row 1 starts at 69, so its line
    // is at 68.
    for (int i = 1; i < kOptionCount; ++i)
        m_table[row++] = {0, 1, kPanelX, RowTop(i) - 1, kPanelWidth, 1, kUiColorFill, kLineColour};
    m_table[row++] = {0,          1, kPanelX, kRowsTop, 1, kPanelHeight - kRowsTop, kUiColorFill,
                      kLineColour};
    for (int i = 0; i < kOptionCount; ++i)
        m_table[row++] = {0, 1, 461, 45 + kRowPitch * i, 6, 6, kUiImage, &m_bullet};
    for (int i = 0; i < kOptionCount; ++i) {
        // Command 29 with the row's index reaches OnCommand, which selects that row.
        m_rowHotspots[i] = {{WM_TV_OPTION_CMD, 29, static_cast<DWORD>(i)}, {}, {}};
        m_table[row++] = {0,           1,          kPanelX,    RowTop(i),
                          kPanelWidth, kRowHeight, kUiHotspot, &m_rowHotspots[i]};
    }
    m_table[row++] = {0, 1, kPanelX, kRowsTop, kPanelWidth, kRowHeight, kUiImage, &m_bar};
    m_table[row++] = {0, 1, 613, 0, 99, kArrowHeight, kUiImage, &m_box};
    m_table[row++] = {0, 1, 582, 0, kArrowWidth, kArrowHeight, kUiButton, &m_arrowButtons[0]};
    m_table[row++] = {
        0, 1, kIncreaseX, 0, kArrowWidth, kArrowHeight, kUiButton, &m_arrowButtons[1]};
    m_table[row++] = {0, 1, kChooserX, kChooserY, 270, 97, kUiGroup, m_chooser};
    // The end mark is row 30, filling the last of the 31 places in m_table; one more control needs
    // a larger array.
    m_table[row] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};

    // Table t has its colour fill at row t and its hotspot at row 12 + t, both in the same place.
    // The hotspot sends command 28 with t, which OnCommand passes to SetColorTable.
    for (int t = 0; t < kColourTableCount; ++t) {
        m_chooser[t] = {0,           1,           SampleX(t),   SampleY(t),
                        kSampleSize, kSampleSize, kUiColorFill, kColourTables[t].background};
        m_sampleHotspots[t] = {{WM_TV_OPTION_CMD, 28, static_cast<DWORD>(t)}, {}, {}};
        m_chooser[kColourTableCount + t] = {
            0,           1,           SampleX(t), SampleY(t),
            kSampleSize, kSampleSize, kUiHotspot, &m_sampleHotspots[t]};
    }
    // The frame is row 24 and the end mark row 25, the last of m_chooser.
    m_chooser[kFrameRow] = {0, 1, 0, 0, kFrameSize, kFrameSize, kUiImage, &m_frame};
    m_chooser[kFrameRow + 1] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
}

// Brings the table in line with m_selected and m_colourTable, so it must run after either changes.
void COptionMenu::PlaceSelection() {
    // A tap on the selected row does nothing: only the other rows' hotspots take presses.
    for (int i = 0; i < kOptionCount; ++i)
        m_table[kFirstHotspotRow + i].visible = i == m_selected ? 0 : 1;
    int top = RowTop(m_selected);
    m_table[kBarRow].y = top;
    // The colours item has no values, so its row shows neither box nor arrows.
    bool values = m_selected < static_cast<int>(m_items.size()) && m_items[m_selected].HasValues();
    bool seconds = m_selected == static_cast<int>(OptionKind::kScrollSeconds);
    // The seconds row's box starts 30 pixels further right but is 30 narrower, so both end at 712
    // and the increase arrow can keep its x. Only the decrease arrow moves along with the box's
    // left edge.
    UICTRL& box = m_table[kBoxRow];
    box.x = seconds ? 643 : 613;
    box.w = seconds ? 69 : 99;
    box.data = seconds ? &m_narrowBox : &m_box;
    m_table[kDecreaseRow].x = seconds ? 612 : 582;
    for (int row : {kBoxRow, kDecreaseRow, kIncreaseRow}) {
        // The 5 pixels centre the 30-pixel box and arrows in the 40-pixel row.
        m_table[row].y = top + 5;
        m_table[row].visible = values ? 1 : 0;
    }
    UICTRL& frame = m_chooser[kFrameRow];
    // The frame is 48 wide and a sample 38, so starting 5 pixels earlier leaves an equal border on
    // each side.
    frame.x = SampleX(m_colourTable) - 5;
    frame.y = SampleY(m_colourTable) - 5;
    // InvalidateRect with a null window would repaint every window, so nothing is marked before
    // Create supplies one.
    if (m_window) {
        RECT panel{kPanelX, 0, kPanelX + kPanelWidth, kPanelHeight};
        InvalidateRect(m_window, &panel, FALSE);
    }
}

// A step changes only the value's text, so the rest of the panel is left alone.
void COptionMenu::InvalidateValue(int index) {
    RECT value = ValueRect(index);
    if (m_window)
        InvalidateRect(m_window, &value, FALSE);
}

// Draws in window coordinates over the controls. The font and background mode are put back at the
// end, because the caller goes on owning the target; a null font keeps the one already selected.
void COptionMenu::PaintTexts(HDC target, const RECT* update, HFONT font) {
    HGDIOBJ oldFont = font ? SelectObject(target, font) : nullptr;
    int oldMode = SetBkMode(target, TRANSPARENT);
    DrawLine(target, ViewerText(kStringSettingsTitle), {475, 0, 675, 30}, 0xFFFFFF, DT_LEFT);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        OptionItem& item = m_items[i];
        // Text() does not check its index, so a value past the end falls back to the first before
        // it is read. For the colours Last() is -1, which simply keeps `current` at 0.
        if (item.current > item.Last())
            item.current = 0;
        DrawLine(target, item.label.c_str(), LabelRect(i), kTextColour, DT_LEFT);
        RECT value = ValueRect(i);
        // Values outside the update area are skipped, while the labels are drawn on each call.
        if (item.HasValues() && Meets(value, update))
            DrawLine(target, item.Text().c_str(), value, kTextColour, DT_RIGHT);
    }
    for (int t = 0; t < kColourTableCount; ++t) {
        // The sample positions are relative to the chooser, so its origin is added here: table 7
        // is drawn at 459 + 50 = 509 and 316 + 51 = 367.
        int x = kChooserX + SampleX(t), y = kChooserY + SampleY(t);
        DrawLine(target, u"abc", {x, y, x + kSampleSize, y + kSampleSize}, kColourTables[t].text,
                 DT_CENTER);
    }
    SetBkMode(target, oldMode);
    if (oldFont)
        SelectObject(target, oldFont);
}

}  // namespace leafread
