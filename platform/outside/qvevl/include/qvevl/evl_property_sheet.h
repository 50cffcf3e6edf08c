// QvEvl.dll's property sheet (folder: platform/outside/qvevl): a full-screen widget with a
// title bar (its close, help and change buttons), a tab bar with one tab per page, the body
// where the active page lies, and the OK, Cancel and Reset buttons. DoModal runs the messages
// until OK, Cancel or the close button ends it. The pages' operations come in this order:
//
//   start        the first page: OnSetActive
//   tab tapped   the active page: OnKillActive (0 keeps it); the tapped page: OnSetActive
//   OK           the active page: OnKillActive (0 keeps the sheet open); every page in the
//                order added: OnOk, then every page: OnApply; DoModal answers IDOK
//   Cancel/close the active page: OnQueryCancel (0 keeps the sheet open); every page:
//                OnCancel; DoModal answers IDCANCEL
//   Reset        the active page: OnReset (the page sets its defaults; the sheet stays)
//
// The tab key is the tools' to handle: a page gets its keys as event 9 like any widget.
#pragma once

#include "qvevl/evl.h"

#include <vector>

class EvlButton;
class EvlPropertySheet;

// The sheet's look, read and written by the tools (GetAttributes, SetAttributes); positions
// are in the sheet's pixels. Texts are drawn in the manager's font: fontHeight is kept for the
// tools and sizes nothing here. DefaultSheetAttributes gives the frame's own values (those
// AFK::SetPropertySheetAttributes sets), which the tools then adjust.
struct EVLPROPSHATTRIB {
    static constexpr int kMaxTabs = 8;
    Rect tabRects[kMaxTabs];  // each page's tab, relative to the tab bar's top left corner
    DWORD titleOrigin;        // MAKELONG(x, y) of the title text in the title bar (0x120028)
    int titleWidth;           // the width the title text may take (320)
    int tabIconGap;           // pixels between a tab's icon and its name (8; 0 none)
    int fontHeight;           // the height of the sheet's texts in pixels (20)
    DWORD buttonsOrigin;      // MAKELONG(right edge, top) of the title bar's buttons
    COLORREF tabTextColor;    // names of the tabs not shown (0x7B7B7B)
    COLORREF activeTabTextColor;
    COLORREF titleTextColor;
    COLORREF pageTextColor;
    COLORREF lineColor;  // the line under the tab bar (0x808080)
};

EVLPROPSHATTRIB DefaultSheetAttributes(int sheetWidth, int pageCount);

class EvlPropertyPage : public Evl {
public:
    // Made before its sheet; AddPage moves it into the sheet's body. A page deleted before its
    // sheet leaves the sheet.
    EvlPropertyPage(EvlManager* manager, const WCHAR* name, EvlCallback callback);
    ~EvlPropertyPage() override;

    // The tab's pictures: `count` of them (2: shown when the page is not active, when it is),
    // drawn with `alpha` (-1: their own). They stay the caller's.
    void AttachIcon(AImage* inactive, AImage* active, int count, int alpha);
    AImage* GetIcon(bool active) const { return active ? m_activeIcon : m_inactiveIcon; }
    int GetIconAlpha() const { return m_iconAlpha; }
    EvlPropertySheet* GetSheet() const { return m_sheet; }

    virtual void OnOk() {}
    virtual void OnCancel() {}
    virtual void OnApply() {}
    virtual void OnReset() {}
    // 0 keeps the page active (a value the page cannot accept).
    virtual int OnKillActive() { return 1; }
    // The page becomes the one shown.
    virtual int OnSetActive() { return 1; }
    // 0 refuses Cancel and close.
    virtual int OnQueryCancel() { return 1; }

protected:
    // Plain pages paint nothing of their own: the sheet's body lies under them.
    void PaintDefault(const EvlPaint&) override {}

private:
    friend class EvlPropertySheet;
    EvlPropertySheet* m_sheet = nullptr;
    AImage* m_inactiveIcon = nullptr;
    AImage* m_activeIcon = nullptr;
    int m_iconAlpha = -1;
};

enum EvlSheetButton : int {
    EVLPSB_OK = 0,
    EVLPSB_CANCEL = 1,
    EVLPSB_RESET = 2,
    EVLPSB_CLOSE = 3,
    EVLPSB_HELP = 4,
    EVLPSB_CHANGE = 5,
};

class EvlPropertySheet : public Evl {
public:
    // `firstPage` is the page shown when DoModal starts; the two other numbers are kept and
    // select nothing (deskpal gives 1, the calculator and the converter 0).
    EvlPropertySheet(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
                     int firstPage, int reserved1, int reserved2);
    ~EvlPropertySheet() override;

    // 27 pictures: the title bar, the tab bar, the body, then four states (normal, pressed,
    // focused, disabled) each of the OK, Cancel, Reset, close, help and change buttons.
    void AttachResources(AImage** pictures, int count);
    // Adds a page (at most EVLPROPSHATTRIB::kMaxTabs) in the body.
    BOOL AddPage(EvlPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    void RemovePage(EvlPropertyPage* page);
    EvlPropertyPage* GetActivePage() const;
    // Makes page `index` the one shown, asking the pages as a tab tap does; FALSE when the
    // active page keeps itself or the index is outside.
    BOOL SetActivePage(int index);
    void GetAttributes(EVLPROPSHATTRIB* attributes) const;
    void SetAttributes(const EVLPROPSHATTRIB* attributes);
    EvlButton* GetButton(EvlSheetButton which) const { return m_buttons[which]; }
    Rect GetTabBarRect() const;
    Rect GetBodyRect() const;

    // Shows the sheet over its parent and runs the messages until it ends: IDOK or IDCANCEL
    // (IDCANCEL too when the window goes away meanwhile). The focus goes back afterwards.
    int DoModal();
    // What the buttons do (also for a tool's own keys).
    void PressOk();
    void PressCancel();
    void PressReset();

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    void LayOut();
    void PaintTabs(const EvlPaint& paint);

    std::vector<EvlPropertyPage*> m_pages;
    int m_active = -1;
    int m_firstPage;
    EVLPROPSHATTRIB m_attributes{};
    EvlButton* m_buttons[6] = {};
    bool m_done = false;
    int m_answer = 0;
};
