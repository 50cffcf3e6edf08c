// TitleBar: laid out once at creation across its parent's width; the texts are read from the
// application at each paint, so SetDocumentName and SetSubTitle only need a repaint.
#include "title_bar.h"

#include "qvevl/afk.h"
#include "qvevl/aimage.h"
#include "qvevl/evl_button.h"
#include "widget_drawing.h"

#include <windows.h>

namespace qvevl {

namespace {

// Draws a bar across its parent with a title, the application's document text and two push
// buttons. The constructor fixes the layout: the sizes come from the pictures, or from plain
// values where a picture is missing or not valid. PaintDefault then works from left to right,
// background, header, title and document text, and stops the text short of the second button.
int WidthOr(const AImage* p, int fallback) {
    return p && p->IsValid() ? p->GetWidth() : fallback;
}

int HeightOr(const AImage* p, int fallback) {
    return p && p->IsValid() ? p->GetHeight() : fallback;
}

// Takes the parent, not the bar, because it runs while the base class is still being constructed.
Rect BarRect(Evl* parent, AImage* bar) {
    const Rect& p = parent->GetRect();
    return {p.GetX(), p.GetY(), p.GetWidth(), HeightOr(bar, TitleBar::kPlainHeight)};
}

}  // namespace

TitleBar::TitleBar(AFK* app, Evl* parent, const WCHAR* title, AImage* bar, AImage* header,
                   AImage** buttons, int count, UINT closeCommand, UINT secondCommand, int alpha)
    : Evl(parent->GetManager(), u"TitleBar", parent, BarRect(parent, bar), &bar, 1, nullptr),
      m_app(app),
      m_title(title ? title : u""),
      m_header(header),
      m_alpha(alpha) {
    AImage *closePictures[4] = {}, *secondPictures[4] = {};
    // Pictures 0 to 3 belong to the close button and 4 to 7 to the second one, so picture 5
    // becomes secondPictures[1]. Missing ones stay null, and any past the eighth are ignored.
    for (int i = 0; buttons && i < std::min(count, 8); ++i)
        (i < 4 ? closePictures[i] : secondPictures[i - 4]) = buttons[i];
    int size = WidthOr(closePictures[0], kPlainButton);
    // Centred in the bar: a 24 high button in a 40 high bar sits 8 below its top.
    int y = GetRect().GetY() + (GetRect().GetHeight() - HeightOr(closePictures[0], size)) / 2;
    int right = GetRect().GetRight() - 4;
    m_close = std::make_unique<EvlButton>(
        GetManager(), u"X", this, Rect(right - size, y, size, HeightOr(closePictures[0], size)),
        closePictures, 4, WORD(closeCommand), EVLBS_PUSH);
    int second = WidthOr(secondPictures[0], kPlainButton);
    // Placed from the right, 4 away from the close button: with right at 476 and both 24 wide,
    // close starts at 452 and this one at 424.
    m_second = std::make_unique<EvlButton>(
        GetManager(), u"_", this,
        Rect(right - size - 4 - second, y, second, HeightOr(secondPictures[0], second)),
        secondPictures, 4, WORD(secondCommand), EVLBS_PUSH);
}

TitleBar::~TitleBar() {
    // The buttons have this bar as their parent, so they go while the bar is still whole.
    m_second.reset();
    m_close.reset();
}

std::u16string TitleBar::DocumentText() const {
    const WCHAR* sub = m_app->GetSubTitle();
    // A subtitle that is set and not empty takes the place of the document name.
    return sub && *sub ? sub : m_app->GetDocumentName();
}

void TitleBar::PaintDefault(const EvlPaint& paint) {
    const Rect& r = GetRect();
    if (!DrawPicture(paint, GetImage(0), r.GetX(), r.GetY(), m_alpha))
        FillArea(paint, r, 0x13243D);
    int x = r.GetX() + 16;
    // The header's width is read only after it has been drawn; otherwise the title starts 16 from
    // the left.
    if (DrawPicture(paint, m_header, r.GetX(), r.GetY()))
        x = r.GetX() + m_header->GetWidth() + 8;
    int textRight = m_second->GetRect().GetX() - 8;
    int titleWidth = MeasureText(GetManager(), m_title.c_str());
    DrawLabel(paint, GetManager(), {x, r.GetY(), textRight - x, r.GetHeight()}, m_title.c_str(),
              0xFFFFFF, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    std::u16string document = DocumentText();
    if (!document.empty()) {
        // The title's measured width decides where the document text begins: a title 100 wide at x
        // = 16 puts it at 132.
        int docX = x + titleWidth + 16;
        DrawLabel(paint, GetManager(), {docX, r.GetY(), textRight - docX, r.GetHeight()},
                  document.c_str(), 0xB8C7DA, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace qvevl
