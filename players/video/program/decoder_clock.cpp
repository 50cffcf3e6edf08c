/*
 * Picks one of four clock modes from the codec flag, the speed and the pixel count; the tests run
 * in order, so a low-spec codec outranks the rest.
 */
#include "decoder_clock.h"

namespace cinora {

namespace {
constexpr long long kVgaPixels = 640 * 480;    // 307200
constexpr long long kHdPixels = 1280 * 720;    // 921600
}  // namespace

int DecoderClockMode(bool lowSpecCodec, int speedPercent, int width, int height) {
    const long long pixels = static_cast<long long>(width) * height;
    if (lowSpecCodec || (speedPercent != 100 && pixels >= kHdPixels))
        return kClockHeavy;
    if (speedPercent == 100 && pixels < kHdPixels)
        return pixels <= kVgaPixels ? kClockSmall : kClockLarge;
    return kClockDefault;
}

}  // namespace cinora
