// NM_AutoDetect_HDMI_Mode: the best mode the EDID reader finds supported, from the highest the
// model allows down.
#include "device/hdmi_mode_detect.h"

#include "device/edid_api.h"

#include <debugapi.h>

namespace {

struct HdmiModeRow {
    std::int32_t resolutionId;
    std::int32_t aspect;
    int width, height;
};
// By mode index.
constexpr HdmiModeRow kHdmiModes[] = {
    {1, 0, 720, 480},
    {2, 1, 1280, 720},
    {3, 1, 1920, 1080},
    {9, 1, 1920, 1080},
};
constexpr int kHighestMode = 3;
// Rows 2 and 3 are the 1080-line modes, so a search without them starts at row 1.
constexpr int kHighestWithout1080 = 1;
constexpr int kFallbackMode = 1;
constexpr std::int32_t kLinkHdmi = 1;
constexpr std::int32_t kDepth24 = 2;

// Walks the table downwards, so the first hit is the highest mode: 3, 2, 1, 0 with allow1080,
// otherwise 1, 0. The result is the row index, not the resolution id: a hit on the last row gives
// 3, not 9.
int FindSupportedMode(bool allow1080) {
    for (int index = allow1080 ? kHighestMode : kHighestWithout1080; index >= 0; --index) {
        const HdmiModeRow& row = kHdmiModes[index];
        HDMIVideoParams mode{kLinkHdmi, row.resolutionId, 0, kDepth24, 0, row.aspect};
        if (EDIDIsModeSupported(mode))
            return index;
    }
    return -1;
}

}  // namespace

int NM_AutoDetect_HDMI_Mode(bool allow1080) {
    int found = -1;
    if (!EDIDOpen()) {
        NKDbgPrintfW(u"NM_AutoDetect_HDMI_Mode() - Failed to EDIDOpen()\r\n");
    } else {
        // A failed read only skips the search; the EDID was opened, so it is still closed below.
        if (!EDIDInfo(FALSE))
            NKDbgPrintfW(
                u"NM_AutoDetect_HDMI_Mode() - Failed to EDIDInfo(): 'wrong edid info' or "
                u"'ddc-i2c error' or 'not connected cable'\r\n");
        else
            found = FindSupportedMode(allow1080);
        EDIDClose();
    }
    if (found >= 0) {
        NKDbgPrintfW(u"NM_AutoDetect_HDMI_Mode() - Found: %d\r\n", found);
        return found;
    }
    NKDbgPrintfW(u"NM_AutoDetect_HDMI_Mode() - Failed to Find!!\r\n");
    if (allow1080)
        NKDbgPrintfW(u"NM_AutoDetect_HDMI_Mode() - Set to 720p by Force\r\n");
    // An unreadable EDID and a search without a hit both end here with the same mode, whatever
    // allow1080 says.
    return kFallbackMode;
}
