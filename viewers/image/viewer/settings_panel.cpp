// The settings panel's screen, texts, selection and value steps.
#include "settings_panel.h"

#include "viewer_strings.h"

#include "device/language_strings.h"
#include "device/program_messages.h"
#include "device/string_helpers.h"
#include "uikit/ui_toolkit.h"

#include <algorithm>

namespace pictora {
namespace {

// Shows the viewer's settings as a column of rows and steps the value of the selected one. The
// values live in the ViewerSettings object handed to the constructor; the panel holds their texts
// and a table of drawing records that point at those texts. A tap leads to SelectRow, and
// PlaceSelection moves the records to the new row. An arrow's command arrives in OnMessage, and a
// step formats the row, repaints it and posts a notice to the window. Open has to come before
// Show, since repaints and notices need the window it stores.
constexpr int kLeft = 445, kWidth = 300, kHeight = 448;
constexpr int kBodyTop = 28, kBodyHeight = 420;
// Ten rows of 42 pixels fill the 420 of the body exactly.
constexpr int kRowHeight = 42;
constexpr int kRightArrowX = 710;
constexpr int kArrowW = 31, kArrowH = 30;
constexpr COLORREF kRowText = 0x777777;
constexpr UINT kLabelFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr UINT kValueFormat = DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr UINT kBoxFormat = DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr UINT kIconBitmap = 143, kLeftArrowBitmap = 156, kRightArrowBitmap = 157;
constexpr size_t kValueChars = 39;  // each value text holds 40 characters with its end

// Language texts: the title, the row labels in row order, and the value words.
constexpr int kTitleId = 4;
constexpr int kLabelIds[kSettingRows] = {87, 89, 90, 91, 92, 88, 366, 367, 364, 365};
constexpr int kOnId = 105, kOffId = 106, kHalf1Id = 130, kHalf2Id = 131;
constexpr int kMinutesId = 144, kSecondsId = 145;

// Where the selected row's left arrow and value box stand: the division row and the
// stereoscopic order need wider boxes.
struct SelectionPlace {
    // The left arrow, the box and the right arrow touch in each case: arrowX + 31 is boxX, and
    // boxX + boxW is 710, where the right arrow stands. For the division row that is 575 + 31 =
    // 606 and 606 + 104 = 710.
    int arrowX, boxX, boxW;
};
SelectionPlace PlaceOf(int row) {
    if (row == static_cast<int>(SettingRow::kDivideImage))
        return {575, 606, 104};
    if (row == static_cast<int>(SettingRow::kStereoOrder))
        return {603, 634, 76};
    return {623, 654, 56};
}

int RowTop(int row) {
    return kBodyTop + kRowHeight * row;
}

int PointX(LPARAM lParam) {
    return static_cast<int>(lParam & 0xFFFF);
}
int PointY(LPARAM lParam) {
    return static_cast<int>((lParam >> 16) & 0xFFFF);
}

}  // namespace

SettingsPanel::SettingsPanel(ViewerSettings& values, CUIToolkit& toolkit, HFONT* font)
    : m_values(values), m_toolkit(toolkit), m_font(font) {
    m_horizontal = {0, PS_SOLID, 0xDDDDDD};
    m_vertical = {1, PS_SOLID, 0xDDDDDD};
    m_titleText = {kUiTextString, nullptr, nullptr, kLabelFormat, 0xFFFFFF, 0, 0};
    // The arrows differ only in the first word of their command, 0 for left and 1 for right, which
    // OnMessage tells apart.
    m_leftCommand = {{0, 0, 0}, {kSettingsArrowMessage, 0, 0}};
    m_rightCommand = {{0, 0, 0}, {kSettingsArrowMessage, 1, 0}};
    m_leftButton = {kUiNormal, &m_leftCommand, &m_leftFaces[0], &m_leftFaces[1], nullptr,
                    0,         nullptr};
    m_rightButton = {kUiNormal, &m_rightCommand, &m_rightFaces[0], &m_rightFaces[1], nullptr,
                     0,         nullptr};
    // PlaceSelection reaches records 9 to 12 by number: the band, the left arrow, the value box
    // and the right arrow. A record added before them shifts those numbers.
    const UICTRL fixed[kFixedRecords] = {
        {0, 1, 0, 0, 0, 0, kUiBackgroundMode, 1},
        {0, 1, 0, 0, 0, 0, kUiSelectObject, m_font},
        {0, 1, 0, 0, 0, 0, kUiTextColor, 0},
        {0, 1, kLeft, 0, kWidth, 27, kUiColorFill, 0x797979},
        {0, 1, kLeft, 27, kWidth, 1, kUiLine, &m_horizontal},
        {0, 1, kLeft, 0, 33, 28, kUiImage, &m_iconImage},
        {0, 1, 480, 0, 265, 28, kUiText, &m_titleText},
        {0, 1, kLeft, kBodyTop, kWidth, kBodyHeight, kUiColorFill, 0xC1C1C1},
        {0, 1, kLeft, kBodyTop, 1, kBodyHeight, kUiLine, &m_vertical},
        {0, 1, kLeft, 0, kWidth, 41, kUiColorFill, 0xE7E7E7},
        {0, 1, 0, 0, kArrowW, kArrowH, kUiButton, &m_leftButton},
        {0, 1, 0, 0, 0, kArrowH, kUiColorFill, 0xC1C1C1},
        {0, 1, kRightArrowX, 0, kArrowW, kArrowH, kUiButton, &m_rightButton},
    };
    std::copy(std::begin(fixed), std::end(fixed), m_table);
    for (int row = 0; row < kSettingRows; ++row) {
        // Rows beyond the row count get records too, but hidden ones, so that the table keeps its
        // fixed layout. The count is read only here, when the panel is built.
        bool shown = row < m_values.RowCount();
        int top = RowTop(row);
        m_labelTexts[row] = {kUiTextString, nullptr, nullptr, kLabelFormat, kRowText, 0, 0};
        m_valueLabels[row] = {kUiTextString, nullptr, nullptr, kValueFormat, kRowText, 0, 0};
        UICTRL* records = m_table + kFixedRecords + kRecordsPerRow * row;
        records[0] = {0, shown, 461, 45 + kRowHeight * row, 6, 6, kUiColorFill, 0x7D7D7D};
        records[1] = {0, shown, 475, top, 145, 40, kUiText, &m_labelTexts[row]};
        records[2] = {0, shown, 620, top, 115, 40, kUiText, &m_valueLabels[row]};
        records[3] = {0, shown, kLeft, 69 + kRowHeight * row, kWidth, 1, kUiLine, &m_horizontal};
    }
    m_table[std::size(m_table) - 1] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
    // This gives the value records their first text pointers; Open formats again once the
    // language's words are loaded.
    FormatAll();
    PlaceSelection();
}

bool SettingsPanel::Open(HWND hwnd, HINSTANCE instance) {
    m_visible = false;
    m_selected = 0;
    // A null window leaves the panel hidden with the first row selected, and the window stored
    // earlier stays.
    if (!hwnd)
        return false;
    m_hwnd = hwnd;
    m_iconBitmap.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kIconBitmap)));
    m_leftBitmap.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kLeftArrowBitmap)));
    m_rightBitmap.reset(LoadBitmapW(instance, MAKEINTRESOURCEW(kRightArrowBitmap)));
    m_icon = {kIconBitmap, m_iconBitmap.get(), nullptr, nullptr};
    m_left = {kLeftArrowBitmap, m_leftBitmap.get(), nullptr, nullptr};
    m_right = {kRightArrowBitmap, m_rightBitmap.get(), nullptr, nullptr};
    m_iconImage = {&m_icon, 0, 0, 33, 28, SRCCOPY, kUiNoColor, 0, 0};
    // Both faces of an arrow lie side by side in one bitmap, the first at x 0 and the second at x
    // 31. The buttons already point at these records from the constructor.
    for (int face = 0; face < 2; ++face) {
        m_leftFaces[face] = {&m_left, kArrowW * face, 0, kArrowW, kArrowH,
                             SRCCOPY, kUiNoColor,     0, 0};
        m_rightFaces[face] = {&m_right, kArrowW * face, 0, kArrowW, kArrowH,
                              SRCCOPY,  kUiNoColor,     0, 0};
    }
    // The labels come first, because FormatAll builds the values from the words and formats loaded
    // with them.
    LoadLabels();
    FormatAll();
    PlaceSelection();
    return true;
}

void SettingsPanel::Show() {
    if (m_visible)
        return;
    // Set before the repaint is asked for, since Invalidate does nothing while the panel is
    // hidden.
    m_visible = true;
    Invalidate({kLeft, 0, kLeft + kWidth, kHeight});
}

// A row outside the count is refused and the selection stays.
bool SettingsPanel::SelectRow(int row) {
    if (row < 0 || row >= m_values.RowCount())
        return false;
    m_selected = row;
    PlaceSelection();
    // The whole body is repainted, because both the row left behind and the new one change their
    // look.
    Invalidate({kLeft, kBodyTop, kLeft + kWidth, kBodyTop + kBodyHeight});
    return true;
}

// Wraps round at the top: with ten rows, row 0 is followed by row 9. SelectNext does the same at
// the bottom.
void SettingsPanel::SelectPrevious() {
    SelectRow(m_selected == 0 ? m_values.RowCount() - 1 : m_selected - 1);
}

void SettingsPanel::SelectNext() {
    SelectRow(m_selected + 1 >= m_values.RowCount() ? 0 : m_selected + 1);
}

void SettingsPanel::StepSelected(bool up) {
    SettingRow row = static_cast<SettingRow>(m_selected);
    // The step changes the shared settings object at once; the notice below only tells the window
    // about it, with the row in wParam and the value in lParam.
    DWORD value = m_values.Step(row, up);
    FormatValue(m_selected);
    // One row's height is enough, because a step never moves the selection.
    Invalidate({kLeft, RowTop(m_selected), kLeft + kWidth, RowTop(m_selected) + kRowHeight});
    if (m_hwnd)
        PostMessageW(m_hwnd, kSettingsChangedNotice, static_cast<WPARAM>(m_selected), value);
}

void SettingsPanel::ResetDefaults() {
    m_values.ResetDefaults();
    FormatAll();
    Invalidate({kLeft, kBodyTop, kLeft + kWidth, kBodyTop + kBodyHeight});
    if (!m_hwnd)
        return;
    // A notice goes out for each row, hidden ones and unchanged values included, so the window can
    // take over the full set.
    for (int row = 0; row < kSettingRows; ++row)
        PostMessageW(m_hwnd, kSettingsChangedNotice, static_cast<WPARAM>(row),
                     m_values.Value(static_cast<SettingRow>(row)));
}

// Both stereoscopic rows take their text from this state. Unlike a step, this posts no notice and
// asks for no repaint.
void SettingsPanel::Set3DState(DWORD bits) {
    m_values.Set3DState(bits);
    FormatValue(static_cast<int>(SettingRow::kStereo));
    FormatValue(static_cast<int>(SettingRow::kStereoOrder));
}

void SettingsPanel::SetBrightness(DWORD level, bool isPanel) {
    m_values.SetBrightness(level, isPanel);
    FormatValue(static_cast<int>(isPanel ? SettingRow::kBrightness : SettingRow::kBrightness3D));
}

LRESULT SettingsPanel::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the visibility test, so that a hidden panel follows the language too. The
    // values are formatted again because their words changed with the labels.
    if (message == WM_CHANGE_LANGUAGE) {
        LoadLabels();
        FormatAll();
        return 0;
    }
    if (!m_visible)
        return -1;
    switch (message) {
        case WM_PAINT:
            // The target context comes in wParam and serves as both contexts of the paint; lParam
            // carries the rectangle.
            m_toolkit.Paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HDC>(wParam),
                            reinterpret_cast<const RECT*>(lParam), m_table);
            return 0;
        case WM_TIMER:
            return 0;
        case WM_LBUTTONDOWN:
            return OnTap(hwnd, wParam, lParam);
        case WM_LBUTTONUP:
            return m_toolkit.OnLButtonUp(hwnd, wParam, lParam, m_table);
        // A value other than 0 or 1 is answered with -1, as if the message had not been taken.
        case kSettingsArrowMessage:
            if (wParam == 0)
                Decrease();
            else if (wParam == 1)
                Increase();
            else
                return -1;
            return 0;
        default:
            return 0;
    }
}

LRESULT SettingsPanel::OnTap(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The toolkit judges the tap against the arrows where they stand now. Were the row selected
    // first, the arrows would move under the finger and the same tap could press one.
    LRESULT result = m_toolkit.OnLButtonDown(hwnd, wParam, lParam, m_table);
    XYWH body{kLeft, kBodyTop, kWidth, kBodyHeight};
    if (CUIToolkit::PtInControl(&body, PointX(lParam), PointY(lParam))) {
        // The rows for taps begin two pixels above the painted ones: y 67 gives 41 / 42 = 0 and y
        // 68 gives row 1, whose band starts at 70.
        int row = (PointY(lParam) - 26) / kRowHeight;
        // A tap on the row already selected changes nothing and makes no sound here, which leaves
        // its arrows to the toolkit.
        if (row != m_selected && row < m_values.RowCount()) {
            SelectRow(row);
            m_toolkit.ClickSound();
        }
    }
    return result;
}

// The band, the arrows and the value box on the selected row, whose value shows in the box.
void SettingsPanel::PlaceSelection() {
    int top = RowTop(m_selected);
    SelectionPlace place = PlaceOf(m_selected);
    // The band is 41 high and ends where the row's separator begins: for row 0, 28 + 41 = 69. The
    // arrows and the box stand five pixels below its top.
    m_table[9].y = top;
    m_table[10].x = place.arrowX;
    m_table[10].y = top + 5;
    m_table[11].x = place.boxX;
    m_table[11].y = top + 5;
    m_table[11].w = place.boxW;
    m_table[12].y = top + 5;
    // Every row is set, not just the new one, so that the row selected before gets its plain place
    // and right alignment back. The + 2 picks the value text among a row's records.
    for (int row = 0; row < kSettingRows; ++row) {
        UICTRL& value = m_table[kFixedRecords + kRecordsPerRow * row + 2];
        bool selected = row == m_selected;
        value.x = selected ? place.boxX : 620;
        value.y = selected ? top + 5 : RowTop(row);
        value.w = selected ? place.boxW : 115;
        value.h = selected ? kArrowH : 40;
        m_valueLabels[row].format = selected ? kBoxFormat : kValueFormat;
    }
}

bool SettingsPanel::LoadLabels() {
    StringDll library;
    if (!LoadDisplayLanguage(library))
        return false;
    // A text the library lacks leaves the former one in place. The copy is needed because the
    // library is unloaded before the texts are used.
    auto copy = [&](int id, std::u16string& out) {
        if (const WCHAR* text = library.GetString(id))
            out = text;
    };
    copy(kTitleId, m_title);
    for (int row = 0; row < kSettingRows; ++row)
        copy(kLabelIds[row], m_labels[row]);
    copy(kOnId, m_on);
    copy(kOffId, m_off);
    copy(kHalf1Id, m_half1);
    copy(kHalf2Id, m_half2);
    copy(kMinutesId, m_minutes);
    copy(kSecondsId, m_seconds);
    library.Unload();
    // The pointers are stored after all copies, since an assignment may move a string's
    // characters.
    m_titleText.value = m_title.c_str();
    for (int row = 0; row < kSettingRows; ++row)
        m_labelTexts[row].value = m_labels[row].c_str();
    return true;
}

void SettingsPanel::FormatAll() {
    for (int row = 0; row < kSettingRows; ++row)
        FormatValue(row);
}

void SettingsPanel::FormatValue(int row) {
    DWORD value = m_values.Value(static_cast<SettingRow>(row));
    std::u16string& text = m_valueTexts[row];
    switch (static_cast<SettingRow>(row)) {
        case SettingRow::kSlideInterval:
            // The interval is in milliseconds and the loaded words serve as formats with one
            // number: 60000 fills the minutes text with 1, 5000 the seconds text with 5.
            text = value == 60000 ? FormatString(m_minutes.c_str(), 1)
                                  : FormatString(m_seconds.c_str(), static_cast<int>(value / 1000));
            break;
        case SettingRow::kDivideImage:
            // Values other than 1 and 2 read as off.
            text = value == 1 ? m_half1 : value == 2 ? m_half2 : m_off;
            break;
        case SettingRow::kStereoOrder:
            text = value == 0 ? u"Left-Right" : u"Right-Left";
            break;
        case SettingRow::kBrightness:
        case SettingRow::kBrightness3D:
            text = FormatString(u"%u", static_cast<unsigned>(value));
            break;
        default:
            text = value ? m_on : m_off;
            break;
    }
    // Cut first and point afterwards: the record keeps a bare pointer into this string, and the
    // assignment above may have moved it.
    text.resize(std::min(text.size(), kValueChars));
    m_valueLabels[row].value = text.c_str();
}

void SettingsPanel::Invalidate(const RECT& rect) {
    if (m_visible && m_hwnd)
        InvalidateRect(m_hwnd, &rect, FALSE);
}

}  // namespace pictora
