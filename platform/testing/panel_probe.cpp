// Probing the panel through screenshots (see panel_probe.h).
#include <nemar/testing/panel_probe.h>

#include <nemar/testing/screenshot.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace nemar::testing {

::testing::AssertionResult PanelShows(const std::string& root, const std::vector<Probe>& probes) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string mismatches;
    for (;;) {
        std::optional<Picture> picture = TakeScreenshot(root);
        if (!picture)
            return ::testing::AssertionFailure() << "no screenshot (see the test's stderr)";
        mismatches.clear();
        for (const Probe& p : probes) {
            std::uint32_t got = picture->At(p.x, p.y);
            if (got != p.color) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d,%d) is %06x, not %06x;", p.x, p.y, got,
                              p.color);
                mismatches += line;
            }
        }
        if (mismatches.empty())
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure() << mismatches;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // between polls
    }
}

}  // namespace nemar::testing
