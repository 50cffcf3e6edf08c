// EvlComboBox: the box, its entries and the choice. Opening makes an EvlComboList on the
// manager's root for as long as the list is open.
#include "qvevl/evl_combo_box.h"

#include "qvevl/aimage.h"
#include "qvevl/evl_scroll.h"
#include "combo_list.h"
#include "modal_loop.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

// Holds the entries and the current index, paints the closed box and runs the open list. A
// completed press, Enter or space takes OnEvent into DropDown, which does not return until the
// list reports that it is done; the index it chose then goes to Choose. A choice made that way is
// reported to the parent, while one set by SetCurSel is not. m_list is set just for the length of
// that run, so it also tells whether the list is open, and the list queries answer with empty
// values without it.
enum BoxPicture {
    kLeft = 0,
    kMiddle = 1,
    kDownButton = 2
};  // button +1 pressed, +2 focused, +3 disabled
// The left and middle pictures plus four button states: the last slot is kDownButton + 3 = 5.
constexpr int kBoxPictures = 6;
constexpr int kScrollPictures = 19;

// A missing or invalid picture counts as 0 wide, which PaintDefault takes as a sign to use a
// square button.
int Width(const AImage* p) {
    return p && p->IsValid() ? p->GetWidth() : 0;
}

}  // namespace

EvlComboBox::EvlComboBox(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                         int listHeight)
    : Evl(manager, name, parent, rect, nullptr, 0, nullptr),
      m_id(manager ? manager->NewControlId() : 0),
      m_listHeight(listHeight) {}

EvlComboBox::~EvlComboBox() = default;

// Each call overwrites all the slots. A picture missing from a shorter array becomes null, so none
// from an earlier call stays behind.
void EvlComboBox::AttachResources(AImage** pictures, int count, AImage** scrollPictures,
                                  int scrollCount) {
    for (int i = 0; i < kBoxPictures; ++i)
        SetImage(i, pictures && i < count ? pictures[i] : nullptr);
    // Padded with nulls to the full count, so DropDown hands the list the same number of slots
    // however few were given.
    m_scrollPictures.assign(kScrollPictures, nullptr);
    for (int i = 0; scrollPictures && i < std::min(scrollCount, kScrollPictures); ++i)
        m_scrollPictures[i] = scrollPictures[i];
}

// Returns the new entry's index, which is 0 for the first. Null text is stored as an empty string,
// and the current choice does not change.
int EvlComboBox::AddString(const WCHAR* text) {
    m_items.push_back({text ? text : u"", 0});
    return int(m_items.size()) - 1;
}

void EvlComboBox::ResetContent() {
    m_items.clear();
    m_current = -1;
    Update();
}

// The pointer leads into the entry's own string, so it holds only until the entries change.
// PaintDefault relies on the empty answer for -1 when nothing is chosen.
const WCHAR* EvlComboBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[index].text.c_str() : u"";
}

BOOL EvlComboBox::SetItemData(int index, DWORD data) {
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_items[index].data = data;
    return TRUE;
}

DWORD EvlComboBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_items[index].data : 0;
}

// An index of -1 is valid and clears the choice. A bad index also answers -1 but leaves the old
// choice in place.
int EvlComboBox::SetCurSel(int index) {
    if (index < -1 || index >= GetCount())
        return -1;
    m_current = index;
    Update();
    return index;
}

// The path for the user's choice: a negative index or the entry already chosen changes nothing and
// sends no notice.
void EvlComboBox::Choose(int index) {
    if (index < 0 || index >= GetCount() || index == m_current)
        return;
    m_current = index;
    Update();
    // Sent last, so a parent that asks for the selection in its handler reads the new one.
    NotifyParent(m_id, 1);
}

// Events still arrive while the modal loop runs, so the test of m_list keeps a second list from
// opening over the first.
void EvlComboBox::DropDown() {
    EvlManager* manager = GetManager();
    if (m_list || m_items.empty() || !manager || !manager->GetWindow())
        return;
    int itemHeight = manager->GetItemHeight();
    // Two pixels of the height go to the frame. With m_listHeight 200 and entries 24 high, 198 /
    // 24 gives 8 rows; with 5 entries the list shrinks to 5 rows and is 122 high.
    int fit = std::max((m_listHeight - 2) / itemHeight, 1);
    int rows = std::min(fit, GetCount());
    int height = rows * itemHeight + 2;
    const Rect& screen = manager->GetRoot()->GetRect();
    int top = GetRect().GetBottom();
    // For a screen ending at 480, a box from 440 to 464 and a height of 122, 586 is too low and
    // 440 - 122 = 318 fits, so the list opens at 318. If neither side has room it stays below.
    if (top + height > screen.GetBottom() && GetRect().GetY() - height >= 0)
        top = GetRect().GetY() - height;  // no room below: it opens upwards
    Rect place(GetRect().GetX(), top, GetRect().GetWidth(), height);
    auto list = std::make_unique<EvlComboList>(this, place, rows, m_scrollPictures.data(),
                                               int(m_scrollPictures.size()));
    m_list = list.get();
    m_list->ShowEntry(std::max(m_current, 0));
    Evl* oldFocus = manager->GetFocus();
    manager->SetFocus(m_list);
    manager->SetCapture(m_list);
    qvevl::RunModalLoop(manager->GetWindow(), [this, manager] {
        // The scroll bar lets go of the pen at each lift; the list takes it back.
        if (!manager->GetCapture())
            manager->SetCapture(m_list);
        return m_list->Done();
    });
    // Read while the list still exists; it is destroyed a few lines further on.
    int chosen = m_list->Chosen();
    if (manager->GetCapture())
        manager->ReleaseCapture();
    manager->SetFocus(oldFocus);
    // Cleared before the list is destroyed, so no query can reach it through the pointer. Choose
    // comes after all of this because the parent's handler should find the box closed and the
    // focus restored.
    m_list = nullptr;
    list.reset();
    Choose(chosen);
}

Rect EvlComboBox::GetListRect() const {
    return m_list ? m_list->GetRect() : Rect();
}

int EvlComboBox::GetTopIndex() const {
    return m_list ? m_list->TopIndex() : 0;
}

Rect EvlComboBox::GetRowRect(int row) const {
    return m_list ? m_list->RowRect(row) : Rect();
}

int EvlComboBox::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    if (Evl::OnEvent(event, a, b))
        return 1;
    switch (event) {
    case EVL_PENDOWN:
    case EVL_PENMOVE:
    case EVL_PENUP:
        // Feed is told 0 for a pen inside the box and -1 outside. Its answer of 0 opens the list,
        // and this event returns only after the list has closed.
        if (m_press.Feed(this, event, GetRect().Contains(int(a), int(b)) ? 0 : -1) == 0)
            DropDown();
        return 1;
    case EVL_KEYDOWN:
        if (a == VK_RETURN || a == VK_SPACE) {
            DropDown();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void EvlComboBox::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    // Disabled wins over pressed, and pressed over focused. The number is also the offset from
    // kDownButton, and a state without a picture falls back to the normal one.
    int state = !IsEnabled() ? 3 : m_press.Pressed() == 0 ? 1 : GetManager()->GetFocus() == this ? 2 : 0;
    AImage* button =
        GetImage(kDownButton + state) ? GetImage(kDownButton + state) : GetImage(kDownButton);
    // Without a picture the button is as wide as the box is high: a box of 200 by 30 leaves 170
    // for the text.
    int buttonWidth = Width(button) ? Width(button) : r.GetHeight();
    Rect box(r.GetX(), r.GetY(), r.GetWidth() - buttonWidth, r.GetHeight());
    Rect arrow(box.GetRight(), r.GetY(), buttonWidth, r.GetHeight());
    if (GetImage(kMiddle)) {
        qvevl::DrawBar(paint, box, GetImage(kLeft), GetImage(kMiddle), nullptr);
    } else {
        qvevl::FillArea(paint, box, 0xFFFFFF);
        qvevl::FrameArea(paint, box, 0x5C6B7E);
    }
    if (!qvevl::DrawPicture(paint, button, arrow.GetX(), arrow.GetY())) {
        qvevl::FillArea(paint, arrow, state == 1 ? 0x3D8BFD : state == 3 ? 0x50555C : 0x2B4A73);
        int cx = arrow.GetX() + arrow.GetWidth() / 2, cy = arrow.GetY() + arrow.GetHeight() / 2;
        // Draws a triangle pointing down from six one-pixel rows, 11 wide at cx - 5 for the first
        // and 1 wide at cx for the last.
        for (int row = 0; row < 6; ++row)
            qvevl::FillArea(paint, {cx - 5 + row, cy - 3 + row, 11 - 2 * row, 1}, 0xFFFFFF);
    }
    DWORD ink = qvevl::RgbFromColorref(GetManager()->GetAppearance(EvlManager::kTextColourWord));
    qvevl::DrawLabel(
        paint, GetManager(), {box.GetX() + 8, box.GetY(), box.GetWidth() - 10, box.GetHeight()},
        GetItemText(m_current), IsEnabled() ? ink : 0x8A9099, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
