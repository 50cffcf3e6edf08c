// Reads a display's EDID over the HDMI cable's DDC channel (E-DDC: a segment pointer at 0x60,
// the EDID at 0xA0/0xA1), keeps the base block and up to three extensions, parses them and
// answers the set's three questions: does the display take HDMI, this audio format, this mode.
//
// The reader belongs to one program and is used by one thread at a time (the shell's or the
// player's window thread). The raw EDID stays read between queries until Reset.
#pragma once

#include "device/edid_data.h"
#include "device/hdmi_params.h"

#include <array>
#include <memory>

// The I2C bus the DDC lives on. Addresses are 8-bit (0x60, 0xA0, 0xA1).
class DdcBus {
public:
    virtual ~DdcBus() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool WriteByte(BYTE address, BYTE value) = 0;
    virtual bool Read(BYTE address, BYTE* buffer, size_t count) = 0;
};

class EdidReader {
public:
    explicit EdidReader(std::unique_ptr<DdcBus> bus);

    // Session: Open drops any earlier raw EDID; Close resets and releases the channel.
    BOOL Open();
    BOOL Close();
    void Reset();

    // Reads (unless read already) and parses into Data(); print writes a readable dump.
    BOOL Info(bool print);
    BOOL Dump() { return Info(true); }

    BOOL HDMIModeSupport();
    BOOL AudioModeSupport(const HDMIAudioParams& audio);
    BOOL TimingMatches(int list, int resolutionId) const;  // list 0 base, 1 extensions
    BOOL IsModeSupported(const HDMIVideoParams& mode);

    // The DDC channel, use-counted.
    BOOL OpenDDC();
    void CloseDDC();
    BOOL ReadDDC(BYTE segmentPointer, BYTE segment, BYTE edidAddress, BYTE offset, size_t count,
                 BYTE* buffer);
    BOOL ReadBlock(int number, BYTE* buffer);
    BOOL ReadBlocks();

    BOOL IsCEAExtension(int number) const;
    // Offset from the start of the raw EDID of block number's HDMI vendor block, or 0.
    size_t FindHDMIVendorBlock(int number) const;

    const EDIDData& Data() const { return m_data; }
    int ExtensionCount() const { return m_present ? m_extensions : 0; }

private:
    const BYTE* Block(int number) const { return m_raw.data() + number * kEdidBlockSize; }
    void Parse(bool print);
    template <typename Visit> bool AnyCeaDataBlock(Visit visit) const;

    std::unique_ptr<DdcBus> m_bus;
    int m_useCount = 0;
    std::array<BYTE, kEdidBlockSize * (1 + kEdidMaxExtensions)> m_raw{};
    bool m_present = false;
    int m_extensions = 0;
    EDIDData m_data{};
};
