// Model flags from the USB product id.
#include "viewer_model.h"

#include "device/usb_product_id.h"

#include <algorithm>
#include <iterator>

namespace pictora {
namespace {

// Derives the model flags by comparing the USB product id with fixed ids; an id that matches none
// keeps TV out, without 1080-line modes or 3D.
constexpr DWORD kFullHdProducts[] = {0x2205, 0x2207, 0x2209, 0x2301, 0x2401, 0x2501};
constexpr DWORD kNoTvOutProduct = 0x2503;
constexpr DWORD kHdmiDefault2Product = 0x2501;

}  // namespace

ModelFlags ModelFlagsOf(DWORD idProduct) {
    ModelFlags flags;
    flags.fullHdCapable = std::find(std::begin(kFullHdProducts), std::end(kFullHdProducts),
                                    idProduct) != std::end(kFullHdProducts);
    flags.productId = idProduct;
    flags.has3D = idProduct == kStereoProductId;
    flags.hasTvOut = idProduct != kNoTvOutProduct;
    // StartHdmiOutput takes 0 as a request to detect the mode, while 2 picks the 1280 x 720 row
    // directly.
    flags.hdmiResolutionDefault = idProduct == kHdmiDefault2Product ? 2 : 0;
    return flags;
}

ModelFlags ReadModelFlags() {
    return ModelFlagsOf(ReadUsbProductId(u"[PICTORA] "));
}

}  // namespace pictora
