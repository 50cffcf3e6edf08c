// The viewer's picture settings as the settings panel keeps them: one value per row, read from
// HKLM NEMAR\CONFIG\Image and Display at start. The viewer asks them (slide interval, fitting,
// rotation, division, the information panel, the 3D flags and the two brightness levels);
// drawing and editing the rows belongs to the panel's screen.
#pragma once

#include <windows.h>

namespace pictora {

inline constexpr WCHAR kImageSettingsKey[] = u"NEMAR\\CONFIG\\Image";
inline constexpr WCHAR kDisplaySettingsKey[] = u"NEMAR\\CONFIG\\Display";

enum class SettingRow : int {
    kSlideInterval = 0,
    kAutoRotate = 1,
    kFullImage = 2,
    kDivideImage = 3,
    kExif = 4,
    kExifRotate = 5,
    kStereo = 6,
    kStereoOrder = 7,
    kBrightness = 8,
    kBrightness3D = 9,
};
inline constexpr int kSettingRows = 10;
inline constexpr int kSettingRowsWithout3D = 6;

class ViewerSettings {
public:
    // 10 rows on the 3D model, else 6 with the stereoscopic rows off and the brightness levels
    // at their defaults.
    explicit ViewerSettings(bool has3D);

    // Reads rows 0 to 5, and with 10 rows "Set3D" and the two brightness levels. Values out of
    // their range read as the row's default; nothing is written back.
    void Read();

    DWORD Value(SettingRow row) const { return m_values[static_cast<int>(row)]; }
    int RowCount() const { return m_rowCount; }

    // Bit 0 the stereoscopic display, bit 1 the right-left order.
    DWORD Get3DState() const;
    // Row 6 = bit 0; row 7 = 1 only when bits 0 and 1 are both set. Not written.
    void Set3DState(DWORD bits);
    // Row 0, written to "SlideShow Timer".
    void SetSlideInterval(DWORD ms);
    // Row 8 (isPanel) or row 9.
    void SetBrightness(DWORD level, bool isPanel);

    // The row's next value up or down (the interval and the switches cycle, the brightness
    // levels stop at 1 and 10), written at once; the new value.
    DWORD Step(SettingRow row, bool up);
    // Every row to its default; rows 0 to 7 are written.
    void ResetDefaults();

private:
    void SetDefaults();
    void Write(SettingRow row);

    DWORD m_values[kSettingRows]{};
    int m_rowCount;
};

// The slide interval's steps: down to the next stop (5, 10, 15, 20, 30 s) or a second less,
// from below 2 s round to 60 s; up a second below 5 s, else to the next stop, from 60 s round
// to 1 s.
DWORD ShorterInterval(DWORD interval);
DWORD LongerInterval(DWORD interval);

}  // namespace pictora
