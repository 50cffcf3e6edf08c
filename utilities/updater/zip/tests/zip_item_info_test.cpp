// Attributes by the host system that made a zip, DOS times, and extended-timestamp blocks.
#include "zip/zip_item_info.h"

#include "zip/testing/zip_maker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how raw zip fields become Windows attributes and file times, one table of cases per
// conversion. Times are compared through Ticks, which joins the two halves of a FILETIME into one
// count of 100 ns steps; the high half is widened before the shift, since shifting a 32-bit value
// by 32 is undefined. The tests share no state and can run in any order.
std::uint64_t Ticks(const FILETIME& time) {
    return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

TEST(ZipItemInfo, AttributesByHostSystem) {
    struct Case {
        const char* name;
        DWORD versionMadeBy;
        DWORD external;
        DWORD attributes;
    };
    // The high byte of versionMadeBy selects the rule. The DOS-like hosts keep the low attribute
    // bits: 0xC8 has none of the bits in 0x37, so it becomes 0. For hosts 3 and 19 the upper 16
    // bits are a Unix mode: 0x81A4 is a regular file with mode 0644 and gives 0x20, while 0x8124
    // is 0444, without write permission, and adds the read-only bit.
    const Case cases[] = {
        {"MS-DOS file, archive", 0x0014, 0x20, 0x20},
        {"MS-DOS folder", 0x0014, 0x10, 0x10},
        {"MS-DOS hidden system read-only", 0x0014, 0x27, 0x27},
        {"MS-DOS drops other bits", 0x0014, 0xFFFFFFC8, 0x00},
        {"NTFS (11)", 0x0B14, 0x21, 0x21},
        {"VFAT (14)", 0x0E14, 0x12, 0x12},
        {"host 7", 0x0714, 0x01, 0x01},
        {"Unix file rw-r--r--", 0x0314, 0x81A40000, 0x20},
        {"Unix file r--r--r--", 0x0314, 0x81240000, 0x21},
        {"Unix folder rwxr-xr-x", 0x0314, 0x41ED0010, 0x30},
        {"Unix ignores DOS hidden bit", 0x0314, 0x81A40002, 0x20},
        {"OS X (19) read-only folder", 0x1314, 0x416D0000, 0x31},
        {"Unix mode 0, not even writable", 0x0314, 0, 0x21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZipItemAttributes(c.versionMadeBy, c.external), c.attributes);
    }
}

// Without a device root the time-zone bias is 0: local DOS time is UTC.
TEST(ZipItemInfo, DosTimes) {
    // 0x5A21 is year 45 after 1980, month 1, day 1; 0x8C00 is hour 17, minute 32, second 0. The
    // third field, the day of the week, is ignored by SystemTimeToFileTime.
    SYSTEMTIME expected{2025, 1, 0, 1, 17, 32, 0, 0};
    FILETIME expectedTime;
    ASSERT_TRUE(SystemTimeToFileTime(&expected, &expectedTime));
    std::optional<FILETIME> converted = ZipDosTimeToUtc(0x5A218C00);
    ASSERT_TRUE(converted);
    EXPECT_EQ(Ticks(*converted), Ticks(expectedTime));

    SYSTEMTIME earliest{1980, 1, 0, 1, 0, 0, 0, 0};  // date 0x0021, time 0
    FILETIME earliestTime;
    ASSERT_TRUE(SystemTimeToFileTime(&earliest, &earliestTime));
    ASSERT_TRUE(ZipDosTimeToUtc(0x00210000));
    EXPECT_EQ(Ticks(*ZipDosTimeToUtc(0x00210000)), Ticks(earliestTime));
    // Seconds are stored halved: 29 in the low bits is 58 seconds.
    EXPECT_EQ(Ticks(*ZipDosTimeToUtc(0x0021001D)) - Ticks(earliestTime), 58u * 10000000u);

    // Each value breaks one range or the calendar itself: 0x005E is month 2, day 30, where both
    // numbers fit their fields but the date does not exist.
    const DWORD invalid[] = {
        0x00000000,  // month 0, day 0
        0x01A10000,  // month 13
        0x00200000,  // day 0
        0x0021C000,  // hour 24
        0x00210780,  // minute 60
        0x0041001E,  // February 1980 with 60 seconds
        0x005E0000,  // 1980-02-30
    };
    for (DWORD value : invalid) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(ZipDosTimeToUtc(value));
    }
}

TEST(ZipItemInfo, UnixTimes) {
    // This is the number of 100 ns steps from 1601, where FILETIME starts, to 1970.
    EXPECT_EQ(Ticks(ZipUnixTimeToFileTime(0)), 116444736000000000u);
    EXPECT_EQ(Ticks(ZipUnixTimeToFileTime(1)), 116444736010000000u);
    // Past 2038: the seconds are unsigned.
    EXPECT_EQ(Ticks(ZipUnixTimeToFileTime(0x80000000u)),
              0x80000000ull * 10000000 + 116444736000000000u);
}

TEST(ZipItemInfo, ExtendedTimestampBlocks) {
    auto concat = [](std::vector<BYTE> a, const std::vector<BYTE>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Id, a size of 2, then two data bytes: a reader has to step over 6 bytes to reach the block
    // behind it.
    const std::vector<BYTE> other = {0x0A, 0x00, 0x02, 0x00, 0xEE, 0xEE};  // an NTFS-like block
    struct Case {
        const char* name;
        std::vector<BYTE> extra;
        std::optional<std::uint32_t> modification, access, creation;
    };
    // Flag bits 1, 2 and 4 announce modification, access and creation time, stored in that order
    // without gaps. With flags 6 the first stored time is therefore the access time. A time that
    // is announced but does not fit in the block is left empty.
    const Case cases[] = {
        {"flags 1", MakeUtExtraBlock(1, {1000}), 1000, {}, {}},
        {"flags 3", MakeUtExtraBlock(3, {1000, 2000}), 1000, 2000, {}},
        {"flags 7", MakeUtExtraBlock(7, {1000, 2000, 3000}), 1000, 2000, 3000},
        {"flags 6: access then creation", MakeUtExtraBlock(6, {2000, 3000}), {}, 2000, 3000},
        {"after another block", concat(other, MakeUtExtraBlock(1, {1000})), 1000, {}, {}},
        // Local blocks often say flags 7 but carry only the modification time.
        {"flags 7, one time", MakeUtExtraBlock(7, {1000}), 1000, {}, {}},
        {"flags 1, no time", MakeUtExtraBlock(1, {}), {}, {}, {}},
        {"block larger than the field",
         [&] {
             std::vector<BYTE> block = MakeUtExtraBlock(1, {1000});
             // The block now claims 64 bytes where only 5 follow its header, and nothing may be
             // taken from it.
             block[2] = 0x40;
             return block;
         }(),
         {},
         {},
         {}},
        {"four bytes only", {'U', 'T', 0, 0}, {}, {}, {}},
        {"no UT block", other, {}, {}, {}},
        {"empty", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZipUnixTimes times = ReadZipUnixTimes(c.extra);
        // A fatal assertion in a lambda leaves only the lambda: an empty value is not
        // dereferenced, and the remaining times are still checked.
        auto check = [](const std::optional<FILETIME>& got, std::optional<std::uint32_t> want) {
            ASSERT_EQ(got.has_value(), want.has_value());
            if (want) {
                EXPECT_EQ(Ticks(*got), Ticks(ZipUnixTimeToFileTime(*want)));
            }
        };
        check(times.modification, c.modification);
        check(times.access, c.access);
        check(times.creation, c.creation);
    }
}

}  // namespace
