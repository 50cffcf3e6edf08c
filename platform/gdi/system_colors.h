// The system colours of the device's default scheme (COLOR_SCROLLBAR .. COLOR_STATICTEXT), shared
// by GetSysColor, GetSysColorBrush and the brushes given as a colour index + 1.
#pragma once

#include <windef.h>

#include <cstdint>
#include <optional>

namespace nemar::gdi {

// The colour of a system colour index; none outside the scheme.
std::optional<COLORREF> SystemColor(std::uintptr_t index);

}  // namespace nemar::gdi
