// formdemo's form view: every standard control the study player's view uses, bound by data
// exchange, each notification logged (event_log.h) and the last one shown in the status line.
// OnCommand takes the Options button itself and leaves every other command to the map.
#pragma once

#include "demo_controls.h"

#include <afxcmn.h>

namespace formdemo {

class CFormDemoView : public CFormView {
    DECLARE_DYNCREATE(CFormDemoView)

public:
    CFormDemoView();

    CString m_name;
    int m_repeat = BST_UNCHECKED;

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnDraw(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Runs the options dialog with the name as its title; on OK the name takes the title back.
    void RunOptions();

    void OnNameChange();
    void OnNameSetFocus();
    void OnNameKillFocus();
    void OnRepeatClicked();
    void OnPlayClicked();
    void OnListSelChange();
    void OnListDblClk();
    void OnKindSelChange();
    void OnKindSetFocus();
    void OnTableClick(NMHDR* header, LRESULT* result);
    void OnHeaderEndTrack(NMHDR* header, LRESULT* result);
    void OnHeaderEndDrag(NMHDR* header, LRESULT* result);

    CTypedEdit m_nameEdit;
    CCanvasEdit m_notes;
    CPlayButton m_play;
    CButton m_repeatBox;
    CListBox m_list;
    CComboBox m_kind;
    CListCtrl m_table;
    CStatic m_status;

private:
    // Logs the line and shows it in the status line.
    void Note(const std::string& line);
    void FillControls();
    DECLARE_MESSAGE_MAP()
};

}  // namespace formdemo
