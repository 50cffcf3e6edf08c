// The named events through which programs reach devicehost's power services, as the object
// table keys them (case-folded). A program sets one; the service that waits on it takes the
// signal.
#pragma once

#include <nemar/utf.h>

#include <string>

namespace nemar::host::power_events {

// Input seen by a program: the activity timer and the backlight's time-out start again.
inline const std::u16string& UserActivity() {
    static const std::u16string key = FoldCase(u"PowerManager/ActivityTimer/UserActivity");
    return key;
}
inline const std::u16string& UserInput() {
    static const std::u16string key = FoldCase(u"UserInputEvent");
    return key;
}
inline bool IsActivity(const std::u16string& key) {
    return key == UserActivity() || key == UserInput();
}

// The activity timer's time-outs changed in the registry.
inline const std::u16string& ReloadActivityTimeouts() {
    static const std::u16string key = FoldCase(u"PowerManager/ReloadActivityTimeouts");
    return key;
}

// The backlight's settings changed in the registry.
inline const std::u16string& BacklightChange() {
    static const std::u16string key = FoldCase(u"BackLightChangeEvent");
    return key;
}

}  // namespace nemar::host::power_events
