// formdemo's own control classes, bound to the form's controls by DDX_Control: an edit that
// logs each WM_CHAR before the edit takes it, a read-only edit used as a canvas that logs its
// scroll-bar codes and keeps its bar in step, and the owner-drawn play button.
#pragma once

#include <afxwin.h>

namespace formdemo {

class CTypedEdit : public CEdit {
    DECLARE_DYNAMIC(CTypedEdit)

public:
    void OnChar(UINT c, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class CCanvasEdit : public CEdit {
    DECLARE_DYNAMIC(CCanvasEdit)

public:
    // Lines the canvas scrolls over, `shown` of them at once.
    void SetExtent(int lines, int shown);
    void OnVScroll(UINT code, UINT pos, CWnd* bar);
    int FirstLine() const { return m_first; }
    DECLARE_MESSAGE_MAP()

private:
    int m_lines = 0;
    int m_shown = 1;
    int m_first = 0;
};

class CPlayButton : public CButton {
    DECLARE_DYNAMIC(CPlayButton)

public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};

}  // namespace formdemo
