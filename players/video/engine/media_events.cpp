// The media control's answer to WM_GRAPH_EVENT: the graph's queue drained, the events the
// player acts on handed back, and the ones the control handles itself (stream aspect, a new
// picture size, the first drawn frame) acted on here.
#include "media_control.h"

#include "vendor_query.h"

#include <evcode.h>
#include <windows.h>

namespace _Video {

namespace {

bool EndsTheQueue(long code) {
    return code == EC_ERRORABORT || code == EC_VIZ_DECODE_ERROR || code == EC_VIZ_SAMPLE_FAIL ||
           code == EC_VIZ_STREAM_ERROR;
}

void TraceRatio(float ratio) {
    int milli = int(ratio * 1000);
    NKDbgPrintfW(u"m_fDisplayAspectRatio = %d.%d\r\n", milli / 1000, milli % 1000);
}

}  // namespace

int CDSHOWMediaControl::GetEvents(LONG_PTR* param1, LONG_PTR* param2) {
    int result = 0;
    if (!m_events)
        return result;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (m_events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
        m_events->FreeEventParams(code, p1, p2);
        if (code == EC_COMPLETE) {
            *param1 = p1;
            *param2 = p2;
            result = EC_COMPLETE;
        } else if (EndsTheQueue(code)) {
            // An error ends playback: what else is queued no longer matters.
            *param1 = p1;
            *param2 = p2;
            long dropped = 0;
            while (m_events->GetEvent(&dropped, &p1, &p2, 0) == S_OK)
                m_events->FreeEventParams(dropped, p1, p2);
            return int(code);
        } else if (code == EC_VIZ_STREAM_ASPECT) {
            OnStreamAspect(p1, p2);
        } else if (code == EC_VIZ_DURATION) {
            *param1 = p1;
            *param2 = p2;
            result = EC_VIZ_DURATION;
            if (p1 != 0) {
                m_duration = int(p1);
                m_durationUpdated = true;
            }
        } else if (code == EC_VIZ_FIRST_FRAME_DRAWN) {
            NKDbgPrintfW(u"EC_USER_DRAW_FIRST_VIDEOFRAME - first video frame is drawn!!\r\n");
        } else if (code == EC_VIDEOFRAMEREADY) {
            *param1 = 0;
            *param2 = 0;
            result = EC_VIDEOFRAMEREADY;
            OnVideoFrameReady(param1);
        }
    }
    return result;
}

// The stream's own aspect ratio counts once: a second report is ignored, and a denominator of
// 0 is no ratio at all.
void CDSHOWMediaControl::OnStreamAspect(LONG_PTR numerator, LONG_PTR denominator) {
    if (m_streamAspectGiven || denominator == 0)
        return;
    m_aspectNumerator = int(numerator);
    m_aspectDenominator = int(denominator);
    m_streamAspectGiven = true;
    bool changed = false;
    StoreDisplayAspectRatio(GetDisplayAspectRatio(), &changed);
    if (!changed)
        return;
    NKDbgPrintfW(u"Update SetDestinationPosition() - EC_USER_GET_ASF_ASPECT_RATIO\r\n");
    ApplyDestination();
}

// The decoder drew a picture: the first one settles the aspect ratio; a new size replaces the
// stored one (*param1 := 1) and makes the size rule the ratio again.
void CDSHOWMediaControl::OnVideoFrameReady(LONG_PTR* param1) {
    if (!m_basicVideo)
        return;
    long width = 0, height = 0;
    m_basicVideo->GetVideoSize(&width, &height);
    if (width >= 1 && height >= 1) {
        bool ratioChanged = false, sizeChanged = false;
        if (!m_firstFrameSeen) {
            CheckEncodingOptions();
            StoreDisplayAspectRatio(GetDisplayAspectRatio(), &ratioChanged);
            m_firstFrameSeen = true;
        }
        if (width != m_videoWidth || height != m_videoHeight) {
            NKDbgPrintfW(u"Video Resolution Information is updated by VPU!!\r\n");
            NKDbgPrintfW(u"Old: W = %d, H = %d, New: W = %d, H = %d\r\n", m_videoWidth,
                         m_videoHeight, int(width), int(height));
            m_videoWidth = int(width);
            m_videoHeight = int(height);
            *param1 = 1;
            m_displayAspectRatio = 0;
            sizeChanged = true;
        }
        if (ratioChanged || sizeChanged) {
            NKDbgPrintfW(u"Update SetDestinationPosition() - EC_VIDEOFRAMEREADY\r\n");
            ApplyDestination();
        }
    }
    SetPlaybackSpeed(unsigned(m_speed), false);
}

void CDSHOWMediaControl::CheckEncodingOptions() {
    BYTE gmc =
        cinora::QueryVendor(m_graph.Get(), IID_IVizGmcFlag, &IVizGmcFlag::GetGmc).value_or(0);
    BYTE weighted = cinora::QueryVendor(m_graph.Get(), IID_IVizWeightedPredictionFlag,
                                        &IVizWeightedPredictionFlag::GetWeightedPrediction)
                        .value_or(0);
    NKDbgPrintfW(u"%s - GMC = %d, Weigted Prediction = %d\r\n",
                 u"_Video::CDSHOWMediaControl::CheckEncOption_GMC_WPrediction", int(gmc),
                 int(weighted));
}

void CDSHOWMediaControl::StoreDisplayAspectRatio(float ratio, bool* changed) {
    if (ratio == m_displayAspectRatio)
        return;
    m_displayAspectRatio = ratio;
    TraceRatio(ratio);
    *changed = true;
}

}  // namespace _Video
