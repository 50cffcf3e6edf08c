/*
 * Checks that starting a program absent from the device root reports failure, with the last
 * argument TRUE or FALSE.
 */
#include "device/process_helpers.h"

#include <nemar/testing/temp_device_root.h>

#include <gtest/gtest.h>

namespace {

TEST(ProcessHelpersTest, MissingProgramsDoNotStart) {
    nemar::testing::TempDeviceRoot root;
    EXPECT_FALSE(StartProcess(u"\\Windows\\none.exe", u"/HIDE", TRUE));
    EXPECT_FALSE(StartProcess(u"\\Windows\\none.exe", u"/HIDE", FALSE));
}

}  // namespace
