// formdemo's form view: fills its controls, logs what each map entry receives.
#include "formdemo_view.h"

#include "event_log.h"
#include "options_dialog.h"
#include "resource.h"

#include <string>

namespace formdemo {
namespace {

// Fills the form's controls with sample data and turns their notifications into text lines. The
// first exchange binds the control members to their windows, after which FillControls can use
// them. Messages come in through the message map or the OnCommand override, and their handlers
// format a line for Note, which logs it and shows it in the status control. RunOptions passes the
// name and the check state through the two members that the exchange also serves, so those have to
// be refreshed from the controls before the dialog and written back after OK.
constexpr int kSongs = 12;
constexpr int kNoteLines = 24;
constexpr int kCaptions = 40;

// Turns each byte into one UTF-16 unit with no decoding, so the text handed in has to be ASCII.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += text.GetAt(i) < 0x80 ? static_cast<char>(text.GetAt(i)) : '?';
    return out;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFormDemoView, CFormView)

CFormDemoView::CFormDemoView() : CFormView(IDD_FORMDEMO_FORM) {}

// Runs in both directions. The bindings come first because writing the name makes the edit send
// EN_CHANGE, and Note then needs m_status bound to show it.
void CFormDemoView::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    DDX_Control(dx, IDC_NOTES, m_notes);
    DDX_Control(dx, IDC_PLAY, m_play);
    DDX_Control(dx, IDC_REPEAT, m_repeatBox);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_TABLE, m_table);
    DDX_Control(dx, IDC_STATUS, m_status);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Check(dx, IDC_REPEAT, m_repeat);
}

// The base call runs the exchange, so m_name must be set before it to appear in the edit, and
// FillControls must follow it because the controls have no windows until then.
void CFormDemoView::OnInitialUpdate() {
    m_name = u"Lesson 1";
    CFormView::OnInitialUpdate();
    FillControls();
}

void CFormDemoView::FillControls() {
    for (int i = 1; i <= kSongs; ++i)
        m_list.AddString(Widen("Song " + std::to_string(i)).c_str());
    m_list.SetCurSel(0);
    for (const WCHAR* kind : {u"Video", u"Audio", u"Text"}) {
        const int at = m_kind.AddString(kind);
        // Uses the row AddString returned, so the number stays with its text: row 2 carries 3.
        m_kind.SetItemData(at, static_cast<DWORD_PTR>(at + 1));  // the data: the kind's number
    }
    m_kind.SetCurSel(1);

    std::u16string notes;
    for (int i = 1; i <= kNoteLines; ++i)
        notes += Widen("Note line " + std::to_string(i) + (i < kNoteLines ? "\r\n" : ""));
    m_notes.SetWindowText(notes.c_str());
    // 24 lines with 6 in view put the last possible first line at 24 - 6 = 18.
    m_notes.SetExtent(kNoteLines, 6);

    m_table.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    // This colours the area around the items and the next call the area behind their text; they
    // must match or the text stands in boxes.
    m_table.SetBkColor(RGB(240, 248, 255));
    m_table.SetTextBkColor(RGB(240, 248, 255));
    m_table.SetTextColor(RGB(0, 0, 96));
    m_table.InsertColumn(0, u"Time", LVCFMT_LEFT, 90);
    m_table.InsertColumn(1, u"Caption", LVCFMT_LEFT, 500);
    m_table.InsertColumn(2, u"Length", LVCFMT_RIGHT, 100);
    // Lengths cycle from 2 to 6: i = 39 gives "00:49", "Caption number 40" and 2 + 4 = "6 s".
    for (int i = 0; i < kCaptions; ++i) {
        const int row = m_table.InsertItem(i, Widen("00:" + std::to_string(10 + i)).c_str());
        m_table.SetItemText(row, 1, Widen("Caption number " + std::to_string(i + 1)).c_str());
        m_table.SetItemText(row, 2, Widen(std::to_string(2 + i % 5) + " s").c_str());
        m_table.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    m_table.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CFormDemoView::OnDraw(CDC* dc) {
    // A band along the form's foot, drawn by the view itself under its controls.
    CRect client;
    GetClientRect(client);
    // The bottom edge is exclusive: a client height of 480 fills rows 476 to 479.
    CRect band(client.left, client.bottom - 4, client.right, client.bottom);
    dc->FillSolidRect(band, RGB(0, 64, 160));
}

BOOL CFormDemoView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word holds the notification code, so other notices from the same button go on to
    // the base class.
    if (LOWORD(wParam) == IDC_OPTIONS && HIWORD(wParam) == BN_CLICKED) {
        Note("OnCommand " + std::to_string(IDC_OPTIONS));
        RunOptions();
        return TRUE;
    }
    return CFormView::OnCommand(wParam, lParam);
}

void CFormDemoView::RunOptions() {
    // Without this the dialog would open with the values of the last exchange, not what the user
    // has typed since.
    UpdateData(TRUE);
    COptionsDialog dialog(this);
    dialog.m_title = m_name;
    dialog.m_loop = m_repeat;
    // Cancel leaves the controls untouched. Speed and voice are not kept in the view, so the next
    // dialog starts from its own defaults again.
    if (dialog.DoModal() != IDOK) {
        Note("OPTIONS cancel");
        return;
    }
    m_name = dialog.m_title;
    m_repeat = dialog.m_loop;
    // Rewriting the edit logs an EN_CHANGE, so the OPTIONS line is noted afterwards and stays in
    // the status line.
    UpdateData(FALSE);
    Note("OPTIONS " + Narrow(dialog.m_title) + " " + std::to_string(dialog.m_loop) + " " +
         std::to_string(dialog.m_speed) + " " + std::to_string(dialog.m_voice));
}

void CFormDemoView::Note(const std::string& line) {
    Events().Add(line);
    // A notification that comes before the first exchange is logged but not shown.
    if (m_status.m_hWnd)
        m_status.SetWindowText(Widen(line).c_str());
}

void CFormDemoView::OnNameChange() {
    Note("EN_CHANGE " + std::to_string(IDC_NAME));
}

void CFormDemoView::OnNameSetFocus() {
    Note("EN_SETFOCUS " + std::to_string(IDC_NAME));
}

void CFormDemoView::OnNameKillFocus() {
    Note("EN_KILLFOCUS " + std::to_string(IDC_NAME));
}

// The box has already toggled when this arrives, so the first click on a clear box logs 1.
void CFormDemoView::OnRepeatClicked() {
    Note("BN_CLICKED " + std::to_string(IDC_REPEAT) + " " + std::to_string(m_repeatBox.GetCheck()));
}

void CFormDemoView::OnPlayClicked() {
    Note("BN_CLICKED " + std::to_string(IDC_PLAY));
}

void CFormDemoView::OnListSelChange() {
    Note("LBN_SELCHANGE " + std::to_string(IDC_LIST) + " " + std::to_string(m_list.GetCurSel()));
}

void CFormDemoView::OnListDblClk() {
    Note("LBN_DBLCLK " + std::to_string(IDC_LIST) + " " + std::to_string(m_list.GetCurSel()));
}

// Logs the row and then its item data: choosing row 2 gives "CBN_SELCHANGE 1007 2 3".
void CFormDemoView::OnKindSelChange() {
    const int index = m_kind.GetCurSel();
    Note("CBN_SELCHANGE " + std::to_string(IDC_KIND) + " " + std::to_string(index) + " " +
         std::to_string(m_kind.GetItemData(index)));
}

void CFormDemoView::OnKindSetFocus() {
    Note("CBN_SETFOCUS " + std::to_string(IDC_KIND));
}

void CFormDemoView::OnTableClick(NMHDR* header, LRESULT* result) {
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    // Row, then column: with Time 90 wide, a tap at x = 100 on row 2 logs "2 1".
    Note("NM_CLICK " + std::to_string(click->iItem) + " " + std::to_string(click->iSubItem));
    *result = 0;
}

// The sender is the table's header, hence id 0 in the map instead of IDC_TABLE. Column 0 dragged
// from 90 to 130 logs "0 130"; -1 stands for a notice without item data.
void CFormDemoView::OnHeaderEndTrack(NMHDR* header, LRESULT* result) {
    auto* track = reinterpret_cast<NMHEADERW*>(header);
    Note("HDN_ENDTRACK " + std::to_string(track->iItem) + " " +
         std::to_string(track->pitem ? track->pitem->cxy : -1));
    *result = 0;
}

void CFormDemoView::OnHeaderEndDrag(NMHDR* header, LRESULT* result) {
    auto* drag = reinterpret_cast<NMHEADERW*>(header);
    // iOrder is the position the column is dropped at, while iItem keeps its index: Length moved
    // to the front logs "2 0".
    Note("HDN_ENDDRAG " + std::to_string(drag->iItem) + " " +
         std::to_string(drag->pitem ? drag->pitem->iOrder : -1));
    *result = FALSE;  // let the header move the column
}

BEGIN_MESSAGE_MAP(CFormDemoView, CFormView)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_EN_SETFOCUS(IDC_NAME, OnNameSetFocus)
    ON_EN_KILLFOCUS(IDC_NAME, OnNameKillFocus)
    ON_BN_CLICKED(IDC_REPEAT, OnRepeatClicked)
    ON_BN_CLICKED(IDC_PLAY, OnPlayClicked)
    ON_LBN_SELCHANGE(IDC_LIST, OnListSelChange)
    ON_LBN_DBLCLK(IDC_LIST, OnListDblClk)
    ON_CBN_SELCHANGE(IDC_KIND, OnKindSelChange)
    ON_CBN_SETFOCUS(IDC_KIND, OnKindSetFocus)
    ON_NOTIFY(NM_CLICK, IDC_TABLE, OnTableClick)
    ON_NOTIFY(HDN_ENDTRACK, 0, OnHeaderEndTrack)
    ON_NOTIFY(HDN_ENDDRAG, 0, OnHeaderEndDrag)
END_MESSAGE_MAP()

}  // namespace formdemo
