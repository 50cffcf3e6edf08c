// The TV and HDMI outputs of the video player: which one a press of the TV-out button picks
// from the cables and the display settings, and each output mode's window size, page and the
// shell's mode number. No window here: the switch itself is tv_out_switch.h.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace cinora {

// The shell's modes of WM_TVOUT_ONOFF (lParam of step 1).
enum class TvOutMode : int {
    Ntsc = 0,
    Pal = 1,
    Hdmi480 = 2,
    Hdmi720 = 3,
    Hdmi1080i = 4,
    Hdmi1080p = 5,
};

// What the player's display area becomes on the output.
enum class TvArea { Ntsc, Pal, Hdmi480, Hdmi720, Hdmi1080 };

struct TvOutModeRow {
    TvOutMode mode;
    int width, height;
    int page;
    TvArea area;
    bool hdmi;
};
const TvOutModeRow& RowOf(TvOutMode mode);
// The row of a TV page (20..24), or null for any other page.
const TvOutModeRow* RowOfPage(int page);

// HKLM NEMAR\CONFIG\DISPLAY as the switch reads it.
struct TvOutSettings {
    DWORD tvOutMode = 0;        // "TV Out Mode": 1 PAL, else NTSC
    DWORD hdmiResolution = 0;   // "HDMI Resolution": 0 automatic, 1 480, 2 720, 3 1080i, 4 1080p
    DWORD ntscDisplaySize = 0;  // "NTSC Display Size"
};
inline constexpr DWORD kModelHdmi720Default = 5929;  // the model whose default is 720 lines
TvOutSettings ReadTvOutSettings(DWORD modelId);
// "HDMI Resolution" of a model: a stored value outside 0..4 counts as the default, so the switch
// never stays half done.
DWORD HdmiResolutionOrDefault(DWORD stored, DWORD modelId);

struct TvOutChoice {
    TvOutMode mode;
    bool interlaced;
};
// The AV cable wins over HDMI; null without either. autoDetect answers NM_AutoDetect_HDMI_Mode.
std::optional<TvOutChoice> ChooseTvOutput(bool avCable, bool hdmiCable,
                                          const TvOutSettings& settings,
                                          const std::function<int()>& autoDetect);

// The NTSC display area's left edge from "NTSC Display Size": 0 gives 40, 1 gives 8, 2 gives 0,
// anything else 40. The area is (x, 0, (360 - x) x 2, 480).
int NtscAreaLeft(DWORD ntscDisplaySize);

}  // namespace cinora
