// sipapi.h: the soft input panel (folder: platform/user). Text reaches edit controls from the
// host keyboard, so no panel is ever drawn: the panel reports itself hidden, and showing or
// hiding it succeeds without effect.
#pragma once

#include <windef.h>

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

typedef struct tagSIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
} SIPINFO;

// FALSE with ERROR_INVALID_PARAMETER without a record or with a cbSize below 48.
BOOL SipGetInfo(SIPINFO* info);
BOOL SipSetInfo(SIPINFO* info);
BOOL SipShowIM(DWORD flags);
