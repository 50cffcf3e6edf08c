// The control ids setdesk and its "SKIN" script share: the fixed frame of every page, the left
// menu and the right rows, and the id scheme of a row's controls. Row r (1-based) is k = r - 1
// in the formulas; a row's field f is 0 for single-value rows.
#pragma once

namespace setdesk {

inline constexpr int kScriptId = 125;       // the "SKIN" resource
inline constexpr int kScriptIdNoTv = 126;   // the same script without the TV output page

// Fixed controls.
inline constexpr int kMenuButton = 101;   // minimises
inline constexpr int kMoveLeft = 102;     // focus to the left menu
inline constexpr int kMoveRight = 103;    // focus to the rows
inline constexpr int kQuitButton = 110;
inline constexpr int kUpKey = 111, kDownKey = 112;
inline constexpr int kLeftKey = 113, kRightKey = 114;
inline constexpr int kIncreaseKey = 1150, kDecreaseKey = 1160;
inline constexpr int kFieldIncreaseKey = 115, kFieldDecreaseKey = 116;  // date, time, alarm time
inline constexpr int kTitleText = 500, kPageNameText = 501;
inline constexpr int kFirstMenuRow = 130;    // 130..137: pages 1..8
inline constexpr int kFirstMenuLabel = 510;  // 510..517
inline constexpr int kRowHighlight = 140;
inline constexpr int kRightPanel = 145;
inline constexpr int kFirstRow = 150;  // 150..159: rows 1..10

// Per-row controls.
constexpr int RowControl(int row) { return kFirstRow + row - 1; }
constexpr int RowLabel(int row) { return 520 + row - 1; }
constexpr int FieldArrowDown(int row, int field = 0) { return 1500 + 10 * (row - 1) + 2 * field; }
constexpr int FieldArrowUp(int row, int field = 0) { return 1501 + 10 * (row - 1) + 2 * field; }
constexpr int ValueText(int row, int field = 0) { return 5200 + 10 * (row - 1) + field; }
constexpr int BoxTop(int row, int field = 0) { return 600 + 10 * (row - 1) + field; }
constexpr int BoxBottom(int row, int field = 0) { return 2600 + 10 * (row - 1) + field; }
constexpr int FocusedBackground(int row, int field = 0) { return 1600 + 10 * (row - 1) + field; }
constexpr int BarFill(int row) { return 1601 + 10 * (row - 1); }
constexpr int UnfocusedBackground(int row, int field = 0) {
    return 1700 + 10 * (row - 1) + field;
}
constexpr int FieldTapArea(int row, int field) { return 3600 + 10 * (row - 1) + field; }
constexpr int Separator(int row) { return 1800 + 10 * (row - 1); }
// The row's bullet; hidden with the row when the model lacks it.
constexpr int Bullet(int row) { return 4600 + 10 * (row - 1); }
// Two-choice rows: the radio images, their tap areas and their texts.
constexpr int RadioImage(int row, int choice) { return 1500 + 10 * (row - 1) + choice; }
constexpr int RadioTapArea(int row, int choice) { return 1600 + 10 * (row - 1) + choice; }
constexpr int RadioText(int row, int choice) { return 5200 + 10 * (row - 1) + choice; }

// Sent by a page to its own window after a tap moved the focus to another row.
inline constexpr unsigned kSettingControlEvent = 9912;

}  // namespace setdesk
