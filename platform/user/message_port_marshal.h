// Marshalling for the message ports: what the lParam of WM_COPYDATA, WM_SETTEXT, WM_GETTEXT and
// WM_DEVICECHANGE points to travels as a copy; the receiver points lParam at its copy. Other
// pointer parameters travel as plain numbers, as on the device.
#pragma once

#include "host/protocol.h"

#include <winuser.h>

#include <cstddef>
#include <vector>

namespace nemar::user {

struct SentMessage;

// The data to send for a message (lParam and dataBytes of the header set to match), or false
// when it cannot travel (too large for a packet).
bool MarshalOut(UINT message, WPARAM wParam, LPARAM lParam, host::PortMessage* header,
                std::vector<std::byte>* data);

// Points the message's lParam (and for WM_GETTEXT its wParam) at receiver-side copies that the
// message keeps; false for malformed data.
bool MarshalIn(const host::PortMessage& header, const std::byte* data, SentMessage* sent);

}  // namespace nemar::user
