// CYUVRenderer: the hardware photo output. It maps the codec memory and the scaler's register
// blocks, scales YUV 4:2:0 frames with the chip's memory-to-memory scaler (or shows them as
// they are) and shows the result on overlay channel 1 of the display controller through the
// display sub-system client. The scaler's bus clock runs while the renderer lives.
//
// After a failed set-up (a mapping refused) the renderer renders nothing: its register and
// memory pointers are null, and every render returns without touching them.
#pragma once

#include "dss_client.h"

#include "device/physical_memory.h"

#include <windows.h>

#include <memory>

namespace pictora {

// The frame a render shows: its luminance plane's physical address, its width (the stride)
// and its height.
struct RenderFrame {
    DWORD address;
    DWORD width;
    DWORD height;
};

inline constexpr DWORD kFormatYuv420 = 3;

class CYUVRenderer {
public:
    CYUVRenderer(int outputWidth, int outputHeight);
    virtual ~CYUVRenderer();
    CYUVRenderer(const CYUVRenderer&) = delete;
    CYUVRenderer& operator=(const CYUVRenderer&) = delete;

    // Shows `frame`'s crop in `out` (both aligned first); false when nothing was shown.
    virtual bool Render(const RenderFrame& frame, const RECT& crop, const RECT& out,
                        DWORD format);
    virtual void SetRotation(int rotate, int rotation);
    virtual void SetBypassScaler(int flag) { m_bypassScaler = flag; }
    virtual void SetOutputSize(int width, int height);
    // Shows the part of a zoomed picture that falls on the output; `view` becomes the
    // channel's rectangle. True when a frame was rendered.
    virtual bool RenderZoomed(RECT* view, POINT centre, int pictureW, int pictureH,
                              const RenderFrame& frame, DWORD format, DWORD extraLines);

    DWORD VideoPhysical() const { return m_videoPhys; }
    DWORD WorkPhysical() const { return m_workPhys; }
    DWORD StreamPhysical() const { return m_streamPhys; }
    DWORD ConvertPhysical() const { return m_convertPhys; }
    BYTE* VideoMapping() const { return m_videoVirt; }
    BYTE* WorkMapping() const { return m_workVirt; }
    BYTE* StreamMapping() const { return m_streamVirt; }
    BYTE* ConvertMapping() const { return m_convertVirt; }
    BYTE* RegisterMapping() const { return m_regsVirt; }

    void ClearBuffers();
    void UpdateInterlace();

    bool Ready() const { return m_scalerRegs != nullptr && m_regsVirt != nullptr; }
    RECT OutRect() const { return m_outRect; }
    DWORD ScalerBuffer(int which) const { return m_scalerBuf[which]; }
    int ScalerCurrent() const { return m_scalerCur; }
    bool Interlaced() const { return m_interlaced != 0; }

private:
    bool Initialise();
    void RunScaler(DWORD source, const RenderFrame& frame, const RECT& crop, DWORD format,
                   DWORD dest);
    void WaitScalerReady() const;
    void ShowChannel(DWORD planes, DWORD width, DWORD height, DWORD channelW, DWORD channelH);
    void FillBlack(DWORD phys);

    int m_outW = 0, m_outH = 0;
    int m_offY = 0, m_offX = 0;
    int m_interlaced = 0;
    int m_screenH, m_screenW;
    volatile DWORD* m_scalerRegs = nullptr;
    BYTE* m_regsB = nullptr;
    BYTE* m_regsC = nullptr;
    RECT m_outRect{};
    int m_rotate = 0, m_rotation = 0;
    int m_bypassScaler = 0;
    DWORD m_scalerBuf[2]{};
    int m_scalerCur = -1;
    DWORD m_rotBuf[2]{};
    int m_rotCur = -1;
    DWORD m_workPhys = 0, m_streamPhys = 0, m_videoPhys = 0, m_convertPhys = 0;
    BYTE* m_workVirt = nullptr;
    BYTE* m_streamVirt = nullptr;
    BYTE* m_videoVirt = nullptr;
    BYTE* m_convertVirt = nullptr;
    BYTE* m_regsVirt = nullptr;
    DWORD m_extraLines = 0;
    std::unique_ptr<DssClient> m_dss;
};

}  // namespace pictora
