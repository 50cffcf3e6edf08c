// The one class of the COM test server: a counter behind ICounter, which can be aggregated.
#pragma once

#include <unknwn.h>

// {6A1C0E52-3B7D-4E1A-9C5B-2F0D8E4A7B11}
DEFINE_GUID(CLSID_TestCounter, 0x6A1C0E52, 0x3B7D, 0x4E1A, 0x9C, 0x5B, 0x2F, 0x0D, 0x8E, 0x4A, 0x7B,
            0x11);
// {6A1C0E53-3B7D-4E1A-9C5B-2F0D8E4A7B11}
DEFINE_GUID(IID_ICounter, 0x6A1C0E53, 0x3B7D, 0x4E1A, 0x9C, 0x5B, 0x2F, 0x0D, 0x8E, 0x4A, 0x7B,
            0x11);

struct ICounter : IUnknown {
    STDMETHOD_(LONG, Increment)() PURE;
};
