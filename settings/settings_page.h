// The common shape of setdesk's eight pages: each keeps copies of the settings it shows, draws
// its rows into the skin kit's controls and answers the presses and releases on its controls
// and the key buttons the page set hands it. The page set (settings_pages.h) owns the pages and
// decides the focus; a page only reads the focused row.
#pragma once

#include "poly_base.h"
#include "row_painter.h"
#include "settings_context.h"

#include <windows.h>

#include <span>

namespace setdesk {

class SettingsPage : public CPolyBase {
public:
    explicit SettingsPage(SettingsContext& ctx) : m_ctx(ctx) {}

    // The page's rows, with whether each exists on this model.
    virtual std::span<const RowShape> Rows() const = 0;
    // Presses and releases on the page's own controls (not the frame's).
    virtual void OnPress(WPARAM wParam, LPARAM lParam, int id) {}
    virtual void OnRelease(WPARAM wParam, LPARAM lParam, int id);
    // Left/right (113, 114) and increase/decrease (115, 116, 1150, 1160) on the focused row.
    virtual void StepLeftRight(int key) {}
    virtual void StepValue(int key) {}
    // Applies an edit that is kept until the focus leaves (clock, alarm time).
    virtual void Commit() {}
    // Forgets the focused field when the focus comes to a row from the left menu.
    virtual void ResetFieldFocus() {}
    // Whether left/right on this row flips between two choices (a held key acts once there).
    virtual bool IsTwoChoiceRow(int row) const;
    // Draws the whole page (rows without invalidation, then the panel) or one row.
    virtual void Redraw() = 0;
    virtual void RedrawRow(int row, bool invalidate) = 0;

    const RowShape* Shape(int row) const;
    bool RowExists(int row) const;

protected:
    // A tap on a row control focuses that row and tells the window; true when id was a row of
    // this page (existing or not).
    bool TapRow(WPARAM wParam, LPARAM lParam, int id);
    // Which choice of a two-choice row a control names (its image or its tap area); -1 none.
    static int RadioChoiceOf(int row, int id);
    // Paints rows and focus, draws every existing row, invalidates the panel.
    void RedrawAll(int focusedField);
    // After a focus change by tap: move buttons, then the page.
    void AfterTap();

    SettingsContext& m_ctx;
    int m_pressed = -1;
};

// Finds a row of a key in a table of (key, step) pairs; 0 when the key is not there.
struct KeyStep {
    int key;
    int step;
};
int StepOf(std::span<const KeyStep> keys, int key);

}  // namespace setdesk
