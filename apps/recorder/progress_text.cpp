// Time texts and the progress bar's arithmetic.
#include "progress_text.h"

#include <algorithm>

namespace voxcap {

namespace {
constexpr int kMiddleWidth = kBarWidth - 2;
}

std::u16string TimeText(DWORD seconds) {
    WCHAR text[16];
    wsprintfW(text, u"%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
              int(seconds % 60));
    return text;
}

ProgressFill FillFor(DWORD positionS, DWORD totalS) {
    ProgressFill f{};
    // The product is 64-bit so that long recordings do not overflow. Position 30 of 60 gives 30 x
    // 327 / 60 = 163, hence middle 162 and handle 191.
    if (totalS)
        f.fill = int(std::min<ULONGLONG>(ULONGLONG(positionS) * kBarWidth / totalS, kBarWidth));
    f.left = std::min(f.fill, 1);
    f.middle = std::clamp(f.fill - 1, 0, kMiddleWidth);
    f.right = std::max(f.fill - 1 - kMiddleWidth, 0);
    f.handleX = kBarLeft + f.middle;
    return f;
}

DWORD SecondsAtHandle(int handleX, DWORD totalS) {
    // Handle 191 gives 191 + 1 - 29 = 163, and 163 x 60 / 327 truncates to 29, so a round trip can
    // lose a second.
    int along = std::clamp(handleX + kHandleWidth / 2 - kBarLeft, 0, kBarWidth);
    return DWORD(ULONGLONG(along) * totalS / kBarWidth);
}

}  // namespace voxcap
