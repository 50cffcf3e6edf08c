#include "device/process_helpers.h"

#include "../../../platform/registry/tests/temp_device_root.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessHelpersTest, MissingProgramsDoNotStart) {
    nemar::testing_support::TempDeviceRoot root;
    EXPECT_FALSE(StartProcess(u"\\Windows\\none.exe", u"/HIDE", TRUE));
    EXPECT_FALSE(StartProcess(u"\\Windows\\none.exe", u"/HIDE", FALSE));
}

}  // namespace
