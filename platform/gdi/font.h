// Font objects: the LOGFONT a program asked for. Which face file and size it resolves to is
// decided when text is drawn or measured (see font_matcher.h).
#pragma once

#include "gdi/gdi_object.h"

#include <wingdi.h>

namespace nemar::gdi {

class Font : public GdiObject {
public:
    explicit Font(const LOGFONTW& font) : GdiObject(ObjectKind::Font), m_font(font) {}
    const LOGFONTW& Log() const { return m_font; }

private:
    LOGFONTW m_font;
};

}  // namespace nemar::gdi
