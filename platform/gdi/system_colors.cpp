// GetSysColor and GetSysColorBrush over the device's fixed colour scheme. The scheme cannot be
// changed (the programs never call SetSysColors), so the brushes are stock objects made once:
// DeleteObject leaves them alive, as it does stock objects.
#include "system_colors.h"

#include "api_guard.h"
#include "drawing_objects.h"

#include <wingdi.h>

#include <array>
#include <iterator>

namespace nemar::gdi {
namespace {

// Indexed by COLOR_ value.
constexpr COLORREF kSystemColors[] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // COLOR_STATIC
    RGB(0, 0, 0),        // COLOR_STATICTEXT
};
constexpr std::size_t kColorCount = std::size(kSystemColors);

// One stock brush per index, made at the first GetSysColorBrush; under the GDI lock.
std::array<HBRUSH, kColorCount>& SystemBrushes() {
    static auto* brushes = new std::array<HBRUSH, kColorCount>{};
    return *brushes;
}

}  // namespace

std::optional<COLORREF> SystemColor(std::uintptr_t index) {
    if (index >= kColorCount)
        return std::nullopt;
    return kSystemColors[index];
}

}  // namespace nemar::gdi

using namespace nemar::gdi;

DWORD GetSysColor(int index) {
    // An index outside the scheme answers 0 (black), as the device does.
    return SystemColor(static_cast<std::uintptr_t>(index)).value_or(0);
}

HBRUSH GetSysColorBrush(int index) {
    std::optional<COLORREF> color = SystemColor(static_cast<std::uintptr_t>(index));
    if (!color)
        return nullptr;
    return Guarded<HBRUSH>(nullptr, [&]() -> HBRUSH {
        HBRUSH& brush = SystemBrushes()[static_cast<std::size_t>(index)];
        if (!brush)
            brush = static_cast<HBRUSH>(
                InsertObject(std::make_shared<Brush>(LOGBRUSH{BS_SOLID, *color, 0}), true));
        return brush;
    });
}
