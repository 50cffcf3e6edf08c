// imagingapi.h: the imaging component (folder: platform/imaging): the factory that decodes
// JPEG, GIF, BMP, PNG, icon, TIFF and binary PPM/PGM pictures into images, makes bitmaps of
// them, turns and scales bitmaps, reads a picture's metadata items and encodes JPEG files.
//
// The component is an in-process COM server, \Windows\libnemar_imaging.so, registered in every
// model's default registry: programs create the factory with CoCreateInstance
// (CLSID_ImagingFactory, IID_IImagingFactory). One factory serves every thread of a process;
// each image, bitmap, decoder and encoder it hands out is used by one thread at a time.
//
// Interfaces are structs of pure virtual methods (see unknwn.h). Methods a program of the set
// does not call answer E_NOTIMPL.
#pragma once

#include <objbase.h>
#include <objidl.h>
#include <unknwn.h>
#include <windef.h>
#include <wingdi.h>

// ---- Class and interface ids ------------------------------------------------------------

DEFINE_GUID(CLSID_ImagingFactory, 0x327ABDA8, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(IID_IImagingFactory, 0x327ABDA7, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(IID_IImage, 0x327ABDA9, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(IID_IBitmapImage, 0x327ABDAA, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(IID_IImageEncoder, 0x327ABDAC, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(IID_IImageDecoder, 0x327ABDAD, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(IID_IImageSink, 0x327ABDAE, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(IID_IBasicBitmapOps, 0x327ABDAF, 0x072B, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);

// The JPEG encoder's class id, as GetInstalledEncoders reports it.
DEFINE_GUID(CLSID_JpegImageEncoder, 0x557CF401, 0x1A04, 0x11D3, 0x9A, 0x73, 0x00, 0x00, 0xF8,
            0x1E, 0xF3, 0x2E);

// ImageInfo.RawDataFormat: the format the picture was decoded from.
DEFINE_GUID(ImageFormatMemoryBMP, 0xB96B3CAA, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E,
            0xF3, 0x2E);
DEFINE_GUID(ImageFormatBMP, 0xB96B3CAB, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(ImageFormatJPEG, 0xB96B3CAE, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(ImageFormatPNG, 0xB96B3CAF, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(ImageFormatGIF, 0xB96B3CB0, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(ImageFormatTIFF, 0xB96B3CB1, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
DEFINE_GUID(ImageFormatIcon, 0xB96B3CB5, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);
// Binary portable pixmaps and greymaps (P6, P5): the raw-camera previews the viewer makes.
DEFINE_GUID(ImageFormatPPM, 0x4E454D41, 0x5050, 0x4D31, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3,
            0x2E);

// ---- Pixel formats ----------------------------------------------------------------------
// Bits 8-15 give the bits per pixel; GetImageInfo reports the source's own format, bitmaps the
// format they hold.
typedef DWORD PixelFormat;
#define PixelFormatDontCare 0x00000000
#define PixelFormat1bppIndexed 0x00030101
#define PixelFormat4bppIndexed 0x00030402
#define PixelFormat8bppIndexed 0x00030803
#define PixelFormat16bppRGB555 0x00021005
#define PixelFormat16bppRGB565 0x00021006
#define PixelFormat16bppARGB1555 0x00061007
#define PixelFormat24bppRGB 0x00021808
#define PixelFormat32bppRGB 0x00022009
#define PixelFormat32bppARGB 0x0026200A
#define PixelFormat32bppPARGB 0x000E200B
#define PixelFormat48bppRGB 0x0010300C
#define PixelFormat64bppARGB 0x0034400D
#define PixelFormat64bppPARGB 0x001C400E

inline UINT GetPixelFormatSize(PixelFormat format) {
    return (format >> 8) & 0xFF;
}

// ---- Records ----------------------------------------------------------------------------

#define ImageFlagsHasAlpha 0x00000002
#define ImageFlagsColorSpaceRGB 0x00000010
#define ImageFlagsColorSpaceGRAY 0x00000040
#define ImageFlagsHasRealDPI 0x00001000
#define ImageFlagsHasRealPixelSize 0x00002000

struct ImageInfo {
    GUID RawDataFormat;
    DWORD PixelFormat;  // a PixelFormat value
    UINT Width;
    UINT Height;
    UINT TileWidth;
    UINT TileHeight;
    double Xdpi;  // 96 when the file gives none
    double Ydpi;
    UINT Flags;
};

#define ImageLockModeRead 0x0001
#define ImageLockModeWrite 0x0002
#define ImageLockModeUserInputBuf 0x0004

struct BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;  // bytes from one row to the next, rows top-down
    DWORD PixelFormat;  // a PixelFormat value
    void* Scan0;
    UINT_PTR Reserved;
};

// Metadata item types, as TIFF and EXIF number them.
#define PropertyTagTypeByte 1
#define PropertyTagTypeASCII 2
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4
#define PropertyTagTypeRational 5
#define PropertyTagTypeUndefined 7
#define PropertyTagTypeSLONG 9
#define PropertyTagTypeSRational 10

#define PropertyTagOrientation 0x0112

typedef ULONG PROPID;

// One metadata item. Values are little-endian whatever the file's byte order; a text value
// carries its terminator. GetAllPropertyItems puts the items' values behind the array.
struct PropertyItem {
    PROPID id;
    ULONG length;  // bytes of the value
    WORD type;
    void* value;
};

enum InterpolationHint {
    InterpolationHintDefault = 0,
    InterpolationHintNearestNeighbor = 1,
    InterpolationHintBilinear = 2,
    InterpolationHintAveraging = 3,
    InterpolationHintBicubic = 4
};

enum BufferDisposalFlag {
    BufferDisposalFlagNone = 0,
    BufferDisposalFlagGlobalFree = 1,
    BufferDisposalFlagCoTaskMemFree = 2,
    BufferDisposalFlagUnmapView = 3
};

enum DecoderInitFlag {
    DecoderInitFlagNone = 0,
    DecoderInitFlagNoBlock = 1,
    DecoderInitFlagBuiltIn1st = 2
};

#define SinkFlagsTopDown 0x00010000
#define SinkFlagsFullWidth 0x00040000

struct ColorPalette {
    UINT Flags;
    UINT Count;
    DWORD Entries[1];
};

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

struct EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};
struct EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

struct IImage;
struct IBitmapImage;
struct IImageDecoder;
struct IImageEncoder;
struct IImageSink;

// ---- Interfaces -------------------------------------------------------------------------

struct IImagingFactory : IUnknown {
    // The stream is read whole from its current position; the image keeps the bytes.
    STDMETHOD(CreateImageFromStream)(IStream* stream, IImage** image) PURE;
    STDMETHOD(CreateImageFromFile)(const WCHAR* fileName, IImage** image) PURE;
    // BufferDisposalFlagNone: the caller keeps the buffer and keeps it alive while the image
    // lives; the other flags hand it over.
    STDMETHOD(CreateImageFromBuffer)(const void* buffer, UINT size, BufferDisposalFlag disposal,
                                     IImage** image) PURE;
    STDMETHOD(CreateNewBitmap)(UINT width, UINT height, PixelFormat format,
                               IBitmapImage** bitmap) PURE;
    // width and height 0: the image's own size.
    STDMETHOD(CreateBitmapFromImage)(IImage* image, UINT width, UINT height, PixelFormat format,
                                     InterpolationHint hints, IBitmapImage** bitmap) PURE;
    STDMETHOD(CreateBitmapFromBuffer)(BitmapData* data, IBitmapImage** bitmap) PURE;
    STDMETHOD(CreateImageDecoder)(IStream* stream, DecoderInitFlag flags,
                                  IImageDecoder** decoder) PURE;
    STDMETHOD(CreateImageEncoderToStream)(const CLSID* clsid, IStream* stream,
                                          IImageEncoder** encoder) PURE;
    STDMETHOD(CreateImageEncoderToFile)(const CLSID* clsid, const WCHAR* fileName,
                                        IImageEncoder** encoder) PURE;
    // One block from CoTaskMemAlloc: the records, then their strings.
    STDMETHOD(GetInstalledDecoders)(UINT* count, ImageCodecInfo** decoders) PURE;
    STDMETHOD(GetInstalledEncoders)(UINT* count, ImageCodecInfo** encoders) PURE;
    STDMETHOD(InstallImageCodec)(const ImageCodecInfo* codec) PURE;
    STDMETHOD(UninstallImageCodec)(const WCHAR* codecName, UINT flags) PURE;
};

struct IImage : IUnknown {
    STDMETHOD(GetPhysicalDimension)(SIZE* size) PURE;  // in 0.01 mm
    STDMETHOD(GetImageInfo)(ImageInfo* info) PURE;
    STDMETHOD(SetImageFlags)(UINT flags) PURE;
    // src in 0.01 mm with the y axis running up from the picture's bottom edge; null: the whole
    // picture. The part is scaled into dst.
    STDMETHOD(Draw)(HDC dc, const RECT* dst, const RECT* src) PURE;
    STDMETHOD(PushIntoSink)(IImageSink* sink) PURE;
    STDMETHOD(GetThumbnail)(UINT width, UINT height, IImage** thumbnail) PURE;
};

struct IBitmapImage : IUnknown {
    STDMETHOD(GetSize)(SIZE* size) PURE;
    STDMETHOD(GetPixelFormatID)(PixelFormat* format) PURE;
    // rect null: the whole bitmap. Formats: the bitmap's own, PixelFormat32bppRGB or
    // PixelFormat32bppARGB (one 32-bit layout, bytes blue, green, red, fourth).
    STDMETHOD(LockBits)(const RECT* rect, UINT flags, PixelFormat format,
                        BitmapData* lockedData) PURE;
    STDMETHOD(UnlockBits)(const BitmapData* lockedData) PURE;
    STDMETHOD(GetPalette)(ColorPalette** palette) PURE;
    STDMETHOD(SetPalette)(const ColorPalette* palette) PURE;
};

struct IBasicBitmapOps : IUnknown {
    STDMETHOD(Clone)(const RECT* rect, IBitmapImage** out, BOOL needCloneProperty) PURE;
    STDMETHOD(Flip)(BOOL flipX, BOOL flipY, IBitmapImage** out) PURE;
    STDMETHOD(Resize)(UINT width, UINT height, PixelFormat format, InterpolationHint hints,
                      IBitmapImage** out) PURE;
    // Multiples of 90 degrees, positive turning clockwise.
    STDMETHOD(Rotate)(float angle, InterpolationHint hints, IBitmapImage** out) PURE;
    STDMETHOD(AdjustBrightness)(float percent) PURE;
    STDMETHOD(AdjustContrast)(float shadow, float highlight) PURE;
    STDMETHOD(AdjustGamma)(float gamma) PURE;
};

struct IImageDecoder : IUnknown {
    STDMETHOD(InitDecoder)(IStream* stream, DecoderInitFlag flags) PURE;
    STDMETHOD(TerminateDecoder)() PURE;
    STDMETHOD(BeginDecode)(IImageSink* sink, void* propertyStorage) PURE;
    STDMETHOD(Decode)() PURE;
    STDMETHOD(EndDecode)(HRESULT status) PURE;
    STDMETHOD(GetFrameDimensionsCount)(UINT* count) PURE;
    STDMETHOD(GetFrameDimensionsList)(GUID* dimensions, UINT count) PURE;
    STDMETHOD(GetFrameCount)(const GUID* dimension, UINT* count) PURE;
    STDMETHOD(SelectActiveFrame)(const GUID* dimension, UINT index) PURE;
    STDMETHOD(GetImageInfo)(ImageInfo* info) PURE;
    STDMETHOD(GetThumbnail)(UINT width, UINT height, IImage** thumbnail) PURE;
    STDMETHOD(QueryDecoderParam)(GUID guid) PURE;
    STDMETHOD(SetDecoderParam)(GUID guid, UINT length, void* value) PURE;
    STDMETHOD(GetPropertyCount)(UINT* count) PURE;
    STDMETHOD(GetPropertyIdList)(UINT count, PROPID* ids) PURE;
    // The bytes of one item with its value; HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when the
    // picture has no such item, E_INVALIDARG when a given size is not the item's.
    STDMETHOD(GetPropertyItemSize)(PROPID id, UINT* size) PURE;
    STDMETHOD(GetPropertyItem)(PROPID id, UINT size, PropertyItem* item) PURE;
    STDMETHOD(GetPropertySize)(UINT* totalBytes, UINT* count) PURE;
    STDMETHOD(GetAllPropertyItems)(UINT totalBytes, UINT count, PropertyItem* items) PURE;
    STDMETHOD(RemovePropertyItem)(PROPID id) PURE;
    STDMETHOD(SetPropertyItem)(PropertyItem item) PURE;
};

struct IImageEncoder : IUnknown {
    STDMETHOD(InitEncoder)(IStream* stream) PURE;
    // Writes what the sink received; the file or stream is complete afterwards.
    STDMETHOD(TerminateEncoder)() PURE;
    STDMETHOD(GetEncodeSink)(IImageSink** sink) PURE;
    STDMETHOD(SetFrameDimension)(const GUID* dimension) PURE;
    STDMETHOD(GetEncoderParameterListSize)(UINT* size) PURE;
    STDMETHOD(GetEncoderParameterList)(UINT size, EncoderParameters* parameters) PURE;
    STDMETHOD(SetEncoderParameters)(const EncoderParameters* parameters) PURE;
};

struct IImageSink : IUnknown {
    STDMETHOD(BeginSink)(ImageInfo* info, RECT* subarea) PURE;
    STDMETHOD(EndSink)(HRESULT status) PURE;
    STDMETHOD(SetPalette)(const ColorPalette* palette) PURE;
    STDMETHOD(GetPixelDataBuffer)(const RECT* rect, PixelFormat format, BOOL lastPass,
                                  BitmapData* data) PURE;
    STDMETHOD(ReleasePixelDataBuffer)(const BitmapData* data) PURE;
    STDMETHOD(PushPixelData)(const RECT* rect, const BitmapData* data, BOOL lastPass) PURE;
    STDMETHOD(PushRawData)(const void* buffer, UINT size) PURE;
    STDMETHOD(NeedTransform)(UINT* transform) PURE;
    STDMETHOD(NeedRawProperty)(void* propertySet) PURE;
    STDMETHOD(PushRawInfo)(void* info) PURE;
    STDMETHOD(GetPropertyBuffer)(UINT size, PropertyItem** buffer) PURE;
    STDMETHOD(PushPropertyItems)(UINT count, UINT totalBytes, PropertyItem* items) PURE;
};
