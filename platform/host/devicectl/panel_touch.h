// Touches on the panel from devicectl's tap and drag: points from the command line, bounded to
// the panel, and one touch report sent through the panel's touch input. A point must lie on the
// panel: a touch panel reports nothing outside its glass, so tap and drag refuse such a point
// rather than hand the window under the edge a touch no user could make.
#pragma once

#include <nemar/driver_contract.h>
#include <windef.h>

#include <cstdint>

#include <optional>
#include <string>
#include <string_view>

namespace nemar::host {

// A decimal integer, the whole text; nullopt for anything else.
std::optional<int> WholeNumber(std::string_view text);

// (x, y) when both are whole numbers inside the panel (x 0..kPanelWidth - 1, y
// 0..kPanelHeight - 1). Otherwise nullopt, and *offPanel says why when they are numbers:
// "800 0 lies outside the panel (x 0..799, y 0..479)" (it stays empty for words that are no
// numbers, which the caller answers with its usage).
std::optional<POINT> PanelPoint(std::string_view x, std::string_view y, std::string* offPanel);

// One touch report at a panel point; 0 or devicehost's error. The caller has joined the device.
std::uint32_t SendTouch(TouchPhase phase, POINT point);

}  // namespace nemar::host
