// Laying a device root (see root_layout.h).
#include "devicectl/root_layout.h"

#include <nemar/device_env.h>
#include <nemar/device_registry.h>
#include <winerror.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace nemar::host {

namespace fs = std::filesystem;

namespace {

// Fonts the device's text is drawn with: Latin, Greek, Cyrillic and Hebrew from DejaVu, the
// CJK scripts from Noto (fonts-dejavu-core and fonts-noto-cjk in scripts/install-deps).
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

bool KnownIn(const std::vector<std::string>& known, const std::string& value) {
    return std::any_of(known.begin(), known.end(), [&](const std::string& k) {
        return k.size() == value.size() &&
               std::equal(k.begin(), k.end(), value.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

void CopyFonts(const fs::path& windows) {
    for (const char* font : kFonts) {
        fs::path target = windows / fs::path(font).filename();
        std::error_code ec;
        if (fs::exists(target, ec))
            continue;
        if (!fs::copy_file(font, target, ec))
            std::fprintf(stderr, "devicectl: font %s not copied (%s)\n", font,
                         ec.message().c_str());
    }
}

}  // namespace

const std::vector<std::string>& DeviceFolders() {
    static const std::vector<std::string> kFolders = {
        "Windows",
        "Program Files/NemarApp/Data",
        "Program Files/NemarApp/Sound",
        "Program Files/NemarApp/Skin/Default",
        "Program Files/NemarApp/MainFlash",
        "NAND/Media",
        "NAND/SYSTEM",
        "NAND/Program Files/Tools",
        // The players keep their play lists, presets and bookmarks here; the factory image has
        // the folder, and a player only writes into it.
        "NAND/Program Files/NemarApp/Data",
        "Temp",
        "run",
    };
    return kFolders;
}

unsigned LayRoot(const RootLayout& layout, std::string* message) {
    if (!KnownIn(KnownModels(), layout.model)) {
        *message = "unknown model " + layout.model;
        return ERROR_INVALID_PARAMETER;
    }
    if (!KnownIn(KnownLocales(), layout.locale)) {
        *message = "unknown locale " + layout.locale;
        return ERROR_INVALID_PARAMETER;
    }
    std::error_code ec;
    fs::path root = fs::absolute(layout.root, ec);
    for (const std::string& folder : DeviceFolders()) {
        fs::create_directories(root / folder, ec);
        if (ec) {
            *message = "cannot create " + (root / folder).string() + ": " + ec.message();
            return ERROR_CANNOT_MAKE;
        }
    }
    if (!layout.imageDir.empty() && fs::is_directory(layout.imageDir, ec)) {
        fs::copy(layout.imageDir, root,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            *message = "cannot copy the device image: " + ec.message();
            return ERROR_CANNOT_MAKE;
        }
    }
    CopyFonts(root / "Windows");
    // A root that has a registry keeps its settings and only gains the defaults added since.
    bool laid = fs::exists(root / "registry.db", ec);
    SetDeviceEnvironment(root.string(), "");
    DWORD error = laid ? AddMissingModelRegistry(layout.model, layout.locale)
                       : ImportModelRegistry(layout.model, layout.locale);
    if (error != 0)
        *message = "cannot lay the model's registry (error " + std::to_string(error) + ")";
    return error;
}

}  // namespace nemar::host
