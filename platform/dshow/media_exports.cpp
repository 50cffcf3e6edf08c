// The exports of libnemar_media.so, the in-process server of the platform's DirectShow
// classes (the filter graph manager, the audio and video renderers and the chip vendor's
// equaliser), registered in every model's default registry, the opener of waveIn's capture sources
// and PlaySound's player.
#include "audio_renderer.h"
#include "capture_sources.h"
#include "filter_graph.h"
#include "sound_playback.h"
#include "video_renderer.h"
#include "viz_equaliser_filter.h"

#include <streams.h>

CFactoryTemplate g_Templates[] = {
    {u"Filter Graph", &CLSID_FilterGraph, nemar::dshow::FilterGraph::CreateInstance, nullptr,
     nullptr},
    {u"Audio Renderer", &CLSID_AudioRender, nemar::dshow::AudioRenderer::CreateInstance, nullptr,
     nullptr},
    {kVizVideoRendererName, &CLSID_VideoRenderer, nemar::dshow::VideoRenderer::CreateInstance,
     nullptr, nullptr},
    {kVizEqualiserName, &CLSID_VizEqualiser, nemar::dshow::VizEqualiserFilter::CreateInstance,
     nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
    return FactoryGetClassObject(clsid, iid, object);
}

// The media library stays once loaded: FFmpeg and SDL keep process-wide state of their own
// that does not survive being unloaded and loaded again.
extern "C" HRESULT DllCanUnloadNow() noexcept {
    return S_FALSE;
}

// waveIn, in the platform library, opens its capture sources here where SDL2 is linked.
extern "C" nemar::audio::CaptureSource* NemarOpenCaptureSource(const WAVEFORMATEX* format) {
    return format ? nemar::dshow::OpenCaptureSource(*format).release() : nullptr;
}

// PlaySound, in the platform library, plays its sounds here through the renderer's output.
extern "C" nemar::audio::SoundPlayback* NemarPlayWave(const BYTE* bytes, std::size_t size,
                                                      const char* what) noexcept {
    if (!bytes || !what)
        return nullptr;
    try {
        return nemar::dshow::PlayWave(bytes, size, what).release();
    } catch (const std::exception&) {
        return nullptr;  // no memory or no thread for it: no sound
    }
}
