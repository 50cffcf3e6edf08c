/*
 * Checks the way from a device name through OpenStreamDriver and DeviceIoControl to the driver
 * that answers. ScopedDriverFake plays that driver: it is installed under a name, gives the
 * answers the test has set and records the calls for the test to read afterwards. It therefore has
 * to exist before the open or the call that should reach it. KernelIoControl is tested the same
 * way, but it needs no handle and reaches the fake named HAL.
 */
#include "stream_driver.h"

#include <nemar/driver_contract.h>
#include <nemar/driver_fake.h>
#include <windows.h>
#include <pkfuncs.h>

#include <gtest/gtest.h>

namespace {

using nemar::devices::OpenStreamDriver;
using nemar::devices::ScopedDriverFake;

constexpr DWORD kOpenExisting = 3;  // the creation disposition programs pass

TEST(StreamDriverTest, DeviceNames) {
    EXPECT_TRUE(nemar::devices::IsStreamDriverName(u"BKL1:"));
    EXPECT_TRUE(nemar::devices::IsStreamDriverName(u"i2c1:"));
    // In turn: no colon, no digit, a digit in front, a path, and one letter too many.
    for (const char16_t* name : {u"BKL1", u"BKL:", u"1BK1:", u"\\NAND\\a:", u"BKLL1:"}) {
        EXPECT_FALSE(nemar::devices::IsStreamDriverName(name));
    }
}

TEST(StreamDriverTest, FakeRecordsCallsAndAnswers) {
    ScopedDriverFake bkl(u"BKL1:");
    bkl->SetOutput(IOCTL_BKL_STATUS, {1, 0, 0, 0});
    HANDLE h = OpenStreamDriver(u"bkl1:", 0, 0, kOpenExisting);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    // returned starts at 99, so the 0 expected after the first call shows that the call wrote it.
    DWORD level = 42, status = 0, returned = 99;
    EXPECT_TRUE(DeviceIoControl(h, IOCTL_BKL_SET, &level, 4, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(DeviceIoControl(h, IOCTL_BKL_STATUS, nullptr, 0, &status, 4, &returned, nullptr));
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(returned, 4u);

    bkl->SetCallFails(IOCTL_BKL_ON, true);
    EXPECT_FALSE(DeviceIoControl(h, IOCTL_BKL_ON, nullptr, 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
    EXPECT_TRUE(CloseHandle(h));

    auto calls = bkl->Calls();
    // The failed call is recorded too. Each record has the name the fake was installed under, not
    // the lower-case one used for the open.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].device, u"BKL1:");
    EXPECT_EQ(calls[0].input, (std::vector<BYTE>{42, 0, 0, 0}));
    EXPECT_EQ(bkl->OpenCount(), 1);
}

TEST(StreamDriverTest, MissingOrRefusingDevicesDoNotOpen) {
    EXPECT_EQ(OpenStreamDriver(u"ZZZ9:", 0, 0, kOpenExisting), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ScopedDriverFake pmu(u"PMU1:");
    pmu->SetOpenFails(true);
    EXPECT_EQ(OpenStreamDriver(u"PMU1:", 0, 0, kOpenExisting), INVALID_HANDLE_VALUE);

    EXPECT_FALSE(DeviceIoControl(nullptr, 1, nullptr, 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(StreamDriverTest, KernelIoControlReachesTheHal) {
    // This has to come before the fake is installed: with nothing to answer as HAL, the call
    // fails.
    EXPECT_FALSE(KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, nullptr, 0, nullptr, 0, nullptr));

    ScopedDriverFake hal(u"HAL");
    // The remaining bytes are zero; the 7 marks the request so that it can be recognised in the
    // record.
    BYTE request[kDdiClockRequestSize] = {7};
    BYTE reply[kDdiClockReplySize];
    EXPECT_TRUE(KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, request, sizeof request, reply,
                                sizeof reply, nullptr));
    ASSERT_EQ(hal->InputsOf(IOCTL_HAL_SET_DDI_CLOCK).size(), 1u);
    EXPECT_EQ(hal->InputsOf(IOCTL_HAL_SET_DDI_CLOCK)[0][0], 7);
}

}  // namespace
