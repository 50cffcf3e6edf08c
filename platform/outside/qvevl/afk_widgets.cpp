// AFK's own widgets: the title bar (also the key frames' title frame) and the look it gives
// property sheets.
#include "qvevl/afk.h"
#include "qvevl/evl_property_sheet.h"
#include "title_bar.h"

Evl* AFK::CreateTitleBar(Evl* parent, const WCHAR* title, AImage* bar, AImage* header,
                         AImage** buttons, int count, UINT closeCommand, UINT secondCommand,
                         int alpha) {
    if (!parent)
        parent = m_manager.GetRoot();
    m_keyFrame.SetTitleBar(nullptr);
    m_titleBar = std::make_unique<qvevl::TitleBar>(this, parent, title, bar, header, buttons, count,
                                                   closeCommand, secondCommand, alpha);
    m_keyFrame.SetTitleBar(m_titleBar.get());
    return m_titleBar.get();
}

void AFK::SetPropertySheetAttributes(EvlPropertySheet* sheet) {
    if (!sheet)
        return;
    EVLPROPSHATTRIB attributes =
        DefaultSheetAttributes(sheet->GetRect().GetWidth(), sheet->GetPageCount());
    sheet->SetAttributes(&attributes);
}
