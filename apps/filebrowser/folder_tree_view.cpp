// The folder tree pane: start, placement, selection by path, the card going in and out, and
// the dispatch of the host's messages. Touch and flicks are in folder_tree_touch.cpp, the
// drawing of the rows in folder_tree_paint.cpp.
#include "folder_tree_view.h"

#include "uikit/program_settings.h"
#include "uikit/skin_text_on_window.h"
#include "uikit/ui_registry.h"

#include <dbt.h>

#include <cwchar>
#include <string>

namespace foldernav {
namespace {

// Ties the folder model to the toolkit's control table and keeps the pane's selection, title,
// scroll position and card node in step with both. The constructor creates the model and wires the
// table, Init must then succeed before there is a selection, and Layout gives the table its
// positions. After that the host feeds messages to WndProc, which passes them to the touch, timer,
// paint and device handlers. Those change the shared state and invalidate the pane or its rows,
// and the next paint shows the result.
constexpr COLORREF kHeaderColour = 0x797979;
constexpr COLORREF kHeaderLineColour = 0xDDDDDD;
constexpr COLORREF kTitleColour = 0xF4F4F4;
constexpr int kTitleIndent = 38;
// The card's driver names this port in the device-change broadcast.
constexpr WCHAR kCardPort[] = u"DSK2:";
// "\SD Card", then "\SD Card2", "\SD Card3", ...: a bound on the names looked at.
constexpr int kMaxCardNumber = 99;

}  // namespace

CFolderTreeView::CFolderTreeView(CUIToolkit& toolkit, FolderSource& source, TickSource tick)
    : m_toolkit(toolkit), m_source(source), m_tick(tick) {
    // Read before the model is made, because the model's constructor needs it; a missing value
    // counts as product id 0.
    m_productId = RegReadDword(
        HKEY_LOCAL_MACHINE, u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct", 0);
    m_model = std::make_unique<CFolderTree>(m_productId, source);
    BuildTable();
}

CFolderTreeView::~CFolderTreeView() {
    if (m_window) {
        KillTimer(m_window, kFlickTimer);
        KillTimer(m_window, kIndicatorTimer);
    }
    DeleteBitmaps();
    if (m_font)
        DeleteObject(m_font);
}

bool CFolderTreeView::Init(HWND window, const WCHAR* startFolder) {
    m_window = window;
    // A null node means the top level could not be listed, and Init then stops before it has
    // loaded a font or bitmap.
    m_selected = m_model->Init(startFolder);
    if (!m_selected)
        return false;
    LoadFont();
    m_paneRect = {55, 0, 271, 448};
    m_toolkit.SetButtonSound(1);  // the host sets the stored value afterwards
    LoadBitmaps();
    SetTitle(m_selected);
    std::u16string card = FindCardFolder();
    if (!card.empty())
        m_cardNode = m_model->FindOrAddPath(card.c_str(), false);
    return true;
}

void CFolderTreeView::LoadFont() {
    LoadDefaultFont(&m_logFont);
    m_logFont.lfCharSet = DEFAULT_CHARSET;
    // The old font is deleted first, so a repeated call does not leak it. The table holds the
    // address of m_font and needs no update.
    if (m_font)
        DeleteObject(m_font);
    m_font = CreateFontIndirectW(&m_logFont);
}

void CFolderTreeView::LoadBitmaps() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (UIBITMAP* bitmap : {&m_headerBitmap, &m_markerBitmap, &m_iconBitmap, &m_scrollBitmap}) {
        if (bitmap->bitmap)
            DeleteObject(bitmap->bitmap);
        bitmap->bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(bitmap->resourceId));
    }
}

void CFolderTreeView::DeleteBitmaps() {
    for (UIBITMAP* bitmap : {&m_headerBitmap, &m_markerBitmap, &m_iconBitmap, &m_scrollBitmap}) {
        if (bitmap->bitmap)
            DeleteObject(bitmap->bitmap);
        bitmap->bitmap = nullptr;
    }
}

// The table stores addresses of this object's members, so the object must stay where it is. The
// indices are fixed: Layout places entries 3 to 7 by number, and RowsRect reads entry 7.
void CFolderTreeView::BuildTable() {
    m_headerIcon = {&m_headerBitmap, 0, 0, 31, 28, SRCCOPY, kUiNoColor, 0, 0};
    m_titleText = {kUiTextString,
                   nullptr,
                   &m_titlePointer,
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
                   kTitleColour,
                   0,
                   0};
    // Positions are set by Layout.
    m_table[0] = {0, 1, 0, 0, 0, 0, kUiBackgroundMode, TRANSPARENT};
    m_table[1] = {0, 1, 0, 0, 0, 0, kUiSelectObject, &m_font};
    m_table[2] = {0, 1, 0, 0, 0, 0, kUiTextColor, 0};
    m_table[3] = {0, 1, 0, 0, 0, 0, kUiColorFill, kHeaderColour};
    m_table[4] = {0, 1, 0, 0, 0, 0, kUiColorFill, kHeaderLineColour};
    m_table[5] = {0, 1, 0, 0, 0, 0, kUiImage, &m_headerIcon};
    m_table[6] = {0, 1, 0, 0, 0, 0, kUiText, &m_titleText};
    // This slot takes values of several types, so the cast to the interface is made here, while
    // the compiler still knows the class and can adjust the pointer.
    m_table[7] = {0, 1, 0, 0, 0, 0, kUiObject, static_cast<IUIObject*>(&m_rowsArea)};
    m_table[8] = {0, 0, 0, 0, 0, 0, kUiEnd, 0};
}

int CFolderTreeView::Layout(int x, int y, int w, int h, bool repaint) {
    // The rows need at least one pixel under the header; a smaller height changes nothing and
    // returns 0.
    if (h < kTreeHeaderHeight + 1)
        return 0;
    auto place = [this](int index, int px, int py, int pw, int ph) {
        m_table[index].x = px;
        m_table[index].y = py;
        m_table[index].w = pw;
        m_table[index].h = ph;
    };
    place(3, x, y, w, kTreeHeaderHeight);
    // The line lies on the header's last pixel row, so it takes no height from the rows.
    place(4, x, y + kTreeHeaderHeight - 1, w, 1);
    place(5, x, y, 31, kTreeHeaderHeight);
    place(6, x + kTitleIndent, y, w - kTitleIndent, kTreeHeaderHeight);
    place(7, x, y + kTreeHeaderHeight, w, h - kTreeHeaderHeight);
    m_paneRect = {x, y, w, h};
    m_toolkit.SetScreenSize(w, h);
    if (repaint)
        InvalidatePane();
    return 1;
}

void CFolderTreeView::SetTitle(const FolderNode* node) {
    std::u16string_view name = node ? std::u16string_view(node->name) : std::u16string_view();
    // Leaves room for the terminator, which copy does not write: a 300-character name is cut to
    // 259 and ended at index 259.
    name = name.substr(0, MAX_PATH - 1);
    name.copy(m_title, name.size());
    m_title[name.size()] = 0;
}

XYWH CFolderTreeView::RowsRect() const {
    const UICTRL& rows = m_table[7];
    return {rows.x, rows.y, rows.w, rows.h};
}

bool CFolderTreeView::InRows(int x, int y) const {
    XYWH rows = RowsRect();
    return CUIToolkit::PtInControl(&rows, x, y);
}

void CFolderTreeView::InvalidatePane() {
    if (m_window)
        m_toolkit.InvalidateXYWH(m_window, &m_paneRect, FALSE);
}

void CFolderTreeView::InvalidateRows() {
    XYWH rows = RowsRect();
    if (m_window)
        m_toolkit.InvalidateXYWH(m_window, &rows, FALSE);
}

int CFolderTreeView::RowOfPosition(double pos) {
    // The half pixel absorbs the fractions a flick leaves: a position 0.3 px short of a row
    // boundary counts as that row.
    return static_cast<int>((pos + 0.5) / kTreeRowHeight);
}

std::u16string CFolderTreeView::SelectedPath() const {
    return m_selected ? m_model->GetPath(m_selected) : std::u16string();
}

// Brings the folder's row into view and, with select, makes it the selection. A row already on the
// page keeps the scroll position, unless the list stands at its end. Otherwise row 12 of a long
// list gives first row 7, and row 4 gives 0.
void CFolderTreeView::SelectPath(const WCHAR* path, bool select) {
    FolderNode* node = m_model->FindOrAddPath(path, true);
    if (!node)
        return;
    int row = m_model->RowOf(node);
    if (row < 0)
        return;
    int first = static_cast<int>(m_scrollPos / kTreeRowHeight);
    int count = m_model->RowCount();
    if (count <= kTreeRowsPerPage) {
        first = 0;
    } else if (first >= LastFirstRow() || row < first || row >= first + kTreeRowsPerPage) {
        // Five rows above the folder where there is room for them.
        if (row <= 5)
            first = 0;
        else if (row < LastFirstRow())
            first = row - 5;
        else
            first = LastFirstRow();
    }
    m_scrollPos = first * kTreeRowHeight;
    if (select)
        m_selected = node;
    InvalidateRows();
}

void CFolderTreeView::RefreshSelected() {
    if (m_model->Refresh(m_selected, true))
        InvalidatePane();
}

void CFolderTreeView::OpenSelected() {
    if (m_selected && m_selected->state == kFolderCollapsed &&
        m_model->SetState(m_selected, kFolderExpanded)) {
        SetTitle(m_selected);
        InvalidatePane();
    }
}

LRESULT CFolderTreeView::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            // The host must pass its DC in wParam and the rectangle in lParam, which the system's
            // own WM_PAINT does not do.
            DrawSkinTextOnWindow(&m_toolkit, m_table, window, reinterpret_cast<HDC>(wParam),
                                 reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_MOUSEMOVE:
            OnMove(wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            return OnPress(lParam);
        case WM_LBUTTONUP:
            OnRelease(wParam, lParam);
            return 0;
        case WM_DEVICECHANGE:
            OnDeviceChange(wParam, lParam);
            return 0;
        default:
            return 0;
    }
}

// Tries the names in order and ends at the first that does not exist. A mounted card's folder has
// the temporary attribute as well as the directory one, so a plain folder "\SD Card" is passed
// over and a card mounted as "\SD Card2" is found.
std::u16string CFolderTreeView::FindCardFolder() const {
    for (int number = 1; number <= kMaxCardNumber; ++number) {
        std::u16string name = u"\\SD Card";
        if (number > 1) {
            std::string digits = std::to_string(number);
            name.append(digits.begin(), digits.end());
        }
        DWORD attributes = m_source.Attributes(name);
        // Must come before the mask test, because the invalid value has all bits set and would
        // pass it.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            break;
        constexpr DWORD kMountedFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
        if ((attributes & kMountedFolder) == kMountedFolder)
            return name;
    }
    return {};
}

bool CFolderTreeView::InCardSubtree(const FolderNode* node) const {
    for (; m_cardNode && node; node = node->parent)
        if (node == m_cardNode)
            return true;
    return false;
}

void CFolderTreeView::OnDeviceChange(WPARAM event, LPARAM record) {
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(record);
    // The record may be absent, and only a port record has the name read below, so both are
    // checked before the second cast.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_PORT) {
        InvalidatePane();
        return;
    }
    const WCHAR* port = reinterpret_cast<const DEV_BROADCAST_PORT_W*>(record)->dbcp_name;
    if (event == DBT_DEVICEREMOVECOMPLETE) {
        if (std::u16string_view(port) != kCardPort)
            return;
        // The selection has to leave the card before RemoveNode frees the subtree, or m_selected
        // would point at a freed node. With "\SD Card\Music" selected, it moves to the root in row
        // 0.
        if (InCardSubtree(m_selected)) {
            m_selected = m_model->RowAt(0);
            SetTitle(m_selected);
            m_scrollPos = 0;
        }
        if (m_cardNode) {
            bool removed = m_model->RemoveNode(m_cardNode);
            m_cardNode = nullptr;
            if (removed)
                InvalidatePane();
        }
    } else if (event == DBT_DEVICEARRIVAL) {
        // An arrival is judged by the mounted folder, not by the port name, so nothing is added
        // until that folder exists.
        std::u16string card = FindCardFolder();
        if (!card.empty() && m_model->AddPath(card.c_str())) {
            // AddPath tells only whether it succeeded, so this second lookup fetches the node for
            // later removal.
            m_cardNode = m_model->FindOrAddPath(card.c_str(), false);
            InvalidatePane();
        }
    }
}

}  // namespace foldernav
