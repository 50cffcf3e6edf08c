// The placeholder decoder: any compressed video in, nothing out.
#include "null_video_decoder.h"

#include "stream_types.h"

#include <nemar/viz_video.h>

namespace nemar::dshow {

CUnknown* CALLBACK NullVideoDecoder::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<NullVideoDecoder>(outer, result);
}

NullVideoDecoder::NullVideoDecoder(LPUNKNOWN outer, HRESULT* result)
    : RendererFilter(kVizNullVideoDecoderName, outer, CLSID_VizNullVideoDecoder, u"Input", result) {
}

HRESULT NullVideoDecoder::CheckInput(const CMediaType& type) {
    return *type.Type() == MEDIATYPE_Video && *type.Subtype() == MEDIASUBTYPE_NemarCompressed
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

// The stream ends for the graph as a renderer's does, so EC_COMPLETE still comes.
HRESULT NullVideoDecoder::OnEndOfStream() {
    RaiseCompleteOnRun();
    return S_OK;
}

}  // namespace nemar::dshow
