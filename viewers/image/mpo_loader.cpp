// The MPO loaders. The views are found by a scan of 4-byte-aligned words, not through the MPO
// index, as the device did: a second view at an unaligned offset is not found (trace 5).
#include "mpo_loader.h"

#include "device/imaging_factory.h"

#include <nemar/com_ptr.h>
#include <debugapi.h>
#include <fileapi.h>
#include <handleapi.h>

#include <cstring>
#include <new>
#include <vector>

namespace pictora {

namespace {

using nemar::ComPtr;

// Traces "LoadMPOFile Error <what>" or "LoadMPOFile2 Error <what>".
void Trace(bool composed, const WCHAR* what) {
    NKDbgPrintfW(composed ? u"LoadMPOFile Error %s\r\n" : u"LoadMPOFile2 Error %s\r\n", what);
}

// The whole file, or empty with the trace of what failed (none for an empty file).
std::vector<std::uint8_t> ReadFileTraced(const WCHAR* path, bool composed, UINT* fileSize) {
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Trace(composed, u"1");
        return bytes;
    }
    const DWORD size = GetFileSize(file, nullptr);
    if (size == 0 || size == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return bytes;
    }
    // Caught here so that a failed allocation becomes the same empty result as the other failures,
    // with the file handle closed first.
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        CloseHandle(file);
        Trace(composed, u"2");
        return {};
    }
    *fileSize = size;
    DWORD read = 0;
    BOOL ok = ReadFile(file, bytes.data(), size, &read, nullptr);
    CloseHandle(file);
    if (!ok) {
        Trace(composed, u"3");
        return {};
    }
    if (read < size) {
        Trace(composed, u"4");
        return {};
    }
    return bytes;
}

// Copies a 32-bit bitmap's rows into the composed bitmap's locked rows at column `left`.
bool CopyInto(IBitmapImage* bitmap, const BitmapData& target, UINT left, const WCHAR* sizeTrace,
              const WCHAR* lockTrace) {
    SIZE size{};
    if (FAILED(bitmap->GetSize(&size))) {
        Trace(true, sizeTrace);
        return false;
    }
    BitmapData data{};
    // Asking for 32bppRGB whatever the bitmap's own format is what makes the 4 bytes per pixel in
    // the copy below hold.
    if (FAILED(bitmap->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppRGB, &data))) {
        Trace(true, lockTrace);
        return false;
    }
    const UINT rows = std::min<UINT>(UINT(size.cy), target.Height);
    // The inner min keeps the unsigned subtraction from wrapping: left 100 in a target 80 wide
    // gives 0 columns, not a huge count.
    const UINT columns = std::min<UINT>(UINT(size.cx), target.Width - std::min(left, target.Width));
    // Rows are copied one by one because the two bitmaps may have different strides.
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(target.Scan0) + std::size_t(y) * target.Stride +
                        std::size_t(left) * 4,
                    static_cast<const std::uint8_t*>(data.Scan0) + std::size_t(y) * data.Stride,
                    std::size_t(columns) * 4);
    bitmap->UnlockBits(&data);
    return true;
}

// A view decoded at its own size first, for small views that are to be shrunk; the view
// unchanged when that fails. False (with the Resize trace) when the bitmap gives no image.
bool PreDecode(ComPtr<IImage>& view, const ImageInfo& info, const WCHAR* trace) {
    ComPtr<IBitmapImage> full;
    if (FAILED(GetImagingFactory()->CreateBitmapFromImage(view.Get(), info.Width, info.Height,
                                                          PixelFormatDontCare,
                                                          InterpolationHintAveraging,
                                                          full.Out())))
        return true;
    if (FAILED(full.As(IID_IImage, &view))) {
        Trace(true, trace);
        return false;
    }
    return true;
}

// The image made from the buffer does not own it, so file must outlive first. Members are
// destroyed in reverse order, which releases first before the bytes; code that clears them by hand
// has to keep that order. View 1 is the bytes before split, view 2 starts at split.
struct Views {
    std::vector<std::uint8_t> file;
    std::size_t split = 0;
    ComPtr<IImage> first;
};

// The common start of both loaders: read, scan, decode view 1 and its facts, fit the box.
bool Start(CPhotoImage* target, const WCHAR* path, UINT& w, UINT& h, BYTE fit, bool composed,
           Views& views) {
    // m_fileSize and m_sourceInfo are written straight into the target, so a load that fails later
    // can leave them changed while the old picture is still held.
    if (!path || !GetImagingFactory())
        return false;
    views.file = ReadFileTraced(path, composed, &target->m_fileSize);
    if (views.file.empty())
        return false;
    views.split = FindSecondView(views.file);
    if (views.split == 0) {
        Trace(composed, u"5");
        return false;
    }
    if (FAILED(GetImagingFactory()->CreateImageFromBuffer(views.file.data(), UINT(views.split),
                                                          BufferDisposalFlagNone,
                                                          views.first.Out()))) {
        Trace(composed, u"7");
        return false;
    }
    if (FAILED(views.first->GetImageInfo(&target->m_sourceInfo))) {
        Trace(composed, u"8");
        return false;
    }
    // Mode 3 turns the box into the largest one of the source's shape: 4000 x 3000 in 87 x 57
    // gives 76 x 57, and a box with a zero side becomes the source size. With any other fit value
    // w and h are used as given, so the shape may change.
    if (fit == 1)
        CImage::FitSize(target->m_sourceInfo.Width, target->m_sourceInfo.Height, &w, &h, 3);
    return true;
}

// A null pointer is the failure signal. The pixel format is left to the component, since CopyInto
// asks for its own when it locks the bitmap.
ComPtr<IBitmapImage> Scaled(IImage* view, UINT w, UINT h) {
    ComPtr<IBitmapImage> bitmap;
    if (FAILED(GetImagingFactory()->CreateBitmapFromImage(view, w, h, PixelFormatDontCare,
                                                          InterpolationHintAveraging,
                                                          bitmap.Out())))
        bitmap.Reset();
    return bitmap;
}

}  // namespace

// Returns the offset of the second aligned match of the four bytes, wherever the first one lies:
// matches at 0 and 8192 give 8192. A second match is at 4 or later, so 0 can stand for "not
// found". The loop bound keeps the four reads inside files whose length is not a multiple of 4.
std::size_t FindSecondView(std::span<const std::uint8_t> file) {
    int found = 0;
    for (std::size_t at = 0; at + 4 <= file.size(); at += 4) {
        if (file[at] == 0xFF && file[at + 1] == 0xD8 && file[at + 2] == 0xFF &&
            file[at + 3] == 0xE1 && ++found == 2)
            return at;
    }
    return 0;
}

// Each view is scaled to w x h and copied into one 2w x h bitmap, view 1 on the left. The views
// are handled one after the other and released early, so their decoded forms are not all held at
// once. The target's old picture stays until Adopt.
BOOL LoadMPOFile(CPhotoImage* target, const WCHAR* path, UINT w, UINT h, BYTE fit) {
    Views views;
    if (!target || !Start(target, path, w, h, fit, true, views))
        return FALSE;
    w += w & 1;  // the composition's columns pair up
    const ImageInfo source = target->m_sourceInfo;
    // Taken when either source side is under its limit and the result is smaller both ways: 1000 x
    // 800 shrunk to 400 x 320 qualifies, 1600 x 1200 does not.
    const bool preDecode = (source.Width < 1200 || source.Height < 720) && w && h &&
                           w < source.Width && h < source.Height;
    if (preDecode && !PreDecode(views.first, source, u"Resize 1"))
        return FALSE;
    ComPtr<IBitmapImage> first = Scaled(views.first.Get(), w, h);
    if (!first) {
        Trace(true, u"9");
        return FALSE;
    }
    // The file bytes must stay for now, because view 2 is still to be decoded from them.
    views.first.Reset();
    ComPtr<IBitmapImage> composed;
    if (FAILED(GetImagingFactory()->CreateNewBitmap(2 * w, h, PixelFormat32bppRGB,
                                                    composed.Out()))) {
        Trace(true, u"10");
        return FALSE;
    }
    SIZE composedSize{};
    if (FAILED(composed->GetSize(&composedSize))) {
        Trace(true, u"11");
        return FALSE;
    }
    BitmapData target32{};
    if (FAILED(composed->LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppRGB, &target32))) {
        Trace(true, u"12");
        return FALSE;
    }
    // The composed bitmap stays locked across both copies, so each failure up to the unlock below
    // must leave through here. A null trace means the called helper has already traced.
    auto fail = [&](const WCHAR* trace) {
        if (trace)
            Trace(true, trace);
        composed->UnlockBits(&target32);
        return FALSE;
    };
    if (!CopyInto(first.Get(), target32, 0, u"13", u"14"))
        return fail(nullptr);
    first.Reset();
    ComPtr<IImage> second;
    // The buffer runs from the split to the end of the file, so whatever follows view 2 is
    // included.
    if (FAILED(GetImagingFactory()->CreateImageFromBuffer(
            views.file.data() + views.split, UINT(views.file.size() - views.split),
            BufferDisposalFlagNone, second.Out())))
        return fail(u"15");
    // View 2 is decoded at view 1's size and by view 1's decision; its own facts are not read.
    if (preDecode && !PreDecode(second, source, u"Resize 2"))
        return fail(nullptr);
    ComPtr<IBitmapImage> secondBitmap = Scaled(second.Get(), w, h);
    if (!secondBitmap)
        return fail(u"16");
    second.Reset();
    // The bytes may go only now that the image reading them has been released.
    views.file = {};
    SIZE secondSize{};
    secondBitmap->GetSize(&secondSize);
    // The scaled view's own width is the starting column: at 76 wide it fills columns 76 to 151 of
    // 152.
    if (!CopyInto(secondBitmap.Get(), target32, UINT(secondSize.cx), u"17", u"18"))
        return fail(nullptr);
    composed->UnlockBits(&target32);
    ComPtr<IImage> image;
    if (FAILED(composed.As(IID_IImage, &image))) {
        Trace(true, u"19");
        return FALSE;
    }
    // Adopt takes over the detached reference and drops the old picture; if it fails, the target
    // is left empty.
    if (!target->Adopt(image.Detach())) {
        Trace(true, u"20");
        return FALSE;
    }
    // The source facts now describe the pair: two 4000 x 3000 views count as 8000 x 3000. This
    // comes last because the fit and the pre-decoding need the single view's width.
    target->m_sourceInfo.Width *= 2;
    return TRUE;
}

// Shows view 1 alone, but Start still requires a second view, whose offset marks where view 1's
// bytes end. A file with one view therefore fails with trace 5.
BOOL LoadMPOFile2(CPhotoImage* target, const WCHAR* path, UINT w, UINT h, BYTE fit) {
    Views views;
    if (!target || !Start(target, path, w, h, fit, false, views))
        return FALSE;
    ComPtr<IBitmapImage> bitmap = Scaled(views.first.Get(), w, h);
    if (!bitmap) {
        Trace(false, u"9");
        return FALSE;
    }
    // The image goes before the buffer it reads from.
    views.first.Reset();
    views.file = {};
    ComPtr<IImage> image;
    if (FAILED(bitmap.As(IID_IImage, &image))) {
        Trace(false, u"10");
        return FALSE;
    }
    if (!target->Adopt(image.Detach())) {
        Trace(false, u"11");
        return FALSE;
    }
    return TRUE;
}

}  // namespace pictora
