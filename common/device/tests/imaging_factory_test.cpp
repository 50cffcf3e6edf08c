// The shared imaging factory: created through the model's registry, kept once, released.
#include "device/imaging_factory.h"

#include <nemar/testing/picture_fixtures.h>

#include <gtest/gtest.h>

namespace {

TEST(ImagingFactoryTest, CreatedOnceAndReleased) {
    nemar::testing::ImagingTestRoot root;  // registers the component in a fresh device
    ASSERT_EQ(GetImagingFactory(), nullptr);
    ASSERT_TRUE(CreateImagingFactory());
    IImagingFactory* first = GetImagingFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CreateImagingFactory());
    EXPECT_EQ(GetImagingFactory(), first);
    ReleaseImagingFactory();
    EXPECT_EQ(GetImagingFactory(), nullptr);
    ReleaseImagingFactory();  // harmless without a factory
}

TEST(ImagingFactoryTest, FailsWithoutTheComponent) {
    nemar::testing::ComTestRoot root;  // no registry entry, no DLL
    EXPECT_FALSE(CreateImagingFactory());
    EXPECT_EQ(GetImagingFactory(), nullptr);
}

}  // namespace
