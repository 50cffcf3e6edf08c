// The widget page: made once in the demo's CreateWidgets; the popup and the sheet are made
// for each run and gone afterwards, as the tools do.
#include "widget_page.h"

#include "button_images.h"

#include <windows.h>

namespace toolsdemo {

namespace {

// Builds a fixed layout of widgets on one view and turns their input into status text. The
// constructor makes the widgets; afterwards button commands enter through OnCommand and slider,
// scroll bar and list events through OnViewEvent, each returning false for input that is not the
// page's. Results meet in SetStatus, which stores the text, asks the status line to repaint and
// writes the setting; StatusPaint later reads the text back through the page pointer attached to
// the line. The popup and the sheet are local objects that block until answered, so their result
// is reported in the same call.
constexpr int kBarTop = 408;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 56;

// The order is fixed by index: RunPopup takes picture 4 for Home and 5 for Note, and the about box
// uses 5 as well.
const WCHAR* const kMenuPictureNames[6] = {u"pic_play.adb", u"pic_stop.adb", u"pic_next.adb",
                                           u"pic_prev.adb", u"pic_home.adb", u"pic_note.adb"};

// Returning 0 leaves events other than painting to the framework, while 1 marks the paint as done.
// The page behind GetData is set by the constructor right after the line is made.
int StatusPaint(Evl* line, EVLEVENT event, LPARAM a, LPARAM) {
    if (event != EVL_PAINT)
        return 0;
    auto* paint = reinterpret_cast<EvlPaint*>(a);
    auto* page = static_cast<WidgetPage*>(line->GetData());
    RECT box = line->GetRect().ToRECT();
    paint->target->FillRect(box.left, box.top, box.right - box.left, box.bottom - box.top, 0x13243D,
                            200);
    GdiFlush();
    SetBkMode(paint->dc, TRANSPARENT);
    SetTextColor(paint->dc, RGB(0xE6, 0xED, 0xF7));
    box.left += 12;
    DrawTextW(paint->dc, page->Status().c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return 1;
}

// The sheet's pages: the first keeps a speed choice in the settings store, the second a
// toggle. OK stores, Cancel leaves the store, Reset sets the defaults.
class SpeedPage : public EvlPropertyPage {
public:
    SpeedPage(AFK* app, EvlManager* manager)
        : EvlPropertyPage(manager, u"General", nullptr),
          m_app(app),
          m_speed(manager, u"Speed", this, Rect(0, 0, 240, 40), 4 * manager->GetItemHeight() + 2) {
        for (const WCHAR* text : {u"Slow", u"Normal", u"Fast", u"Instant"})
            m_speed.AddString(text);
        DWORD speed = 1;
        app->GetRegistry()->GetDword(u"Speed", &speed);
        // A stored number outside the four entries falls back to Normal: 3 selects Instant, 7
        // selects entry 1.
        m_speed.SetCurSel(speed < 4 ? int(speed) : 1);
    }
    // The list shares the page's coordinates, so the page's corner is added: a page at (0, 60)
    // puts it at (40, 100). It runs on activation, when the page is about to be shown in its
    // place.
    void Place() { m_speed.Move(GetRect().GetX() + 40, GetRect().GetY() + 40); }
    int OnSetActive() override {
        Place();
        return 1;
    }
    void OnOk() override { m_app->GetRegistry()->SetDword(u"Speed", DWORD(m_speed.GetCurSel())); }
    void OnReset() override { m_speed.SetCurSel(1); }

private:
    AFK* m_app;
    EvlComboBox m_speed;
};

// It has no OnOk and reads no setting, so the toggle's state lasts only as long as one run of the
// sheet.
class SoundPage : public EvlPropertyPage {
public:
    explicit SoundPage(EvlManager* manager)
        : EvlPropertyPage(manager, u"Sound", nullptr),
          m_sound(manager, u"Sound on", this, Rect(0, 0, 180, 56), nullptr, 0, 1, EVLBS_TOGGLE,
                  this) {}
    int OnSetActive() override {
        m_sound.Move(GetRect().GetX() + 40, GetRect().GetY() + 40);
        return 1;
    }
    void OnReset() override { m_sound.SetCheck(FALSE); }

private:
    EvlButton m_sound;
};

}  // namespace

WidgetPage::WidgetPage(AFK* app, Evl* view, const PACKED_FILE_LIST_INFO& skin, WORD closeCommand)
    : m_app(app), m_view(view) {
    EvlManager* manager = app->GetManager();
    // Slots 0-3 hold the close button's images and 4-7 the change button's, hence the offset of 4
    // in the second load.
    AImage* titleButtons[8] = {};
    toolkit::LoadButtonImages(&skin, titleButtons, u"bt_close", 100);
    toolkit::LoadButtonImages(&skin, titleButtons + 4, u"bt_change", 100);
    for (AImage*& p : titleButtons)
        p = Keep(p);
    app->CreateTitleBar(view, u"QvEvl demo", Keep(PFL_GetAImage(&skin, u"title_bar.adb", -1)),
                        nullptr, titleButtons, 8, closeCommand, kMinimizeCommand, 255);
    for (int i = 0; i < 6; ++i)
        m_menuPictures[i] = Keep(PFL_GetAImage(&skin, kMenuPictureNames[i], -1));

    m_statusLine = std::make_unique<Evl>(manager, u"Status", view, Rect(300, 76, 440, 40), nullptr,
                                         0, StatusPaint);
    m_statusLine->SetData(this);
    // The last argument is the height of the opened list: five rows and 2 pixels, so 202 for
    // 40-pixel rows. The twelve entries do not fit at once.
    m_combo = std::make_unique<EvlComboBox>(manager, u"CB", view, Rect(40, 76, 220, 40),
                                            5 * manager->GetItemHeight() + 2);
    for (int i = 1; i <= 12; ++i) {
        WCHAR text[16];
        wsprintfW(text, u"Entry %d", i);
        m_combo->SetItemData(m_combo->AddString(text), DWORD(i));
    }
    m_combo->SetCurSel(0);
    m_slider = std::make_unique<EvlSlider>(manager, u"Slider", view, Rect(40, 350, 680, 40),
                                           nullptr, 0, 178, view);
    m_slider->SetSliderSize(0, 20, 5);
    m_scrollBar = std::make_unique<EvlScrollBar>(manager, u"ScrollBar", view,
                                                 Rect(756, 72, 40, 320), nullptr, 0, view);
    // The range is 0 to 99 with a page of 10, starting at 0.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 10, 0, 0};
    m_scrollBar->SetScrollInfo(&info, FALSE);
    // The order of these calls matters: RunPopup anchors at m_buttons[1] and the toggle command
    // reads m_buttons[3]. A new button belongs at the end unless those indexes change too.
    m_buttons.push_back(MakeButton(u"Open", 40, kOpenCommand, EVLBS_PUSH));
    m_buttons.push_back(MakeButton(u"Menu", 180, kMenuCommand, EVLBS_PUSH));
    m_buttons.push_back(MakeButton(u"Sheet", 320, kSheetCommand, EVLBS_PUSH));
    m_buttons.push_back(MakeButton(u"Toggle", 460, kToggleCommand, EVLBS_TOGGLE));
    m_buttons.push_back(MakeButton(u"About", 600, kAboutCommand, EVLBS_PUSH));
    app->GetKeyFrame()->ClearFrames();
    app->GetKeyFrame()->SetCloseCommand(closeCommand);
}

// Members go in reverse order of declaration, so the widgets are destroyed before m_pictures frees
// the images they were given.
WidgetPage::~WidgetPage() = default;

// Takes ownership and returns the same pointer, so a load can be wrapped in place. A null picture
// passes through without being stored.
AImage* WidgetPage::Keep(AImage* picture) {
    if (picture)
        m_pictures.emplace_back(picture);
    return picture;
}

std::unique_ptr<EvlButton> WidgetPage::MakeButton(const WCHAR* name, int x, WORD id, int style) {
    return std::make_unique<EvlButton>(m_app->GetManager(), name, m_view,
                                       Rect(x, kBarTop, kButtonWidth, kButtonHeight), nullptr, 0,
                                       id, style);
}

// The status line must exist before the first call. The text is replaced before Update because
// StatusPaint draws whatever m_status holds at that time.
void WidgetPage::SetStatus(const std::u16string& text) {
    m_status = text;
    m_statusLine->Update();
    // Kept in the settings store too, so a run on a device can be followed from outside.
    m_app->GetRegistry()->SetString(u"Status", text.c_str());
}

bool WidgetPage::OnCommand(WORD id) {
    switch (id) {
    case kMinimizeCommand:
        m_app->GetManager()->Minimize();
        return true;
    case kOpenCommand:
        m_app->OnOpenDocument(nullptr, 0, 0);
        return true;
    case kMenuCommand:
        RunPopup();
        return true;
    case kSheetCommand:
        RunSheet();
        return true;
    case kToggleCommand:
        SetStatus(m_buttons[3]->GetCheck() ? u"Toggle on" : u"Toggle off");
        return true;
    case kAboutCommand: {
        AFKABOUTINFO about{u"QvEvl demo", u"1.0.0", m_menuPictures[5], m_app};
        AfkAboutCallback(&about);
        return true;
    }
    default:
        return false;
    }
}

// The column break puts Play, Stop and Next on the left and Previous, Home and Note on the right.
void WidgetPage::RunPopup() {
    EvlManager* manager = m_app->GetManager();
    manager->SetAppearance(17, 0x333333);
    manager->SetAppearance(21, 0xF0F0F0);
    manager->SetAppearance(27, 44);
    EvlPopupMenu popup(manager, u"Popup", nullptr);
    popup.AppendMenuW(0, kPlay, m_menuPictures[0], nullptr, u"Play");
    popup.AppendMenuW(0, kStop, m_menuPictures[1], nullptr, u"Stop");
    popup.AppendMenuW(EVLMF_SEPARATOR, 0, nullptr, nullptr, nullptr);
    popup.AppendMenuW(EVLMF_GRAYED, kNext, m_menuPictures[2], nullptr, u"Next");
    popup.AppendMenuW(EVLMF_COLUMNBREAK, kPrevious, m_menuPictures[3], nullptr, u"Previous");
    popup.AppendMenuW(0, kHome, m_menuPictures[4], nullptr, u"Home");
    popup.AppendMenuW(EVLMF_CHECKED, kNote, m_menuPictures[5], nullptr, u"Note");
    const Rect& button = m_buttons[1]->GetRect();
    // The anchor is the middle of the Menu button's top edge: 180 + 120 / 2 gives x 240, at y 408.
    UINT chosen = popup.Track(36, button.GetX() + button.GetWidth() / 2, kBarTop);
    const WCHAR* const names[] = {u"nothing",  u"Play", u"Stop", u"Next",
                                  u"Previous", u"Home", u"Note"};
    // The names are indexed by MenuEntry value, with 0 for no choice, so both lists must keep the
    // same order. Home is 5 and gives "Menu: Home"; an id above kNote reads as "nothing".
    SetStatus(std::u16string(u"Menu: ") + names[chosen <= kNote ? chosen : 0]);
}

void WidgetPage::RunSheet() {
    EvlManager* manager = m_app->GetManager();
    const Rect& screen = manager->GetRoot()->GetRect();
    // The sheet and both pages are locals of this call, so the pointers given to AddPage stay
    // valid until DoModal returns.
    EvlPropertySheet sheet(manager, u"", nullptr, screen, 0, 1, 0);
    SpeedPage general(m_app, manager);
    SoundPage sound(manager);
    m_app->SetPropertySheetAttributes(&sheet);
    sheet.AddPage(&general);
    sheet.AddPage(&sound);
    int answer = sheet.DoModal();
    SetStatus(answer == IDOK ? u"Sheet: OK" : u"Sheet: Cancel");
}

bool WidgetPage::OnViewEvent(EVLEVENT event, LPARAM a, LPARAM b) {
    // For scrolling, the low word is the code and the high word the thumb position; the short cast
    // keeps its sign, so 0xFFFF becomes -1. For EVL_NOTIFY the same words carry the control's id
    // and the notification.
    int code = LOWORD(a), position = short(HIWORD(a));
    if (event == EVL_NOTIFY && HIWORD(a) == 1 && LOWORD(a) == m_combo->GetId()) {
        SetStatus(std::u16string(u"List: ") + m_combo->GetItemText(m_combo->GetCurSel()));
        return true;
    }
    if (event != EVL_SLIDER && event != EVL_SCROLLBAR)
        return false;
    auto* control = reinterpret_cast<EvlScrollControl*>(b);
    SCROLLINFO info{};
    control->GetScrollInfo(&info);
    // nPage is unsigned; converting it first keeps the page-back sum signed, so position 3 less a
    // page of 5 is -2 and not a huge number.
    int page = int(info.nPage);
    // Codes 0-7: a line back and on, a page back and on, the lifted and the dragged thumb,
    // the start and the end.
    int moves[] = {info.nPos - 1, info.nPos + 1, info.nPos - page, info.nPos + page,
                   position,      position,      info.nMin,        info.nMax};
    if (code >= 0 && code < int(std::size(moves)))
        control->SetScrollPos(moves[code], TRUE);
    if (event == EVL_SLIDER) {
        // The slider stands for the open document's page, kept with it in the list.
        int index = m_app->FindPlayListItem(m_documentPath.c_str());
        // A negative index means the document is not in the list, and nothing is stored. The
        // position is read after the move above, so the new page is what gets kept.
        if (index >= 0)
            m_app->SetPlayListItemParam(index, DWORD(control->GetScrollPos()), 0);
    }
    return true;
}

}  // namespace toolsdemo
