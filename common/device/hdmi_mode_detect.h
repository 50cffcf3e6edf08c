// The HDMI mode the attached display's EDID supports best, for the programs that switch the
// HDMI output on in the automatic resolution ("HDMI Resolution" 0).
#pragma once

#include <windows.h>

// The mode index: 0 720x480, 1 1280x720, 2 1920x1080 interlaced, 3 1920x1080; the 1080-line
// modes only when allow1080. 1 (1280x720) when nothing is found or the EDID cannot be read.
int NM_AutoDetect_HDMI_Mode(bool allow1080);
