// devicectl's gestures: a drag along a line across the panel, through the same touch input as
// tap, so seek bars, list flicks, pans and swipes can be driven from a script.
#include "devicectl/devicectl_commands.h"
#include "devicectl/panel_touch.h"

#include <nemar/driver_contract.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

namespace nemar::host {
namespace {

// A finger crossing the panel in a fifth of a second, reported ten times on the way: about the
// 50 reports a second of a resistive panel's controller.
constexpr int kDefaultDragMs = 200;
constexpr int kDefaultDragSteps = 10;
// Bounds that keep a typing slip from hanging a script: a minute, and a report per pixel of
// the panel's long side.
constexpr int kMaxDragMs = 60000;
constexpr int kMaxDragSteps = 800;

struct DragOptions {
    int durationMs = kDefaultDragMs;
    int steps = kDefaultDragSteps;
};

// The options after the four coordinates, "--ms N" and "--steps N" in any order.
std::optional<DragOptions> ParseDragOptions(const std::vector<std::string>& args) {
    DragOptions options;
    for (std::size_t i = 4; i < args.size(); i += 2) {
        std::optional<int> value = i + 1 < args.size() ? WholeNumber(args[i + 1]) : std::nullopt;
        if (!value)
            return std::nullopt;
        if (args[i] == "--ms" && *value >= 0 && *value <= kMaxDragMs)
            options.durationMs = *value;
        else if (args[i] == "--steps" && *value >= 1 && *value <= kMaxDragSteps)
            options.steps = *value;
        else
            return std::nullopt;
    }
    return options;
}

// The point `step` of `steps` along the line, rounded to the nearest pixel.
POINT Along(POINT from, POINT to, int step, int steps) {
    auto lerp = [&](LONG a, LONG b) {
        double t = static_cast<double>(step) / steps;
        return static_cast<LONG>(a + (b - a) * t + (b >= a ? 0.5 : -0.5));
    };
    return POINT{lerp(from.x, to.x), lerp(from.y, to.y)};
}

}  // namespace

int RunDrag(const CommandContext& context) {
    const auto& a = context.args;
    std::string offPanel;
    std::optional<POINT> from = a.size() >= 4 ? PanelPoint(a[0], a[1], &offPanel) : std::nullopt;
    std::optional<POINT> to =
        from && a.size() >= 4 ? PanelPoint(a[2], a[3], &offPanel) : std::nullopt;
    std::optional<DragOptions> options = ParseDragOptions(a);
    if (!offPanel.empty())
        return Fail("drag: " + offPanel);
    if (!from || !to || !options)
        return Fail("drag: X1 Y1 X2 Y2 [--ms N] [--steps N]");
    if (!JoinDevice(context))
        return 1;
    // Down at the start, `steps` moves whose last is the end point, spread evenly over the
    // duration, and up where the last move was.
    const auto pause = std::chrono::microseconds(options->durationMs * 1000LL / options->steps);
    if (DWORD error = SendTouch(TouchPhase::Down, *from); error != 0)
        return FailWith("drag", error);
    for (int step = 1; step <= options->steps; ++step) {
        std::this_thread::sleep_for(pause);
        if (DWORD error = SendTouch(TouchPhase::Move, Along(*from, *to, step, options->steps));
            error != 0)
            return FailWith("drag", error);
    }
    if (DWORD error = SendTouch(TouchPhase::Up, *to); error != 0)
        return FailWith("drag", error);
    return 0;
}

}  // namespace nemar::host
