// The chip vendor's video filters as the players see them (folder: platform/dshow): the
// renderer's placement and frame interfaces, the demultiplexer's information interfaces, the
// records they fill and the vendor's graph events. The IIDs and the slot order are the
// device's; a program finds a demultiplexer interface by asking every filter of the graph
// (IFilterGraph::EnumFilters) and takes the first that answers.
#pragma once

#include <strmif.h>

#include <cstdint>

// ---- Renderer -----------------------------------------------------------------------------

inline constexpr const WCHAR* kVizVideoRendererName = u"VIZ Video Renderer";
inline constexpr const WCHAR* kVizNullVideoDecoderName = u"VIZ NullVideoDec Filter";

// The renderer's placement record: ten 32-bit words passed by value.
//   offset 0  enable (1)   4 x   8 y   12 width   16 height   20..39 five words of 0
struct VizPlacement {
    std::uint32_t enable;
    std::int32_t x, y, width, height;
    std::uint32_t reserved[5];
};
static_assert(sizeof(VizPlacement) == 40);

inline VizPlacement MakeVizPlacement(int x, int y, int width, int height) {
    return VizPlacement{1, x, y, width, height, {0, 0, 0, 0, 0}};
}

// Where the renderer's window lies on the output (slot 4).
// {ADF85A65-358F-4FCD-86B1-B8F3D6540324}
DEFINE_GUID(IID_IVizRendererWindow, 0xADF85A65, 0x358F, 0x4FCD, 0x86, 0xB1, 0xB8, 0xF3, 0xD6, 0x54,
            0x03, 0x24);
struct IVizRendererWindow : IUnknown {
    STDMETHOD(Reserved3)() PURE;  // not used by the programs: E_NOTIMPL
    STDMETHOD(SetWindowPlacement)(VizPlacement placement) PURE;
};

// Where the picture is drawn within the renderer's window (slot 12).
// {29B2010A-42F1-4A40-84D5-5F995AC324FE}
DEFINE_GUID(IID_IVizRendererDestination, 0x29B2010A, 0x42F1, 0x4A40, 0x84, 0xD5, 0x5F, 0x99, 0x5A,
            0xC3, 0x24, 0xFE);
struct IVizRendererDestination : IUnknown {
    // Slots 3 to 11 are not used by the programs: each answers E_NOTIMPL.
    STDMETHOD(Reserved3)() PURE;
    STDMETHOD(Reserved4)() PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(Reserved6)() PURE;
    STDMETHOD(Reserved7)() PURE;
    STDMETHOD(Reserved8)() PURE;
    STDMETHOD(Reserved9)() PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(Reserved11)() PURE;
    STDMETHOD(SetDestinationPlacement)(VizPlacement placement) PURE;
};

// The frame the renderer shows, for the frame capture (40 bytes).
//   0 Y plane address   4 U plane address   8 V plane address   12 width   16 height
//   20 type (0 in, traced only)   24..39 four words (0 in)
struct VizFrameInfo {
    std::uint32_t yAddress, uAddress, vAddress;
    std::int32_t width, height, type;
    std::uint32_t reserved[4];
};
static_assert(sizeof(VizFrameInfo) == 40);

// {8FC39DCC-F732-48DF-B044-AF5A8726918C}
DEFINE_GUID(IID_IVizFrameAccess, 0x8FC39DCC, 0xF732, 0x48DF, 0xB0, 0x44, 0xAF, 0x5A, 0x87, 0x26,
            0x91, 0x8C);
struct IVizFrameAccess : IUnknown {
    STDMETHOD(GetFrame)(VizFrameInfo* info, DWORD timeoutMs) PURE;
};

// ---- Demultiplexer ------------------------------------------------------------------------

// Container types of VideoStreamInfo.
enum VizContainer : int {
    kVizContainerMkv = 1,
    kVizContainerMp4 = 2,
    kVizContainerAvi = 3,
    kVizContainerMpg = 4,
    kVizContainerTs = 5,
    kVizContainerAsf = 6,
    kVizContainerRmff = 7,
    kVizContainerAudio = 8,
    kVizContainerOgg = 9,
    kVizContainerFlv = 10,
};

struct VideoStreamInfo {
    int containerType;
    unsigned fourCC;  // the four characters in memory order: 'W','M','V','2' = 0x32564D57
};

struct AudioStreamInfo {
    int codecId;  // the vendor's codec ids: 85 MP3, 43712 AAC, 8192 A52, 8193 DTS, ...
    int channels;
    int bitRate;
    int sampleRate;
};

// Each interface answers one question in its slot 3.

// {2AD3855F-0D2B-4E05-92B4-8C6CFDC465AE}
DEFINE_GUID(IID_IVizSeekable, 0x2AD3855F, 0x0D2B, 0x4E05, 0x92, 0xB4, 0x8C, 0x6C, 0xFD, 0xC4, 0x65,
            0xAE);
struct IVizSeekable : IUnknown {
    STDMETHOD(GetSeekable)(int* seekable) PURE;  // 1 when the file can seek, else 0
};

// Asked first; {80DCB7FD-...} is the older demultiplexer's, with the same slot.
// {671B6844-0AD3-4999-BD33-ECB0FE9B2A75}
DEFINE_GUID(IID_IVizVideoInfo, 0x671B6844, 0x0AD3, 0x4999, 0xBD, 0x33, 0xEC, 0xB0, 0xFE, 0x9B, 0x2A,
            0x75);
// {80DCB7FD-AB38-4B9C-8B51-011F6F34DB29}
DEFINE_GUID(IID_IVizVideoInfoOld, 0x80DCB7FD, 0xAB38, 0x4B9C, 0x8B, 0x51, 0x01, 0x1F, 0x6F, 0x34,
            0xDB, 0x29);
struct IVizVideoInfo : IUnknown {
    STDMETHOD(GetVideoInfo)(VideoStreamInfo* info) PURE;
};

// {671B6844-0AD3-4999-BD33-ECB0FE9B2A76}
DEFINE_GUID(IID_IVizBitRate, 0x671B6844, 0x0AD3, 0x4999, 0xBD, 0x33, 0xEC, 0xB0, 0xFE, 0x9B, 0x2A,
            0x76);
struct IVizBitRate : IUnknown {
    STDMETHOD(GetBitRate)(int* bitsPerSecond) PURE;  // the file's, 0 when unknown
};

// {C547A746-2673-4F1E-BFFC-1A3DEDD9EDAA}
DEFINE_GUID(IID_IVizAudioInfo, 0xC547A746, 0x2673, 0x4F1E, 0xBF, 0xFC, 0x1A, 0x3D, 0xED, 0xD9, 0xED,
            0xAA);
struct IVizAudioInfo : IUnknown {
    STDMETHOD(GetAudioInfo)(AudioStreamInfo* info) PURE;  // the playing audio stream's
};

// {881B18A0-8018-4B1B-A20D-169DCF0274FE}
DEFINE_GUID(IID_IVizGmcFlag, 0x881B18A0, 0x8018, 0x4B1B, 0xA2, 0x0D, 0x16, 0x9D, 0xCF, 0x02, 0x74,
            0xFE);
struct IVizGmcFlag : IUnknown {
    STDMETHOD(GetGmc)(BYTE* used) PURE;  // global motion compensation
};

// {CAA7CBBF-4120-4B08-8AA1-7F15E5DCF0EC}
DEFINE_GUID(IID_IVizWeightedPredictionFlag, 0xCAA7CBBF, 0x4120, 0x4B08, 0x8A, 0xA1, 0x7F, 0x15,
            0xE5, 0xDC, 0xF0, 0xEC);
struct IVizWeightedPredictionFlag : IUnknown {
    STDMETHOD(GetWeightedPrediction)(BYTE* used) PURE;
};

// {E6250993-4479-4404-A9D3-6EB8B5F4F817}
DEFINE_GUID(IID_IVizAspectValue, 0xE6250993, 0x4479, 0x4404, 0xA9, 0xD3, 0x6E, 0xB8, 0xB5, 0xF4,
            0xF8, 0x17);
struct IVizAspectValue : IUnknown {
    STDMETHOD(GetAspectValue)(int* value) PURE;  // read by its kind (below); 0 = none
};

// Kinds: 0 H.264 sample aspect (aspect_ratio_idc 1..13, or num << 16 | den), 1 (num << 8 |
// den), 2 MPEG-2 aspect_ratio_information, 3 MPEG-4 Visual pixel aspect ratio code.
// {9EA22D64-A44D-4F34-8591-F76DFFE53C7A}
DEFINE_GUID(IID_IVizAspectKind, 0x9EA22D64, 0xA44D, 0x4F34, 0x85, 0x91, 0xF7, 0x6D, 0xFF, 0xE5,
            0x3C, 0x7A);
struct IVizAspectKind : IUnknown {
    STDMETHOD(GetAspectKind)(int* kind) PURE;
};

// The container's display size (MKV) or display aspect (ASF); 0, 0 when none.
// {0C2B43E8-C17E-4A49-B722-42F56EBCE5AF}
DEFINE_GUID(IID_IVizDisplaySize, 0x0C2B43E8, 0xC17E, 0x4A49, 0xB7, 0x22, 0x42, 0xF5, 0x6E, 0xBC,
            0xE5, 0xAF);
struct IVizDisplaySize : IUnknown {
    STDMETHOD(GetDisplaySize)(int* width, int* height) PURE;
};

// ---- Events the vendor's filters raise (IMediaEventEx codes) -------------------------------

inline constexpr long EC_VIZ_FIRST_FRAME_DRAWN = 0x8100;  // (0, 0)
inline constexpr long EC_VIZ_DECODE_ERROR = 0x83E9;       // (error, 0)
inline constexpr long EC_VIZ_SAMPLE_FAIL = 0x83EB;        // (HRESULT, 0): no sample to decode into
inline constexpr long EC_VIZ_STREAM_ASPECT = 0x83EC;      // (numerator, denominator)
inline constexpr long EC_VIZ_DURATION = 0x83ED;           // (seconds, 0)
inline constexpr long EC_VIZ_STREAM_ERROR = 0x83EF;       // (error, 0)
