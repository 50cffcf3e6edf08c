// Reading the viewer's settings rows.
#include "viewer_settings.h"

#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

#include <algorithm>
#include <iterator>

namespace pictora {
namespace {

constexpr DWORD kDefaultInterval = 2000;
constexpr DWORD kShortestInterval = 1000;
constexpr DWORD kLongestInterval = 60000;
// The interval's stops above five seconds; below them it moves by whole seconds.
constexpr DWORD kLongIntervals[] = {5000, 10000, 15000, 20000, 30000, 60000};

// Ties a row to its registry value and accepted range. The default must lie within that range, as
// ReadRow returns it without a further check.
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
// These defaults are repeated in SetDefaults, so both places must change together.
constexpr RowSource kBrightnessRows[] = {
    {SettingRow::kBrightness, kDisplaySettingsKey, u"LCD Brightness", 7, 10, 1},
    {SettingRow::kBrightness3D, kDisplaySettingsKey, u"LCD Brightness 3D", 9, 10, 1},
};

// A value out of range is replaced, not clamped: a stored brightness of 11 reads as 7, not 10.
DWORD ReadRow(const RowSource& source) {
    DWORD value = RegReadDword(HKEY_LOCAL_MACHINE, source.key, source.name, source.defaultValue);
    return value < source.lowest || value > source.highest ? source.defaultValue : value;
}

}  // namespace

// The array has ten places on both models, so Value works for the stereoscopic and brightness rows
// even when the row count is 6.
ViewerSettings::ViewerSettings(bool has3D)
    : m_rowCount(has3D ? kSettingRows : kSettingRowsWithout3D) {
    SetDefaults();
}

void ViewerSettings::SetDefaults() {
    // Zero is the default of the switches, the division and the stereoscopic rows; only the three
    // rows that differ are set afterwards.
    std::fill(std::begin(m_values), std::end(m_values), 0);
    m_values[static_cast<int>(SettingRow::kSlideInterval)] = kDefaultInterval;
    m_values[static_cast<int>(SettingRow::kBrightness)] = 7;
    m_values[static_cast<int>(SettingRow::kBrightness3D)] = 9;
}

void ViewerSettings::Read() {
    // An interval between the stops is kept (the steps move it to the next stop); one outside
    // the slide period's range reads as the default, as a zero period would never fire.
    DWORD interval =
        RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"SlideShow Timer", kDefaultInterval);
    // Both ends are accepted: 7500 is kept as it stands, while 500 or 70000 becomes 2000.
    bool usable = interval >= kShortestInterval && interval <= kLongestInterval;
    m_values[static_cast<int>(SettingRow::kSlideInterval)] = usable ? interval : kDefaultInterval;
    for (const RowSource& source : kPlainRows)
        m_values[static_cast<int>(source.row)] = ReadRow(source);
    // With 6 rows the remaining ones are left as they were, which after construction means their
    // defaults.
    if (m_rowCount < kSettingRows)
        return;
    Set3DState(RegReadDword(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Set3D", 0));
    for (const RowSource& source : kBrightnessRows)
        m_values[static_cast<int>(source.row)] = ReadRow(source);
}

DWORD ViewerSettings::Get3DState() const {
    return Value(SettingRow::kStereo) | (Value(SettingRow::kStereoOrder) ? 2u : 0u);
}

// Order without stereo is dropped: bits 3 set both rows, 1 sets only the first, and 2 clears both.
void ViewerSettings::Set3DState(DWORD bits) {
    m_values[static_cast<int>(SettingRow::kStereo)] = bits & 1;
    m_values[static_cast<int>(SettingRow::kStereoOrder)] = (bits & 3) == 3 ? 1 : 0;
}

// The value is not checked here. One outside 1000 to 60000 would be stored, but the next Read
// would replace it with 2000.
void ViewerSettings::SetSlideInterval(DWORD ms) {
    m_values[static_cast<int>(SettingRow::kSlideInterval)] = ms;
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"SlideShow Timer", ms);
}

// Changes the value in memory only; nothing goes to the registry.
void ViewerSettings::SetBrightness(DWORD level, bool isPanel) {
    SettingRow row = isPanel ? SettingRow::kBrightness : SettingRow::kBrightness3D;
    m_values[static_cast<int>(row)] = level;
}

DWORD ViewerSettings::Step(SettingRow row, bool up) {
    // A reference, so each case changes the stored value itself and Write below picks up the new
    // one.
    DWORD& value = m_values[static_cast<int>(row)];
    switch (row) {
        case SettingRow::kSlideInterval:
            value = up ? LongerInterval(value) : ShorterInterval(value);
            break;
        case SettingRow::kDivideImage:
            // Adding 2 modulo 3 steps down without taking an unsigned value below zero: 2 becomes
            // 1, 1 becomes 0, and 0 goes round to 2.
            value = up ? (value + 1) % 3 : (value + 2) % 3;
            break;
        case SettingRow::kBrightness:
        case SettingRow::kBrightness3D:
            // Raising to at least 2 before subtracting keeps the lowest level at 1 and the
            // unsigned value from wrapping.
            value = up ? std::min<DWORD>(value + 1, 10) : std::max<DWORD>(value, 2) - 1;
            break;
        default:
            // The switches toggle whichever direction is asked for.
            value = value ? 0 : 1;
            break;
    }
    Write(row);
    return value;
}

void ViewerSettings::ResetDefaults() {
    // All values are reset before the first write, since both stereoscopic rows write the combined
    // "Set3D" value.
    SetDefaults();
    for (int row = 0; row <= static_cast<int>(SettingRow::kStereoOrder); ++row)
        Write(static_cast<SettingRow>(row));
}

// Rows 0 to 5 keep a value each; the two stereoscopic rows share "Set3D" (only the 3D model
// has them); the brightness levels are the display settings' and are not written here.
void ViewerSettings::Write(SettingRow row) {
    // Indexed by row number, so the names must stay in the order of SettingRow and cover every row
    // below kSettingRowsWithout3D.
    static constexpr const WCHAR* kNames[] = {u"SlideShow Timer", u"AutoRotate", u"FullImage",
                                              u"DivideImage",     u"Exif",       u"ExifRotate"};
    int index = static_cast<int>(row);
    if (index < kSettingRowsWithout3D) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, kNames[index], Value(row));
    } else if ((row == SettingRow::kStereo || row == SettingRow::kStereoOrder) &&
               m_rowCount == kSettingRows) {
        RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kImageSettingsKey, u"Set3D", Get3DState());
    }
}

DWORD ShorterInterval(DWORD interval) {
    // The search starts at 30000, as 60000 has nothing above it to step down from. 60000 gives
    // 30000 and 7500 gives 5000; 5000 exceeds no stop and falls through to the one-second step,
    // giving 4000.
    for (int i = static_cast<int>(std::size(kLongIntervals)) - 2; i >= 0; --i)
        if (interval > kLongIntervals[i])
            return kLongIntervals[i];
    return interval < kDefaultInterval ? kLongestInterval : interval - kShortestInterval;
}

DWORD LongerInterval(DWORD interval) {
    // 4000 gives 5000 and 4500 gives 5500. From 5000 on, the first stop strictly above is taken,
    // so 5000 gives 10000 and 7500 does too.
    if (interval < kLongIntervals[0])
        return interval + kShortestInterval;
    for (DWORD stop : kLongIntervals)
        if (interval < stop)
            return stop;
    return kShortestInterval;
}

}  // namespace pictora
