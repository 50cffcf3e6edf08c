// The tables of installed codecs and the block they are copied into.
#include "codec_list.h"

#include <cstring>
#include <string_view>

namespace nemar::imaging {

namespace {

// Describes the built-in codecs in static tables and copies a table into one block the caller can
// release with a single CoTaskMemFree. Both public functions go through CopyRows, which sizes the
// block, then fills the records at its front and the strings behind them. The records point into
// their own block, so they must not outlive it.
struct CodecRow {
    CLSID clsid;
    GUID format;
    std::u16string_view name, description, extensions, mimeType;
};

// Decoders are part of the factory and have no class of their own.
const CodecRow kDecoders[] = {
    {GUID_NULL, ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF;*.MPO",
     u"image/jpeg"},
    {GUID_NULL, ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif"},
    {GUID_NULL, ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB", u"image/bmp"},
    {GUID_NULL, ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png"},
    {GUID_NULL, ImageFormatIcon, u"Built-in ICO Codec", u"ICO", u"*.ICO", u"image/x-icon"},
    {GUID_NULL, ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff"},
    {GUID_NULL, ImageFormatPPM, u"Built-in PPM Codec", u"PPM", u"*.PPM;*.PGM",
     u"image/x-portable-anymap"},
};

// This row carries a class id, where the decoder rows have GUID_NULL.
const CodecRow kEncoders[] = {
    {CLSID_JpegImageEncoder, ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG",
     u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg"},
};

template <std::size_t N>
HRESULT CopyRows(const CodecRow (&rows)[N], UINT* count, ImageCodecInfo** out) noexcept {
    // Both outputs are cleared before allocating and set only once the block is complete, so
    // running out of memory leaves a zero count and a null pointer.
    if (!count || !out)
        return E_POINTER;
    *count = 0;
    *out = nullptr;
    std::size_t bytes = N * sizeof(ImageCodecInfo);
    // The 4 counts one terminator for each string, since string_view sizes leave it out: "JPEG"
    // needs five characters. This sum must match what place writes, or the copy overruns the
    // block.
    for (const CodecRow& row : rows)
        bytes += (row.name.size() + row.description.size() + row.extensions.size() +
                  row.mimeType.size() + 4) * sizeof(WCHAR);
    auto* block = static_cast<ImageCodecInfo*>(CoTaskMemAlloc(bytes));
    if (!block)
        return E_OUTOFMEMORY;
    auto* text = reinterpret_cast<WCHAR*>(block + N);
    // Appends a string and its terminator, moves text past them and returns where the string
    // began.
    auto place = [&text](std::u16string_view s) {
        const WCHAR* start = text;
        std::memcpy(text, s.data(), s.size() * sizeof(WCHAR));
        text += s.size();
        *text++ = 0;
        return start;
    };
    for (std::size_t i = 0; i < N; ++i) {
        ImageCodecInfo& info = block[i];
        info = ImageCodecInfo{};
        info.Clsid = rows[i].clsid;
        info.FormatID = rows[i].format;
        info.CodecName = place(rows[i].name);
        info.FormatDescription = place(rows[i].description);
        info.FilenameExtension = place(rows[i].extensions);
        info.MimeType = place(rows[i].mimeType);
        info.Version = 1;
    }
    *count = UINT(N);
    *out = block;
    return S_OK;
}

}  // namespace

HRESULT InstalledDecoders(UINT* count, ImageCodecInfo** decoders) noexcept {
    return CopyRows(kDecoders, count, decoders);
}

HRESULT InstalledEncoders(UINT* count, ImageCodecInfo** encoders) noexcept {
    return CopyRows(kEncoders, count, encoders);
}

}  // namespace nemar::imaging
