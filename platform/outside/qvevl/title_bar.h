// The framework's title bar (folder: platform/outside/qvevl): the bar picture, the header
// picture over its left end, the tool's title and the document's name, and two buttons at the
// right end that post the tool's commands. AFK::CreateTitleBar makes it.
#pragma once

#include "qvevl/evl.h"

#include <memory>
#include <string>

class AFK;
class EvlButton;

namespace qvevl {

class TitleBar : public Evl {
public:
    static constexpr int kPlainHeight = 56;
    static constexpr int kPlainButton = 48;

    TitleBar(AFK* app, Evl* parent, const WCHAR* title, AImage* bar, AImage* header,
             AImage** buttons, int count, UINT closeCommand, UINT secondCommand, int alpha);
    ~TitleBar() override;
    EvlButton* CloseButton() const { return m_close.get(); }
    EvlButton* SecondButton() const { return m_second.get(); }
    // The text after the title: the sub-title when set, else the document name.
    std::u16string DocumentText() const;

protected:
    void PaintDefault(const EvlPaint& paint) override;

private:
    AFK* m_app;
    std::u16string m_title;
    AImage* m_header;
    int m_alpha;
    std::unique_ptr<EvlButton> m_close;
    std::unique_ptr<EvlButton> m_second;
};

}  // namespace qvevl
