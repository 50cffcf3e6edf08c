// Probing the panel through screenshots (see panel_probe.h).
#include <nemar/testing/panel_probe.h>

#include <nemar/testing/eventually.h>
#include <nemar/testing/screenshot.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace nemar::testing {

::testing::AssertionResult PanelShows(const std::string& root, const std::vector<Probe>& probes) {
    // The panel's size is part of the check: a screenshot that isn't 800x480 fails even when
    // `probes` is empty.
    return OutputShows(root, "lcd", 800, 480, probes);
}

::testing::AssertionResult OutputShows(const std::string& root, const std::string& output,
                                       int width, int height, const std::vector<Probe>& probes) {
    // The deadline is tested only after a comparison has failed, so at least one picture is
    // compared however long the screenshot takes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
    std::string mismatches;
    for (;;) {
        std::optional<Picture> picture = TakeScreenshot(root, output);
        // Only a picture that differs is tried again; a failed screenshot ends the wait at once.
        if (!picture)
            return ::testing::AssertionFailure() << "no screenshot (see the test's stderr)";
        // Cleared each round, so a failure describes the last picture and not mismatches that have
        // since gone away.
        mismatches.clear();
        if (picture->width != width || picture->height != height) {
            char line[96];
            std::snprintf(line, sizeof line, " the %s output is %dx%d, not %dx%d;",
                          output.c_str(), picture->width, picture->height, width, height);
            mismatches += line;
        }
        for (const Probe& p : probes) {
            // Must come before At, which indexes the pixels without a bounds check.
            if (p.x < 0 || p.y < 0 || p.x >= picture->width || p.y >= picture->height)
                continue;  // the size mismatch says it
            std::uint32_t got = picture->At(p.x, p.y);
            // The match is exact, with no tolerance: 0xff0000 against 0xfe0000 is a mismatch. A
            // probe's colour needs a zero top byte, as the picture's pixels have.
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
