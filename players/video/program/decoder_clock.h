// How fast the decoder's clock runs while a video fills the screen (page 2) on the models
// whose capability word has bit 0x20: a modest clock for small pictures, more for large ones,
// the most for the codecs the chip handles poorly or a speed other than 100 on a large
// picture. The values are the power driver's clock modes (NM_VideoClockControl).
#pragma once

namespace cinora {

inline constexpr int kClockDefault = 0;
inline constexpr int kClockSmall = 6;
inline constexpr int kClockLarge = 13;
inline constexpr int kClockHeavy = 22;

// The clock mode for a picture of width x height at speedPercent; kClockDefault where no
// raised clock is named (a small picture at another speed).
int DecoderClockMode(bool lowSpecCodec, int speedPercent, int width, int height);

}  // namespace cinora
