// Message port marshalling: the copies of what a message's lParam points to.
#include "message_port_marshal.h"

#include "message_queue.h"

#include <dbt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace nemar::user {

using host::PortMessage;

namespace {

struct CopyData {
    COPYDATASTRUCT cds{};
    std::vector<BYTE> bytes;  // the payload and a NUL character: receivers read it as a string
};

struct TextCopy {
    std::u16string text;
};

struct TextBuffer {
    std::vector<WCHAR> chars;
};

// A device-change record: its size field says how long it is. Records beyond this are not
// device-change records anyone sends (a port record names a driver of a few characters).
constexpr std::size_t kMaxDeviceRecordBytes = 1024;

struct DeviceRecord {
    // DWORD-aligned, with two zero bytes after the record so a name in it always ends.
    std::vector<DWORD> words;
};

}  // namespace

bool MarshalOut(UINT message, WPARAM wParam, LPARAM lParam, PortMessage* header,
                std::vector<std::byte>* data) {
    data->clear();
    header->lParam = lParam;
    if (message == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        header->lParam = cds ? 1 : 0;
        if (!cds)
            return true;
        std::uint64_t dwData = cds->dwData;
        std::size_t payload = cds->lpData ? cds->cbData : 0;
        if (payload + sizeof dwData + sizeof(PortMessage) > host::kMaxPortPacketBytes)
            return false;
        data->resize(sizeof dwData + payload);
        std::memcpy(data->data(), &dwData, sizeof dwData);
        if (payload)
            std::memcpy(data->data() + sizeof dwData, cds->lpData, payload);
    } else if (message == WM_SETTEXT) {
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        header->lParam = text ? 1 : 0;
        if (!text)
            return true;
        std::size_t chars = std::char_traits<char16_t>::length(text);
        if (chars * 2 + sizeof(PortMessage) > host::kMaxPortPacketBytes)
            return false;
        data->resize(chars * 2);
        std::memcpy(data->data(), text, chars * 2);
    } else if (message == WM_GETTEXT) {
        header->lParam = lParam ? 1 : 0;  // the receiver fills its own buffer of wParam chars
    } else if (message == WM_DEVICECHANGE) {
        const auto* record = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        header->lParam = 0;
        if (!record || record->dbch_size < sizeof(DEV_BROADCAST_HDR) ||
            record->dbch_size > kMaxDeviceRecordBytes)
            return true;  // no record the receiver could read
        header->lParam = 1;
        data->resize(record->dbch_size);
        std::memcpy(data->data(), record, record->dbch_size);
    }
    return true;
}

// Points the message's lParam at receiver-side copies; false for malformed data.
bool MarshalIn(const PortMessage& header, const std::byte* data, SentMessage* sent) {
    sent->lParam = header.lParam;
    if (header.message == WM_COPYDATA) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes < sizeof(std::uint64_t))
            return false;
        auto copy = std::make_shared<CopyData>();
        std::uint64_t dwData;
        std::memcpy(&dwData, data, sizeof dwData);
        std::size_t payload = header.dataBytes - sizeof dwData;
        copy->bytes.assign(payload + 2, 0);
        if (payload)
            std::memcpy(copy->bytes.data(), data + sizeof dwData, payload);
        copy->cds = {static_cast<ULONG_PTR>(dwData), static_cast<DWORD>(payload),
                     copy->bytes.data()};
        sent->lParam = reinterpret_cast<LPARAM>(&copy->cds);
        sent->marshalled = copy;
    } else if (header.message == WM_SETTEXT) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes % 2)
            return false;
        auto copy = std::make_shared<TextCopy>();
        copy->text.resize(header.dataBytes / 2);
        if (header.dataBytes)
            std::memcpy(copy->text.data(), data, header.dataBytes);
        sent->lParam = reinterpret_cast<LPARAM>(copy->text.c_str());
        sent->marshalled = copy;
    } else if (header.message == WM_GETTEXT) {
        if (!header.lParam || header.wParam == 0) {
            sent->lParam = 0;
            sent->wParam = 0;
            return true;
        }
        // The answer travels in one packet: the buffer never grows past what fits.
        std::size_t capacity = std::min<std::uint64_t>(
            header.wParam, (host::kMaxPortPacketBytes - sizeof(PortMessage)) / 2);
        auto buffer = std::make_shared<TextBuffer>();
        buffer->chars.assign(capacity, 0);
        sent->wParam = capacity;
        sent->lParam = reinterpret_cast<LPARAM>(buffer->chars.data());
        sent->marshalled = buffer;
    } else if (header.message == WM_DEVICECHANGE) {
        if (!header.lParam) {
            sent->lParam = 0;
            return true;
        }
        if (header.dataBytes < sizeof(DEV_BROADCAST_HDR) ||
            header.dataBytes > kMaxDeviceRecordBytes)
            return false;
        auto copy = std::make_shared<DeviceRecord>();
        copy->words.assign(header.dataBytes / sizeof(DWORD) + 2, 0);
        std::memcpy(copy->words.data(), data, header.dataBytes);
        // The size the receiver reads is the size that arrived.
        copy->words[0] = header.dataBytes;
        sent->lParam = reinterpret_cast<LPARAM>(copy->words.data());
        sent->marshalled = copy;
    }
    return true;
}

}  // namespace nemar::user
