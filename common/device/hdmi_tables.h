// The HDMI transmitter's tables, indexed by the set's resolution id: the transmitter's packed
// format words, the display controller's timing records (newer and older driver), and the PHY
// register sets per pixel clock and colour depth.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

inline constexpr int kTransmitterFormatRows = 30;
inline constexpr int kLcdcTimingRows = 40;
inline constexpr DWORD kLcdcRecordBytes = 144;     // the newer driver's record
inline constexpr DWORD kOldLcdcRecordBytes = 92;   // the older driver's, sent in 144 bytes
inline constexpr DWORD kPhyRegisterBytes = 31;

struct TransmitterFormat {
    DWORD words[10];   // sent as they are with the video-format code
    DWORD pixelClock;  // 10 kHz units; selects the PHY setting
};

// Row of a resolution id; null outside the table.
const TransmitterFormat* GetTransmitterFormat(int resolutionId);

// The display controller's timing record of an id, as the newer (144 bytes) or older driver
// (92 meaningful bytes, zero-padded to 144) takes it. All zeros for ids without a format.
std::array<BYTE, kLcdcRecordBytes> LcdcTimingRecord(int resolutionId, bool newerDriver);

// The PHY's 31 register bytes for a pixel clock and a colour depth column (0 for 24, 1 for 30,
// 2 for 36 bits per pixel); none for a clock the PHY does not know.
std::optional<std::array<BYTE, kPhyRegisterBytes>> PhyRegisters(DWORD pixelClock, int column);
