// The HDMI output: the transmitter driver (HDM1:), its PHY on the I2C bus (I2C1: channel 5),
// and the set-up that brings the output up for one of four formats, as HDMI with audio when
// the display's EDID says it takes HDMI, else as DVI. One transmitter handle per program,
// used from its window thread.
#pragma once

#include "device/hdmi_params.h"

#include <windows.h>

// Set-up formats: 0 720x480p, 1 1280x720p, 2 1920x1080i, 3 1920x1080p. wide allows 2 and 3
// (models with the 1080-line formats). TRUE when the output was started.
BOOL NM_SetTVOUT_HDMI(int formatIndex, BOOL wide);

BOOL HDIMOpen();
BOOL HDMIClose();
DWORD HDMIPowerStatus(BOOL powerUp);
BOOL HDMISetHdmiMode(DWORD linkMode);
BOOL HDMISetVideoMode(const HDMIVideoParams& video);
BOOL HDMISetAudioMode(const HDMIAudioParams& audio);
BOOL HDMISetSpeakerAllocation(DWORD code);
BOOL HDMISetPixelRange(DWORD value);
BOOL HDMISetLCDCTiming(int resolutionId);
BOOL HDMISetPhy(const HDMIVideoParams& video);
BOOL HDMIStart();
BOOL HDMIStop();
BOOL HDMIStopAndClose();
BOOL HDMIOutputOff();
BOOL HDMIOpenClose(BOOL open);
void HDMISelectLCDCDriver(BOOL newerDriver);

BOOL IICOpen();
BOOL IICClose();
BOOL IICWrite(BYTE address, BYTE offset, DWORD count, const BYTE* data);
BOOL HDMIPhyConfig(DWORD pixelClock, int colourDepth);
