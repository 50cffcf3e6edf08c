// The effect panel's texts, by id, from the language library of the device's language
// (NM_RSC<LANG>.dll, its GetString), with English of our own where the library has none. They
// are read once at each Reload.
#pragma once

#include <windef.h>

#include <array>
#include <string>

namespace sonafx_panel {

// Text ids in the language libraries.
inline constexpr int kTextTitle = 3100;
inline constexpr int kTextFirstRow = 3101;  // the ten edit rows, 3101..3110
inline constexpr int kTextUserOnly = 3111;

class PanelTexts {
public:
    // Reads the device's language and takes its texts.
    void Reload();
    const std::u16string& Get(int id) const;

private:
    std::array<std::u16string, kTextUserOnly - kTextTitle + 1> m_texts;
};

}  // namespace sonafx_panel
