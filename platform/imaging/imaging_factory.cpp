// The factory's calls: reading the bytes of a stream, file or buffer into an image, bitmaps of
// images, decoders and encoders.
#include "imaging_factory.h"
#include "bitmap_image.h"
#include "codec_list.h"
#include "image_decoder.h"
#include "jpeg_encoder.h"
#include "source_image.h"

#include <nemar/com_ptr.h>
#include <nemar/trace.h>
#include <errhandlingapi.h>
#include <fileapi.h>
#include <handleapi.h>
#include <memoryapi.h>

#include <memory>
#include <new>

// Each creating call gathers its input here and leaves the parsing and drawing to SourceImage,
// ImageDecoder, BitmapImage or JpegEncoder. Streams go to BorrowStream first, which lends a memory
// block in place, and to ReadWhole when that refuses. Output pointers are cleared before the work
// starts, so a failure met here leaves null behind. The calls that allocate buffers turn
// std::bad_alloc into E_OUTOFMEMORY, because an exception may not leave a noexcept method.
NEMAR_TRACE_CHANNEL(imaging);

namespace nemar::imaging {

namespace {

// The largest picture file the component reads into memory.
constexpr std::size_t kMaxFileBytes = 512u << 20;

// The rest of a stream from its current position.
HRESULT ReadWhole(IStream* stream, std::vector<std::uint8_t>& bytes) {
    if (!stream)
        return E_POINTER;
    STATSTG stat{};
    // The reported size only saves reallocations. The loop below decides how much there is, so a
    // stream that cannot tell its size, or names one at or above the limit, is still read.
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart < kMaxFileBytes)
        bytes.reserve(std::size_t(stat.cbSize.QuadPart));
    std::uint8_t chunk[65536];
    for (;;) {
        ULONG got = 0;
        HRESULT result = stream->Read(chunk, sizeof chunk, &got);
        if (FAILED(result))
            return result;
        // A successful read of zero bytes marks the end; a short read does not, and the loop goes
        // on.
        if (got == 0)
            return S_OK;
        // Checked before the append, so the vector never grows past the limit even when the stream
        // has no end.
        if (bytes.size() + got > kMaxFileBytes)
            return E_OUTOFMEMORY;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// The rest of a memory stream of CreateStreamOnHGlobal without a copy: the stream stays
// referenced and its block locked while `keeper` lives, and the stream is left at its end as
// a reading would leave it. False for any other stream.
bool BorrowStream(IStream* stream, Bytes& bytes, std::shared_ptr<const void>& keeper) {
    HGLOBAL block = nullptr;
    STATSTG stat{};
    ULARGE_INTEGER position{};
    const LARGE_INTEGER none{};
    // These tests also sort out null and foreign streams. Nothing has been changed or referenced
    // up to here, so after a refusal the caller can still read the stream from its old position. A
    // position beyond the end is refused because the length computed below would wrap.
    if (!stream || FAILED(GetHGlobalFromStream(stream, &block)) ||
        FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(stream->Seek(none, STREAM_SEEK_CUR, &position)) ||
        position.QuadPart > stat.cbSize.QuadPart)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(LocalLock(block));
    if (!data)
        return false;
    // The reference is taken before the shared_ptr exists, since its deleter gives one back.
    // Should the shared_ptr fail to allocate, it runs the deleter itself, so the lock and the
    // reference are undone then too.
    stream->AddRef();
    keeper = std::shared_ptr<const void>(stream, [block](const void* held) {
        // Unlock first: the release may be the last one and free the block along with the stream.
        LocalUnlock(block);
        static_cast<IStream*>(const_cast<void*>(held))->Release();
    });
    // Covers what is left from the current position: a stream of 1000 bytes at position 200 gives
    // 800 bytes starting at data + 200.
    bytes = Bytes(data + position.QuadPart, std::size_t(stat.cbSize.QuadPart - position.QuadPart));
    stream->Seek(none, STREAM_SEEK_END, nullptr);
    return true;
}

// Reads the file in one call and closes the handle before returning a result. Other readers may
// share the file, but opening it for writing is refused meanwhile.
HRESULT ReadFileWhole(const WCHAR* path, std::vector<std::uint8_t>& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    HRESULT result = S_OK;
    DWORD size = GetFileSize(file, nullptr);
    // A failed size query and a file over the limit both give E_FAIL, before any memory is taken.
    if (size == INVALID_FILE_SIZE || size > kMaxFileBytes) {
        result = E_FAIL;
    } else {
        bytes.resize(size);
        DWORD read = 0;
        // The error code is fetched at once, before CloseHandle can replace it.
        if (!ReadFile(file, bytes.data(), size, &read, nullptr))
            result = HRESULT_FROM_WIN32(GetLastError());
        // Cuts the buffer to the bytes that arrived, so a short read leaves no zero padding at the
        // end.
        bytes.resize(read);
    }
    CloseHandle(file);
    return result;
}

// Frees the buffer with the allocator its flag names. Other flags do nothing here;
// CreateImageFromBuffer has dealt with them before it calls this.
void Dispose(const void* buffer, BufferDisposalFlag disposal) {
    if (disposal == BufferDisposalFlagGlobalFree)
        GlobalFree(const_cast<void*>(buffer));
    else if (disposal == BufferDisposalFlagCoTaskMemFree)
        CoTaskMemFree(const_cast<void*>(buffer));
}

}  // namespace

ImagingFactory::ImagingFactory(LPUNKNOWN outer) : CUnknown(u"Imaging Factory", outer) {}

// The plain function the class table points to. It uses the non-throwing new and reports failure
// through `result`, which is optional and left alone on success.
CUnknown* CALLBACK ImagingFactory::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    auto* factory = new (std::nothrow) ImagingFactory(outer);
    if (!factory && result)
        *result = E_OUTOFMEMORY;
    return factory;
}

// Adds the factory interface to those CUnknown answers itself. The outer object of an aggregate
// reaches the inner one through this version.
STDMETHODIMP ImagingFactory::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (iid == IID_IImagingFactory)
        return GetInterface(static_cast<IImagingFactory*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP ImagingFactory::CreateImageFromStream(IStream* stream, IImage** image) noexcept {
    if (!image)
        return E_POINTER;
    *image = nullptr;
    try {
        // A memory stream (the viewer's way) is decoded from its own block.
        Bytes borrowed;
        std::shared_ptr<const void> keeper;
        // The keeper moves into the image together with the bytes, as the block must stay locked
        // for as long as they are read.
        if (BorrowStream(stream, borrowed, keeper))
            return SourceImage::CreateKept(borrowed, std::move(keeper), image);
        std::vector<std::uint8_t> bytes;
        // A null stream ends up here as well, and ReadWhole answers it with E_POINTER.
        HRESULT result = ReadWhole(stream, bytes);
        return FAILED(result) ? result : SourceImage::Create(std::move(bytes), image);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateImageFromFile(const WCHAR* fileName, IImage** image) noexcept {
    if (!image)
        return E_POINTER;
    *image = nullptr;
    if (!fileName)
        return E_INVALIDARG;
    try {
        std::vector<std::uint8_t> bytes;
        HRESULT result = ReadFileWhole(fileName, bytes);
        return FAILED(result) ? result : SourceImage::Create(std::move(bytes), image);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateImageFromBuffer(const void* buffer, UINT size,
                                                   BufferDisposalFlag disposal,
                                                   IImage** image) noexcept {
    if (!image)
        return E_POINTER;
    *image = nullptr;
    if (!buffer || size == 0)
        return E_INVALIDARG;
    const Bytes bytes(static_cast<const std::uint8_t*>(buffer), size);
    // Without a disposal flag the caller keeps the buffer, and its bytes are passed on without the
    // copy made below.
    if (disposal == BufferDisposalFlagNone)
        return SourceImage::CreateBorrowed(bytes, image);
    if (disposal == BufferDisposalFlagUnmapView) {
        NEMAR_FIXME("mapped views not provided");
        return E_NOTIMPL;
    }
    // The buffer is handed over: the image keeps a copy and the buffer goes now.
    try {
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        HRESULT result = SourceImage::Create(std::move(copy), image);
        // Ownership passes only on success. After a failure the buffer is untouched and the caller
        // still has to free it.
        if (SUCCEEDED(result))
            Dispose(buffer, disposal);
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateNewBitmap(UINT width, UINT height, PixelFormat format,
                                             IBitmapImage** bitmap) noexcept {
    if (!bitmap)
        return E_POINTER;
    *bitmap = nullptr;
    // Pictures here have 4 bytes a pixel, so only the 32-bit formats fit. PixelFormatDontCare is
    // accepted too and gives a bitmap without alpha, since only PixelFormat32bppARGB sets that
    // argument.
    if (format != PixelFormat32bppRGB && format != PixelFormat32bppARGB &&
        format != PixelFormatDontCare) {
        NEMAR_FIXME("new bitmaps in pixel format 0x%x not provided", unsigned(format));
        return E_NOTIMPL;
    }
    try {
        Picture picture;
        if (!picture.Allocate(width, height))
            return E_INVALIDARG;
        // A new bitmap has no source file, hence the empty facts.
        return BitmapImage::Create(std::move(picture), SourceFacts{},
                                   format == PixelFormat32bppARGB, bitmap);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateBitmapFromImage(IImage* image, UINT width, UINT height,
                                                   PixelFormat, InterpolationHint,
                                                   IBitmapImage** bitmap) noexcept {
    if (!bitmap)
        return E_POINTER;
    *bitmap = nullptr;
    // Adopt takes over the reference SourceOf returns, so it is given back on every way out.
    auto source = ComPtr<PictureSource>::Adopt(SourceOf(image));
    if (!source) {
        NEMAR_FIXME("bitmaps of images the component did not make not provided");
        return image ? E_NOTIMPL : E_INVALIDARG;
    }
    const SourceFacts& facts = source->Facts();
    // Both sides zero ask for the source's own size: 0 by 0 on a 640x480 picture gives 640x480. A
    // single zero is not filled in and goes to the limit check as passed.
    if (width == 0 && height == 0) {
        width = facts.width;
        height = facts.height;
    }
    if (!WithinLimits(width, height))
        return E_INVALIDARG;
    if (!facts.decodable)
        return E_FAIL;  // a palette BMP: the viewer reads it itself
    try {
        // The source is drawn straight at the requested size. The caller's pixel format and
        // interpolation hint are not consulted.
        auto picture = source->RenderScaled(width, height);
        if (!picture)
            return E_FAIL;
        return BitmapImage::Create(std::move(*picture), facts,
                                   (facts.flags & ImageFlagsHasAlpha) != 0, bitmap);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateBitmapFromBuffer(BitmapData*, IBitmapImage** bitmap) noexcept {
    NEMAR_FIXME("bitmaps over a caller's buffer not provided");
    if (bitmap)
        *bitmap = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ImagingFactory::CreateImageDecoder(IStream* stream, DecoderInitFlag,
                                                IImageDecoder** decoder) noexcept {
    if (!decoder)
        return E_POINTER;
    *decoder = nullptr;
    try {
        Bytes borrowed;
        std::shared_ptr<const void> keeper;
        // The keeper needs to live only until Create returns, because the decoder does not keep
        // the bytes. The block is unlocked on leaving this scope.
        if (BorrowStream(stream, borrowed, keeper))
            return ImageDecoder::Create(borrowed, decoder);
        std::vector<std::uint8_t> bytes;
        HRESULT result = ReadWhole(stream, bytes);
        return FAILED(result) ? result : ImageDecoder::Create(bytes, decoder);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP ImagingFactory::CreateImageEncoderToStream(const CLSID* clsid, IStream* stream,
                                                        IImageEncoder** encoder) noexcept {
    if (!encoder)
        return E_POINTER;
    *encoder = nullptr;
    // JPEG is the only encoder; a null class id is answered like an unknown one.
    if (!clsid || *clsid != CLSID_JpegImageEncoder)
        return REGDB_E_CLASSNOTREG;
    return JpegEncoder::CreateToStream(stream, encoder);
}

STDMETHODIMP ImagingFactory::CreateImageEncoderToFile(const CLSID* clsid, const WCHAR* fileName,
                                                      IImageEncoder** encoder) noexcept {
    if (!encoder)
        return E_POINTER;
    *encoder = nullptr;
    if (!clsid || *clsid != CLSID_JpegImageEncoder)
        return REGDB_E_CLASSNOTREG;
    return JpegEncoder::CreateToFile(fileName, encoder);
}

STDMETHODIMP ImagingFactory::GetInstalledDecoders(UINT* count, ImageCodecInfo** decoders) noexcept {
    // The list is built elsewhere, and both pointers go there unchecked.
    return InstalledDecoders(count, decoders);
}

STDMETHODIMP ImagingFactory::GetInstalledEncoders(UINT* count, ImageCodecInfo** encoders) noexcept {
    return InstalledEncoders(count, encoders);
}

STDMETHODIMP ImagingFactory::InstallImageCodec(const ImageCodecInfo*) noexcept {
    NEMAR_FIXME("installing codecs not provided");
    return E_NOTIMPL;
}

STDMETHODIMP ImagingFactory::UninstallImageCodec(const WCHAR*, UINT) noexcept {
    NEMAR_FIXME("uninstalling codecs not provided");
    return E_NOTIMPL;
}

}  // namespace nemar::imaging
