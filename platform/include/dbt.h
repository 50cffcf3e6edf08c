// dbt.h: the device-change broadcast. WM_DEVICECHANGE (winuser.h) reaches every top-level
// window when a storage card goes in (DBT_DEVICEARRIVAL) or comes out
// (DBT_DEVICEREMOVECOMPLETE); lParam points to a record that starts with DEV_BROADCAST_HDR and,
// for a port (the card's driver), names it: "DSK2:".
#pragma once

#include <windef.h>

#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEREMOVECOMPLETE 0x8004

#define DBT_DEVTYP_PORT 0x00000003

typedef struct _DEV_BROADCAST_HDR {
    DWORD dbch_size;  // the whole record, name included
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
} DEV_BROADCAST_HDR, *PDEV_BROADCAST_HDR;

typedef struct _DEV_BROADCAST_PORT_W {
    DWORD dbcp_size;
    DWORD dbcp_devicetype;  // DBT_DEVTYP_PORT
    DWORD dbcp_reserved;
    WCHAR dbcp_name[1];  // terminated; the record is as long as the name needs
} DEV_BROADCAST_PORT_W, *PDEV_BROADCAST_PORT_W;
typedef DEV_BROADCAST_PORT_W DEV_BROADCAST_PORT;
typedef PDEV_BROADCAST_PORT_W PDEV_BROADCAST_PORT;
