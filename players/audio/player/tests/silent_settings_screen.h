// An AudioSettingsScreen that shows nothing, for tests whose subject only reads the settings.
#pragma once

#include "player/audio_settings.h"

namespace tunora::testing {

class SilentSettingsScreen : public AudioSettingsScreen {
public:
    const WCHAR* String(int) override { return u""; }
    void SetValueText(int, const std::u16string&, bool) override {}
    void SetButtonImage(int, int, int) override {}
    void SetMediaSpeed(int) override {}
    void PlaybackSpeedChanged(int) override {}
    void PlayScopeChanged(WPARAM, LPARAM) override {}
    void LyricChanged() override {}
    void HighlightRow(int) override {}
};

}  // namespace tunora::testing
