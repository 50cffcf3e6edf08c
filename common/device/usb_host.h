// Whether a USB host is attached in mass-storage or MTP mode: the USB cable bit of the key
// status, then the USB function client that is current. The updater and the boot launcher
// link it; each traces with its own tag.
#pragma once

#include <windows.h>

// tag begins every trace line ("[    FWUP APP] ", "[LAUNCHER APP] "); activeSyncFullStop
// chooses between "Connected by ActiveSync.\n" and the launcher's line without the full stop.
BOOL NM_IsUsbHostConnected(LPCWSTR tag = u"[    FWUP APP] ", bool activeSyncFullStop = true);
