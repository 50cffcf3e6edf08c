// The chip vendor's five-band equaliser, "VIZ DEQ Filter" (folder: platform/dshow): its class
// in the media library, its control interface and the 84-byte settings block the audio player
// passes through it.
#pragma once

#include <unknwn.h>

#include <cstdint>

// {68FFA979-21CD-45E4-81DA-8440C534DF7C}
DEFINE_GUID(CLSID_VizEqualiser, 0x68FFA979, 0x21CD, 0x45E4, 0x81, 0xDA, 0x84, 0x40, 0xC5, 0x34,
            0xDF, 0x7C);
// {C82D6A7B-7FDA-49A9-87C3-7D28F65439C7}
DEFINE_GUID(IID_IVizEqualiser, 0xC82D6A7B, 0x7FDA, 0x49A9, 0x87, 0xC3, 0x7D, 0x28, 0xF6, 0x54, 0x39,
            0xC7);

inline constexpr const WCHAR* kVizEqualiserName = u"VIZ DEQ Filter";

// The settings block: 21 little-endian 32-bit words, 84 bytes, copied as a whole.
//   word 0       1: the equaliser is on; anything else: it passes the sound unchanged
//   words 1-5    centre frequency of bands 1 to 5 in Hz (0: the band's default, 100, 300,
//                1000, 3000 and 10000 Hz)
//   words 6-10   width of bands 1 to 5 in hundredths of an octave (0: one octave)
//   words 11-15  not used, 0
//   words 16-20  gain of bands 1 to 5 in whole dB, -12 to 12 (beyond that: the limit)
struct EqualiserBlock {
    std::int32_t words[21];
};
static_assert(sizeof(EqualiserBlock) == 84);

inline constexpr int kEqualiserBands = 5;
inline constexpr int kEqualiserOnWord = 0;
inline constexpr int kEqualiserCentreWord = 1;
inline constexpr int kEqualiserWidthWord = 6;
inline constexpr int kEqualiserGainWord = 16;

// Slots 3 to 5 after IUnknown. Calls may come while the graph streams.
struct IVizEqualiser : IUnknown {
    // Slot 3: a copy of the block in use.
    STDMETHOD(GetBlock)(EqualiserBlock* block) PURE;
    // Slot 4: the block to use from the next sample on.
    STDMETHOD(SetBlock)(EqualiserBlock block) PURE;
    // Slot 5: headroom step 0, 1 or 2: samples louder than 6 dB per step below full scale are
    // bent smoothly towards full scale instead of clipping (higher values count as 2). Quieter
    // sound keeps its level; the player raises the amplifier by as much.
    STDMETHOD(SetStep)(int step) PURE;
};
