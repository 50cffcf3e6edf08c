// What the viewer learns of the device model: the USB product id ("idProduct" of HKLM
// Drivers\USB\FunctionDrivers\Mass_Storage_Class, default 0x2201) names the model, and the
// model decides the 1080-line HDMI modes, the stereoscopic panel and the TV Out button.
#pragma once

#include <windows.h>

namespace pictora {

inline constexpr DWORD kStereoProductId = 0x2207;

struct ModelFlags {
    bool fullHdCapable = false;  // HDMI auto-detection may choose 1080-line modes
    bool has3D = false;          // stereoscopic panel, 3D button and bitmaps
    bool hasTvOut = true;        // the slide view's TV Out button
    DWORD hdmiResolutionDefault = 0;
    DWORD productId = 0;
};

ModelFlags ModelFlagsOf(DWORD idProduct);
// The flags of the model this device reports.
ModelFlags ReadModelFlags();

}  // namespace pictora
