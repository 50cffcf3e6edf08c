// EvlPropertySheet: layout, tabs, the six buttons and the modal run. The sheet's buttons are
// its children with the sheet as owner, so their taps arrive here as event 13 with the
// button's number; the tabs are painted by the sheet and hit-tested on its own pen down.
#include "qvevl/evl_property_sheet.h"

#include "qvevl/afk.h"
#include "qvevl/aimage.h"
#include "qvevl/evl_button.h"
#include "modal_loop.h"
#include "widget_drawing.h"

#include <windows.h>

#include <algorithm>

namespace {

// Runs a dialog of tabbed pages over a title bar, a tab bar and a body, and answers IDOK or
// IDCANCEL from DoModal. SetActivePage swaps the page shown in the body, and the old page can
// refuse to give way. Button notices reach OnEvent, and the OK and cancel handlers set m_done,
// which ends the modal loop. Positions come from m_attributes and the picture sizes, so LayOut has
// to run after either changes. Sheet and pages point at each other, and each side's destructor
// clears the other's pointer.
enum SheetPicture { kTitleBar = 0, kTabBar = 1, kBody = 2, kFirstButton = 3 };
// Three background pictures, then four states for each of the six buttons: 3 + 6 * 4.
constexpr int kSheetPictures = 27;
// Sizes without pictures: the tools' title bar and tab bar pictures are 56 and 66 high.
constexpr int kPlainTitleHeight = 56;
constexpr int kPlainTabBarHeight = 66;
constexpr int kPlainButtonWidth = 120;
constexpr int kPlainButtonHeight = 44;
constexpr int kPlainTitleButton = 44;

// The position of a name is that button's id, and EvlSheetButton values index m_buttons in the
// same way, so this order must agree with them.
const WCHAR* const kButtonNames[] = {u"OK", u"Cancel", u"Reset", u"X", u"?", u"_"};

int HeightOr(const AImage* p, int fallback) {
    return p && p->IsValid() ? p->GetHeight() : fallback;
}

// Only the normal picture is measured, and its size is used for the button in all its states.
Rect SizeOf(const EvlButton* button, int width, int height) {
    AImage* p = button->GetImage(0);
    return p && p->IsValid() ? Rect(0, 0, p->GetWidth(), p->GetHeight())
                             : Rect(0, 0, width, height);
}

}  // namespace

// Spreads the tabs evenly, 17 in from each side with gaps of 10. For a width of 800 and 3 pages,
// step is 766 / 3 = 255, so the tabs start at 17, 272 and 527 and are 245 wide. The clamp makes 0
// pages count as 1, which avoids a division by zero and which AddPage relies on for its first
// page.
EVLPROPSHATTRIB DefaultSheetAttributes(int sheetWidth, int pageCount) {
    EVLPROPSHATTRIB a{};
    int count = std::clamp(pageCount, 1, EVLPROPSHATTRIB::kMaxTabs);
    int step = (sheetWidth - 34) / count;
    for (int i = 0; i < count; ++i)
        a.tabRects[i] = {17 + step * i, 16, step - 10, 50};
    // Origins pack x in the low word and y in the high word, counted from the sheet's corner; the
    // tab rectangles count from the tab bar's corner.
    a.titleOrigin = MAKELONG(40, 18);
    a.titleWidth = 320;
    a.tabIconGap = 8;
    a.fontHeight = 20;
    // For this pair x is the right edge of the button row, not its left: LayOut places the buttons
    // leftwards from it.
    a.buttonsOrigin = MAKELONG(sheetWidth - 32, 4);
    a.tabTextColor = 0x7B7B7B;
    a.activeTabTextColor = a.titleTextColor = a.pageTextColor = 0xFFFFFF;
    a.lineColor = 0x808080;
    return a;
}

// A page has no parent and stays hidden until AddPage adopts it and SetActivePage shows it.
EvlPropertyPage::EvlPropertyPage(EvlManager* manager, const WCHAR* name, EvlCallback callback)
    : Evl(manager, name, nullptr, Rect(), nullptr, 0, callback) {
    Show(FALSE);
}

// Takes the page out of the sheet's list, so a page deleted early leaves no dangling pointer
// there.
EvlPropertyPage::~EvlPropertyPage() {
    if (m_sheet)
        m_sheet->RemovePage(this);
}

void EvlPropertyPage::AttachIcon(AImage* inactive, AImage* active, int count, int alpha) {
    m_inactiveIcon = count > 0 ? inactive : nullptr;
    // A single icon serves for both states.
    m_activeIcon = count > 1 ? active : inactive;
    m_iconAlpha = alpha;
}

// The last two numbers are ignored. The buttons must exist before LayOut, which moves all six.
EvlPropertySheet::EvlPropertySheet(EvlManager* manager, const WCHAR* name, Evl* parent,
                                   const Rect& rect, int firstPage, int, int)
    : Evl(manager, name, parent, rect, nullptr, 0, nullptr),
      m_firstPage(firstPage),
      m_attributes(DefaultSheetAttributes(rect.GetWidth(), 1)) {
    Show(FALSE);
    for (int i = 0; i < 6; ++i)
        m_buttons[i] = new EvlButton(manager, kButtonNames[i], this, Rect(), nullptr, 0, WORD(i),
                                     EVLBS_PUSH, this);
    LayOut();
}

// The pages are unlinked here, not deleted. Without this, a page destroyed later would call
// RemovePage on a sheet that is gone.
EvlPropertySheet::~EvlPropertySheet() {
    for (EvlPropertyPage* page : m_pages)
        page->m_sheet = nullptr;
    for (EvlButton*& button : m_buttons) {
        delete button;
        button = nullptr;
    }
}

void EvlPropertySheet::AttachResources(AImage** pictures, int count) {
    for (int i = 0; i < kSheetPictures; ++i) {
        AImage* p = pictures && i < count ? pictures[i] : nullptr;
        if (i < kFirstButton)
            SetImage(i, p);
        else
            m_buttons[(i - kFirstButton) / 4]->SetImage((i - kFirstButton) % 4, p);
    }
    // Button, title bar and tab bar sizes follow their pictures, so everything is placed again.
    LayOut();
}

// Fails for a null page or when the tabs are full. The page is linked both ways, and its place and
// size are set by LayOut.
BOOL EvlPropertySheet::AddPage(EvlPropertyPage* page) {
    if (!page || int(m_pages.size()) >= EVLPROPSHATTRIB::kMaxTabs)
        return FALSE;
    m_pages.push_back(page);
    page->m_sheet = this;
    page->SetParent(this);
    for (EvlButton* button : m_buttons)  // the buttons stay over the pages
        button->SetParent(this);
    // Tabs the tool has not placed (empty, or where the frame spread the pages before this
    // one) are spread over the bar again.
    int count = int(m_pages.size()), width = GetRect().GetWidth();
    EVLPROPSHATTRIB before = DefaultSheetAttributes(width, count - 1);
    EVLPROPSHATTRIB spread = DefaultSheetAttributes(width, count);
    // A tab still equal to the spread for one page fewer was never moved by the tool. At a width
    // of 800 the first page gets a tab 756 wide; adding a second finds it unchanged and narrows it
    // to 373, while a tab the tool has set elsewhere keeps its place.
    for (int i = 0; i < count; ++i)
        if (m_attributes.tabRects[i].IsEmpty() || m_attributes.tabRects[i] == before.tabRects[i])
            m_attributes.tabRects[i] = spread.tabRects[i];
    LayOut();
    return TRUE;
}

// Keeps m_active on the same page: with page 2 active, removing page 0 makes it 1. Removing the
// active page itself leaves -1, meaning no active page. It also runs from the page's destructor,
// so it does no more to the page than clear its link.
void EvlPropertySheet::RemovePage(EvlPropertyPage* page) {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end())
        return;
    if (int(it - m_pages.begin()) <= m_active)
        m_active = it - m_pages.begin() == m_active ? -1 : m_active - 1;
    page->m_sheet = nullptr;
    m_pages.erase(it);
}

EvlPropertyPage* EvlPropertySheet::GetActivePage() const {
    return m_active >= 0 && m_active < int(m_pages.size()) ? m_pages[m_active] : nullptr;
}

void EvlPropertySheet::GetAttributes(EVLPROPSHATTRIB* attributes) const {
    if (attributes)
        *attributes = m_attributes;
}

// Replaces the whole set, so a caller who wants to change one value should start from
// GetAttributes.
void EvlPropertySheet::SetAttributes(const EVLPROPSHATTRIB* attributes) {
    if (!attributes)
        return;
    m_attributes = *attributes;
    LayOut();
    Update();
}

Rect EvlPropertySheet::GetTabBarRect() const {
    const Rect& r = GetRect();
    int top = r.GetY() + HeightOr(GetImage(kTitleBar), kPlainTitleHeight);
    return {r.GetX(), top, r.GetWidth(), HeightOr(GetImage(kTabBar), kPlainTabBarHeight)};
}

// The body gets whatever height the title bar and tab bar leave.
Rect EvlPropertySheet::GetBodyRect() const {
    Rect tabs = GetTabBarRect();
    return {GetRect().GetX(), tabs.GetBottom(), GetRect().GetWidth(),
            GetRect().GetBottom() - tabs.GetBottom()};
}

// Places everything in window coordinates, so it must run again if the sheet itself moves or
// changes size.
void EvlPropertySheet::LayOut() {
    const Rect& r = GetRect();
    Rect body = GetBodyRect();
    for (EvlPropertyPage* page : m_pages) {
        page->Move(body.GetX(), body.GetY());
        page->Resize(body.GetWidth(), body.GetHeight());
    }
    // The title bar's buttons end at the attributes' right edge: close, change, help.
    int right = r.GetX() + LOWORD(m_attributes.buttonsOrigin);
    int top = r.GetY() + HIWORD(m_attributes.buttonsOrigin);
    // Works from right to left with gaps of 4. For the default attributes at a width of 800 and
    // plain buttons 44 wide, the right edge is 768, so close lands at 724, change at 676 and help
    // at 628 from the sheet's left.
    for (EvlSheetButton which : {EVLPSB_CLOSE, EVLPSB_CHANGE, EVLPSB_HELP}) {
        Rect size = SizeOf(m_buttons[which], kPlainTitleButton, kPlainTitleButton);
        right -= size.GetWidth();
        m_buttons[which]->Move(right, top);
        m_buttons[which]->Resize(size.GetWidth(), size.GetHeight());
        right -= 4;
    }
    // Reset at the body's bottom left, OK and Cancel at its bottom right.
    int x = r.GetRight() - 16;
    // Cancel comes first because x runs leftwards. In a sheet 800 wide with plain buttons 120
    // wide, Cancel is at 664 and OK at 532; Reset ignores x and starts 16 from the left.
    for (EvlSheetButton which : {EVLPSB_CANCEL, EVLPSB_OK, EVLPSB_RESET}) {
        Rect size = SizeOf(m_buttons[which], kPlainButtonWidth, kPlainButtonHeight);
        x = which == EVLPSB_RESET ? r.GetX() + 16 : x - size.GetWidth();
        m_buttons[which]->Move(x, body.GetBottom() - size.GetHeight() - 12);
        m_buttons[which]->Resize(size.GetWidth(), size.GetHeight());
        x -= 12;
    }
}

// Returns FALSE for a bad index or when the old page refuses to be left. Choosing the page that is
// already active succeeds without calling its hooks.
BOOL EvlPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= int(m_pages.size()))
        return FALSE;
    if (index == m_active)
        return TRUE;
    if (EvlPropertyPage* old = GetActivePage()) {
        // Asked before anything changes, so a refusal leaves the old page visible and active.
        if (!old->OnKillActive())
            return FALSE;
        old->Show(FALSE);
    }
    // Set before the new page's hook runs, so GetActivePage already names the new page there.
    m_active = index;
    EvlPropertyPage* page = m_pages[index];
    page->Show(TRUE);
    GetManager()->SetFocus(page);  // before the page's own activation, which may move it on
    page->OnSetActive();
    Update();
    return TRUE;
}

// Blocks until a button ends the sheet. Without a window or pages it answers IDCANCEL at once.
int EvlPropertySheet::DoModal() {
    EvlManager* manager = GetManager();
    if (!manager || !manager->GetWindow() || m_pages.empty())
        return IDCANCEL;
    Evl* oldFocus = manager->GetFocus();
    m_done = false;
    // Stands unless PressOk replaces it, so a loop that ends in some other way counts as a cancel.
    m_answer = IDCANCEL;
    SetParent(GetParent());  // over everything made before the sheet runs
    LayOut();
    Show(TRUE);
    // Forces a full activation below even if the same page was active when the sheet last ran;
    // otherwise SetActivePage would return early.
    m_active = -1;
    // A first page of 5 with 3 pages becomes 2. The test for empty pages above keeps the upper
    // bound from falling below 0.
    SetActivePage(std::clamp(m_firstPage, 0, int(m_pages.size()) - 1));
    qvevl::RunModalLoop(manager->GetWindow(), [this] { return m_done; });
    Show(FALSE);
    manager->SetFocus(oldFocus);
    return m_answer;
}

// Only the active page can refuse. After that all pages get OnOk before the first OnApply, so a
// page may count on the others having taken in their values by the time it applies.
void EvlPropertySheet::PressOk() {
    EvlPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    for (EvlPropertyPage* page : m_pages)
        page->OnOk();
    for (EvlPropertyPage* page : m_pages)
        page->OnApply();
    m_answer = IDOK;
    m_done = true;
}

// Serves both Cancel and close. The active page may veto; otherwise every page hears of the
// cancel, including ones that were not opened.
void EvlPropertySheet::PressCancel() {
    EvlPropertyPage* active = GetActivePage();
    if (active && !active->OnQueryCancel())
        return;
    for (EvlPropertyPage* page : m_pages)
        page->OnCancel();
    m_answer = IDCANCEL;
    m_done = true;
}

// Affects the active page alone and leaves the sheet open.
void EvlPropertySheet::PressReset() {
    if (EvlPropertyPage* active = GetActivePage()) {
        active->OnReset();
        active->Update();
    }
}

int EvlPropertySheet::OnEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    if (Evl::OnEvent(event, a, b))
        return 1;
    switch (event) {
    case EVL_NOTIFY:
        // The low word holds the button's id, as EvlButton::Click packs it.
        switch (LOWORD(a)) {
        case EVLPSB_OK:
            PressOk();
            return 1;
        case EVLPSB_CANCEL:
        case EVLPSB_CLOSE:
            PressCancel();
            return 1;
        case EVLPSB_RESET:
            PressReset();
            return 1;
        case EVLPSB_HELP:
            if (AFK* app = AFK::GetApp())
                app->PopupVersionInfo();
            return 1;
        // Hides the window but leaves m_done alone, so the sheet is still running when the window
        // is shown again.
        case EVLPSB_CHANGE:
            GetManager()->Minimize();
            return 1;
        default:
            return 0;
        }
    case EVL_PENDOWN: {
        Rect bar = GetTabBarRect();
        // The stored tab rectangles are shifted by the bar's corner to match the pen. If tabs
        // overlap, the first one takes the press.
        for (size_t i = 0; i < m_pages.size(); ++i) {
            const Rect& t = m_attributes.tabRects[i];
            if (Rect(bar.GetX() + t.GetX(), bar.GetY() + t.GetY(), t.GetWidth(), t.GetHeight())
                    .Contains(int(a), int(b))) {
                SetActivePage(int(i));
                break;
            }
        }
        return 1;  // the sheet covers what lies under it
    }
    case EVL_PENMOVE:
    case EVL_PENUP:
        return 1;
    default:
        return 0;
    }
}

void EvlPropertySheet::PaintTabs(const EvlPaint& paint) {
    Rect bar = GetTabBarRect();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const Rect& t = m_attributes.tabRects[i];
        Rect tab(bar.GetX() + t.GetX(), bar.GetY() + t.GetY(), t.GetWidth(), t.GetHeight());
        bool active = int(i) == m_active;
        EvlPropertyPage* page = m_pages[i];
        // With a tab bar picture the tabs get no fill of their own; just the icon and text go over
        // it.
        if (!GetImage(kTabBar))
            qvevl::FillArea(paint, tab, active ? 0x2B4A73 : 0x1B2A3D);
        int textX = tab.GetX() + 8;
        if (AImage* icon = page->GetIcon(active); icon && icon->IsValid()) {
            qvevl::DrawPicture(paint, icon, textX,
                               tab.GetY() + (tab.GetHeight() - icon->GetHeight()) / 2,
                               page->GetIconAlpha());
            // For a tab at 17 with an icon 32 wide and a gap of 8, the text starts at 17 + 8 + 32
            // + 8 = 65. Without an icon it starts at 25.
            textX += icon->GetWidth() + m_attributes.tabIconGap;
        }
        COLORREF ink = active ? m_attributes.activeTabTextColor : m_attributes.tabTextColor;
        qvevl::DrawLabel(
            paint, GetManager(), {textX, tab.GetY(), tab.GetRight() - textX, tab.GetHeight()},
            page->GetName(), qvevl::RgbFromColorref(ink), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // Drawn after the tabs, since their fill may cover the bar's bottom row.
    qvevl::FillArea(paint, {bar.GetX(), bar.GetBottom() - 1, bar.GetWidth(), 1},
                    qvevl::RgbFromColorref(m_attributes.lineColor));
}

// The three backgrounds come first because the tabs and the title text are drawn over them.
void EvlPropertySheet::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    Rect bar = GetTabBarRect(), body = GetBodyRect();
    Rect title(r.GetX(), r.GetY(), r.GetWidth(), bar.GetY() - r.GetY());
    if (!qvevl::DrawPicture(paint, GetImage(kTitleBar), title.GetX(), title.GetY()))
        qvevl::FillArea(paint, title, 0x13243D);
    if (!qvevl::DrawPicture(paint, GetImage(kTabBar), bar.GetX(), bar.GetY()))
        qvevl::FillArea(paint, bar, 0x0F1C2E);
    if (!qvevl::DrawPicture(paint, GetImage(kBody), body.GetX(), body.GetY()))
        qvevl::FillArea(paint, body, 0x2A3442);
    PaintTabs(paint);
    // The sheet's own name is the title. If it is empty, the active page's name is used, so the
    // title then changes with the tab.
    const WCHAR* text = GetName()[0] || !GetActivePage() ? GetName() : GetActivePage()->GetName();
    int x = r.GetX() + LOWORD(m_attributes.titleOrigin),
        y = r.GetY() + HIWORD(m_attributes.titleOrigin);
    qvevl::DrawLabel(paint, GetManager(), {x, y, m_attributes.titleWidth, title.GetBottom() - y},
                     text, qvevl::RgbFromColorref(m_attributes.titleTextColor),
                     DT_LEFT | DT_TOP | DT_SINGLELINE);
}
