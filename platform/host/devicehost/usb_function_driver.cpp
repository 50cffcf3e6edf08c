// UFN1: the USB function client: which client (mass storage, MTP, serial) serves a USB host,
// the list of clients and the switch between them. The switch works with or without a host;
// the current client is reported only while a host is attached through the cable.
#include "devicehost/driver_io.h"
#include "devicehost/hardware_state.h"

#include <nemar/driver_contract.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace nemar::host {

namespace {
constexpr std::size_t kNameChars = std::size(UFN_CLIENT_INFO{}.szName);
constexpr std::size_t kDescriptionAt = offsetof(UFN_CLIENT_INFO, szDescription);

struct Client {
    std::u16string_view name;
    std::u16string_view description;
};
constexpr Client kClients[] = {
    {kUfnMassStorageClient, u"Mass Storage Class"},
    {kUfnMtpClient, u"MTP Client"},
    {kUfnSerialClient, u"Serial Class"},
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

void PutText(std::vector<BYTE>& out, std::size_t byteOffset, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[byteOffset + i * 2] = static_cast<BYTE>(text[i] & 0xFF);
        out[byteOffset + i * 2 + 1] = static_cast<BYTE>(text[i] >> 8);
    }
}

DWORD AnswerClient(const Client& client, std::vector<BYTE>& out) {
    if (!driver_io::Answer(out, sizeof(UFN_CLIENT_INFO)))
        return ERROR_INVALID_PARAMETER;
    PutText(out, 0, client.name);
    PutText(out, kDescriptionAt, client.description);
    return 0;
}

bool HostEnumerated(const HardwareState& state) {
    return state.usbHost != UsbHostKind::None && (state.keyStatus & KEYSTATUS_USB) != 0;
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
    case IOCTL_UFN_GET_CLIENT_DATA_BUFFER_SIZE:
        return driver_io::Done(out);
    case IOCTL_UFN_ENUMERATE_AVAILABLE_CLIENTS:
        if (open.nextClient >= std::size(kClients))
            return ERROR_NO_MORE_ITEMS;
        if (DWORD error = AnswerClient(kClients[open.nextClient], out))
            return error;
        ++open.nextClient;
        return 0;
    case IOCTL_UFN_GET_CURRENT_CLIENT: {
        if (out.size() < sizeof(UFN_CLIENT_INFO))
            return ERROR_INVALID_PARAMETER;
        // A client is current only while it serves a host that enumerated the device: a
        // cable with nothing behind it (a charger) has no client to report, so a host test
        // that reads the cable bit and then the client does not take it for a host.
        if (!HostEnumerated(state))
            return ERROR_NOT_READY;
        const Client* current = FindClient(state.usbClient);
        return AnswerClient(current ? *current : kClients[2], out);
    }
    case IOCTL_UFN_CHANGE_CURRENT_CLIENT: {
        if (in.size() < sizeof(UFN_CLIENT_NAME))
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
