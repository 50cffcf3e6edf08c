// Reading the viewer's settings rows.
#include "viewer_settings.h"

#include "uikit/ui_registry.h"

#include <algorithm>
#include <iterator>

namespace pictora {
namespace {

constexpr DWORD kSlideIntervals[] = {1000,  2000,  3000,  4000,  5000,
                                     10000, 15000, 20000, 30000, 60000};

struct RowSource {
    SettingRow row;
    const WCHAR* key;
    const WCHAR* name;
    DWORD defaultValue;
    DWORD highest;  // values above read as the default
    DWORD lowest;
};
constexpr RowSource kPlainRows[] = {
    {SettingRow::kAutoRotate, kImageSettingsKey, u"AutoRotate", 0, 1, 0},
    {SettingRow::kFullImage, kImageSettingsKey, u"FullImage", 0, 1, 0},
    {SettingRow::kDivideImage, kImageSettingsKey, u"DivideImage", 0, 2, 0},
    {SettingRow::kExif, kImageSettingsKey, u"Exif", 0, 1, 0},
    {SettingRow::kExifRotate, kImageSettingsKey, u"ExifRotate", 0, 1, 0},
};
constexpr RowSource kBrightnessRows[] = {
    {SettingRow::kBrightness, kDisplaySettingsKey, u"LCD Brightness", 7, 10, 1},
    {SettingRow::kBrightness3D, kDisplaySettingsKey, u"LCD Brightness 3D", 9, 10, 1},
};

DWORD ReadRow(const RowSource& source) {
    DWORD value = RegReadDword(HKEY_LOCAL_MACHINE, source.key, source.name, source.defaultValue);
    return value < source.lowest || value > source.highest ? source.defaultValue : value;
}

}  // namespace

ViewerSettings::ViewerSettings(bool has3D)
    : m_rowCount(has3D ? kSettingRows : kSettingRowsWithout3D) {
    m_values[static_cast<int>(SettingRow::kSlideInterval)] = 2000;
    m_values[static_cast<int>(SettingRow::kBrightness)] = 7;
    m_values[static_cast<int>(SettingRow::kBrightness3D)] = 9;
}

void ViewerSettings::Read() {
    DWORD interval = RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"SlideShow Timer", 2000);
    bool known = std::find(std::begin(kSlideIntervals), std::end(kSlideIntervals), interval) !=
                 std::end(kSlideIntervals);
    m_values[static_cast<int>(SettingRow::kSlideInterval)] = known ? interval : 2000;
    for (const RowSource& source : kPlainRows)
        m_values[static_cast<int>(source.row)] = ReadRow(source);
    if (m_rowCount < kSettingRows)
        return;
    Set3DState(RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Set3D", 0));
    for (const RowSource& source : kBrightnessRows)
        m_values[static_cast<int>(source.row)] = ReadRow(source);
}

DWORD ViewerSettings::Get3DState() const {
    return Value(SettingRow::kStereo) | (Value(SettingRow::kStereoOrder) ? 2u : 0u);
}

void ViewerSettings::Set3DState(DWORD bits) {
    m_values[static_cast<int>(SettingRow::kStereo)] = bits & 1;
    m_values[static_cast<int>(SettingRow::kStereoOrder)] = (bits & 3) == 3 ? 1 : 0;
}

void ViewerSettings::SetBrightness(DWORD level, bool isPanel) {
    SettingRow row = isPanel ? SettingRow::kBrightness : SettingRow::kBrightness3D;
    m_values[static_cast<int>(row)] = level;
}

}  // namespace pictora
