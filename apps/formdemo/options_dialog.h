// The options dialog: a modal dialog whose data exchange moves a title, a loop check, a speed
// choice and a voice choice between its controls and these members.
#pragma once

#include <afxwin.h>

namespace formdemo {

class COptionsDialog : public CDialog {
public:
    explicit COptionsDialog(CWnd* parent = nullptr);

    CString m_title;
    int m_loop = BST_UNCHECKED;
    int m_speed = 1;  // index into the speed list
    int m_voice = 0;  // index into the voice list

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnSpeedChange();

private:
    CComboBox m_speedBox;
    CListBox m_voiceList;
    DECLARE_MESSAGE_MAP()
};

}  // namespace formdemo
