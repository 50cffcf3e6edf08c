// The settings model: what a first start writes, the ranges validation enforces, and the
// hidden start of the shell's boot.
#include "settings_record.h"
#include "settings_start.h"

#include "device/program_messages.h"
#include "device/registry_helpers.h"
#include "device/settings_registry.h"

#include <nemar/testing.h>
#include <nemar/trace.h>

#include <gtest/gtest.h>

namespace {

using namespace setdesk;

// Takes the settings from registry to memory and through the hidden start. Loading fills the
// record and writes missing numbers with their defaults; validation then replaces values out of
// range, in the record alone. Both depend on the model id, which has to be set in the record
// first. The hidden start runs the program's entry function without opening a window and leaves
// its results in the registry, where the tests read them back.
class SettingsRecordTest : public nemar::testing::DeviceTest {
protected:
    // A missing value is recognised by a marker number used as the fallback, so a test can tell
    // "not there" from 0. The marker itself must therefore not be used as a stored value.
    static std::optional<DWORD> Dword(const WCHAR* key, const WCHAR* name) {
        constexpr DWORD kMissing = 0xDEADBEEF;
        const DWORD value = RegGetDwordValue(HKEY_LOCAL_MACHINE, key, name, kMissing);
        return value == kMissing ? std::nullopt : std::optional<DWORD>(value);
    }
    // Results are ignored, since a key that is already absent is just as good. kPioKey is not
    // among the keys deleted.
    static void ClearSettings() {
        for (const WCHAR* key : {kDisplayKey, kSoundKey, kSystemKey})
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
    }
};

TEST_F(SettingsRecordTest, FirstStartWritesEveryDwordWithItsDefaultButNotTheStrings) {
    ClearSettings();
    SettingsRecord record;
    // The model must be known before loading, because it decides which values are read and which
    // defaults apply.
    record.modelId = kModelK4;
    ASSERT_TRUE(LoadSettings(record));

    struct Row {
        const WCHAR* key;
        const WCHAR* name;
        DWORD expected;
    };
    const Row rows[] = {
        {kDisplayKey, u"language", 9},          {kDisplayKey, u"LCD Brightness", 8},
        {kDisplayKey, u"LCD Contrast", 10},     {kDisplayKey, u"LCD Color B", 7},
        {kDisplayKey, u"HDMI Resolution", 2},   {kDisplayKey, u"Mode", 1},
        {kDisplayKey, u"Sub Mode", 0},          {kSoundKey, u"Button Sound", 1},
        {kSoundKey, u"SPDIF Output", 0},        {kSystemKey, u"Alarm Hour", 12},
        {kSystemKey, u"Alarm Minute", 30},      {kSystemKey, u"Alarm Volume", 25},
        {kSystemKey, u"Power Off Type", 1},     {kPioKey, u"OffType", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(nemar::trace::DebugStr(row.name));
        EXPECT_EQ(Dword(row.key, row.name), row.expected);
    }
    // Read only on the 3D model.
    EXPECT_EQ(Dword(kDisplayKey, u"LCD Brightness 3D"), std::nullopt);
    // Strings get their default in the record but not in the registry, so the theme path is set
    // while its value does not exist.
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kDisplayKey, u"Current Flash File Path"));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kSoundKey, u"ButtonSoundFilePath"));
    EXPECT_EQ(record.themePath, kDefaultThemePath);
}

TEST_F(SettingsRecordTest, ValidationPutsTheFallbackInMemoryOnly) {
    // set puts one value into a record that otherwise has its defaults, and get reads the same one
    // back. Lambdas without captures convert to these plain function pointers.
    struct Case {
        const char* what;
        DWORD modelId;
        void (*set)(SettingsRecord&);
        DWORD (*get)(const SettingsRecord&);
        DWORD expected;
    };
    const DWORD k1 = 4119, k5 = 4327, k7 = 4103;
    // The same number can be good on one model and bad on another: HDMI 4 stays on k5 but becomes
    // 2 on the K4, and HDMI 3 becomes 0 on k7.
    const Case cases[] = {
        {"brightness 0", k1, [](SettingsRecord& r) { r.lcdBrightness = 0; },
         [](const SettingsRecord& r) { return r.lcdBrightness; }, 8},
        {"brightness 10", k1, [](SettingsRecord& r) { r.lcdBrightness = 10; },
         [](const SettingsRecord& r) { return r.lcdBrightness; }, 10},
        {"alarm hour 0", k1, [](SettingsRecord& r) { r.alarmHour = 0; },
         [](const SettingsRecord& r) { return r.alarmHour; }, 12},
        {"HDMI 4 on K4", kModelK4, [](SettingsRecord& r) { r.hdmiResolution = 4; },
         [](const SettingsRecord& r) { return r.hdmiResolution; }, 2},
        {"HDMI 4 with the wide range", k5, [](SettingsRecord& r) { r.hdmiResolution = 4; },
         [](const SettingsRecord& r) { return r.hdmiResolution; }, 4},
        {"HDMI 3 without it", k7, [](SettingsRecord& r) { r.hdmiResolution = 3; },
         [](const SettingsRecord& r) { return r.hdmiResolution; }, 0},
        {"alarm function without the row", k5, [](SettingsRecord& r) { r.alarmFunction = 2; },
         [](const SettingsRecord& r) { return r.alarmFunction; }, 0},
        {"alarm function with it", k1, [](SettingsRecord& r) { r.alarmFunction = 2; },
         [](const SettingsRecord& r) { return r.alarmFunction; }, 2},
        {"sublanguage", k1, [](SettingsRecord& r) { r.sublanguage = 1; },
         [](const SettingsRecord& r) { return r.sublanguage; }, 0},
        {"language without library", k1, [](SettingsRecord& r) { r.language = 12; },
         [](const SettingsRecord& r) { return r.language; }, 9},
        {"mode 0", k1, [](SettingsRecord& r) { r.mode = 0; },
         [](const SettingsRecord& r) { return r.mode; }, 1},
        {"mode 9", k1, [](SettingsRecord& r) { r.mode = 9; },
         [](const SettingsRecord& r) { return r.mode; }, 1},
        {"mode 2 without TV page", kModelK6, [](SettingsRecord& r) { r.mode = 2; },
         [](const SettingsRecord& r) { return r.mode; }, 1},
        {"sub mode past the page's rows", k1,
         [](SettingsRecord& r) {
             // Page 3, the sound page, has two rows on this model, so row 3 does not exist and
             // falls back to 0, the menu.
             r.mode = 3;
             r.subMode = 3;
         },
         [](const SettingsRecord& r) { return r.subMode; }, 0},
        {"sub mode on the last row", k1,
         [](SettingsRecord& r) {
             // Page 7 has six rows, so 6 is the highest row that may stay.
             r.mode = 7;
             r.subMode = 6;
         },
         [](const SettingsRecord& r) { return r.subMode; }, 6},
        {"power off type 0", k1, [](SettingsRecord& r) { r.powerOffType = 0; },
         [](const SettingsRecord& r) { return r.powerOffType; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case keeps one case's value from deciding the result of the
        // next, as with mode and subMode.
        SettingsRecord record;
        record.modelId = c.modelId;
        c.set(record);
        ValidateSettings(record);
        EXPECT_EQ(c.get(record), c.expected);
    }
}

// Loading accepts the stored 0 as it is and validation turns it into 8 in memory. The registry
// still holds 0, so a bad value is corrected again at each start until a page stores a new one.
TEST_F(SettingsRecordTest, BadRegistryValuesStayUntilAPageWritesThem) {
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"LCD Brightness", 0);
    SettingsRecord record;
    record.modelId = 4119;
    LoadSettings(record);
    ValidateSettings(record);
    EXPECT_EQ(record.lcdBrightness, 8u);
    EXPECT_EQ(Dword(kDisplayKey, u"LCD Brightness"), 0u);
}

TEST_F(SettingsRecordTest, HiddenStartFillsTheTreeAndResetsTheStoredPage) {
    struct Case {
        const WCHAR* commandLine;
        bool hidden;
    };
    // The whole command line has to be the switch, in either case: anything after it or a missing
    // slash means a visible start. Null is accepted and counts as no switch.
    const Case cases[] = {{u"/HIDE", true}, {u"/hide", true}, {u"/HIDE x", false},
                          {u"", false},     {nullptr, false}, {u"HIDE", false}};
    for (const Case& c : cases) {
        // The trace needs a text even for the null case, so that one is replaced before the
        // conversion.
        SCOPED_TRACE(c.commandLine ? nemar::trace::DebugStr(c.commandLine) : "null");
        EXPECT_EQ(ParseHideSwitch(c.commandLine), c.hidden);
    }

    // The tree is emptied first, so values found at the end were either planted just below or
    // written by the hidden start.
    ClearSettings();
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Mode", 5);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kDisplayKey, u"Sub Mode", 2);
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kSystemKey, u"Power Off Type", 2);
    EXPECT_EQ(RunSettings(nullptr, u"/hide"), 0);
    EXPECT_EQ(FindWindowW(kSettingsWindowClass, nullptr), nullptr);
    // The planted page 5 and row 2 are back to 1 and 0, so the next visible start opens on the
    // first page with the focus in the menu.
    EXPECT_EQ(Dword(kDisplayKey, u"Mode"), 1u);
    EXPECT_EQ(Dword(kDisplayKey, u"Sub Mode"), 0u);
    // The power-off type 2 was planted only under kSystemKey; the hidden start copies it to the
    // second key.
    EXPECT_EQ(Dword(kPioKey, u"OffType"), 2u);
    // A value still missing would read as empty, not 0, so this shows that the hidden start wrote
    // the default.
    EXPECT_EQ(Dword(kSystemKey, u"Alarm Duration"), 0u);
}

// 2100 divides by 100 but not by 400, so its February has 28 days, while 2000 divides by 400 and
// has 29.
TEST(CalendarTest, LeapYearsFollowTheGregorianRule) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2000, 2, 29},
                          {2023, 12, 31}, {2023, 4, 30}};
    for (const Case& c : cases) {
        // Year and month are joined into one number for the trace: February 2024 reads 202402.
        SCOPED_TRACE(c.year * 100 + c.month);
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days);
    }
}

}  // namespace
