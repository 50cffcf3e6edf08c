// The effect panel's presets: the built-in ones (Normal is number 4), the two user presets whose
// values can be changed, which one is current, and the presets file that keeps them.
//
// File layout (ours, little-endian): "SXP1" (4 bytes), the preset count (u32, 9), the current
// preset (u32), the 9 preset records of <nemar/sonafx_panel.h> (164 bytes each), and an FNV-1a
// hash (u32) of everything before it. A file of another size, magic, count or hash is damaged
// and gives the built-in presets. It is rewritten through a temporary file beside it.
#pragma once

#include <nemar/sonafx_panel.h>

#include <array>
#include <string>

namespace sonafx_panel {

inline constexpr int kPresetCount = 9;
inline constexpr int kFirstUserPreset = 7;

class PresetStore {
public:
    PresetStore();

    // The presets of the file, or the built-in ones when it is missing or damaged (false).
    bool Load(const WCHAR* path);
    // Writes the file through "<path>.new"; false (file untouched) when it cannot be written.
    bool Save(const WCHAR* path) const;

    const SonafxPreset& Preset(int number) const { return m_presets[std::size_t(number)]; }
    SonafxPreset& Preset(int number) { return m_presets[std::size_t(number)]; }
    int Current() const { return m_current; }
    void SetCurrent(int number);
    static bool IsUser(int number) { return number >= kFirstUserPreset && number < kPresetCount; }
    // A preset's built-in values.
    static SonafxPreset BuiltIn(int number);

private:
    std::array<SonafxPreset, kPresetCount> m_presets;
    int m_current = nemar::sonafx::kNormalPreset;
};

}  // namespace sonafx_panel
