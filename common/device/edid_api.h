// The program's EDID reader over the device's DDC (I2C1: channel 3): the calls the shell's
// HDMI set-up and the players use. See "device/edid_reader.h" for what each answers.
#pragma once

#include "device/edid_reader.h"

BOOL EDIDOpen();
BOOL EDIDClose();
void EDIDReset();
BOOL EDIDInfo(BOOL print);
BOOL EDIDDump();
BOOL EDIDHDMIModeSupport();
BOOL EDIDAudioModeSupport(const HDMIAudioParams& audio);
BOOL EDIDTimingMatches(int list, int resolutionId);
BOOL EDIDIsModeSupported(const HDMIVideoParams& mode);
const EDIDData& GetEDIDData();

// The reader behind these calls (one per program).
EdidReader& ProgramEdidReader();
