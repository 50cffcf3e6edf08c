// The value texts of the windowed pages' file information: the picture size, the frame rate
// and the file size, as the view writes them into controls 559, 563 and 567.
#pragma once

#include <windows.h>

#include <string>

namespace cinora {

std::u16string ResolutionText(int width, int height);  // "%dX%d"
// "%0.2f fps"; noInfo (language string 113) when the rate is 0.
std::u16string FrameRateText(float framesPerSecond, std::u16string_view noInfo);
// Below 1 GiB whole megabytes ("1023 MB"), else gigabytes with two decimals ("1.00 GB").
std::u16string FileSizeText(ULONGLONG bytes);

}  // namespace cinora
