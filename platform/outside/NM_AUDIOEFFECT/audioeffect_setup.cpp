// NM_AUDIOEFFECT.DLL's class list and registration data: the "Audio Effect" filter, one PCM
// input and one PCM output, with the merit the audio player registers for it.
#include "audio_effect_filter.h"

namespace {

const AMOVIESETUP_MEDIATYPE kPcmAudio = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};

const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, &kPcmAudio},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, &kPcmAudio},
};

const AMOVIESETUP_FILTER kFilter = {&CLSID_AudioEffect, kAudioEffectName, 0x200000, 2, kPins};

}  // namespace

CFactoryTemplate g_Templates[] = {
    {kAudioEffectName, &CLSID_AudioEffect, audio_effect::AudioEffectFilter::CreateInstance, nullptr,
     &kFilter},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
