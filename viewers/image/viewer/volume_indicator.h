// The volume indicator: for three seconds after a volume change, the full-screen views of the
// 3D model show the level over a speaker or earphone icon (crossed when muted) at the top right
// corner, where the hidden task bar would have shown it.
#pragma once

#include <nemar/gdi_owners.h>
#include <windows.h>

namespace pictora {

inline constexpr RECT kVolumeIndicatorRect{752, 0, 800, 23};
inline constexpr UINT kVolumeIndicatorMs = 3000;

class VolumeIndicator {
public:
    void Load(HINSTANCE instance);
    // The last volume notice: the level in the low 16 bits, 1 in the high 16 bits when muted;
    // the speaker's icon when `speaker`, else the earphone's.
    void Set(WPARAM level, bool speaker) {
        m_level = static_cast<long long>(level & 0xFFFFFFFF);
        m_speaker = speaker;
    }
    void Clear() { m_level = -1; }
    bool Shown() const { return m_level != -1; }
    long long Level() const { return m_level; }
    // The cell's left edge in the strip: muted cells from 98, the earphone 49 further.
    int CellX() const;
    // Draws the indicator at (752, 0) from the 3D strip when `stereo`.
    void Draw(HDC dc, bool stereo, HFONT font) const;

private:
    nemar::UniqueBitmap m_strip, m_strip3D;
    long long m_level = -1;
    bool m_speaker = true;
};

}  // namespace pictora
