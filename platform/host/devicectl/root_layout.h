// Laying a device root for `devicectl init`: the device's folders, the build's programs and
// DLLs (the device image), fonts from the host's font packages, and the model's registry.
#pragma once

#include <string>
#include <vector>

namespace nemar::host {

struct RootLayout {
    std::string root;
    std::string model = "K1";
    std::string locale = "en";
    std::string imageDir;  // the build's device image; nothing is copied when empty or absent
};

// The folders every root has, relative to it.
const std::vector<std::string>& DeviceFolders();

// Lays the root; existing files are replaced by the image's, and the registry is imported
// whole only into a root that has none yet; a second init keeps the device's settings and adds
// only the default keys and values it lacks. Returns 0, or a
// Windows error with a message in *message.
unsigned LayRoot(const RootLayout& layout, std::string* message);

}  // namespace nemar::host
