// The output mode table, the settings and the output choice.
#include "tv_out_modes.h"

#include "device/registry_helpers.h"

#include <algorithm>
#include <iterator>

namespace cinora {
namespace {

// Row order is the enum's numbering, because RowOf uses the mode as the index: a new row goes at
// the position of its enum value.
constexpr TvOutModeRow kModes[] = {
    {TvOutMode::Ntsc, 720, 480, 20, TvArea::Ntsc, false},
    {TvOutMode::Pal, 720, 576, 21, TvArea::Pal, false},
    {TvOutMode::Hdmi480, 720, 480, 22, TvArea::Hdmi480, true},
    {TvOutMode::Hdmi720, 1280, 720, 23, TvArea::Hdmi720, true},
    {TvOutMode::Hdmi1080i, 1920, 1080, 24, TvArea::Hdmi1080, true},
    {TvOutMode::Hdmi1080p, 1920, 1080, 24, TvArea::Hdmi1080, true},
};

// "HDMI Resolution" 1..4 to the output mode.
constexpr TvOutMode kHdmiModes[] = {TvOutMode::Hdmi480, TvOutMode::Hdmi720, TvOutMode::Hdmi1080i,
                                    TvOutMode::Hdmi1080p};
constexpr DWORD kHdmiAutomatic = 0;
// Counted on the stored scale of 1 to 4, not as a TvOutMode: 3 selects kHdmiModes[2], which is
// Hdmi1080i.
constexpr DWORD kHdmiInterlaced = 3;
constexpr DWORD kTvOutPal = 1;

constexpr const WCHAR* kDisplayKey = u"NEMAR\\CONFIG\\DISPLAY";

DWORD ReadDisplayWord(const WCHAR* name, DWORD defaultValue) {
    DWORD value = defaultValue;
    RegReadDWORDDefault(HKEY_LOCAL_MACHINE, kDisplayKey, name, &value, defaultValue);
    return value;
}

}  // namespace

const TvOutModeRow& RowOf(TvOutMode mode) {
    return kModes[static_cast<int>(mode)];
}

// Returns the first match, so page 24 gives the Hdmi1080i row for Hdmi1080p too. Size, area and
// the hdmi flag are equal in both rows, but the mode cannot be told from the page.
const TvOutModeRow* RowOfPage(int page) {
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [page](const TvOutModeRow& row) { return row.page == page; });
    return it == std::end(kModes) ? nullptr : it;
}

DWORD HdmiResolutionOrDefault(DWORD stored, DWORD modelId) {
    if (stored < std::size(kHdmiModes) + 1)
        return stored;
    return modelId == kModelHdmi720Default ? 2 : 0;
}

TvOutSettings ReadTvOutSettings(DWORD modelId) {
    TvOutSettings settings;
    settings.tvOutMode = ReadDisplayWord(u"TV Out Mode", 0);
    // ~0u lies outside 0..4, so this call yields the model's default, 2 for 5929 and 0 otherwise,
    // for use when the value is absent. The call below also replaces a stored value that is out of
    // range.
    const DWORD hdmiDefault = HdmiResolutionOrDefault(~0u, modelId);
    settings.hdmiResolution =
        HdmiResolutionOrDefault(ReadDisplayWord(u"HDMI Resolution", hdmiDefault), modelId);
    settings.ntscDisplaySize = ReadDisplayWord(u"NTSC Display Size", 0);
    return settings;
}

std::optional<TvOutChoice> ChooseTvOutput(bool avCable, bool hdmiCable,
                                          const TvOutSettings& settings,
                                          const std::function<int()>& autoDetect) {
    if (avCable)
        return TvOutChoice{settings.tvOutMode == kTvOutPal ? TvOutMode::Pal : TvOutMode::Ntsc,
                           true};
    if (!hdmiCable)
        return std::nullopt;
    DWORD resolution = settings.hdmiResolution;
    // The detector runs only for HDMI with the automatic setting. Its answer is moved to the
    // stored scale: 2 becomes 3, which is 1080i; an answer of 7 is held at 3 and becomes 4, 1080p.
    if (resolution == kHdmiAutomatic)
        resolution = static_cast<DWORD>(std::clamp(autoDetect(), 0, 3) + 1);
    // Keeps the index below inside the table for settings that did not come through
    // HdmiResolutionOrDefault: 9 becomes 4.
    resolution = std::clamp<DWORD>(resolution, 1, std::size(kHdmiModes));
    return TvOutChoice{kHdmiModes[resolution - 1], resolution == kHdmiInterlaced};
}

int NtscAreaLeft(DWORD ntscDisplaySize) {
    constexpr int kLeft[] = {40, 8, 0};
    return ntscDisplaySize < std::size(kLeft) ? kLeft[ntscDisplaySize] : kLeft[0];
}

}  // namespace cinora
