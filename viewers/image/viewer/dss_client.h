// The display sub-system client of the photo output: one wrapper per "DSS1:" request (each
// opens the driver, sends one request block and closes it), the channel information it keeps
// per channel, and the reads of the channel's state. Every call blocks on the caller's thread;
// driver failures are traced and returned, and no caller acts on them.
#pragma once

#include <nemar/driver_contract.h>
#include <windows.h>

#include <array>

namespace pictora {

inline constexpr DWORD kDssChannel = 1;

class DssClient {
public:
    using ChannelInfo = std::array<BYTE, kDssChannelInfoBytes>;

    BOOL SetSourcePlanes(DWORD y, DWORD u, DWORD v);
    BOOL SetPlace(DWORD x, DWORD y, DWORD width, DWORD height);
    BOOL SetLineOffsets(DWORD luma, DWORD chroma);
    BOOL SetPixelFormat(DWORD format);
    BOOL ClearWindow();
    // The three-request group, e 1 when showing and 0 at teardown.
    BOOL SetGroup(DWORD e);
    // The blend pair, sub 1 when showing and 0 at teardown.
    BOOL SetBlend(DWORD sub);
    BOOL SetPath();
    BOOL SetDepth();
    BOOL Enable(bool on);

    // The channel information read afresh into `info`; false when the read fails.
    bool ReadInfo(ChannelInfo& info);
    BOOL WriteInfo(ChannelInfo& info);
    ChannelInfo& Kept(DWORD channel) { return m_info[channel & 1]; }

private:
    // The block is zeroed before each request: a request fills only the words it names.
    BOOL Send(DWORD code, DWORD sub, DWORD count, DWORD* args);

    DSS_REQUEST m_request{};
    ChannelInfo m_info[2]{};
};

// Reads the channel's information into the client's record; on failure the record stays.
void DssGetInfo(DssClient* client, DWORD channel);
// Bit 7 of the configuration word, read afresh.
bool DssIsTvMode(DssClient* client, DWORD channel);
// True when bit 8 of the configuration word (progressive) is clear, read afresh.
bool DssIsInterlaced(DssClient* client, DWORD channel);
// While the channel runs in TV mode, flips the update bit by the scan (set for interlaced,
// clear for progressive) and writes the information back.
void DssUpdate(DssClient* client, DWORD channel);

// The display bus clock through the HAL: bus index 0 to 6 ("CIF", "VIQE", "LCDC0", "LCDC1",
// "LCDSI", "MSC0", "MSC1"), on or off.
void SetDdiBusClock(int index, bool on);
// The scaler's bus: n = 1 is bus 6.
void BusClockOn(int n);
void BusClockOff(int n);

}  // namespace pictora
