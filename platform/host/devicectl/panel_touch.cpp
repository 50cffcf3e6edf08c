// Panel points of devicectl's touch commands and the touch request (see panel_touch.h).
#include "devicectl/panel_touch.h"

#include "host/host_connection.h"

#include <charconv>

namespace nemar::host {

// A minus sign is accepted, so "-5" is a number and PanelPoint can answer that it lies off the
// panel. "+5", " 5" and "5px" are refused.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<POINT> PanelPoint(std::string_view x, std::string_view y, std::string* offPanel) {
    std::optional<int> px = WholeNumber(x);
    std::optional<int> py = WholeNumber(y);
    // Returns before *offPanel is touched; the empty text tells the caller to print its usage.
    if (!px || !py)
        return std::nullopt;
    // The upper bounds are exclusive: on a panel 800 wide, 799 is the last column.
    if (*px < 0 || *px >= kPanelWidth || *py < 0 || *py >= kPanelHeight) {
        *offPanel = std::string(x) + " " + std::string(y) + " lies outside the panel (x 0.." +
                    std::to_string(kPanelWidth - 1) + ", y 0.." +
                    std::to_string(kPanelHeight - 1) + ")";
        return std::nullopt;
    }
    return POINT{*px, *py};
}

// The point is sent unchecked, so callers must get it from PanelPoint or from between two such
// points.
std::uint32_t SendTouch(TouchPhase phase, POINT point) {
    EmptyReply reply{};
    PanelInputRequest request{static_cast<std::uint32_t>(PanelInputKind::Pointer),
                              static_cast<std::uint32_t>(phase), point.x, point.y, 0};
    return Call<Request::PanelInput>(request, &reply);
}

}  // namespace nemar::host
