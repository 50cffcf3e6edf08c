/*
 * Turns plain numbers into the display strings for size, frame rate and file size.
 */
#include "file_info_text.h"

#include "device/string_helpers.h"

namespace cinora {

std::u16string ResolutionText(int width, int height) {
    return FormatString(u"%dX%d", width, height);
}

std::u16string FrameRateText(float framesPerSecond, std::u16string_view noInfo) {
    if (framesPerSecond == 0)
        return std::u16string(noInfo);
    return FormatString(u"%0.2f fps", static_cast<double>(framesPerSecond));
}

std::u16string FileSizeText(ULONGLONG bytes) {
    constexpr ULONGLONG kGiB = 1ull << 30;
    // The shift cuts instead of rounding: 2097151 bytes give "1 MB", and less than 1 MiB gives "0
    // MB".
    if (bytes < kGiB)
        return FormatString(u"%d MB", static_cast<int>(bytes >> 20));
    return FormatString(u"%.2f GB", static_cast<double>(bytes) / static_cast<double>(kGiB));
}

}  // namespace cinora
