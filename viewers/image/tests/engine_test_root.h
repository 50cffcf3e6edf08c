// The picture engine's test fixture: a device root with the imaging component registered and
// the shared factory created, and helpers that write pictures into it.
#pragma once

#include "device/imaging_factory.h"
#include "image_object.h"

#include <nemar/com_ptr.h>
#include <nemar/testing/picture_fixtures.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine_test {

using nemar::ComPtr;
using nemar::testing::ByteVector;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateImagingFactory()); }
    void TearDown() override { ReleaseImagingFactory(); }

    // Writes bytes as a picture of the root; its device path.
    std::u16string Put(const std::string& name, const ByteVector& bytes) {
        EXPECT_TRUE(nemar::testing::WriteBytes(m_root.PictureHostPath(name), bytes));
        return nemar::testing::ImagingTestRoot::PictureDevicePath(name);
    }
    // A picture ImageMagick makes (arguments before the output name); its device path.
    std::u16string Make(const std::string& name, const std::vector<std::string>& arguments) {
        EXPECT_TRUE(nemar::testing::MakeWithImageMagick(arguments, m_root.PictureHostPath(name)));
        return nemar::testing::ImagingTestRoot::PictureDevicePath(name);
    }
    // A bitmap of the given 0x00RRGGBB pixels, row by row.
    ComPtr<IBitmapImage> Bitmap(UINT w, UINT h, const std::vector<std::uint32_t>& pixels) {
        ComPtr<IBitmapImage> bitmap;
        EXPECT_EQ(GetImagingFactory()->CreateNewBitmap(w, h, PixelFormat32bppRGB, bitmap.Out()),
                  S_OK);
        BitmapData data{};
        EXPECT_EQ(bitmap->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &data), S_OK);
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride,
                        &pixels[std::size_t(y) * w], std::size_t(w) * 4);
        bitmap->UnlockBits(&data);
        return bitmap;
    }
    // The picture object holds a bitmap of the pixels.
    void Hold(pictora::CImage& object, UINT w, UINT h, const std::vector<std::uint32_t>& pixels) {
        ComPtr<IImage> image;
        ASSERT_EQ(Bitmap(w, h, pixels).As(IID_IImage, &image), S_OK);
        ASSERT_TRUE(object.Adopt(image.Detach()));
    }

    nemar::testing::ImagingTestRoot m_root;
};

// The pixels an object holds as 0x00RRGGBB, row by row.
inline std::vector<std::uint32_t> PixelsOf(const pictora::CImage& object) {
    std::vector<std::uint32_t> pixels;
    ComPtr<IBitmapImage> bitmap;
    if (!object.m_image ||
        FAILED(object.m_image->QueryInterface(IID_IBitmapImage, bitmap.OutVoid())))
        return pixels;
    BitmapData data{};
    if (FAILED(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data)))
        return pixels;
    for (UINT y = 0; y < data.Height; ++y)
        for (UINT x = 0; x < data.Width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride + x * 4, 4);
            pixels.push_back(v & 0xFFFFFF);
        }
    bitmap->UnlockBits(&data);
    return pixels;
}

}  // namespace engine_test
