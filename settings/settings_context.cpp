// Texts of the settings window from its language library (see settings_context.h).
#include "settings_context.h"

#include "device/string_helpers.h"

namespace setdesk {

std::u16string SettingsContext::Text(int id) const {
    const WCHAR* text = strings.GetString(id);
    return text ? std::u16string(text) : std::u16string();
}

std::u16string SettingsContext::Format(int id, int value) const {
    const WCHAR* format = strings.GetString(id);
    return format ? FormatString(format, value) : std::u16string();
}

}  // namespace setdesk
