// The toolkit's registry readers and the small programs' settings readers against a fresh
// registry: defaults for missing keys and values, what is (and is not) written back, and
// stored values of the wrong size or type.
#include "uikit/program_settings.h"
#include "uikit/ui_feedback.h"
#include "uikit/ui_registry.h"

#include <nemar/testing/temp_device_root.h>
#include <nemar/utf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes raw registry values of chosen type and size, runs a settings reader and compares what it
// returns. Store and StoreDword prepare the input, KeyExists and ValueExists show whether a reader
// wrote anything back, and Take turns a reader's allocated string into a comparable one. Each test
// gets its own device root, but steps within a test share it, so later checks build on values
// stored earlier unless the key is deleted.
constexpr WCHAR kKey[] = u"NEMAR\\CONFIG\\Test";

// The size is in bytes and is passed on unchecked, so callers decide whether a string's terminator
// is stored: u"stored" with 14 bytes includes it, 12 would not. The helper returns void because
// ASSERT_EQ needs that; a failure leaves the helper, not the calling test.
void Store(LPCWSTR subKey, LPCWSTR name, DWORD type, const void* bytes, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(bytes), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void StoreDword(LPCWSTR subKey, LPCWSTR name, DWORD value) {
    Store(subKey, name, REG_DWORD, &value, sizeof value);
}

bool KeyExists(LPCWSTR subKey) {
    HKEY key;
    // Opens and never creates, so that asking cannot itself bring the key into being.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ValueExists(LPCWSTR subKey, LPCWSTR name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // With no type, data or size requested, the query succeeds for a value of whatever type and
    // length.
    bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// Takes a malloc'd string.
std::u16string Take(WCHAR* text) {
    // A null result gets a visible text of its own, so tests can tell it from an empty string.
    if (!text)
        return u"<null>";
    std::u16string copy(text);
    std::free(text);
    return copy;
}

class UiSettingsTest : public ::testing::Test {
protected:
    nemar::testing::TempDeviceRoot m_root;
};

TEST_F(UiSettingsTest, RegReadDwordTakesFourBytesAndWritesNothing) {
    EXPECT_EQ(RegReadDword(HKEY_LOCAL_MACHINE, kKey, u"Missing", 77), 77u);
    EXPECT_FALSE(KeyExists(kKey));  // no key made for a missing one

    const BYTE two[] = {0x34, 0x12};
    const BYTE eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    StoreDword(kKey, u"Dword", 0x12345678);
    Store(kKey, u"Short", REG_BINARY, two, sizeof two);
    Store(kKey, u"Long", REG_BINARY, eight, sizeof eight);
    // Four bytes hold the character 1 and its terminator, 31 00 00 00, which read as a number give
    // 0x31.
    Store(kKey, u"Text", REG_SZ, u"1", 4);
    struct Case {
        const WCHAR* name;
        DWORD expected;
    };
    // The default replaces the result only when the read fails. A two-byte value succeeds and
    // fills the low half, 34 12 giving 0x1234, with no trace of the default 77.
    const Case kCases[] = {
        {u"Dword", 0x12345678}, {u"Short", 0x1234},  // the low bytes of a zero result
        {u"Long", 77},                               // does not fit four bytes: the default
        {u"Text", 0x31},                             // the type is not checked
        {u"Missing", 77},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name));
        EXPECT_EQ(RegReadDword(HKEY_LOCAL_MACHINE, kKey, c.name, 77), c.expected);
    }
    // The key exists by now, so this covers what the first check could not: a default is not
    // written into an existing key either.
    EXPECT_FALSE(ValueExists(kKey, u"Missing"));
}

TEST_F(UiSettingsTest, RegReadStringAllocReturnsACopyOrTheDefault) {
    EXPECT_EQ(Take(RegReadStringAlloc(HKEY_LOCAL_MACHINE, kKey, u"Name", u"abc")), u"abc");
    // An empty default comes back as null, not as an empty copy, whereas an empty string that is
    // stored comes back as an empty string.
    EXPECT_EQ(Take(RegReadStringAlloc(HKEY_LOCAL_MACHINE, kKey, u"Name", u"")), u"<null>");
    EXPECT_EQ(Take(RegReadStringAlloc(HKEY_LOCAL_MACHINE, kKey, u"Name", nullptr)), u"<null>");
    EXPECT_FALSE(KeyExists(kKey));

    Store(kKey, u"Name", REG_SZ, u"stored", 14);
    // Stored without its terminator, and with an odd byte count: still a terminated string.
    Store(kKey, u"Bare", REG_SZ, u"bare", 8);
    // Five bytes are two characters and the low byte of the third. The missing high byte of d is
    // zero, so the text still reads as odd.
    Store(kKey, u"Odd", REG_SZ, u"odd", 5);
    Store(kKey, u"Empty", REG_SZ, u"", 0);
    // As text these bytes would be two letters A. The expected default shows that the string
    // reader checks the type, unlike RegReadDword.
    StoreDword(kKey, u"Number", 0x00410041);
    struct Case {
        const WCHAR* name;
        const WCHAR* expected;
    };
    const Case kCases[] = {
        {u"Name", u"stored"}, {u"Bare", u"bare"},   {u"Odd", u"odd"},
        {u"Empty", u""},      {u"Number", u"dflt"}, {u"Missing", u"dflt"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name));
        EXPECT_EQ(Take(RegReadStringAlloc(HKEY_LOCAL_MACHINE, kKey, c.name, u"dflt")),
                  std::u16string(c.expected));
    }
}

// Unlike the plain readers, this one writes its default back, so the value exists after the first
// call. A path stored later takes precedence.
TEST_F(UiSettingsTest, ThemePathIsStoredOnFirstUse) {
    EXPECT_EQ(Take(GetThemePath()), u"\\Program Files\\NemarApp\\Skin\\Default");
    EXPECT_TRUE(ValueExists(u"NEMAR\\CONFIG\\Display", u"Theme Path"));
    Store(u"NEMAR\\CONFIG\\Display", u"Theme Path", REG_SZ, u"\\NAND\\Skin", 22);
    EXPECT_EQ(Take(GetThemePath()), u"\\NAND\\Skin");
}

TEST_F(UiSettingsTest, ButtonSoundAndMotorOnTime) {
    struct Case {
        bool stored;
        DWORD value;
        DWORD buttonSound, motorOnTime;
    };
    // Each row stores one value under both names. 65535 counts as not set and gives the defaults,
    // 0 for the sound and 60 for the motor, while a stored 0 is a real setting and turns the motor
    // time to 0.
    const Case kCases[] = {
        {false, 0, 0, 60}, {true, 65535, 0, 60},  {true, 0, 0, 0},
        {true, 1, 1, 1},   {true, 250, 250, 250},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? int(c.value) : -1));
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"NEMAR\\CONFIG\\Sound");
        if (c.stored) {
            StoreDword(u"NEMAR\\CONFIG\\Sound", u"Button Sound", c.value);
            StoreDword(u"NEMAR\\CONFIG\\Sound", u"Motor On Time", c.value);
        }
        EXPECT_EQ(GetButtonSoundSetting(), c.buttonSound);
        EXPECT_EQ(GetMotorOnTime(), c.motorOnTime);
        // Neither reader may store its default, so the value exists exactly when the case put it
        // there.
        EXPECT_EQ(ValueExists(u"NEMAR\\CONFIG\\Sound", u"Button Sound"), c.stored);
    }
}

// The same font structure is loaded again and again, so each step also shows that fields without a
// stored value are set to their defaults anew.
TEST_F(UiSettingsTest, DefaultFontTakesWhatIsStored) {
    constexpr WCHAR kFontKey[] = u"NEMAR\\CONFIG\\FONT\\Default";
    LOGFONTW font{};
    font.lfItalic = 1;  // not one of the four fields: left alone
    LoadDefaultFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Gulim");
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);

    StoreDword(kFontKey, u"Height", 16);
    LoadDefaultFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Gulim");
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(font.lfWeight, 700);

    Store(kFontKey, u"FaceName", REG_SZ, u"Nanum", 12);
    StoreDword(kFontKey, u"Weight", 400);
    StoreDword(kFontKey, u"Width", 7);
    LoadDefaultFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Nanum");
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfWidth, 7);

    // A face of 32 characters without terminator fills the whole field: it is cut to 31.
    std::u16string longFace(32, u'F');
    // 64 bytes are 32 characters, the full size of lfFaceName, so the last one has to give way to
    // the terminator.
    Store(kFontKey, u"FaceName", REG_SZ, longFace.data(), 64);
    LoadDefaultFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), std::u16string(31, u'F'));
    // A face too long for the field is not read at all.
    std::u16string tooLong(40, u'G');
    // 41 characters with the terminator, 82 bytes, exceed the field. The result is the default
    // face, not a shortened one and not the F face from the previous load.
    Store(kFontKey, u"FaceName", REG_SZ, tooLong.c_str(), 82);
    LoadDefaultFont(&font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Gulim");

    LoadDefaultFont(nullptr);  // nothing happens
}

TEST_F(UiSettingsTest, SkinColorsTakeStoredValuesOverTheDefaults) {
    SkinColors colors;
    LoadSkinColors(&colors);
    // COLORREF values keep red in the lowest byte, so 0x07E69A is red 9A, green E6, blue 07. The
    // order must match the array below, as the two are compared by index.
    const COLORREF kDefaults[] = {0xECECEC, 0x07E69A, 0xECECEC, 0x382507, 0xFFE7B2, 0xECECEC,
                                  0x382507, 0xD5D5D5, 0xE9E4DD, 0xFFE7B2, 0xE9E4DD};
    const COLORREF read[] = {colors.leftTopTitle,
                             colors.rightTopTitle,
                             colors.rightList,
                             colors.rightSelectList,
                             colors.rightSettingBox,
                             colors.leftList,
                             colors.leftSelectList,
                             colors.leftSettingTitle,
                             colors.leftSettingList,
                             colors.leftSettingValue,
                             colors.etc};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(read[i], kDefaults[i]) << "colour " << i;

    StoreDword(u"NEMAR\\CONFIG\\FONT", u"Right_Select_List", 0x0000FF);
    // Zero is black, a valid colour, and must not be mistaken for a missing value.
    StoreDword(u"NEMAR\\CONFIG\\FONT", u"Etc", 0);
    LoadSkinColors(&colors);
    EXPECT_EQ(colors.rightSelectList, 0x0000FFu);
    EXPECT_EQ(colors.etc, 0u);
    // Shares its default with rightSelectList, so this shows that the stored right-hand colour did
    // not spill over to the left.
    EXPECT_EQ(colors.leftSelectList, 0x382507u);
}

}  // namespace
