/*
 * Turns control calls whose input record points at other buffers into one contiguous block, and
 * puts the driver's answer back where the record pointed. FlattenCall runs before the driver call
 * and UnflattenAnswer after a successful one, with the same code and input record. Display
 * requests send argument words and get no data back, while I2C records can carry bytes both ways.
 * No state is kept between the two steps.
 */
#include "pointer_records.h"

#include <nemar/driver_contract.h>
#include <winerror.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nemar::devices {

namespace {

bool IsI2cCode(DWORD code) { return code == IOCTL_I2C_READ || code == IOCTL_I2C_TRANSFER; }

bool IsDssCode(DWORD code) {
    return std::find(std::begin(kDssRequestCodes), std::end(kDssRequestCodes), code) !=
           std::end(kDssRequestCodes);
}

// A display sub-system request: its three words, then the argument words it points to. The
// channel information's read carries no request and goes as it is.
std::optional<FlatCall> FlattenDssRequest(const void* in, DWORD inSize, DWORD* error) {
    if (!in) return std::nullopt;
    DSS_REQUEST request;
    if (inSize < sizeof request) {
        *error = ERROR_INVALID_PARAMETER;
        // A refused record still yields a value, an empty FlatCall, so callers must test *error
        // before they look at the result.
        return FlatCall{};
    }
    std::memcpy(&request, in, sizeof request);
    // The limit on count bounds the allocation and the copy below. A null args is accepted when
    // count is 0.
    if (request.count > kDssMaxArguments || (request.count && !request.args)) {
        *error = ERROR_INVALID_PARAMETER;
        return FlatCall{};
    }
    const DWORD header[] = {request.channel, request.sub, request.count};
    FlatCall flat;
    // The arguments follow the header directly: a count of 3 adds 12 bytes. outputSize stays 0, so
    // the driver is offered no room for an answer.
    flat.input.resize(kDssFlatHeaderBytes + request.count * sizeof(DWORD));
    std::memcpy(flat.input.data(), header, kDssFlatHeaderBytes);
    if (request.count)
        std::memcpy(flat.input.data() + kDssFlatHeaderBytes, request.args,
                    request.count * sizeof(DWORD));
    return flat;
}

}  // namespace

std::optional<FlatCall> FlattenCall(DWORD code, const void* in, DWORD inSize, DWORD* error) {
    *error = 0;
    if (IsDssCode(code)) return FlattenDssRequest(in, inSize, error);
    if (!IsI2cCode(code)) return std::nullopt;
    if (!in || inSize < sizeof(I2C_TRANSFER_DESCRIPTOR)) {
        *error = ERROR_INVALID_PARAMETER;
        return FlatCall{};
    }
    I2C_TRANSFER_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, in, sizeof descriptor);
    // A null pointer is accepted when its length is 0, so a pure read needs no write buffer and a
    // pure write no read buffer.
    if ((descriptor.writeLength && !descriptor.writeData) ||
        (descriptor.readLength && !descriptor.readBuffer)) {
        *error = ERROR_INVALID_PARAMETER;
        return FlatCall{};
    }
    // Carries the lengths but neither address; the write bytes travel behind the header and the
    // read length becomes outputSize.
    I2C_FLAT_HEADER header{descriptor.address,   descriptor.channel,    descriptor.kind, 0,
                           descriptor.writeLength, descriptor.readLength, {0, 0},
                           descriptor.timeout};
    FlatCall flat;
    flat.input.resize(kI2cFlatHeaderBytes + descriptor.writeLength);
    std::memcpy(flat.input.data(), &header, kI2cFlatHeaderBytes);
    if (descriptor.writeLength) {
        std::memcpy(flat.input.data() + kI2cFlatHeaderBytes, descriptor.writeData,
                    descriptor.writeLength);
    }
    flat.outputSize = descriptor.readLength;
    return flat;
}

// Reads the descriptor from the input without checking it again, so it relies on FlattenCall
// having accepted this same record.
DWORD UnflattenAnswer(DWORD code, const void* in, const std::vector<BYTE>& answer, DWORD answered,
                      void* out, DWORD outSize) {
    if (!IsI2cCode(code)) return 0;  // a display request answers nothing
    I2C_TRANSFER_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, in, sizeof descriptor);
    // The smallest of the three counts wins: with a readLength of 8 and 4 bytes answered, 4 bytes
    // are copied and the rest of the read buffer keeps its contents.
    DWORD copied = std::min<DWORD>({answered, descriptor.readLength,
                                    static_cast<DWORD>(answer.size())});
    if (copied) std::memcpy(descriptor.readBuffer, answer.data(), copied);
    if (out && outSize) std::memset(out, 0, outSize);  // the record's own output is unused
    // Counts the caller's own output buffer, not the bytes copied to readBuffer.
    return out ? outSize : 0;
}

}  // namespace nemar::devices
