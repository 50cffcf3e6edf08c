// The framework's about box: a framed panel in the middle of the screen with the tool's
// picture, name and version, over the tool's screen until a tap or a key.
#include "qvevl/afk.h"
#include "qvevl/aimage.h"
#include "modal_loop.h"
#include "widget_drawing.h"

#include <windows.h>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 220;

class AboutPanel : public Evl {
public:
    // `m_info` is the panel's own copy of the record, but the picture in it is still the caller's
    // pointer and has to outlive the panel.
    AboutPanel(EvlManager* manager, const AFKABOUTINFO& info, const Rect& rect)
        : Evl(manager, u"About", nullptr, rect, nullptr, 0, nullptr), m_info(info) {}
    bool Done() const { return m_done; }

protected:
    // Only sets the flag; the panel is taken down by AfkAboutCallback, whose modal loop asks
    // Done(). A tap counts when the pen is lifted, a key when it goes down.
    int OnEvent(EVLEVENT event, LPARAM, LPARAM) override {
        if (event == EVL_PENUP || event == EVL_KEYDOWN)
            m_done = true;
        return event == EVL_PAINT ? 0 : 1;
    }
    void PaintDefault(const EvlPaint& paint) override {
        const Rect& r = GetRect();
        qvevl::FillArea(paint, r, 0x1B2A3D);
        qvevl::FrameArea(paint, r, 0x9FB3CF);
        // Without a valid picture the text starts 24 pixels in. A picture 100 pixels wide moves it
        // to 24 + 100 + 24 = 148, and the label width shrinks by the same amount, keeping the
        // right margin.
        int textX = r.GetX() + 24;
        if (AImage* p = m_info.picture; p && p->IsValid()) {
            qvevl::DrawPicture(paint, p, r.GetX() + 24,
                               r.GetY() + (r.GetHeight() - p->GetHeight()) / 2);
            textX += p->GetWidth() + 24;
        }
        int width = r.GetRight() - 16 - textX;
        qvevl::DrawLabel(paint, GetManager(), {textX, r.GetY() + 60, width, 40},
                         m_info.name ? m_info.name : u"", 0xFFFFFF, DT_LEFT | DT_SINGLELINE);
        qvevl::DrawLabel(paint, GetManager(), {textX, r.GetY() + 110, width, 40},
                         m_info.version ? m_info.version : u"", 0x9FB3CF, DT_LEFT | DT_SINGLELINE);
    }

private:
    AFKABOUTINFO m_info;
    bool m_done = false;
};

}  // namespace

void AfkAboutCallback(const AFKABOUTINFO* info) {
    // The record's own app wins over the process-wide one. A null record also falls back here, but
    // the next check turns it away.
    AFK* app = info && info->app ? info->app : AFK::GetApp();
    if (!info || !app || !app->GetWindow())
        return;
    EvlManager* manager = app->GetManager();
    const Rect& screen = manager->GetRoot()->GetRect();
    // Centred on the root widget: on an 800x480 screen the corner is at (190, 130). The panel
    // lives on this stack frame, so the loop has to finish before the function returns.
    AboutPanel panel(manager, *info,
                     Rect((screen.GetWidth() - kWidth) / 2, (screen.GetHeight() - kHeight) / 2,
                          kWidth, kHeight));
    Evl* oldFocus = manager->GetFocus();
    manager->SetFocus(&panel);
    manager->SetCapture(&panel);
    // The loop can also be ended from outside, by AFK's WM_CLOSE handling, so Done() may still be
    // false afterwards. Capture and focus are given back while the panel still exists, so the
    // manager is not left holding a destroyed widget.
    qvevl::RunModalLoop(app->GetWindow(), [&] { return panel.Done(); });
    manager->ReleaseCapture();
    manager->SetFocus(oldFocus);
}
