// The file source's audio-track switch (INemarAudioTracks): the audio pin moves to another
// audio stream of the file. Only the played streams are read, so the old stream is set to be
// discarded and the new one read; packets of the old stream already read are dropped, and the
// decoder takes the new stream's parameters with its first packet.
#include "ffmpeg_source.h"

#include "ffmpeg_source_pin.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace nemar::dshow {

STDMETHODIMP FfmpegSource::GetTrackCount(int* count) noexcept {
    if (!count)
        return E_POINTER;
    *count = int(m_audioStreams.size());
    return S_OK;
}

STDMETHODIMP FfmpegSource::GetCurrentTrack(int* index) noexcept {
    if (!index)
        return E_POINTER;
    CAutoLock lock(&m_lock);
    SourcePin* pin = AudioPin();
    if (!pin || !pin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    auto found = std::find(m_audioStreams.begin(), m_audioStreams.end(), pin->StreamIndex());
    *index = int(found - m_audioStreams.begin());
    return S_OK;
}

STDMETHODIMP FfmpegSource::SelectTrack(int index) noexcept {
    if (index < 0 || index >= int(m_audioStreams.size()))
        return E_INVALIDARG;
    CAutoLock lock(&m_lock);
    SourcePin* pin = AudioPin();
    IPin* decoder = pin ? pin->GetConnected() : nullptr;
    if (!decoder)
        return VFW_E_NOT_CONNECTED;
    const int from = pin->StreamIndex();
    const int to = m_audioStreams[std::size_t(index)];
    if (to == from)
        return S_OK;
    CMediaType type;
    if (HRESULT hr = MakeStreamType(to, MEDIATYPE_Audio, &type); FAILED(hr))
        return hr;
    // The decoder must be able to decode the new stream into the output it is connected with.
    if (decoder->QueryAccept(&type) != S_OK)
        return VFW_E_NOT_CONNECTED;
    std::lock_guard position(m_positionMutex);  // the streaming thread reads between packets
    if (HRESULT hr = pin->SwitchStream(to, type); FAILED(hr))
        return hr;
    m_format->streams[from]->discard = AVDISCARD_ALL;
    m_format->streams[to]->discard = AVDISCARD_DEFAULT;
    return S_OK;
}

}  // namespace nemar::dshow
