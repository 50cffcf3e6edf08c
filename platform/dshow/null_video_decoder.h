// "VIZ NullVideoDec Filter": the chip vendor's placeholder for video that no decoder takes.
// RenderFile puts it at the end of a compressed video stream that the video decoder refused,
// so the file's other streams still render; it takes the packets and drops them. A player
// that finds it in the graph knows the video cannot be shown.
#pragma once

#include "renderer_filter.h"

namespace nemar::dshow {

// {618220BF-3F83-43A4-B1F8-002497C0A065}
DEFINE_GUID(CLSID_VizNullVideoDecoder, 0x618220BF, 0x3F83, 0x43A4, 0xB1, 0xF8, 0x00, 0x24, 0x97,
            0xC0, 0xA0, 0x65);

class NullVideoDecoder final : public RendererFilter {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

private:
    friend class RendererFilter;
    NullVideoDecoder(LPUNKNOWN outer, HRESULT* result);

    HRESULT CheckInput(const CMediaType& type) override;
    HRESULT OnConnected(const CMediaType&) override { return S_OK; }
    HRESULT Render(IMediaSample*) override { return S_OK; }
    HRESULT OnEndOfStream() override;
};

}  // namespace nemar::dshow
