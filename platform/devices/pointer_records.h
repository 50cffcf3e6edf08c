// Control codes whose input carries addresses of further buffers. The caller's addresses mean
// nothing to the driver's side, so the transport flattens such an input (record with the
// addresses zeroed, then the bytes they point to) and copies what the driver answers back to
// where the caller's record points.
#pragma once

#include <windef.h>

#include <optional>
#include <vector>

namespace nemar::devices {

struct FlatCall {
    std::vector<BYTE> input;
    DWORD outputSize = 0;  // what the driver may answer
};

// The flat form of a call, or none when the code carries no addresses (the call goes as it is),
// or an error code for a record that is too short.
std::optional<FlatCall> FlattenCall(DWORD code, const void* in, DWORD inSize, DWORD* error);

// Copies the driver's flat answer to the caller's buffers; the bytes written to its own output.
DWORD UnflattenAnswer(DWORD code, const void* in, const std::vector<BYTE>& answer, DWORD answered,
                      void* out, DWORD outSize);

}  // namespace nemar::devices
