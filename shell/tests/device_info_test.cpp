// Device information file text, build dates and the firmware package of each model.
#include "device_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An eight-digit string is split into four, two and two digits, so 20170308 becomes 2017.03.08.
// Empty, non-numeric and negative input give the same zeros as a stored 00000000, so the text
// keeps its width in these cases.
TEST(DeviceInfo, BuildDatesAreWrittenAsYearMonthDay) {
    struct Case {
        const char16_t* stored;
        const char* expected;
    };
    const Case kCases[] = {
        {u"20170308", "2017.03.08"}, {u"20091231", "2009.12.31"}, {u"00000000", "0000.00.00"},
        {u"", "0000.00.00"},         {u"garbage", "0000.00.00"},  {u"-5", "0000.00.00"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatBuildDate(c.stored), c.expected);
    }
}

TEST(DeviceInfo, FileHoldsOneSectionInTheFixedOrder) {
    // The values are positional: model 4199 gives the section tag K1W, 1 and 2 join to boot
    // version 1.2, and language 18 gives KOR. The identifier is padded with zeros on the left.
    DeviceInfoValues values{4199, 1, 2, "1.05", "2017.03.08", "2.10", "2018.01.02",
                            "NMR0000000000001", 18};
    EXPECT_EQ(DeviceInfoText(values),
              "[K1W]\r\n"
              "BOOT_VERSION = 1.2\r\n"
              "FW_VERSION = 1.05\r\n"
              "FW_DATE = 2017.03.08\r\n"
              "APP_VERSION = 2.10\r\n"
              "APP_DATE = 2018.01.02\r\n"
              "UNIQUE_ID = 000000000000000000000000000000000000000000000000NMR0000000000001\r\n"
              "LANGUAGE = KOR\r\n");
}

TEST(DeviceInfo, ModelsAndLanguagesOutsideTheTablesFallBack) {
    EXPECT_STREQ(DeviceModelTag(4103), "K1S");
    EXPECT_STREQ(DeviceModelTag(4135), "K1WS");
    EXPECT_STREQ(DeviceModelTag(1234), "K1");
    EXPECT_STREQ(DeviceLanguageTag(17), "JPN");
    // The fallback is three spaces, as wide as a real tag such as JPN.
    EXPECT_STREQ(DeviceLanguageTag(4), "   ");
}

TEST(DeviceInfo, EachModelLooksForItsOwnPackage) {
    struct Case {
        DWORD model;
        const char16_t* name;
        const char16_t* file;
    };
    // Model 1 has no package of its own and gets the one of 4119. The file name of 7968 cannot be
    // derived from its model name, so each row states both.
    const Case kCases[] = {
        {4199, u"NEMAR K1W", u"NEMAR_K1W_FW.bin"}, {7968, u"SQ K6", u"LEARNIX_K6_FW.bin"},
        {4119, u"NEMAR K1", u"NEMAR_K1_FW.bin"},   {1, u"NEMAR K1", u"NEMAR_K1_FW.bin"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.model);
        FirmwarePackageName package = FirmwarePackageFor(c.model);
        // The expected name is a bare pointer, so a string is built to compare the text instead of
        // addresses.
        EXPECT_EQ(std::u16string(package.modelName), c.name);
        EXPECT_EQ(std::u16string(package.fileName), c.file);
    }
}

}  // namespace
