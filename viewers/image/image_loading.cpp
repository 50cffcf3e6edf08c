// Loading a file into a CPhotoImage: the file (or a raw file's preview) becomes a memory
// stream, the component decodes it, and a bitmap of the box wanted becomes the picture. The
// traces are the viewer's debug text.
#include "image_object.h"

#include "bmp_reader.h"
#include "device/imaging_factory.h"
#include "image_streams.h"
#include "mpo_loader.h"
#include "raw_preview.h"

#include <nemar/com_ptr.h>
#include <debugapi.h>
#include <fileapi.h>
#include <handleapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace pictora {

namespace {

using nemar::ComPtr;

enum LoaderKind { kPictureFile = 0, kRawFile = 1, kStereoPair = 3, kStereoFirstView = 4 };

// The stream a kind reads: the raw preview for raw files, the file itself for the others.
// `traced` says whether failures print the loader's traces.
ComPtr<IStream> OpenStream(const WCHAR* path, int kind, bool traced) {
    ComPtr<IStream> stream;
    if (kind == kRawFile) {
        UINT size = 0;
        void* preview = GetRawPreview(path, &size);
        if (!preview)
            return {};
        HRESULT result = CreateStreamOnMemory(preview, size, stream.Out(), nullptr);
        std::free(preview);
        if (FAILED(result)) {
            stream.Reset();
            if (traced)
                NKDbgPrintfW(u"Fail to create stream 01\r\n");
        }
        return stream;
    }
    if (FAILED(CreateStreamOnFile(path, stream.Out(), nullptr))) {
        if (stream && traced)
            NKDbgPrintfW(u"Fail to create stream 02\r\n");
        stream.Reset();
    }
    return stream;
}

// The bitmap of `image` at w x h; for a picture file whose bitmap the component refuses (a
// palette BMP) the own reader's bitmap at the file's full size. Without either it traces the
// failure (the object's facts are still zero from Reset).
ComPtr<IBitmapImage> MakeBitmap(IImage* image, UINT w, UINT h, int kind, const WCHAR* path) {
    ComPtr<IBitmapImage> bitmap;
    if (FAILED(GetImagingFactory()->CreateBitmapFromImage(image, w, h, PixelFormatDontCare,
                                                          InterpolationHintAveraging,
                                                          bitmap.Out()))) {
        bitmap.Reset();
        if (kind == kPictureFile)
            bitmap = ComPtr<IBitmapImage>::Adopt(SetImageForspBMP(path));
    }
    if (!bitmap)
        NKDbgPrintfW(u"Fail to create bitmap from image\r\n");
    return bitmap;
}

UINT FileSizeOf(const WCHAR* path, UINT fallback) {
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fallback;
    DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    return size == INVALID_FILE_SIZE ? fallback : UINT(size);
}

}  // namespace

BOOL CPhotoImage::Load(const WCHAR* path, int kind, UINT w, UINT h, BYTE fit,
                       BYTE allProperties) {
    Reset();
    if (kind == kStereoPair)
        return LoadMPOFile(this, path, 1600, 960, (w && h) ? fit : 1);
    if (kind == kStereoFirstView)
        return LoadMPOFile2(this, path, w, h, fit);
    if (!GetImagingFactory())
        return FALSE;
    m_fileSize = FileSizeOf(path, m_fileSize);
    ComPtr<IStream> stream = OpenStream(path, kind, true);
    if (!stream)
        return FALSE;
    ComPtr<IImage> decoded;
    if (FAILED(GetImagingFactory()->CreateImageFromStream(stream.Get(), decoded.Out()))) {
        NKDbgPrintfW(u"Fail to create image from stream\r\n");
        return FALSE;
    }
    if (FAILED(decoded->GetImageInfo(&m_sourceInfo))) {
        m_sourceInfo = ImageInfo{};
        NKDbgPrintfW(u"Fail to get image info\r\n");
        return FALSE;
    }
    if (fit == 1)
        FitSize(m_sourceInfo.Width, m_sourceInfo.Height, &w, &h, 3);
    ComPtr<IBitmapImage> bitmap = MakeBitmap(decoded.Get(), w, h, kind, path);
    if (!bitmap)
        return FALSE;
    decoded.Reset();
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);  // the decoder reads from the start
    if (!ReadExif(stream.Get(), allProperties))
        m_orientation = 1;
    stream.Reset();
    ComPtr<IImage> image;
    if (FAILED(bitmap.As(IID_IImage, &image))) {
        NKDbgPrintfW(u"Fail to get image instance from bitmap\r\n");
        return FALSE;
    }
    bitmap.Reset();
    if (!Adopt(image.Detach())) {
        NKDbgPrintfW(u"Fail to create image from stream\r\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CPhotoImage::LoadForView(const WCHAR* path, int kind, UINT w, UINT h, BYTE exifFirst,
                              BYTE autoRotate, BYTE stretch) {
    Reset();
    if (kind == kStereoPair)
        return LoadMPOFile(this, path, w / 2, h, stretch == 1 ? 0 : 1);
    if (kind == kStereoFirstView)
        return LoadMPOFile2(this, path, w, h, stretch == 1 ? 0 : 1);
    if (!GetImagingFactory())
        return FALSE;
    ComPtr<IStream> stream = OpenStream(path, kind, false);
    if (!stream)
        return FALSE;
    ComPtr<IImage> decoded;
    if (FAILED(GetImagingFactory()->CreateImageFromStream(stream.Get(), decoded.Out())))
        return FALSE;
    if (FAILED(decoded->GetImageInfo(&m_sourceInfo))) {
        m_sourceInfo = ImageInfo{};
        return FALSE;
    }
    if (exifFirst) {
        // The whole metadata block is kept, so that ApplyExifOrientation turns the slide; a
        // turning orientation turns the box instead of auto-rotate.
        LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        if (!ReadExif(stream.Get(), TRUE))
            m_orientation = 1;
        if (m_orientation >= 5 && m_orientation <= 8)
            std::swap(w, h);
    } else if (autoRotate && m_sourceInfo.Width < m_sourceInfo.Height) {
        std::swap(w, h);
    }
    if (!stretch)
        FitSize(m_sourceInfo.Width, m_sourceInfo.Height, &w, &h, 3);
    // Pictures below 1400 x 640 are decoded at their own size first and scaled from that.
    if (m_sourceInfo.Width < 1400 || m_sourceInfo.Height < 640) {
        ComPtr<IBitmapImage> full =
            MakeBitmap(decoded.Get(), m_sourceInfo.Width, m_sourceInfo.Height, kind, path);
        if (!full)
            return FALSE;
        stream.Reset();
        if (FAILED(full.As(IID_IImage, &decoded)))
            return FALSE;
    }
    ComPtr<IBitmapImage> bitmap = MakeBitmap(decoded.Get(), w, h, kind, path);
    if (!bitmap)
        return FALSE;
    decoded.Reset();
    stream.Reset();
    ComPtr<IImage> image;
    if (FAILED(bitmap.As(IID_IImage, &image)))
        return FALSE;
    return Adopt(image.Detach());
}

BOOL CPhotoImage::ReadExif(IStream* stream, BOOL allProperties) {
    if (!stream)
        return FALSE;
    if (m_properties)
        return TRUE;
    ComPtr<IImageDecoder> decoder;
    if (!GetImagingFactory() ||
        FAILED(GetImagingFactory()->CreateImageDecoder(stream, DecoderInitFlagBuiltIn1st,
                                                       decoder.Out())))
        return FALSE;
    if (!allProperties) {
        UINT size = 0;
        if (FAILED(decoder->GetPropertyItemSize(PropertyTagOrientation, &size)))
            return FALSE;
        std::vector<std::uint8_t> buffer(size);
        auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
        if (size < sizeof(PropertyItem) ||
            FAILED(decoder->GetPropertyItem(PropertyTagOrientation, size, item)))
            return FALSE;
        UINT value = 0;
        std::memcpy(&value, item->value, std::min<std::size_t>(item->length, sizeof value));
        m_orientation = value;
        return TRUE;
    }
    if (FAILED(decoder->GetPropertySize(&m_propertyBytes, &m_propertyCount)))
        return FALSE;
    m_properties = static_cast<PropertyItem*>(std::malloc(m_propertyBytes ? m_propertyBytes : 1));
    if (!m_properties ||
        FAILED(decoder->GetAllPropertyItems(m_propertyBytes, m_propertyCount, m_properties))) {
        std::free(m_properties);
        m_properties = nullptr;
        m_propertyBytes = m_propertyCount = 0;
        return FALSE;
    }
    for (UINT i = 0; i < m_propertyCount; ++i) {
        if (m_properties[i].id != PropertyTagOrientation)
            continue;
        if (m_properties[i].type != PropertyTagTypeShort || m_properties[i].length < 2)
            return FALSE;
        // The imaging component packs the values after the records unaligned: a text of odd
        // length before the orientation leaves its WORD on an odd address.
        WORD orientation;
        std::memcpy(&orientation, m_properties[i].value, sizeof orientation);
        m_orientation = orientation;
        return TRUE;
    }
    m_orientation = 1;
    return TRUE;
}

}  // namespace pictora
