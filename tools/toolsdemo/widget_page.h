// toolsdemo's page of every widget of the framework: the title bar, a drop-down list, a
// slider, a scroll bar, a command bar of buttons (the file chooser, a two-column popup with
// pictures, a two-page property sheet, a toggle and the about box) and a line that tells what
// was chosen last. The demo tool makes it over its main view.
#pragma once

#include <qvevl.h>

#include <memory>
#include <string>
#include <vector>

namespace toolsdemo {

// Commands of the page's buttons (WM_COMMAND to the window).
enum PageCommand : WORD {
    kMinimizeCommand = 2,
    kOpenCommand = 10,
    kMenuCommand = 11,
    kSheetCommand = 12,
    kToggleCommand = 13,
    kAboutCommand = 14,
};

// Entries of the popup.
enum MenuEntry : UINT { kPlay = 1, kStop, kNext, kPrevious, kHome, kNote };

class WidgetPage {
public:
    // `view` is the demo's main view; `skin` gives the pictures, which the page keeps.
    WidgetPage(AFK* app, Evl* view, const PACKED_FILE_LIST_INFO& skin, WORD closeCommand);
    ~WidgetPage();

    // The page's commands; false for others.
    bool OnCommand(WORD id);
    // The view's events from the page's widgets (13, 15, 16); false for others.
    bool OnViewEvent(EVLEVENT event, LPARAM a, LPARAM b);
    // Shows what was chosen last on the status line (and keeps it as the setting "Status").
    void SetStatus(const std::u16string& text);
    const std::u16string& Status() const { return m_status; }
    EvlSlider* Slider() const { return m_slider.get(); }
    // The document open now, whose page the slider stands for ("" for none).
    void SetDocumentPath(const std::u16string& path) { m_documentPath = path; }

    void RunPopup();
    void RunSheet();

private:
    AImage* Keep(AImage* picture);
    std::unique_ptr<EvlButton> MakeButton(const WCHAR* name, int x, WORD id, int style);

    AFK* m_app;
    Evl* m_view;
    std::vector<std::unique_ptr<AImage>> m_pictures;
    AImage* m_menuPictures[6] = {};
    AImage* m_check = nullptr;
    std::unique_ptr<Evl> m_statusLine;
    std::unique_ptr<EvlComboBox> m_combo;
    std::unique_ptr<EvlSlider> m_slider;
    std::unique_ptr<EvlScrollBar> m_scrollBar;
    std::vector<std::unique_ptr<EvlButton>> m_buttons;
    std::u16string m_status = u"Tap a widget";
    std::u16string m_documentPath;
};

}  // namespace toolsdemo
