// The page set of the settings window (see settings_pages.h).
#include "settings_pages.h"

#include "alarm_page.h"
#include "datetime_page.h"
#include "display_page.h"
#include "focus_moves.h"
#include "info_page.h"
#include "page_titles.h"
#include "power_page.h"
#include "settings_ids.h"
#include "sound_page.h"
#include "system_page.h"
#include "tvout_page.h"

#include "device/key_repeat.h"
#include "device/registry_helpers.h"
#include "device/shell_link.h"
#include "skin/skin_control_info.h"
#include "skin/skin_view.h"

#include <nm_taskbar.h>

namespace setdesk {

namespace {

// The areas RefreshAll repaints: the move buttons, the menu and page, the side buttons.
constexpr RECT kMoveButtonsArea{0, 58, 55, 123};
constexpr RECT kMenuAndPageArea{55, 0, 745, 448};
constexpr RECT kSideButtonsArea{745, 188, 800, 448};
constexpr RECT kLeftMenuArea{0, 0, 248, 304};

void Invalidate(HWND window, const RECT& area) {
    if (window)
        InvalidateRect(window, &area, FALSE);
}

// The user data is the `this` that BuildPages registered, a CSettingsPages pointer. The cast is
// valid only for exactly that type.
CSettingsPages* PagesOf(void* userData) { return static_cast<CSettingsPages*>(userData); }

void OnDown(WPARAM wParam, LPARAM lParam, int id, void* pages, void*, void*, void*) {
    PagesOf(pages)->OnButtonDown(wParam, lParam, id);
}
void OnUp(WPARAM wParam, LPARAM lParam, int id, void* pages, void*, void*, void*) {
    PagesOf(pages)->OnButtonUp(wParam, lParam, id);
}
void OnEvent(WPARAM, LPARAM, int, void* pages, void*, void*, void*) {
    PagesOf(pages)->OnControlEvent();
}
// Both device contexts arrive as addresses of HDC variables, not as handles, hence the
// dereferencing.
void OnAfterPaint(WPARAM, LPARAM, int, void*, void* paintDc, void* memoryDc, void* update) {
    if (paintDc && memoryDc)
        TaskBarPaint(*static_cast<HDC*>(paintDc), *static_cast<HDC*>(memoryDc),
                     static_cast<const RECT*>(update));
}

bool IsValueKey(int id) {
    return id == kFieldIncreaseKey || id == kIncreaseKey || id == kFieldDecreaseKey ||
           id == kDecreaseKey;
}

}  // namespace

CSettingsPages::CSettingsPages(SettingsContext& ctx) : m_ctx(ctx) {}

CSettingsPages::~CSettingsPages() = default;

// A page's number is its index in m_pages, so slot 0 stays empty. A page the model lacks leaves
// its slot null and gets no handlers.
void CSettingsPages::BuildPages(skin::CSkinEventDispatcher& dispatcher) {
    m_pages[kPageDisplay] = std::make_unique<CDisplayPage>(m_ctx);
    if (PageExists(m_ctx.Model(), kPageTvOut))
        m_pages[kPageTvOut] = std::make_unique<CTVOutPage>(m_ctx);
    m_pages[kPageSound] = std::make_unique<CSoundPage>(m_ctx);
    m_pages[kPageDateTime] = std::make_unique<CDateTimePage>(m_ctx);
    m_pages[kPageAlarm] = std::make_unique<CAlarmPage>(m_ctx);
    m_pages[kPageSystem] = std::make_unique<CSystemPage>(m_ctx);
    m_pages[kPagePower] = std::make_unique<CPowerPage>(m_ctx);
    m_pages[kPageInfo] = std::make_unique<CInfoPage>(m_ctx);
    for (int page = 1; page <= kPageCount; ++page) {
        if (!m_pages[page])
            continue;
        dispatcher.RegisterHandler(this, WM_LBUTTONDOWN, OnDown, page);
        dispatcher.RegisterHandler(this, WM_LBUTTONUP, OnUp, page);
        dispatcher.RegisterHandler(this, skin::SKIN_AFTER_PAINT, OnAfterPaint, page);
        dispatcher.RegisterHandler(this, kSettingControlEvent, OnEvent, page);
    }
}

// Null for page 0, for a number out of range and for a page the model lacks, so callers with a
// variable page number test the result.
SettingsPage* CSettingsPages::Page(int page) const {
    return page >= 1 && page <= kPageCount ? m_pages[page].get() : nullptr;
}
// The static casts here and below rely on BuildPages putting exactly these types into these slots.
// Before it has run they return null.
CDisplayPage* CSettingsPages::Display() const {
    return static_cast<CDisplayPage*>(m_pages[kPageDisplay].get());
}
CSystemPage* CSettingsPages::System() const {
    return static_cast<CSystemPage*>(m_pages[kPageSystem].get());
}
CPowerPage* CSettingsPages::Power() const {
    return static_cast<CPowerPage*>(m_pages[kPagePower].get());
}
CAlarmPage* CSettingsPages::Alarm() const {
    return static_cast<CAlarmPage*>(m_pages[kPageAlarm].get());
}

int CSettingsPages::OnButtonDown(WPARAM wParam, LPARAM lParam, int id) {
    if (id == -1) {
        m_pressed = -1;
        return -1;
    }
    m_pressed = id;
    skin::SkinControlInfo control;
    const bool known = m_ctx.kit.Store().GetControlInfo(id, &control);
    // A control with the no-feedback style skips the press action, but it is still remembered in
    // m_pressed, so its release acts. A control the store does not know is pressed like an
    // ordinary one.
    if (!known || !(control.style & skin::kStyleNoFeedback))
        DoPress(wParam, lParam, id);
    // Repeats of a held key come with wParam 0 and click no more.
    if (m_ctx.record.buttonSound != 0 && wParam != 0)
        PlayClickSound();
    return 1;
}

int CSettingsPages::OnButtonUp(WPARAM wParam, LPARAM lParam, int id) {
    // Comes before the id is looked at, so that a finger lifted outside every control also ends
    // the repeat.
    StopTouchRepeat(m_ctx.Window());
    if (id == -1) {
        m_pressed = -1;
        return -1;
    }
    // A release counts only on the control that was pressed: pressing 110 and letting go on 101
    // neither quits nor minimises.
    if (id == m_pressed)
        DoRelease(wParam, lParam, id);
    m_pressed = -1;
    return 1;
}

void CSettingsPages::StartRepeat(WPARAM wParam, LPARAM lParam, int key) {
    SettingsPage* page = Page(m_ctx.Page());
    const bool leftRight = key == kLeftKey || key == kRightKey;
    if (leftRight && page && page->IsTwoChoiceRow(m_ctx.focusedRow))
        return;
    StartTouchRepeat(m_ctx.Window(), wParam, lParam);
}

void CSettingsPages::DoPress(WPARAM wParam, LPARAM lParam, int id) {
    // Fetched before the branches that switch pages, so it is the page that was showing at the
    // press. Those branches do not use it.
    SettingsPage* page = Page(m_ctx.Page());
    if (id >= kFirstMenuRow && id < kFirstMenuRow + kPageCount) {
        // Id 132 gives page 3 (132 - 130 + 1). If the model lacks the target page, the current one
        // stays, but the focus still goes to the menu.
        const int target = id - kFirstMenuRow + 1;
        if (PageExists(m_ctx.Model(), target))
            m_ctx.kit.SetCurrentPage(target);
        m_ctx.focusedRow = 0;
        RefreshAll();
    } else if (id == kUpKey || id == kDownKey) {
        // Starts the repeat directly, without StartRepeat's two-choice test, because these keys
        // move the focus and flip no value. MoveFocus may return another page as well as another
        // row.
        StartTouchRepeat(m_ctx.Window(), wParam, lParam);
        const Focus focus = MoveFocus(m_ctx.Model(), {m_ctx.Page(), m_ctx.focusedRow}, id);
        m_ctx.kit.SetCurrentPage(focus.page);
        m_ctx.focusedRow = focus.row;
        RefreshAll();
    } else if (id == kLeftKey || id == kRightKey) {
        StartRepeat(wParam, lParam, id);
        // With the focus in the left menu (row 0) there is no row to step, so the key changes
        // nothing.
        if (page && m_ctx.focusedRow) {
            page->StepLeftRight(id);
            page->RedrawRow(m_ctx.focusedRow, true);
        }
    } else if (IsValueKey(id)) {
        StartRepeat(wParam, lParam, id);
        if (page && m_ctx.focusedRow) {
            page->StepValue(id);
            page->RedrawRow(m_ctx.focusedRow, true);
        }
    } else if (id == kMenuButton) {
        CommitPendingEdits();
        RefreshAll();
    } else if (id == kQuitButton) {
        // Quitting is split in two: the press commits and stores page and row, and the release in
        // DoRelease closes the window.
        CommitPendingEdits();
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Mode",
                            static_cast<DWORD>(m_ctx.Page()));
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Sub Mode",
                            static_cast<DWORD>(m_ctx.focusedRow));
    } else if (page) {
        page->OnPress(wParam, lParam, id);
    }
}

void CSettingsPages::DoRelease(WPARAM wParam, LPARAM lParam, int id) {
    if (id == kQuitButton) {
        if (m_ctx.Window())
            PostMessageW(m_ctx.Window(), WM_DESTROY, 0, 0);
    } else if (id == kMenuButton) {
        if (m_ctx.Window())
            ShowWindow(m_ctx.Window(), SW_MINIMIZE);
    } else if (id == kMoveRight) {
        // The first row is chosen only when coming from the menu; a row that already has the focus
        // keeps it.
        if (m_ctx.focusedRow == 0)
            m_ctx.focusedRow = FirstRowOf(m_ctx.Model(), m_ctx.Page());
        RefreshAll();
    } else if (id == kMoveLeft) {
        m_ctx.focusedRow = 0;
        RefreshAll();
    } else if (SettingsPage* page = Page(m_ctx.Page())) {
        page->OnRelease(wParam, lParam, id);
    }
}

void CSettingsPages::CommitPendingEdits() {
    const int page = m_ctx.Page();
    if ((page == kPageDateTime || page == kPageAlarm) &&
        (m_ctx.focusedRow == 1 || m_ctx.focusedRow == 2))
        Page(page)->Commit();
}

void CSettingsPages::CommitAll() {
    for (int page : {kPageDateTime, kPageAlarm})
        if (SettingsPage* p = Page(page))
            p->Commit();
}

void CSettingsPages::RefreshAll() {
    // Passes false because the side button area is invalidated below with the other two.
    UpdateSideButtons(false);
    SetTitle(m_ctx);
    SetMenuLabels(m_ctx);
    Invalidate(m_ctx.Window(), kMoveButtonsArea);
    Invalidate(m_ctx.Window(), kMenuAndPageArea);
    Invalidate(m_ctx.Window(), kSideButtonsArea);
}

void CSettingsPages::UpdateSideButtons(bool invalidate) {
    // Both move buttons are shown first, so that a hide from an earlier focus does not stick. Then
    // the one leading to where the focus already is gets hidden.
    m_ctx.kit.ShowHideControl(kMoveLeft, true, true);
    m_ctx.kit.ShowHideControl(kMoveRight, true, true);
    if (m_ctx.focusedRow) {
        RefreshPage();
        m_ctx.kit.ShowHideControl(kMoveRight, false, false);
    } else {
        ShowPage();
        m_ctx.kit.ShowHideControl(kMoveLeft, false, false);
    }
    SettingsPage* page = Page(m_ctx.Page());
    // The info page leaves the side buttons as they are. Elsewhere a null shape is passed when the
    // left menu has the focus.
    if (m_ctx.Page() != kPageInfo)
        SetSideButtons(m_ctx.kit, page && m_ctx.focusedRow ? page->Shape(m_ctx.focusedRow) : nullptr);
    if (invalidate)
        Invalidate(m_ctx.Window(), kSideButtonsArea);
}

void CSettingsPages::ShowPage() {
    m_ctx.kit.ShowPage();
    if (skin::CSkinEventDispatcher* dispatcher = skin::CSkinEventDispatcher::Current())
        dispatcher->ActivatePage();
    for (int page = 1; page <= kPageCount; ++page)
        if (PageExists(m_ctx.Model(), page))
            m_ctx.kit.ShowHideControl(kFirstMenuRow + page - 1, true, true);
    // The loop above shows the menu button of each existing page, which brings back the one hidden
    // for the previous page. The current page's button is then hidden: 132 for page 3.
    m_ctx.kit.ShowHideControl(kFirstMenuRow + m_ctx.Page() - 1, false, false);
    if (SettingsPage* page = Page(m_ctx.Page()))
        HideMissingRows(*page);
    RefreshPage();
}

// Rows the script keeps although the model lacks them go with their separators and bullets.
// (The device hid them on the System page only; elsewhere they stood as empty rows.)
void CSettingsPages::HideMissingRows(const SettingsPage& page) {
    for (const RowShape& shape : page.Rows()) {
        if (shape.exists)
            continue;
        const int row = shape.row;
        // The radio ids double as those of other row kinds: for row 4, 1530 and 1531 are also the
        // arrows of field 0, and 5230 and 5231 the value texts of fields 0 and 1. The one list
        // therefore serves rows of either kind.
        for (int id : {RowControl(row), RowLabel(row), Separator(row), Bullet(row),
                       RadioImage(row, 0), RadioImage(row, 1), RadioText(row, 0),
                       RadioText(row, 1), UnfocusedBackground(row)})
            m_ctx.kit.ShowHideControl(id, false, false);
    }
}

void CSettingsPages::RefreshPage() {
    SettingsPage* page = Page(m_ctx.Page());
    if (!page)
        return;
    // Leaving the rows applies what they hold.
    page->Commit();
    // Follows the commit, so the page is drawn with the edit already applied.
    page->Redraw();
}

// After a tap this runs inside the page's own press handler, since TapRow sends the event and
// waits. The pending edit is thus committed and the page redrawn before TapRow goes on to
// AfterTap.
int CSettingsPages::OnControlEvent() {
    SetTitle(m_ctx);
    UpdateSideButtons(true);
    SetMenuLabels(m_ctx);
    Invalidate(m_ctx.Window(), kLeftMenuArea);
    return 1;
}

}  // namespace setdesk
