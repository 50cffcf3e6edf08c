// An output's framebuffer written as a PNG file (devicectl screenshot).
#pragma once

#include "devicehost/panel_compositor.h"

#include <windef.h>

#include <string>

namespace nemar::host {

// 0, or ERROR_CANNOT_MAKE when the file cannot be written.
DWORD WriteScreenshot(PanelCompositor& compositor, const std::string& path);

}  // namespace nemar::host
