// EvlPopupMenu: the popup lies over the window while Track runs its modal loop; it holds the
// pen capture, so a tap anywhere reaches it: on a choosable entry the lift chooses it (a pen
// moved off first chooses nothing), elsewhere the tap dismisses the popup. Keys: up and down
// move over the choosable entries, Enter chooses, Escape dismisses.
#include "qvevl/evl_popup_menu.h"

#include "qvevl/aimage.h"
#include "modal_loop.h"
#include "popup_layout.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

// Shows a menu built from appended entries and returns the id of the chosen one, or 0 if it is
// dismissed. Track measures the entries, turns the layout into window rectangles in m_rects and
// blocks in the modal loop. Meanwhile OnEvent moves m_hot, and Finish stores the answer and sets
// the flag that ends the loop. Hit tests and painting both use m_rects and m_hot, so the
// highlighted entry is the one a lift or Enter picks. m_rects runs parallel to m_entries and is
// filled only during a run, so entries must be appended before Track.
int Width(const AImage* p) {
    return p && p->IsValid() ? p->GetWidth() : 0;
}

int Height(const AImage* p) {
    return p && p->IsValid() ? p->GetHeight() : 0;
}

}  // namespace

// Starts hidden with an empty rectangle; Track sets the place and size for each run.
EvlPopupMenu::EvlPopupMenu(EvlManager* manager, const WCHAR* name, Evl* parent)
    : Evl(manager, name, parent, Rect(), nullptr, 0, nullptr) {
    Show(FALSE);
}

// Refused while the popup is up, since a new entry would have no rectangle in m_rects.
BOOL EvlPopupMenu::AppendMenuW(UINT flags, UINT id, AImage* picture, AImage* picture2,
                               const WCHAR* text) {
    if (m_tracking)
        return FALSE;
    m_entries.push_back({flags, id, picture, picture2, text ? text : u""});
    return TRUE;
}

// Answers false for an index out of range, so the -1 from EntryAt can be passed straight in.
bool EvlPopupMenu::Choosable(int index) const {
    if (index < 0 || index >= int(m_entries.size()))
        return false;
    return !(m_entries[index].flags & (EVLMF_GRAYED | EVLMF_SEPARATOR));
}

int EvlPopupMenu::EntryAt(int x, int y) const {
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].Contains(x, y))
            return int(i);
    return -1;
}

Rect EvlPopupMenu::GetEntryRect(int index) const {
    return index >= 0 && index < int(m_rects.size()) ? m_rects[index] : Rect();
}

// The index must be -1 or valid in m_rects; it is not checked here. Just the old and the new entry
// are updated, not the whole popup.
void EvlPopupMenu::SetHot(int index) {
    if (index == m_hot)
        return;
    if (m_hot >= 0)
        Update(&m_rects[m_hot]);
    m_hot = index;
    if (m_hot >= 0)
        Update(&m_rects[m_hot]);
}

// Walks round the entries until it meets a choosable one, and leaves m_hot alone if there is none.
void EvlPopupMenu::MoveHot(int step) {
    int count = int(m_entries.size());
    for (int i = 1; i <= count; ++i) {
        // With nothing hot, the start is chosen so that down lands on the first entry and up on
        // the last. For 4 entries, down gives (-1 + 1 + 8) % 4 = 0 and up gives (0 - 1 + 8) % 4 =
        // 3. Adding count * 2 keeps the sum from going negative, where % would give a negative
        // index.
        int next = ((m_hot < 0 ? (step > 0 ? -1 : 0) : m_hot) + step * i + count * 2) % count;
        if (Choosable(next)) {
            SetHot(next);
            return;
        }
    }
}

// Only records the result; the popup is taken down by Track once the loop sees m_done.
void EvlPopupMenu::Finish(UINT answer) {
    m_answer = answer;
    m_done = true;
}

// Also returns 0 when it cannot run: already tracking, no entries or no window. An entry with id 0
// therefore looks like a dismissal to the caller.
UINT EvlPopupMenu::Track(UINT flags, int x, int y) {
    EvlManager* manager = GetManager();
    if (m_tracking || m_entries.empty() || !manager || !manager->GetWindow())
        return 0;
    qvevl::PopupMetrics metrics;
    // An appearance word of 0 means unset, and the manager's item height is used.
    if (int height = int(manager->GetAppearance(EvlManager::kEntryHeightWord)))
        metrics.entryHeight = height;
    else
        metrics.entryHeight = manager->GetItemHeight();
    int separator = int(manager->GetAppearance(EvlManager::kSeparatorHeightWord));
    // A third of the entry height but at least 3: entries 24 high give 8, entries 6 high give 3
    // rather than 2.
    metrics.separatorHeight = separator ? separator : std::max(metrics.entryHeight / 3, 3);
    metrics.padding = int(manager->GetAppearance(EvlManager::kPaddingWord));
    // The plain check mark starts 3 pixels in and is 10 wide, so it fits the minimum of 16.
    metrics.checkWidth = std::max(Width(m_check), 16);
    std::vector<qvevl::PopupEntrySize> sizes;
    // The larger of the two pictures is measured, so the text does not shift when a hot entry
    // swaps to its second one.
    for (const Entry& e : m_entries)
        sizes.push_back({bool(e.flags & EVLMF_SEPARATOR), bool(e.flags & EVLMF_COLUMNBREAK),
                         std::max(Width(e.picture), Width(e.picture2)),
                         std::max(Height(e.picture), Height(e.picture2)),
                         qvevl::MeasureText(manager, e.text.c_str())});
    qvevl::PopupLayout layout = qvevl::LayOutPopup(sizes, metrics);
    const Rect& screen = manager->GetRoot()->GetRect();
    POINT at = qvevl::PlacePopup(flags, x, y, layout.width, layout.height, screen.GetWidth(),
                                 screen.GetHeight());
    // The layout's rectangles start from the popup's own corner; adding the chosen position gives
    // the window coordinates that pen events use.
    m_rects.clear();
    for (const Rect& r : layout.entries)
        m_rects.push_back({at.x + r.GetX(), at.y + r.GetY(), r.GetWidth(), r.GetHeight()});
    m_pictureX = layout.pictureX, m_textX = layout.textX;
    Move(at.x, at.y);
    Resize(layout.width, layout.height);

    Evl* oldFocus = manager->GetFocus();
    // Reset before the popup is shown, so a finished flag or hot entry from the last run cannot
    // end or colour this one.
    m_tracking = true, m_done = false, m_answer = 0, m_hot = -1;
    SetParent(GetParent());  // on top of whatever was made since
    Show(TRUE);
    manager->SetCapture(this);
    manager->SetFocus(this);
    qvevl::RunModalLoop(manager->GetWindow(), [this, manager] {
        // A lift ends any capture; the popup takes the pen again for the next tap.
        if (!manager->GetCapture())
            manager->SetCapture(this);
        return m_done;
    });
    // Released only if the popup still holds it, so a capture taken by another widget survives.
    if (manager->GetCapture() == this)
        manager->ReleaseCapture();
    manager->SetFocus(oldFocus);
    Show(FALSE);
    m_tracking = false;
    m_rects.clear();
    return m_answer;
}

int EvlPopupMenu::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    if (Evl::OnEvent(event, a, b))
        return 1;
    if (!m_tracking)
        return 0;
    int x = int(a), y = int(b);
    switch (event) {
    // A press outside dismisses at once, without waiting for the lift. A press on a separator or
    // grayed entry just clears the highlight.
    case EVL_PENDOWN:
        if (!GetRect().Contains(x, y)) {
            Finish(0);
            return 1;
        }
        SetHot(Choosable(EntryAt(x, y)) ? EntryAt(x, y) : -1);
        return 1;
    // Once the pen has left the entry, coming back does not light it again; a new press is needed.
    // Moves arrive without a press too while the capture is held, so they can also clear a
    // highlight set by the keys.
    case EVL_PENMOVE:
        if (m_hot >= 0 && EntryAt(x, y) != m_hot)
            SetHot(-1);
        return 1;
    // With nothing hot the lift is ignored, so the lift of a press made before the popup opened
    // does not close it.
    case EVL_PENUP:
        if (m_hot >= 0 && EntryAt(x, y) == m_hot)
            Finish(m_entries[m_hot].id);
        return 1;
    case EVL_KEYDOWN:
        if (a == VK_ESCAPE)
            Finish(0);
        else if (a == VK_RETURN && m_hot >= 0)
            Finish(m_entries[m_hot].id);
        else if (a == VK_UP || a == VK_DOWN)
            MoveHot(a == VK_UP ? -1 : 1);
        // Keys without a meaning here are swallowed as well, so none goes on to a parent during
        // the run.
        return 1;
    default:
        return 0;
    }
}

void EvlPopupMenu::PaintEntry(const EvlPaint& paint, int index) {
    EvlManager* manager = GetManager();
    const Entry& e = m_entries[index];
    const Rect& r = m_rects[index];
    DWORD text = qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kTextColourWord));
    DWORD back = qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kBackColourWord));
    if (e.flags & EVLMF_SEPARATOR) {
        qvevl::FillArea(paint, {r.GetX() + 4, r.GetY() + r.GetHeight() / 2, r.GetWidth() - 8, 1},
                        text);
        return;
    }
    bool hot = index == m_hot;
    if (hot)  // the entry under the pen: the colours change places
        qvevl::FillArea(paint, r, text);
    DWORD ink = hot ? back : text;
    // The mask drops the lowest bit of each channel so that the shift cannot spill into the next
    // one. For text 0x202020 on 0xE6E6E6 this gives 0x101010 + 0x737373 = 0x838383.
    if (e.flags & EVLMF_GRAYED)  // halfway to the background
        ink = (((ink & 0xFEFEFE) >> 1) + ((back & 0xFEFEFE) >> 1));
    int pad = int(manager->GetAppearance(EvlManager::kPaddingWord));
    if (e.flags & EVLMF_CHECKED) {
        int checkX = r.GetX() + pad, midY = r.GetY() + r.GetHeight() / 2;
        if (Width(m_check))
            qvevl::DrawPicture(paint, m_check, checkX, midY - Height(m_check) / 2);
        else
            qvevl::FillArea(paint, {checkX + 3, midY - 5, 10, 10}, ink);
    }
    // The second picture replaces the first only while the entry is hot and has one.
    AImage* picture = hot && e.picture2 ? e.picture2 : e.picture;
    if (Width(picture))
        qvevl::DrawPicture(paint, picture, r.GetX() + m_pictureX,
                           r.GetY() + (r.GetHeight() - Height(picture)) / 2,
                           e.flags & EVLMF_GRAYED ? 128 : -1);
    qvevl::DrawLabel(paint, manager,
                     {r.GetX() + m_textX, r.GetY(), r.GetWidth() - m_textX, r.GetHeight()},
                     e.text.c_str(), ink, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void EvlPopupMenu::PaintDefault(const EvlPaint& paint) {
    EvlManager* manager = GetManager();
    qvevl::FillArea(paint, GetRect(),
                    qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kBackColourWord)));
    qvevl::FrameArea(paint, GetRect(),
                     qvevl::RgbFromColorref(manager->GetAppearance(EvlManager::kFrameColourWord)));
    // Entries outside the area being painted are skipped, which keeps a highlight change cheap.
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (!qvevl::PaintArea(paint).Intersect(m_rects[i]).IsEmpty())
            PaintEntry(paint, int(i));
}
