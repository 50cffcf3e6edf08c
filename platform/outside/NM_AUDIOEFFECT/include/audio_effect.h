// NM_AUDIOEFFECT.DLL's "Audio Effect" filter as its users see it: the class, the registered
// name and the parameter interface the audio player drives.
#pragma once

#include <unknwn.h>

// {022B8143-0946-11cf-BCB1-444553540000}
DEFINE_GUID(CLSID_AudioEffect, 0x022B8143, 0x0946, 0x11CF, 0xBC, 0xB1, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// {FD5010A3-8EBE-11CE-8183-00AA00577DA1}
DEFINE_GUID(IID_IAudioEffect, 0xFD5010A3, 0x8EBE, 0x11CE, 0x81, 0x83, 0x00, 0xAA, 0x00, 0x57, 0x7D,
            0xA1);

inline constexpr const WCHAR* kAudioEffectName = u"Audio Effect";

// Every level runs from 0 (off) to kAudioEffectMaxLevel; larger values count as the maximum,
// negative ones as 0. With every level at 0 the filter passes the sound bit for bit.
inline constexpr int kAudioEffectMaxLevel = 15;
// Reverb modes: 0 room, 1 studio, 2 club, 3 hall, 4 stadium (others count as 3).
inline constexpr int kAudioEffectReverbModes = 5;

// Slots 3 to 7 after IUnknown. Calls may come while the graph streams.
struct IAudioEffect : IUnknown {
    // Slot 3: the parameters in use, in slot 7's order.
    STDMETHOD(GetEffectParams)
    (int* mpe, int* bbe, int* m3b, int* threeDs, int* reverb, int* reverbMode) PURE;
    // Slot 4: not provided (E_NOTIMPL).
    STDMETHOD(Reserved4)() PURE;
    // Slot 5: forgets the sound held in the filters and the reverb (after a seek).
    STDMETHOD(InitSonafx)() PURE;
    // Slot 6: not provided (E_NOTIMPL).
    STDMETHOD(Reserved6)() PURE;
    // Slot 7: high-band restore, clarity, bass boost, stereo widening, reverb level and mode.
    STDMETHOD(SetEffectParams)
    (int mpe, int bbe, int m3b, int threeDs, int reverb, int reverbMode) PURE;
};
