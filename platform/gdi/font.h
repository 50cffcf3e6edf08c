// Font objects: the LOGFONT a program asked for, and the face and size it resolved to when
// last used (resolved again when fonts are added or removed).
#pragma once

#include "gdi_object.h"
#include "text_layout.h"

#include <wingdi.h>

#include <cstdint>
#include <optional>

namespace nemar::gdi {

class Font : public GdiObject {
public:
    explicit Font(const LOGFONTW& font) : GdiObject(ObjectKind::Font), m_font(font) {}
    const LOGFONTW& Log() const { return m_font; }
    const TextFont& Resolved() const;

private:
    LOGFONTW m_font;
    mutable std::optional<TextFont> m_resolved;
    mutable std::uint64_t m_version = 0;
};

}  // namespace nemar::gdi
