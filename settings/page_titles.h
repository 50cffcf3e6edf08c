// The texts of the settings window's frame: the title bar (program title and page name) and the
// labels of the left menu, from the language library. Set at every page change and again when
// the menu language changes.
#pragma once

#include "settings_context.h"

#include <string>

namespace setdesk {

// The name of a page as the title bar and the left menu show it; empty for page 2 on the
// model without TV output.
std::u16string PageName(const SettingsContext& ctx, int page);
void SetTitle(SettingsContext& ctx);
void SetMenuLabels(SettingsContext& ctx);

}  // namespace setdesk
