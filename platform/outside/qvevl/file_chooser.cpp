// FileChooser: the list scrolls by the scroll bar at its right edge, by the arrow and page
// keys, and is entered with a tap. The chooser holds the focus while it runs; it never holds
// the pen, so its cancel button and scroll bar get their taps as anywhere.
#include "file_chooser.h"

#include "qvevl/evl_button.h"
#include "qvevl/evl_scroll.h"
#include "modal_loop.h"
#include "widget_drawing.h"

#include <windows.h>

namespace qvevl {

namespace {

// Shows one folder as rows and lets the user walk the folders until a file is chosen or the
// chooser is cancelled. Open fills m_rows and sets up the scroll bar; m_top is the first row in
// view, and painting, RowAt and RowRect all count from it. Scrolling by bar or key goes through
// ScrollTo, which keeps m_top and the bar's position equal. A tap goes from RowAt through m_press
// to Activate, which opens a folder or ends Run. Run's loop watches m_done, while m_chosen tells a
// choice from a cancel.
constexpr int kScrollWidth = 40;
constexpr int kCancelWidth = 120;

}  // namespace

FileChooser::FileChooser(EvlManager* manager, const WCHAR* title, const std::u16string& startFolder,
                         std::function<bool(const WCHAR*)> accepts)
    : Evl(manager, u"FileChooser", nullptr, manager->GetRoot()->GetRect(), nullptr, 0, nullptr),
      m_title(title ? title : u""),
      m_accepts(std::move(accepts)) {
    const Rect& r = GetRect();
    m_cancel = std::make_unique<EvlButton>(
        manager, u"취소", this,
        Rect(r.GetRight() - kCancelWidth - 8, r.GetY() + 6, kCancelWidth, kHeaderHeight - 12),
        nullptr, 0, kCancelId, EVLBS_PUSH, this);
    m_scrollBar =
        std::make_unique<EvlScrollBar>(manager, u"ChooserScroll", this,
                                       Rect(r.GetRight() - kScrollWidth, r.GetY() + kHeaderHeight,
                                            kScrollWidth, r.GetHeight() - kHeaderHeight),
                                       nullptr, 0, this);
    // Comes last because Open already uses the scroll bar.
    Open(startFolder.empty() ? u"\\" : startFolder);
}

FileChooser::~FileChooser() {
    // The children go while the chooser, their parent and notify target, is still whole.
    m_scrollBar.reset();
    m_cancel.reset();
}

int FileChooser::VisibleRows() const {
    // Counts full rows only: a height of 600 leaves 544 under the header, which is 11 rows. At
    // least 1 is returned, so a page step always moves.
    return std::max((GetRect().GetHeight() - kHeaderHeight) / kRowHeight, 1);
}

void FileChooser::Open(const std::u16string& folder) {
    m_folder = folder;
    m_rows.clear();
    if (folder != u"\\")
        m_rows.push_back({u"..", true});
    for (FolderEntry& e : ListFolder(folder, m_accepts))
        m_rows.push_back(std::move(e));
    m_top = 0;
    // The range is in row indexes: 30 rows with 11 in view give 0 to 29 and a page of 11, and
    // ScrollTo then stops at 19.
    SCROLLINFO info{sizeof(info),        SIF_ALL, 0, std::max(int(m_rows.size()) - 1, 0),
                    UINT(VisibleRows()), 0,       0};
    // No redraw is asked for here, as the Update below follows anyway.
    m_scrollBar->SetScrollInfo(&info, FALSE);
    m_scrollBar->Show(int(m_rows.size()) > VisibleRows());
    Update();
}

std::vector<std::u16string> FileChooser::RowNames() const {
    std::vector<std::u16string> names;
    for (const FolderEntry& e : m_rows)
        names.push_back(e.name);
    return names;
}

// Uses the same row geometry as PaintDefault; the first row in view with the name wins.
Rect FileChooser::RowRect(const std::u16string& name) const {
    for (int i = m_top; i < int(m_rows.size()) && i < m_top + VisibleRows(); ++i)
        if (m_rows[i].name == name)
            return {GetRect().GetX(), GetRect().GetY() + kHeaderHeight + (i - m_top) * kRowHeight,
                    GetRect().GetWidth() - kScrollWidth, kRowHeight};
    return {};
}

int FileChooser::RowAt(int x, int y) const {
    int top = GetRect().GetY() + kHeaderHeight;
    if (y < top || x >= GetRect().GetRight() - kScrollWidth)
        return -1;
    // With m_top at 5, a point 100 pixels below the header lies in row 5 + 100 / 48 = 7.
    int index = m_top + (y - top) / kRowHeight;
    return index < int(m_rows.size()) ? index : -1;
}

void FileChooser::ScrollTo(int top) {
    // The inner max keeps the upper limit at 0 when the rows all fit, as std::clamp needs limits
    // in order.
    top = std::clamp(top, 0, std::max(int(m_rows.size()) - VisibleRows(), 0));
    m_scrollBar->SetScrollPos(top, TRUE);
    if (top != m_top) {
        m_top = top;
        Update();
    }
}

void FileChooser::Activate(int index) {
    // A copy, because Open clears m_rows, where the entry lives.
    const FolderEntry entry = m_rows[index];
    // Tested before the folder flag, which is set for this row too; joining the name would
    // lengthen the path instead of going up.
    if (entry.name == u"..") {
        Open(ParentFolder(m_folder));
    } else if (entry.folder) {
        Open(JoinPath(m_folder, entry.name));
    } else {
        m_path = JoinPath(m_folder, entry.name);
        m_chosen = true;
        m_done = true;
    }
}

bool FileChooser::Run(std::u16string* path) {
    EvlManager* manager = GetManager();
    Evl* oldFocus = manager->GetFocus();
    manager->SetFocus(this);
    // Both flags are reset so that the chooser can be run again.
    m_done = m_chosen = false;
    RunModalLoop(manager->GetWindow(), [this] { return m_done; });
    manager->SetFocus(oldFocus);
    // The caller's path is left untouched on a cancel, and a null pointer is accepted.
    if (m_chosen && path)
        *path = m_path;
    return m_chosen;
}

int FileChooser::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    switch (event) {
    case EVL_NOTIFY:
        if (LOWORD(a) == kCancelId)
            m_done = true;
        return 1;
    case EVL_SCROLLBAR: {
        int code = LOWORD(a), position = short(HIWORD(a)), rows = VisibleRows();
        // Indexed by the scroll code, so the order must stay that of SB_LINEUP (0) to SB_BOTTOM
        // (7). The entries may lie outside the list, such as m_top - 1 at the top or the row count
        // for the end; ScrollTo clamps them.
        int moves[] = {m_top - 1, m_top + 1, m_top - rows,      m_top + rows, position,
                       position,  0,         int(m_rows.size())};
        if (code >= 0 && code < int(std::size(moves)))
            ScrollTo(moves[code]);
        return 1;
    }
    case EVL_PENDOWN:
    case EVL_PENMOVE:
    case EVL_PENUP:
        // Points off the rows are fed as -1 too, so m_press sees the whole stroke.
        if (int row = m_press.Feed(this, event, RowAt(int(a), int(b))); row >= 0)
            Activate(row);
        return 1;
    case EVL_KEYDOWN:
        if (a == VK_ESCAPE)
            m_done = true;
        else if (a == VK_UP || a == VK_DOWN)
            ScrollTo(m_top + (a == VK_UP ? -1 : 1));
        return 1;
    default:
        return 0;
    }
}

void FileChooser::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    FillArea(paint, {r.GetX(), r.GetY(), r.GetWidth(), kHeaderHeight}, 0x13243D);
    FillArea(paint,
             {r.GetX(), r.GetY() + kHeaderHeight, r.GetWidth(), r.GetHeight() - kHeaderHeight},
             0x0F1822);
    int titleWidth = MeasureText(GetManager(), m_title.c_str());
    DrawLabel(paint, GetManager(), {r.GetX() + 16, r.GetY(), titleWidth + 4, kHeaderHeight},
              m_title.c_str(), 0xFFFFFF, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The title's left margin of 16, its width, and a gap of 16 before the folder.
    int folderX = r.GetX() + 32 + titleWidth;
    DrawLabel(paint, GetManager(),
              {folderX, r.GetY(), m_cancel->GetRect().GetX() - 8 - folderX, kHeaderHeight},
              m_folder.c_str(), 0x9FB3CF, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    int rows = VisibleRows();
    for (int i = m_top; i < int(m_rows.size()) && i < m_top + rows; ++i) {
        Rect row(r.GetX(), r.GetY() + kHeaderHeight + (i - m_top) * kRowHeight,
                 r.GetWidth() - kScrollWidth, kRowHeight);
        // Filled before the mark and the label, which have to lie on top.
        if (i == m_press.Pressed())
            FillArea(paint, row, 0x3D8BFD);
        const FolderEntry& e = m_rows[i];
        // A folder's mark: a small filled tab; a file's: an outlined sheet.
        Rect mark(row.GetX() + 16, row.GetY() + 12, 24, 24);
        if (e.folder)
            FillArea(paint, {mark.GetX(), mark.GetY() + 4, 24, 18}, 0xFFD166);
        else
            FrameArea(paint, {mark.GetX() + 3, mark.GetY(), 18, 24}, 0xE6EDF7);
        DrawLabel(paint, GetManager(),
                  {row.GetX() + 56, row.GetY(), row.GetWidth() - 64, kRowHeight}, e.name.c_str(),
                  0xE6EDF7, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        FillArea(paint, {row.GetX(), row.GetBottom() - 1, row.GetWidth(), 1}, 0x22324A);
    }
}

}  // namespace qvevl
