// CYUVRenderer: set-up and teardown of the mappings, the clock and the channel; rendering
// through the scaler or around it.
#include "yuv_renderer.h"

#include "yuv_render_geometry.h"

#include <pkfuncs.h>

#include <algorithm>
#include <cstring>

namespace pictora {
namespace {

// Shows photo frames by driving the scaler and a display channel through mapped physical memory.
// The constructor derives the buffer addresses, switches the clock on and maps the areas. Render
// then aligns the request, scales the frame into one of two alternating buffers unless bypassed,
// and hands a buffer to the channel. RenderZoomed plans a crop and goes through Render. The size
// and offset members that Render sets are read by RunScaler, ShowChannel and RenderZoomed, so
// those depend on its having run.
constexpr DWORD kScalerRegisters = 0xF0220000;
constexpr DWORD kScalerRegisterBytes = 100;
constexpr DWORD kRegistersB = 0xF0250000;
constexpr DWORD kRegistersBBytes = 128;
constexpr DWORD kRegistersC = 0xF0401000;
constexpr DWORD kRegistersCBytes = 4;
constexpr DWORD kRegisterBlock = 0xF0700000;
constexpr DWORD kRegisterBlockBytes = 8192;
constexpr int kScalerBus = 1;

// Layout of the codec memory from its base.
constexpr DWORD kScalerA = 0x000000, kScalerB = 0x300000;
constexpr DWORD kRotationA = 0x600000, kRotationB = 0x900000;
// From here on an area begins where the one before ends (0xC00000 + 0x100000 = 0xD00000), so
// changing a size means moving the areas behind it.
constexpr DWORD kWork = 0xC00000, kWorkBytes = 0x100000;
constexpr DWORD kStream = 0xD00000, kStreamBytes = 0xA00000;
constexpr DWORD kVideo = 0x1700000, kVideoBytes = 0x2EE2000;
constexpr DWORD kConvert = 0x45E2000, kConvertBytes = 0x1771000;

// Divided by four because the registers are indexed as DWORDs.
constexpr DWORD kScalerStart = 0x44 / 4;
constexpr DWORD kScalerControl = 0x48 / 4;
constexpr DWORD kScalerReady = 1;
constexpr DWORD kScalerShow = 1u << 4;
constexpr DWORD kFormatLumaOnly = 26;
// The neutral chroma value: with luma 0 it gives black and with other luma grey, whereas chroma 0
// would tint the picture green.
constexpr BYTE kBlackChroma = 128;

struct CodecConfig {
    DWORD base = 0x86000000, length = 0x2000000, offset = 0x40000000;
};

// CODEC_BASE, CODEC_LEN and VIRTUAL_OFFSET, each read only while the one before was a DWORD.
CodecConfig ReadCodecConfig() {
    CodecConfig config;
    HKEY key = nullptr;
    // The second key is tried only when the first cannot be opened; with neither, the defaults
    // stand.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\Corvus\\CONFIG", 0, 0, &key) != ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\Oriel\\CONFIG", 0, 0, &key) != ERROR_SUCCESS)
        return config;
    const struct {
        const WCHAR* name;
        DWORD* value;
    } values[] = {{u"CODEC_BASE", &config.base},
                  {u"CODEC_LEN", &config.length},
                  {u"VIRTUAL_OFFSET", &config.offset}};
    for (const auto& v : values) {
        // Read into a local, so that a failed or wrongly sized value leaves the default in place.
        DWORD read = 0, size = sizeof read, type = 0;
        if (RegQueryValueExW(key, v.name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) !=
                ERROR_SUCCESS ||
            size != sizeof read)
            break;
        *v.value = read;
    }
    RegCloseKey(key);
    return config;
}

// A missing key, a missing value or a wrong size counts as no. Initialise then makes no DssClient,
// and the channel functions do nothing.
bool NewLcdcDriver() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\VIZ_DSS", 0, 0, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, size = sizeof value, type = 0;
    bool read = RegQueryValueExW(key, u"NewLCDCDriver", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                size == sizeof value;
    RegCloseKey(key);
    return read && value != 0;
}

// Clearing the pointer makes a second call harmless, which the destructor relies on after a failed
// set-up. The cast removes volatile, which the register pointer carries and UnmapPhysical does not
// accept.
template <class T>
void Unmap(T*& address) {
    if (address)
        UnmapPhysical(const_cast<void*>(reinterpret_cast<const volatile void*>(address)));
    address = nullptr;
}

}  // namespace

CYUVRenderer::CYUVRenderer(int outputWidth, int outputHeight)
    : m_screenH(outputHeight), m_screenW(outputWidth) {
    CodecConfig config = ReadCodecConfig();
    // The configured base is a virtual address; less the offset it becomes physical: 0x86000000 -
    // 0x40000000 = 0x46000000 with the defaults.
    const DWORD base = config.base - config.offset;
    m_scalerBuf[0] = base + kScalerA;
    m_scalerBuf[1] = base + kScalerB;
    m_rotBuf[0] = base + kRotationA;
    m_rotBuf[1] = base + kRotationB;
    m_workPhys = base + kWork;
    m_streamPhys = base + kStream;
    m_videoPhys = base + kVideo;
    m_convertPhys = base + kConvert;
    // The object still exists after a failure, so the destructor releases the remaining mappings
    // and the clock.
    if (!Initialise()) {
        NKDbgPrintfW(u"CYUVRenderer ERROR: VirtualAlloc Init\n");
        // Nothing half set up is used: a render finds the registers missing.
        Unmap(m_scalerRegs);
        Unmap(m_regsVirt);
    }
}

bool CYUVRenderer::Initialise() {
    // The clock is on before any scaler register is touched; the destructor's BusClockOff pairs
    // with this call even when the set-up fails.
    BusClockOn(kScalerBus);
    m_scalerRegs = static_cast<volatile DWORD*>(MapPhysical(kScalerRegisters, kScalerRegisterBytes));
    if (NewLcdcDriver()) {
        m_dss = std::make_unique<DssClient>();
        DssGetInfo(m_dss.get(), kDssChannel);
    }
    m_regsC = static_cast<BYTE*>(MapPhysical(kRegistersC, kRegistersCBytes));
    m_regsB = static_cast<BYTE*>(MapPhysical(kRegistersB, kRegistersBBytes));
    if (!m_scalerRegs || !m_regsC || !m_regsB)
        return false;
    const struct {
        BYTE** mapping;
        DWORD phys, bytes;
        const WCHAR* failure;
    } areas[] = {
        {&m_regsVirt, kRegisterBlock, kRegisterBlockBytes,
         u"[VUVedurUrididi]SetVirtual Fail : m_pReg_baseVirtual \n"},
        {&m_workVirt, m_workPhys, kWorkBytes,
         u"[VUVedurUrididi]SetVirtual Fail : m_pBitWorkBuffMemVirtual\n"},
        {&m_streamVirt, m_streamPhys, kStreamBytes,
         u"[VUVedurUrididi]SetVirtual Fail : m_pBitStreamStartMemVirtual\n"},
        {&m_videoVirt, m_videoPhys, kVideoBytes,
         u"[VUVedurUrididi]SetVirtual Fail : m_pVideoStartMemVirtual\n"},
        {&m_convertVirt, m_convertPhys, kConvertBytes,
         u"[VUVedurUrididi]SetVirtual Fail : m_pConvertStartMemVirtual\n"},
    };
    // Stops at the first area that cannot be mapped. Those already mapped stay in their members
    // for later unmapping.
    for (const auto& area : areas) {
        *area.mapping = static_cast<BYTE*>(MapPhysical(area.phys, area.bytes));
        if (!*area.mapping) {
            NKDbgPrintfW(area.failure);
            return false;
        }
    }
    return true;
}

// Accepts a partly set up object, since Unmap skips null pointers. The scaler registers are
// unmapped before their clock stops, and the channel is left disabled with blend and group at 0.
CYUVRenderer::~CYUVRenderer() {
    Unmap(m_scalerRegs);
    Unmap(m_regsB);
    Unmap(m_regsC);
    Unmap(m_regsVirt);
    Unmap(m_workVirt);
    Unmap(m_streamVirt);
    Unmap(m_videoVirt);
    Unmap(m_convertVirt);
    BusClockOff(kScalerBus);
    if (m_dss) {
        m_dss->SetBlend(0);
        m_dss->SetGroup(0);
        m_dss->Enable(false);
    }
}

void CYUVRenderer::SetRotation(int rotate, int rotation) {
    m_rotate = rotate;
    m_rotation = rotation;
}

void CYUVRenderer::SetOutputSize(int width, int height) {
    m_screenW = width;
    m_screenH = height;
}

// Returns only when the scaler reports ready, giving up the time slice between polls. The
// registers have to be mapped before this is called.
void CYUVRenderer::WaitScalerReady() const {
    while (!(m_scalerRegs[kScalerControl] & kScalerReady))
        Sleep(0);
}

bool CYUVRenderer::Render(const RenderFrame& frame, const RECT& crop, const RECT& out,
                         DWORD format) {
    if (!Ready())
        return false;
    AlignedRects aligned = AlignRender(crop, out);
    m_outRect = aligned.out;
    // Both sides come down to multiples of 8, so an aligned height of 470 becomes 464.
    m_outW = static_cast<int>((m_outRect.right - m_outRect.left) & ~7);
    m_outH = static_cast<int>((m_outRect.bottom - m_outRect.top) & ~7);
    const bool quarter = m_rotate && (m_rotation == 1 || m_rotation == 3);
    if (quarter) {
        // After a quarter turn the height becomes the width on the channel, hence the stricter
        // multiple of 16.
        m_outH &= ~15;
    } else {
        // An empty or oversized side takes the whole screen side instead.
        if (m_outW == 0 || m_outW > m_screenW)
            m_outW = m_screenW;
        if (m_outH == 0 || m_outH > m_screenH)
            m_outH = m_screenH;
    }
    // A picture that would run past the screen from its requested place starts at 0.
    m_offY = m_outH + m_outRect.top > m_screenH ? 0 : static_cast<int>(m_outRect.top);
    m_offX = m_outW + m_outRect.left > m_screenW ? 0 : static_cast<int>(m_outRect.left);

    DWORD source = frame.address;
    // Formats 0 and 2 are read from the conversion area instead of frame.address and handled as
    // 4:2:0 from here on.
    if (format == 0 || format == 2) {
        source = m_convertPhys;
        format = kFormatYuv420;
    } else if (format == kFormatLumaOnly) {
        // Fills both chroma planes, which lie directly behind the luma lines: 640 x 480 without
        // extra lines gives 307200 luma bytes and 153600 to fill. The write goes to the start of
        // the video area, so a frame of this format has to lie there.
        const DWORD plane = frame.width * (frame.height + m_extraLines);
        std::memset(m_videoVirt + plane, kBlackChroma, plane / 2);
        format = kFormatYuv420;
    } else if (format != kFormatYuv420 && format != 4) {
        // An unknown format leaves here before the scaler or the channel is touched.
        NKDbgPrintfW(u"[VUVedurUrididi] VIZ_YUV_CONVERT_TO_420 : input format YUV progressive\n");
        return false;
    }

    // With the scaler bypassed, the channel gets the source itself at the frame's own size.
    DWORD shown = source;
    DWORD shownW = frame.width, shownH = frame.height;
    if (!m_bypassScaler) {
        // Writes into the buffer not used last time, so the scaler does not draw over the picture
        // it delivered before.
        m_scalerCur = m_scalerCur == 0 ? 1 : 0;
        shown = m_scalerBuf[m_scalerCur];
        shownW = static_cast<DWORD>(m_outW);
        shownH = static_cast<DWORD>(m_outH);
        RunScaler(source, frame, aligned.crop, format, shown);
    }
    DWORD channelW = static_cast<DWORD>(m_outW), channelH = static_cast<DWORD>(m_outH);
    if (m_rotate) {
        m_rotCur = m_rotCur == 0 ? 1 : 0;
        shown = m_rotBuf[m_rotCur];
        if (quarter) {
            // Centres the turned picture, with width and height changing places: 400 x 304 on an
            // 800 x 480 screen lies at x = 248, y = 40. The limits keep an oversized picture at 0
            // and within the screen.
            m_offY = std::max(0, (m_screenH - m_outW) / 2);
            m_offX = std::max(0, (m_screenW - m_outH) / 2);
            channelW = static_cast<DWORD>(std::min(m_outH, m_screenW));
            channelH = static_cast<DWORD>(std::min(m_outW, m_screenH));
        }
    }
    ShowChannel(shown, shownW, shownH, channelW, channelH);
    // Sets one bit and keeps the others. With the scaler bypassed this is the only place in a
    // render that sets it.
    m_scalerRegs[kScalerControl] = m_scalerRegs[kScalerControl] | kScalerShow;
    NKDbgPrintfW(u"[VUVedurUrididi]Rotate Angle  : %d\n", m_rotate ? m_rotation * 90 : 0);
    NKDbgPrintfW(u"[VUVedurUrididi]LCDC Input    : %d x %d, %s\n", static_cast<int>(channelW),
                 static_cast<int>(channelH), u"YUV420");
    NKDbgPrintfW(u"==============================================\n");
    return true;
}

// Runs to completion: when it returns, the scaled picture is in dest. It uses m_outW and m_outH,
// which Render must have settled first.
void CYUVRenderer::RunScaler(DWORD source, const RenderFrame& frame, const RECT& crop,
                             DWORD format, DWORD dest) {
    ScalerJob job{source,    frame.width, frame.height, m_extraLines, crop, format, dest,
                  static_cast<DWORD>(m_outW), static_cast<DWORD>(m_outH)};
    // The registers may still belong to a running job, so it has to finish before they are
    // rewritten.
    WaitScalerReady();
    // Register 0x48 also holds the ready bit, so its value is ORed in; the others are overwritten.
    for (const ScalerWrite& write : ScalerProgram(job))
        m_scalerRegs[write.offset / 4] = write.offset == 0x48
                                             ? m_scalerRegs[write.offset / 4] | write.value
                                             : write.value;
    // The start comes after the whole program is written, as a pulse that raises bit 0 and drops
    // it again.
    m_scalerRegs[kScalerStart] = 3;
    m_scalerRegs[kScalerStart] = 2;
    // Without this wait the caller could show a buffer that is still being filled.
    WaitScalerReady();
    NKDbgPrintfW(u"[VUVedurUrididi]Scaler Input  : %d x %d, %s\n", static_cast<int>(frame.width),
                 static_cast<int>(frame.height), format == kFormatYuv420 ? u"YUV420" : u"RGB565");
    NKDbgPrintfW(u"[VUVedurUrididi]Scaler Output : %d x %d, %s\n", m_outW, m_outH, u"YUV420");
}

void CYUVRenderer::ShowChannel(DWORD planes, DWORD width, DWORD height, DWORD channelW,
                               DWORD channelH) {
    if (!m_dss)
        return;
    // The planes are packed: at 800 x 480 luma takes 384000 bytes, so the second plane starts
    // there and the third at 480000.
    const DWORD lumaBytes = width * height;
    m_dss->SetGroup(1);
    m_dss->SetBlend(1);
    m_dss->SetPixelFormat(kDssFormatYuv420);
    m_dss->SetSourcePlanes(planes, planes + lumaBytes, planes + lumaBytes + lumaBytes / 4);
    // For interlaced output the top offset is halved; the channel's height is passed unchanged.
    m_dss->SetPlace(static_cast<DWORD>(m_offX),
                    static_cast<DWORD>(m_interlaced ? m_offY / 2 : m_offY), channelW, channelH);
    m_dss->SetLineOffsets(width, width / 2);
    m_dss->ClearWindow();
    m_dss->SetPath();
    m_dss->SetDepth();
    // Enabled and updated last, once planes, place and line offsets are set.
    m_dss->Enable(true);
    DssUpdate(m_dss.get(), kDssChannel);
}

// The view is input and output: it comes in as the place of the whole zoomed picture and goes out
// as the rectangle Render last settled on. When the plan refuses the zoom, nothing is drawn and
// that rectangle is from an earlier render.
bool CYUVRenderer::RenderZoomed(RECT* view, POINT centre, int pictureW, int pictureH,
                                const RenderFrame& frame, DWORD format, DWORD extraLines) {
    // Stored before rendering because Render and RunScaler read it to find the chroma planes.
    m_extraLines = extraLines;
    ZoomPlan plan = PlanZoom(*view, centre, pictureW, pictureH, m_screenW, m_screenH,
                             m_rotate ? m_rotation : 0);
    bool rendered = false;
    if (plan.render) {
        SetRotation(m_rotate, m_rotation);
        // A crop takes effect only through the scaler, so bypassing is turned off.
        SetBypassScaler(0);
        rendered = Render(frame, plan.crop, plan.out, format);
    }
    const bool quarter = m_rotate && (m_rotation == 1 || m_rotation == 3);
    // Render keeps the unturned size, so a quarter turn swaps the sides for the caller.
    const int w = quarter ? m_outH : m_outW, h = quarter ? m_outW : m_outH;
    *view = {m_offX, m_offY, m_offX + w, m_offY + h};
    return rendered;
}

// Maps the buffer just for the fill: 384000 luma and 192000 chroma bytes for 800 x 480. If mapping
// fails, the buffer keeps its contents.
void CYUVRenderer::FillBlack(DWORD phys) {
    const DWORD luma = static_cast<DWORD>(m_screenW * m_screenH);
    auto* bits = static_cast<BYTE*>(MapPhysical(phys, luma * 3 / 2));
    if (!bits)
        return;
    std::memset(bits, 0, luma);
    std::memset(bits + luma, kBlackChroma, luma / 2);
    UnmapPhysical(bits);
}

void CYUVRenderer::ClearBuffers() {
    FillBlack(m_rotBuf[0]);
    FillBlack(m_rotBuf[1]);
    if (m_dss) {
        const DWORD luma = static_cast<DWORD>(m_screenW * m_screenH);
        // The channel is given the already black rotation buffer before the scaler buffers it may
        // be showing are wiped.
        m_dss->SetSourcePlanes(m_rotBuf[0], m_rotBuf[0] + luma, m_rotBuf[0] + luma + luma / 4);
    }
    FillBlack(m_scalerBuf[0]);
    FillBlack(m_scalerBuf[1]);
}

// Changes the flag only in TV mode; otherwise the last value stays and still decides how
// ShowChannel places the picture.
void CYUVRenderer::UpdateInterlace() {
    if (m_dss && DssIsTvMode(m_dss.get(), kDssChannel))
        m_interlaced = DssIsInterlaced(m_dss.get(), kDssChannel) ? 1 : 0;
}

}  // namespace pictora
