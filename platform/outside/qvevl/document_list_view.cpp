// DocumentListView: rows of the manager's item height; the row pressed is lifted on to open.
#include "document_list_view.h"

#include "qvevl/afk.h"
#include "document_list.h"
#include "widget_drawing.h"

#include <windows.h>

namespace qvevl {

namespace {

// Points into `path` itself, so the result lasts only as long as that string is unchanged. A path
// with no backslash is returned whole.
const WCHAR* FileName(const std::u16string& path) {
    size_t slash = path.find_last_of(u'\\');
    return path.c_str() + (slash == std::u16string::npos ? 0 : slash + 1);
}

}  // namespace

// `parent` must not be null, since the manager is taken from it. The application and the list are
// only pointed to, so both must outlive the view.
DocumentListView::DocumentListView(AFK* app, const DocumentList* list, Evl* parent,
                                   const WCHAR* name, const Rect& rect)
    : Evl(parent->GetManager(), name, parent, rect, nullptr, 0, nullptr),
      m_app(app),
      m_list(list) {}

int DocumentListView::RowAt(int x, int y) const {
    if (!GetRect().Contains(x, y))
        return -1;
    // Rows count from the view's top: with a height of 30, a point 65 below it is in row 2.
    int row = (y - GetRect().GetY()) / GetManager()->GetItemHeight();
    return row < int(m_list->Entries().size()) ? row : -1;
}

int DocumentListView::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    // A callback that handles the event keeps it from the rows.
    if (Evl::OnEvent(event, a, b))
        return 1;
    switch (event) {
    case EVL_PENDOWN:
    case EVL_PENMOVE:
    case EVL_PENUP:
        // Points off the rows are fed too, as -1, so m_press follows the whole stroke.
        if (int row = m_press.Feed(this, event, RowAt(int(a), int(b))); row >= 0)
            m_app->OpenRecentDocument(row);
        return 1;
    default:
        return 0;
    }
}

void DocumentListView::PaintDefault(const EvlPaint& paint) {
    FillArea(paint, GetRect(), 0x1B2A3D, 220);
    int height = GetManager()->GetItemHeight();
    const auto& entries = m_list->Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        Rect row(GetRect().GetX(), GetRect().GetY() + int(i) * height, GetRect().GetWidth(),
                 height);
        // Painted before the label, which would otherwise be covered.
        if (int(i) == m_press.Pressed())
            FillArea(paint, row, 0x3D8BFD);
        DrawLabel(paint, GetManager(), {row.GetX() + 12, row.GetY(), row.GetWidth() - 24, height},
                  FileName(entries[i].path), 0xE6EDF7, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        FillArea(paint, {row.GetX(), row.GetBottom() - 1, row.GetWidth(), 1}, 0x2B4A73);
    }
}

}  // namespace qvevl
