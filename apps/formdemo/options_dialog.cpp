// The options dialog: fills its lists before the first exchange so the indexes land.
#include "options_dialog.h"

#include "event_log.h"
#include "resource.h"

namespace formdemo {

COptionsDialog::COptionsDialog(CWnd* parent) : CDialog(IDD_OPTIONS, parent) {}

BOOL COptionsDialog::OnInitDialog() {
    // Bind the lists and fill them first: the exchange in CDialog::OnInitDialog selects in them.
    m_speedBox.SubclassDlgItem(IDC_OPT_SPEED, this);
    m_voiceList.SubclassDlgItem(IDC_OPT_VOICE, this);
    for (const WCHAR* speed : {u"50 %", u"100 %", u"150 %", u"200 %"})
        m_speedBox.AddString(speed);
    for (const WCHAR* voice : {u"Original", u"Narrator", u"Both"})
        m_voiceList.AddString(voice);
    return CDialog::OnInitDialog();
}

void COptionsDialog::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_OPT_TITLE, m_title);
    DDX_Check(dx, IDC_OPT_LOOP, m_loop);
    DDX_CBIndex(dx, IDC_OPT_SPEED, m_speed);
    DDX_LBIndex(dx, IDC_OPT_VOICE, m_voice);
}

void COptionsDialog::OnSpeedChange() {
    Events().Add("CBN_SELCHANGE " + std::to_string(IDC_OPT_SPEED));
}

BEGIN_MESSAGE_MAP(COptionsDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_OPT_SPEED, OnSpeedChange)
END_MESSAGE_MAP()

}  // namespace formdemo
