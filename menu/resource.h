// Resource ids of the menu host.
#pragma once

#define IDD_PORTALFX_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_FLASH_CONTROL 1024
