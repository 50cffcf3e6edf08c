// Registry reads and writes of the recorder: reads through the toolkit's reader (no default
// written back), writes through the device helpers' create-and-write.
#include "recorder_settings.h"

#include "device/registry_helpers.h"
#include "uikit/ui_registry.h"

namespace voxcap {

namespace {
// The toolkit's "value not set" mark.
constexpr DWORD kMissing = 0xFFFF;
constexpr DWORD kTopmostProductId = 8711;
constexpr DWORD kDefaultProductId = 8705;
}  // namespace

DWORD ReadSetting(const WCHAR* key, const WCHAR* name, DWORD fallback) {
    DWORD value = RegReadDword(HKEY_LOCAL_MACHINE, key, name, kMissing);
    return value == kMissing ? fallback : value;
}

DWORD ReadRecorderSetting(const WCHAR* name, DWORD fallback) {
    return ReadSetting(kMicRecKey, name, fallback);
}

void WriteRecorderSetting(const WCHAR* name, DWORD value) {
    RegCreateWriteDWORD(HKEY_LOCAL_MACHINE, kMicRecKey, name, value);
}

POINT ReadWindowPosition() {
    return {LONG(ReadRecorderSetting(kWindowXValue, kDefaultWindowPosition.x)),
            LONG(ReadRecorderSetting(kWindowYValue, kDefaultWindowPosition.y))};
}

void WriteWindowPosition(POINT position) {
    WriteRecorderSetting(kWindowXValue, DWORD(position.x));
    WriteRecorderSetting(kWindowYValue, DWORD(position.y));
}

DWORD ReadAudioOutMode() {
    return ReadSetting(u"NEMAR\\CONFIG\\SOUND", u"Audio Out Mode", 0);
}

DWORD ReadDisplayLanguage() {
    return ReadSetting(u"NEMAR\\CONFIG\\Display", u"language", 9);
}

bool WindowStaysOnTop() {
    return ReadSetting(u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class", u"idProduct",
                       kDefaultProductId) == kTopmostProductId;
}

}  // namespace voxcap
