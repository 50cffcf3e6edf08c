// Page 8, Information: model name, serial number, program version and build date, operating
// system, system language, and the used and total space of the internal storage and of the SD
// card. No rows take the focus; the page is redrawn at each refresh and when a storage device
// arrives or goes while it is shown.
#pragma once

#include "settings_page.h"

#include <string>

namespace setdesk {

struct DiskSpace {
    bool ok = false;
    bool inGB = false;
    float total = 0;
    float used = 0;
};
// The space of the volume that holds path: GB (2^30 bytes) from 1 GiB up, else MB.
DiskSpace GetDiskSpace(const WCHAR* path);
// "%.2f GB / %.2f GB" or "%d MB / %d MB" of used and total.
std::u16string FormatDiskSpace(const DiskSpace& space);
std::u16string GetSystemLanguageName();
std::u16string ModelName(DWORD modelId);

class CInfoPage : public SettingsPage {
public:
    // Reads the versions from INFO and the serial number from the power unit.
    explicit CInfoPage(SettingsContext& ctx);

    std::span<const RowShape> Rows() const override { return {}; }
    void Redraw() override;
    void RedrawRow(int, bool) override {}

private:
    BYTE m_serial[16] = {};
    std::u16string m_modelName;
    std::u16string m_version;
    std::u16string m_buildDate;
};

}  // namespace setdesk
