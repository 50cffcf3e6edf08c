// UFN1: the USB function client: which client (mass storage, MTP, serial) serves a USB host,
// the list of clients and the switch between them. The switch works with or without a host;
// the current client is reported only while a host is attached through the cable.
#include "host/devicehost/driver_io.h"
#include "host/devicehost/hardware_state.h"

#include <algorithm>
#include <iterator>

namespace nemar::host {

namespace {
constexpr DWORD kGetBufferSize = 0x00220004;
constexpr DWORD kEnumerate = 0x00220008;
constexpr DWORD kGetCurrent = 0x0022000C;
constexpr DWORD kChangeCurrent = 0x00220010;

constexpr std::size_t kNameChars = 128;
constexpr std::size_t kDescriptionChars = 250;
constexpr std::size_t kClientRecordBytes = (kNameChars + kDescriptionChars) * 2;  // 756
constexpr std::size_t kChangeRecordBytes = kNameChars * 2;                        // 256

struct Client {
    std::u16string_view name;
    std::u16string_view description;
};
constexpr Client kClients[] = {
    {u"Mass_Storage_Class", u"Mass Storage Class"},
    {u"MtpClient", u"MTP Client"},
    {u"Serial_Class", u"Serial Class"},
};

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

const Client* FindClient(std::u16string_view name) {
    auto it = std::find_if(std::begin(kClients), std::end(kClients),
                           [name](const Client& c) { return SameName(c.name, name); });
    return it == std::end(kClients) ? nullptr : it;
}

void PutText(std::vector<BYTE>& out, std::size_t charOffset, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[(charOffset + i) * 2] = static_cast<BYTE>(text[i] & 0xFF);
        out[(charOffset + i) * 2 + 1] = static_cast<BYTE>(text[i] >> 8);
    }
}

DWORD AnswerClient(const Client& client, std::vector<BYTE>& out) {
    if (!driver_io::Answer(out, kClientRecordBytes))
        return ERROR_INVALID_PARAMETER;
    PutText(out, 0, client.name);
    PutText(out, kNameChars, client.description);
    return 0;
}

bool HostEnumerated(const HardwareState& state) {
    return state.usbHost != UsbHostKind::None && (state.keyStatus & KeyStatus::Usb) != 0;
}

// The name in a change request, up to its NUL or the end of its 128 characters.
std::u16string NameIn(std::span<const BYTE> in) {
    std::u16string name;
    for (std::size_t i = 0; i < kNameChars; ++i) {
        char16_t c = static_cast<char16_t>(in[i * 2] | (in[i * 2 + 1] << 8));
        if (!c)
            break;
        name += c;
    }
    return name;
}
}  // namespace

// The client that serves a kind of host.
std::u16string_view UsbClientFor(UsbHostKind host) {
    switch (host) {
    case UsbHostKind::MassStorage: return kClients[0].name;
    case UsbHostKind::Mtp: return kClients[1].name;
    default: return kClients[2].name;
    }
}

DWORD UsbFunctionDriver(HardwareState& state, DriverOpen& open, DWORD code,
                        std::span<const BYTE> in, std::vector<BYTE>& out) {
    switch (code) {
    case kGetBufferSize:
        return driver_io::Done(out);
    case kEnumerate:
        if (open.nextClient >= std::size(kClients))
            return ERROR_NO_MORE_ITEMS;
        if (DWORD error = AnswerClient(kClients[open.nextClient], out))
            return error;
        ++open.nextClient;
        return 0;
    case kGetCurrent: {
        if (out.size() < kClientRecordBytes)
            return ERROR_INVALID_PARAMETER;
        // A client is current only while it serves a host that enumerated the device: a
        // cable with nothing behind it (a charger) has no client to report, so a host test
        // that reads the cable bit and then the client does not take it for a host.
        if (!HostEnumerated(state))
            return ERROR_NOT_READY;
        const Client* current = FindClient(state.usbClient);
        return AnswerClient(current ? *current : kClients[2], out);
    }
    case kChangeCurrent: {
        if (in.size() < kChangeRecordBytes)
            return ERROR_INVALID_PARAMETER;
        const Client* wanted = FindClient(NameIn(in));
        if (!wanted)
            return ERROR_INVALID_PARAMETER;
        state.usbClient = wanted->name;
        return driver_io::Done(out);
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace nemar::host
