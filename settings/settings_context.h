// What every settings page works with: the settings record, the skin kit's manager (the view:
// the window, the current page), the language library of the window's texts and the focused
// row (0 = the left menu). One per window; the pages keep a reference.
#pragma once

#include "settings_record.h"

#include "device/language_strings.h"
#include "skin/skin_manager.h"

#include <windows.h>

#include <string>

namespace setdesk {

struct SettingsContext {
    SettingsRecord& record;
    skin::CSkinManager& kit;
    StringDll& strings;
    int focusedRow = 0;

    DWORD Model() const { return record.modelId; }
    bool Has(DWORD capability) const { return HasCap(record.modelId, capability); }
    HWND Window() const { return kit.Window(); }
    int Page() const { return kit.CurrentPage(); }
    // The text of a language-library id; empty when the library lacks it or none is loaded.
    std::u16string Text(int id) const;
    // The text of a format id with one integer.
    std::u16string Format(int id, int value) const;
};

}  // namespace setdesk
