// The page set of the settings window: the eight page objects, the focus (the view's page and
// the focused row, 0 = the left menu), the dispatch of presses and releases to the frame's
// buttons and to the pages, and the refresh cycle that repaints menu, page and side buttons.
// Pending clock and alarm edits are committed whenever the page is refreshed as a whole, so
// they apply as soon as the focus leaves them.
#pragma once

#include "settings_context.h"
#include "settings_page.h"

#include "skin/skin_dispatcher.h"

#include <array>
#include <memory>

namespace setdesk {

class CDisplayPage;
class CSystemPage;
class CPowerPage;
class CAlarmPage;

class CSettingsPages : public CPolyBase {
public:
    explicit CSettingsPages(SettingsContext& ctx);
    ~CSettingsPages() override;

    // Creates the pages (not page 2 on the model without TV output) from the record and
    // registers the four handlers of each page on the dispatcher.
    void BuildPages(skin::CSkinEventDispatcher& dispatcher);

    // The dispatcher's handlers: (wParam, lParam, control id hit).
    int OnButtonDown(WPARAM wParam, LPARAM lParam, int id);
    int OnButtonUp(WPARAM wParam, LPARAM lParam, int id);
    int OnControlEvent();

    void ShowPage();
    void RefreshPage();
    void RefreshAll();
    void UpdateSideButtons(bool invalidate);
    // Commits the clock or alarm edit of a focused row 1 or 2 on pages 4 and 5.
    void CommitPendingEdits();
    // At the end: whatever is pending, on any page.
    void CommitAll();

    SettingsPage* Page(int page) const;
    CDisplayPage* Display() const;
    CSystemPage* System() const;
    CPowerPage* Power() const;
    CAlarmPage* Alarm() const;
    SettingsContext& Context() { return m_ctx; }

private:
    void DoPress(WPARAM wParam, LPARAM lParam, int id);
    void DoRelease(WPARAM wParam, LPARAM lParam, int id);
    // A held key repeats, except left/right on a two-choice row (it would flip at every repeat).
    void StartRepeat(WPARAM wParam, LPARAM lParam, int key);
    void HideMissingRows(const SettingsPage& page);

    SettingsContext& m_ctx;
    int m_pressed = -1;
    std::array<std::unique_ptr<SettingsPage>, kPageCount + 1> m_pages;
};

}  // namespace setdesk
