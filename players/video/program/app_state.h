// VideoAppState: the flags and values every part of the video player reads and writes, one
// instance per process (CreateVideoAppState), deleted last at exit (DeleteSingleton) so that
// every handler that checks it still finds it while the exit runs.
#pragma once

#include "seek_math.h"

#include <windows.h>

#include <array>
#include <string>

namespace cinora {

class VideoApp;

// The nine bitmaps, in the order the program loads them.
enum StateBitmap : int {
    kBitmapLogo,            // 175
    kBitmapVolume,          // 120: 49-pixel cells
    kBitmapPositionDigits,  // 177
    kBitmapDurationDigits,  // 178
    kBitmap190,
    kBitmap185,
    kBitmap186,
    kBitmap187,
    kBitmap176,
    kBitmapCount,
};
inline constexpr std::array<int, kBitmapCount> kStateBitmapIds = {175, 120, 177, 178, 190,
                                                                  185, 186, 187, 176};

// Where a pending path came from.
enum class OpenSource : int { None = 0, CopyData = 1, CommandLine = 2 };

// The model without a TV output: no TV-out button, no return steps, no volume-key aspect step.
inline constexpr DWORD kModelWithoutTvOut = 7968;

class VideoAppState {
public:
    virtual ~VideoAppState() = default;

    VideoApp* application = nullptr;
    DWORD modelId = 4119;
    bool fileNameDisplay = false;
    bool seeking = false;
    bool barTap = false;
    bool thumbDrag = false;
    bool volumeDisplay = false;
    bool tvOutActive = false;
    bool videoShown = false;
    bool exitRequested = false;
    std::u16string pendingPath;
    RECT thumbHit{};
    std::array<HBITMAP, kBitmapCount> bitmaps{};
    DWORD lastPosition = 0;  // seconds, of the file that played at the last exit
    DWORD lastDuration = 0;  // 0: none
    DWORD volume = 20;
    DWORD mute = 0;
    DWORD output = 1;
    OpenSource openSource = OpenSource::None;
    DWORD buttonSound = 0;
    std::u16string buttonSoundPath = u"\\Program Files\\NemarApp\\Sound\\WATERDROP.wav";
    ABMarks ab;
};

VideoAppState* CreateVideoAppState();
VideoAppState* AppState();  // null before creation and after the exit
void DeleteVideoAppState();

// Clears the A-B marks of the state.
void ClearABRepeat();

}  // namespace cinora
