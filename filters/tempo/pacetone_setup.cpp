// pacetone's class list and registration data: one class, the tempo filter, registered with
// the merit that keeps the graph builder from ever picking it by itself (the players add it).
#include "tempo_pitch_filter.h"

namespace {

const AMOVIESETUP_MEDIATYPE kPcmAudio = {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM};

const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, &kPcmAudio},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, &kPcmAudio},
};

const AMOVIESETUP_FILTER kFilter = {&CLSID_TempoPitchFilter, kTempoPitchFilterName,
                                    MERIT_DO_NOT_USE, 2, kPins};

}  // namespace

CFactoryTemplate g_Templates[] = {
    {kTempoPitchFilterName, &CLSID_TempoPitchFilter, pacetone::TempoPitchFilter::CreateInstance,
     nullptr, &kFilter},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
