// Device information file text and the per-model firmware package names.
#include "device_info.h"

#include <cstdio>

namespace {

// Maps model and language ids to short tags, formats stored dates, and joins prepared values into
// one section of text. DeviceInfoText looks up the two tags itself, but expects its dates already
// passed through FormatBuildDate. The lookups scan constant tables and fall back to a fixed
// answer, so an unknown id is never an error.
struct ModelTag {
    DWORD modelId;
    const char* tag;
};
constexpr ModelTag kModelTags[] = {
    {4119, "K1"}, {4103, "K1S"}, {4199, "K1W"}, {4135, "K1WS"}, {4327, "K5"},
    {4905, "K3"}, {5417, "K2"},  {5929, "K4"},  {7968, "K6"},
};

struct LanguageTag {
    DWORD primary;
    const char* tag;
};
constexpr LanguageTag kLanguageTags[] = {
    {7, "GER"}, {9, "ENG"}, {13, "HEB"}, {17, "JPN"}, {18, "KOR"}, {25, "RUS"},
};

struct ModelPackage {
    DWORD modelId;
    FirmwarePackageName package;
};
// 4119 and 4103 have a tag above but no row here, so both get kDefaultPackage.
constexpr ModelPackage kModelPackages[] = {
    {4199, {u"NEMAR K1W", u"NEMAR_K1W_FW.bin"}}, {4327, {u"NEMAR K5", u"NEMAR_K5_FW.bin"}},
    {4135, {u"NEMAR K1S", u"NEMAR_K1S_FW.bin"}}, {4905, {u"NEMAR K3", u"NEMAR_K3_FW.bin"}},
    {5417, {u"NEMAR K2", u"NEMAR_K2_FW.bin"}},   {5929, {u"NEMAR K4", u"NEMAR_K4_FW.bin"}},
    {7968, {u"SQ K6", u"LEARNIX_K6_FW.bin"}},
};
constexpr FirmwarePackageName kDefaultPackage = {u"NEMAR K1", u"NEMAR_K1_FW.bin"};

}  // namespace

const char* DeviceModelTag(DWORD modelId) {
    for (const ModelTag& entry : kModelTags)
        if (entry.modelId == modelId)
            return entry.tag;
    return "K1";
}

const char* DeviceLanguageTag(DWORD primaryLanguage) {
    for (const LanguageTag& entry : kLanguageTags)
        if (entry.primary == primaryLanguage)
            return entry.tag;
    return "   ";
}

std::string FormatBuildDate(const WCHAR* storedDate) {
    // Null, or text that does not start with a number, gives 0 and so "0000.00.00".
    long number = storedDate ? _wtol(storedDate) : 0;
    // A negative number would leave negative remainders and put minus signs between the digits.
    if (number < 0)
        number = 0;
    // For 20110305: 20110305 / 10000 = 2011, 201103 % 100 = 3 and 20110305 % 100 = 5, giving
    // "2011.03.05". Nothing checks that month and day exist in a calendar.
    int year = static_cast<int>(number / 10000);
    int month = static_cast<int>(number / 100 % 100);
    int day = static_cast<int>(number % 100);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d.%d%d.%d%d", year, month / 10, month % 10, day / 10,
                  day % 10);
    return text;
}

std::string DeviceInfoText(const DeviceInfoValues& v) {
    std::string text = std::string("[") + DeviceModelTag(v.modelId) + "]\r\n";
    auto line = [&text](const char* name, const std::string& value) {
        text += name;
        text += " = ";
        text += value;
        text += "\r\n";
    };
    line("BOOT_VERSION", std::to_string(v.bootMajor) + "." + std::to_string(v.bootMinor));
    line("FW_VERSION", v.firmwareVersion);
    line("FW_DATE", v.firmwareDate);
    line("APP_VERSION", v.appVersion);
    line("APP_DATE", v.appDate);
    // With a 16-character serial number the value is 64 characters long; a shorter one is not
    // padded.
    line("UNIQUE_ID", std::string(48, '0') + v.serialNumber);
    line("LANGUAGE", DeviceLanguageTag(v.primaryLanguage));
    return text;
}

FirmwarePackageName FirmwarePackageFor(DWORD modelId) {
    for (const ModelPackage& entry : kModelPackages)
        if (entry.modelId == modelId)
            return entry.package;
    return kDefaultPackage;
}
