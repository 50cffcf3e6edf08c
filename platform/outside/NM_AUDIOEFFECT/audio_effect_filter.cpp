// AudioEffectFilter: creation, IAudioEffect, and the hand-over of each sample to the chain.
#include "audio_effect_filter.h"

#include <nemar/trace.h>

#include <new>

// Parameter calls and audio samples meet here in one effect chain. The IAudioEffect methods read,
// set or clear it under the settings lock, while Configure and Process pass the stream's format
// and frames on to it. Values are clamped on the way in, so GetEffectParams returns what the chain
// uses, which can differ from what the caller passed.
NEMAR_TRACE_CHANNEL(audioeffect);

namespace audio_effect {

CUnknown* CALLBACK AudioEffectFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<AudioEffectFilter>(outer, result);
}

AudioEffectFilter::AudioEffectFilter(LPUNKNOWN outer, HRESULT* result)
    : PcmEffectFilter(kAudioEffectName, outer, CLSID_AudioEffect, result) {}

STDMETHODIMP AudioEffectFilter::NonDelegatingQueryInterface(REFIID iid, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (iid == IID_IAudioEffect)
        return GetInterface(static_cast<IAudioEffect*>(this), object);
    return PcmEffectFilter::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP AudioEffectFilter::GetEffectParams(int* mpe, int* bbe, int* m3b, int* threeDs,
                                                int* reverb, int* reverbMode) noexcept {
    // All six pointers are checked before the first write, so a failed call leaves the caller's
    // variables untouched.
    if (!mpe || !bbe || !m3b || !threeDs || !reverb || !reverbMode)
        return E_POINTER;
    CAutoLock lock(&SettingsLock());
    const EffectParams& params = m_chain.Params();
    *mpe = params.mpe;
    *bbe = params.bbe;
    *m3b = params.m3b;
    *threeDs = params.threeDs;
    *reverb = params.reverb;
    *reverbMode = params.reverbMode;
    return S_OK;
}

STDMETHODIMP AudioEffectFilter::Reserved4() noexcept {
    NEMAR_FIXME("slot 4 not provided");
    return E_NOTIMPL;
}

STDMETHODIMP AudioEffectFilter::Reserved6() noexcept {
    NEMAR_FIXME("slot 6 not provided");
    return E_NOTIMPL;
}

// Clears the filter and reverb history only; the levels and the reverb mode stay as they were set.
STDMETHODIMP AudioEffectFilter::InitSonafx() noexcept {
    CAutoLock lock(&SettingsLock());
    m_chain.Clear();
    return S_OK;
}

STDMETHODIMP AudioEffectFilter::SetEffectParams(int mpe, int bbe, int m3b, int threeDs, int reverb,
                                                int reverbMode) noexcept {
    CAutoLock lock(&SettingsLock());
    // A negative level becomes 0 and a reverb mode out of range becomes 3, so the call succeeds
    // with any numbers. The trace shows them as passed, before clamping.
    m_chain.SetParams(EffectParams::Clamped(mpe, bbe, m3b, threeDs, reverb, reverbMode));
    NEMAR_TRACE("MPE %d BBE %d M3B %d 3DS %d reverb %d mode %d", mpe, bbe, m3b, threeDs, reverb,
                reverbMode);
    return S_OK;
}

void AudioEffectFilter::Configure(unsigned channels, unsigned sampleRate) {
    m_chain.Configure(channels, sampleRate);
}

// Works in place; with all effects off the chain returns early and the samples stay as they are.
void AudioEffectFilter::Process(std::int16_t* frames, unsigned frameCount) {
    m_chain.Process(frames, frameCount);
}

}  // namespace audio_effect
