// The panel as a tester sees it (folder: platform/testing): devicectl's screenshot of a
// device's panel, and any PNG file, read back as pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nemar::testing {

// A picture as 0x00RRGGBB pixels, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A PNG file's pixels; nullopt when the file is missing or no PNG.
std::optional<Picture> ReadPng(const std::string& path);

// The panel of the device of `root` now (or another output: "tv", "hdmi"): `devicectl
// screenshot` into the root's run folder, read back; nullopt when devicectl fails (its output
// then goes to stderr) or writes no PNG.
std::optional<Picture> TakeScreenshot(const std::string& root, const std::string& output = "lcd");

}  // namespace nemar::testing
