// QvEvl.dll's picture button (folder: platform/outside/qvevl): up to four pictures (normal,
// pressed, focused, disabled), a command id and a push or toggle style. A tap that is lifted
// on the button sends the command: WM_COMMAND (id in the low word, lParam 0) posted to the
// main window, or, when the button has an owner widget, event 13 (a = id, b = the button)
// sent to that owner. A toggle button flips its check before the command goes out, so the
// handler reads the new state.
#pragma once

#include "qvevl/evl.h"
#include "qvevl/pen_press.h"

enum EvlButtonStyle : int {
    EVLBS_PUSH = 0,
    EVLBS_TOGGLE = 1,  // the check style: pressed picture while checked
};

class EvlButton : public Evl {
public:
    // Pictures: 0 normal, 1 pressed, 2 focused, 3 disabled; a missing state shows the normal
    // picture, and a button without pictures is drawn as a framed box with its name.
    EvlButton(EvlManager* manager, const WCHAR* name, Evl* parent, const Rect& rect,
              AImage** pictures, int count, WORD id, int style, Evl* owner = nullptr);

    WORD GetId() const { return m_id; }
    int GetStyle() const { return m_style; }
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    // The picture index the button shows now (0 to 3, as above).
    int CurrentState() const;
    // What a lifted tap does: the toggle, then the command.
    void Click();

protected:
    int OnEvent(EVLEVENT event, LPARAM a, LPARAM b) override;
    void PaintDefault(const EvlPaint& paint) override;

private:
    WORD m_id;
    int m_style;
    Evl* m_owner;
    bool m_checked = false;
    qvevl::PenPress m_press;
};
