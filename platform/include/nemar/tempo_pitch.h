// The tempo filter's COM contract: its class, its registered name and its control interface
// (folder: filters/tempo, the filter pacetone). The players create it by class id, and the outside
// libraries that play through the graph change its rate too, so the contract lives with the
// platform's public headers.
#pragma once

#include <unknwn.h>

// {D55B523E-6720-4A92-804F-4F95AC658A52}
DEFINE_GUID(CLSID_TempoPitchFilter, 0xD55B523E, 0x6720, 0x4A92, 0x80, 0x4F, 0x4F, 0x95, 0xAC, 0x65,
            0x8A, 0x52);
// {0D82E54D-B4AA-493F-9F58-7D47A7C4564F}
DEFINE_GUID(IID_ITempoPitch, 0x0D82E54D, 0xB4AA, 0x493F, 0x9F, 0x58, 0x7D, 0x47, 0xA7, 0xC4, 0x56,
            0x4F);

inline constexpr const WCHAR* kTempoPitchFilterName = u"Nemar Tempo-Pitch Filter";

// Changes the playback tempo, keeping the pitch. SetTempo takes a percentage from 50 to 200
// (100 is unchanged) and answers E_FAIL outside that range, leaving the tempo as it was.
struct ITempoPitch : IUnknown {
    STDMETHOD(SetTempo)(ULONG percent) PURE;
};
