// The panel as a tester sees it: devicectl run against a device root, and its screenshots read
// back as pixels.
#pragma once

#include <png.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace nemar::user::testing {

struct CtlResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs a shell command line; its exit code and output.
inline CtlResult RunCommand(const std::string& command) {
    CtlResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// devicectl on the device of `root`; `environment` goes before the command ("DISPLAY=:5").
inline CtlResult RunDevicectl(const std::string& root, const std::string& arguments,
                              const std::string& environment = {}) {
    return RunCommand(environment + " " + NEMAR_DEVICECTL + " --root '" + root + "' " + arguments);
}

// A PNG read back as 0x00RRGGBB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Picture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return std::nullopt;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.pixels.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return picture;
}

// What the panel shows at a few points.
struct Probe {
    int x;
    int y;
    std::uint32_t color;  // 0x00RRGGBB
};

// Takes screenshots until every probe matches (programs paint and report damage on their own
// time); the last screenshot's mismatches otherwise.
inline ::testing::AssertionResult PanelShows(const std::string& root,
                                             const std::vector<Probe>& probes) {
    const std::string path = root + "/run/panel-probe.png";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string mismatches;
    for (;;) {
        CtlResult shot = RunDevicectl(root, "screenshot '" + path + "'");
        if (shot.exitCode != 0)
            return ::testing::AssertionFailure() << "screenshot: " << shot.output;
        std::optional<Picture> picture = ReadPng(path);
        if (!picture)
            return ::testing::AssertionFailure() << "screenshot is no PNG";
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

}  // namespace nemar::user::testing
