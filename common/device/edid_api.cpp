/*
 * Plain functions forward to one EdidReader shared by the whole program, so a read made through
 * one call serves the later ones.
 */
#include "device/edid_api.h"

#include "device/i2c_channel.h"

// The reader is built on the first call and owns its bus.
EdidReader& ProgramEdidReader() {
    static EdidReader reader(std::make_unique<DdcI2cBus>());
    return reader;
}

BOOL EDIDOpen() { return ProgramEdidReader().Open(); }
BOOL EDIDClose() { return ProgramEdidReader().Close(); }
void EDIDReset() { ProgramEdidReader().Reset(); }
BOOL EDIDInfo(BOOL print) { return ProgramEdidReader().Info(print != FALSE); }
BOOL EDIDDump() { return ProgramEdidReader().Dump(); }
BOOL EDIDHDMIModeSupport() { return ProgramEdidReader().HDMIModeSupport(); }
BOOL EDIDAudioModeSupport(const HDMIAudioParams& audio) {
    return ProgramEdidReader().AudioModeSupport(audio);
}
BOOL EDIDTimingMatches(int list, int resolutionId) {
    return ProgramEdidReader().TimingMatches(list, resolutionId);
}
BOOL EDIDIsModeSupported(const HDMIVideoParams& mode) {
    return ProgramEdidReader().IsModeSupported(mode);
}
// The reference stays valid, but a reset empties what it refers to.
const EDIDData& GetEDIDData() { return ProgramEdidReader().Data(); }
