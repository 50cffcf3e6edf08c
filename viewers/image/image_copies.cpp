// Scaled copies and the 3D column composition.
#include "image_copies.h"

#include "device/imaging_factory.h"

#include <nemar/com_ptr.h>
#include <debugapi.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace pictora {

namespace {

using nemar::ComPtr;

// Makes new pictures by way of the imaging component's bitmaps. GetResizeImage scales the whole
// image through the factory or, when a half view is set, has HalfCopy cut out the rectangle from
// HalfPixels and scale that. MakeInterleavedImage scales the whole pair and then reorders each row
// in the locked bitmap. Both end by passing the bitmap's IImage to a new CImage through Adopt.
// Trace numbers 1 to 4 mark the steps of HalfCopy, 5 and 6 the last two of GetResizeImage.
void ResizeTrace(int n) {
    NKDbgPrintfW(u"GetResizeImage Fail %d\r\n", n);
}

// The half's pixel rectangle by the half view and the angle (the table of the half view).
RECT HalfPixels(const CPhotoImage& src) {
    const LONG w = LONG(src.m_info.Width), h = LONG(src.m_info.Height);
    const bool first = src.m_halfView == 1;
    if (src.m_angle == 90 || src.m_angle == 270) {
        // At a quarter turn the two views lie one above the other. Half view 1 is the top half at
        // 90 and the bottom half at 270; any other half view gets the opposite one.
        const bool top = (src.m_angle == 90) == first;
        return top ? RECT{0, 0, w, h / 2} : RECT{0, h / 2, w, h};
    }
    const bool left = (src.m_angle == 0) == first;
    // An odd size gives its extra pixel to the second half: a width of 101 splits into 50 and 51.
    return left ? RECT{0, 0, w / 2, h} : RECT{w / 2, 0, w, h};
}

// The half cut out and, when the size differs, scaled; null after the trace of what failed.
ComPtr<IBitmapImage> HalfCopy(CPhotoImage& src, UINT w, UINT h, int fitMode) {
    ComPtr<IBasicBitmapOps> ops;
    if (FAILED(src.m_image->QueryInterface(IID_IBasicBitmapOps, ops.OutVoid()))) {
        ResizeTrace(1);
        return {};
    }
    const RECT half = HalfPixels(src);
    const UINT hw = UINT(half.right - half.left), hh = UINT(half.bottom - half.top);
    // The fit works on the half's size, not the whole picture's, and changes w and h in place, so
    // it must come before the test for scaling.
    if (fitMode)
        CImage::FitSize(hw, hh, &w, &h, fitMode);
    // With 0 x 0, or the half's own size, the clone is already the result and no second bitmap is
    // made.
    const bool scale = !(w == 0 && h == 0) && !(w == hw && h == hh);
    ComPtr<IBitmapImage> bitmap;
    if (FAILED(ops->Clone(&half, bitmap.Out(), FALSE))) {
        ResizeTrace(2);
        return {};
    }
    ops.Reset();
    if (!scale)
        return bitmap;
    ComPtr<IBasicBitmapOps> cloneOps;
    if (FAILED(bitmap.As(IID_IBasicBitmapOps, &cloneOps))) {
        ResizeTrace(3);
        return {};
    }
    ComPtr<IBitmapImage> scaled;
    if (FAILED(cloneOps->Resize(w, h, PixelFormatDontCare, InterpolationHintAveraging,
                                scaled.Out()))) {
        ResizeTrace(4);
        return {};
    }
    return scaled;
}

}  // namespace

CImage* GetResizeImage(CPhotoImage* src, UINT w, UINT h, int fitMode) {
    if (!src || !src->m_image || !GetImagingFactory())
        return nullptr;
    // Held by a unique_ptr so that each early return below deletes it; release at the end hands it
    // to the caller.
    std::unique_ptr<CImage> result(new (std::nothrow) CImage());
    if (!result)
        return nullptr;
    ComPtr<IBitmapImage> bitmap;
    if (src->m_halfView == 0) {
        if (fitMode)
            CImage::FitSize(src->m_info.Width, src->m_info.Height, &w, &h, fitMode);
        if (FAILED(GetImagingFactory()->CreateBitmapFromImage(src->m_image, w, h,
                                                              PixelFormatDontCare,
                                                              InterpolationHintAveraging,
                                                              bitmap.Out())))
            return nullptr;
    } else {
        bitmap = HalfCopy(*src, w, h, fitMode);
        if (!bitmap)
            return nullptr;
    }
    ComPtr<IImage> image;
    if (FAILED(bitmap.As(IID_IImage, &image))) {
        ResizeTrace(5);
        return nullptr;
    }
    // Detach gives up this function's reference without releasing it, so the image passes to the
    // new picture.
    if (!result->Adopt(image.Detach())) {
        ResizeTrace(6);
        return nullptr;
    }
    return result.release();
}

CImage* MakeInterleavedImage(CPhotoImage* src, UINT w, UINT h, int order) {
    if (!src || !src->m_image || !GetImagingFactory())
        return nullptr;
    // One zero is enough to replace both sizes.
    if (w == 0 || h == 0)
        w = src->m_info.Width, h = src->m_info.Height;
    ComPtr<IBitmapImage> bitmap;
    // An odd width grows by one, 641 to 642, so that both views get the same number of columns.
    // The half view is not consulted: the source is taken as the whole pair.
    if (FAILED(GetImagingFactory()->CreateBitmapFromImage(src->m_image, w + (w & 1), h,
                                                          PixelFormatDontCare,
                                                          InterpolationHintAveraging,
                                                          bitmap.Out())))
        return nullptr;
    SIZE size{};
    BitmapData data{};
    if (FAILED(bitmap->GetSize(&size)) ||
        FAILED(bitmap->LockBits(nullptr, ImageLockModeRead | ImageLockModeWrite,
                                PixelFormat32bppRGB, &data)))
        return nullptr;
    const UINT cx = UINT(size.cx), halfWidth = cx / 2;
    // The row is built aside because writing in place would overwrite pixels of the line still to
    // be read.
    std::vector<std::uint32_t> row(cx);
    const UINT leftColumn = order == 1 ? 0 : 1, rightColumn = 1 - leftColumn;
    for (LONG y = 0; y < size.cy; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Scan0) +
                                                      std::size_t(y) * data.Stride);
        // With six columns L0 L1 L2 R0 R1 R2, order 1 gives L0 R0 L1 R1 L2 R2, and any other order
        // gives R0 L0 R1 L1 R2 L2.
        for (UINT i = 0; i < halfWidth; ++i) {
            row[2 * i + leftColumn] = line[i];
            row[2 * i + rightColumn] = line[halfWidth + i];
        }
        std::memcpy(line, row.data(), std::size_t(halfWidth) * 2 * 4);
    }
    // Unlocking ends the direct access to the pixels and must come before the bitmap is handed on
    // as an image.
    bitmap->UnlockBits(&data);
    std::unique_ptr<CImage> result(new (std::nothrow) CImage());
    ComPtr<IImage> image;
    if (!result || FAILED(bitmap.As(IID_IImage, &image)))
        return nullptr;
    if (!result->Adopt(image.Detach())) {
        NKDbgPrintfW(u"Fail to create image from stream\r\n");
        return nullptr;
    }
    return result.release();
}

}  // namespace pictora
