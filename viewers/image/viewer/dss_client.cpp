// DssClient: the "DSS1:" request wrappers and the channel information; the HAL bus clock.
#include "dss_client.h"

#include <nemar/unique_handle.h>
#include <pkfuncs.h>

#include <cstring>

namespace pictora {
namespace {

// Wraps the display driver's requests and the switching of bus clocks through the HAL. Each setter
// packs its values into a small array, and Send puts the array's address into a request block for
// RequestDriver, which opens the driver for that one call. Reading the channel information is the
// exception, because the driver fills the caller's buffer directly. The free functions build on
// this to cache, test or rewrite that information; the bus clock functions do not use the driver
// at all.
constexpr DWORD kDdiClockOnOffset = 52;
constexpr DWORD kDdiClockBusOffset = 88;
constexpr DWORD kDdiClockStateOffset = 136;
constexpr DWORD kDdiClockFirst = 0x2229F0;
constexpr DWORD kDdiClockSecond = 0x2229F4;
// Indexed by bus number and padded to five characters so that the log lines align.
constexpr const WCHAR* kBusNames[] = {u"CIF  ", u"VIQE ", u"LCDC0", u"LCDC1",
                                      u"LCDSI", u"MSC0 ", u"MSC1 "};
// Scaler n sits on bus n + 5, so scalers 0 and 1 are MSC0 and MSC1 in the table above.
constexpr int kScalerBusBase = 5;

// The flags are in the first four bytes of the block; copying them out avoids reading a byte
// buffer through a DWORD pointer.
DWORD ConfigWord(const DssClient::ChannelInfo& info) {
    DWORD word;
    std::memcpy(&word, info.data(), sizeof word);
    return word;
}

// One request to the driver: the block as input, or the bytes the driver answers.
BOOL RequestDriver(DWORD code, DSS_REQUEST* in, void* out, DWORD outBytes) {
    nemar::FileHandle driver(CreateFileW(u"DSS1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!driver) {
        NKDbgPrintfW(u"Cannot Open DSS Driver\n");
        return FALSE;
    }
    // Only the request block's own size is passed. The arguments stay in the caller's memory, and
    // the driver reaches them through the pointer inside the block.
    BOOL done = DeviceIoControl(driver.get(), code, in, in ? sizeof *in : 0, out, outBytes,
                                nullptr, nullptr);
    if (!done)
        NKDbgPrintfW(u"Request Driver Fail\n");
    return done;
}

}  // namespace

// The argument arrays live on the callers' stacks, which is sound because the request is
// synchronous and ends before they return. The block is a member that each call overwrites, so one
// client must not send from two threads at once.
BOOL DssClient::Send(DWORD code, DWORD sub, DWORD count, DWORD* args) {
    m_request = DSS_REQUEST{kDssChannel, sub, count, args};
    return RequestDriver(code, &m_request, nullptr, 0);
}

BOOL DssClient::SetSourcePlanes(DWORD y, DWORD u, DWORD v) {
    DWORD args[] = {y, u, v};
    return Send(IOCTL_DSS_SOURCE_PLANES, 0, 3, args);
}

BOOL DssClient::SetPlace(DWORD x, DWORD y, DWORD width, DWORD height) {
    DWORD args[] = {x, y, width, height};
    return Send(IOCTL_DSS_PLACE, 0, 4, args);
}

BOOL DssClient::SetLineOffsets(DWORD luma, DWORD chroma) {
    DWORD args[] = {luma, chroma};
    return Send(IOCTL_DSS_LINE_OFFSETS, 0, 2, args);
}

BOOL DssClient::SetPixelFormat(DWORD format) {
    DWORD args[] = {format};
    return Send(IOCTL_DSS_PIXEL_FORMAT, 0, 1, args);
}

BOOL DssClient::ClearWindow() {
    DWORD args[] = {0, 0, 0};
    return Send(IOCTL_DSS_CLEAR, 0, 3, args);
}

// The value e is both the sub-code of all three requests and the enable word of the first. The
// result is that of the last request; a failure of the earlier ones shows only in the debug trace.
BOOL DssClient::SetGroup(DWORD e) {
    DWORD enable[] = {e};
    DWORD range[] = {16, 0, 16};
    DWORD colour[] = {255, 255, 255};
    Send(IOCTL_DSS_GROUP_ENABLE, e, 1, enable);
    Send(IOCTL_DSS_GROUP_RANGE, e, 3, range);
    return Send(IOCTL_DSS_GROUP_COLOUR, e, 3, colour);
}

BOOL DssClient::SetBlend(DWORD sub) {
    DWORD mode[] = {0};
    DWORD level[] = {255};
    Send(IOCTL_DSS_BLEND_MODE, sub, 1, mode);
    return Send(IOCTL_DSS_BLEND_LEVEL, sub, 1, level);
}

BOOL DssClient::SetPath() {
    DWORD select[] = {1};
    DWORD config[] = {3, 0, 0, 0};
    Send(IOCTL_DSS_PATH_SELECT, 0, 1, select);
    return Send(IOCTL_DSS_PATH_CONFIG, 0, 4, config);
}

BOOL DssClient::SetDepth() {
    DWORD args[] = {24};
    return Send(IOCTL_DSS_DEPTH, 0, 1, args);
}

BOOL DssClient::Enable(bool on) {
    DWORD args[] = {on ? 1u : 0u};
    return Send(IOCTL_DSS_ENABLE, 0, 1, args);
}

// The read answers the information itself: a driver cannot follow an address that lies in
// the output it is to write.
bool DssClient::ReadInfo(ChannelInfo& info) {
    return RequestDriver(IOCTL_DSS_CHANNEL_INFO, nullptr, info.data(), kDssChannelInfoBytes) != 0;
}

BOOL DssClient::WriteInfo(ChannelInfo& info) {
    // The count is in DWORDs, not bytes, hence the division by 4.
    return Send(IOCTL_DSS_CHANNEL_INFO, 0, kDssChannelInfoBytes / 4,
                reinterpret_cast<DWORD*>(info.data()));
}

// The channel only selects the slot that keeps the copy; it is not part of the request. Reading
// into a local first leaves the kept copy as it was when the read fails.
void DssGetInfo(DssClient* client, DWORD channel) {
    DssClient::ChannelInfo info{};
    if (!client->ReadInfo(info)) {
        NKDbgPrintfW(u"RequestDriver() FAIL\n");
        return;
    }
    client->Kept(channel) = info;
}

bool DssIsTvMode(DssClient* client, DWORD) {
    DssClient::ChannelInfo info{};
    return client->ReadInfo(info) && (ConfigWord(info) & kDssConfigTvMode);
}

// False means either progressive or a failed read, so it does not prove that the output is
// progressive.
bool DssIsInterlaced(DssClient* client, DWORD) {
    DssClient::ChannelInfo info{};
    return client->ReadInfo(info) && !(ConfigWord(info) & kDssConfigProgressive);
}

// Nothing is written when the read fails: there is no information to write back.
void DssUpdate(DssClient* client, DWORD) {
    DssClient::ChannelInfo info{};
    if (!client->ReadInfo(info))
        return;
    DWORD word = ConfigWord(info);
    if (word & kDssConfigTvMode) {
        if (word & kDssConfigProgressive)
            word &= ~kDssConfigUpdate;
        else
            word |= kDssConfigUpdate;
        std::memcpy(info.data(), &word, sizeof word);
    }
    client->WriteInfo(info);
}

// Sends the same request twice, changing only the code in its first four bytes. Both calls share
// one reply buffer, so the logged state comes from the second.
void SetDdiBusClock(int index, bool on) {
    BYTE request[kDdiClockRequestSize]{};
    BYTE reply[kDdiClockReplySize]{};
    request[kDdiClockOnOffset] = on ? 1 : 0;
    DWORD bus = static_cast<DWORD>(index);
    std::memcpy(request + kDdiClockBusOffset, &bus, sizeof bus);
    for (DWORD sub : {kDdiClockFirst, kDdiClockSecond}) {
        std::memcpy(request, &sub, sizeof sub);
        KernelIoControl(IOCTL_HAL_SET_DDI_CLOCK, request, sizeof request, reply, sizeof reply,
                        nullptr);
    }
    DWORD state;
    std::memcpy(&state, reply + kDdiClockStateOffset, sizeof state);
    // The state word is inverted: non-zero is logged as Off.
    const WCHAR* shown = state ? u"Off" : u"On";
    // The range check guards the name table; a bus outside 0 to 6 is still requested but logged by
    // its number.
    if (index >= 0 && index < static_cast<int>(std::size(kBusNames)))
        NKDbgPrintfW(u"%s Set %s DDI BUS : %s\n", u"[TWS CLOCK]", kBusNames[index], shown);
    else
        NKDbgPrintfW(u"%s Set No.%d DDI BUS : %s\n", u"[TWS CLOCK]", index, shown);
}

void BusClockOn(int n) {
    SetDdiBusClock(n + kScalerBusBase, true);
}

void BusClockOff(int n) {
    SetDdiBusClock(n + kScalerBusBase, false);
}

}  // namespace pictora
