/*
 * Stands in for a device driver in tests: it records the calls made to it and answers them from
 * what the test has set up. A test configures failures, fixed outputs, sequences or handlers by
 * control code, runs the code under test, then reads back the calls and opens. TryOpen and Call
 * are the driver's side, and the remaining methods are the test's. One lock guards all of this
 * state, so the two sides may run on different threads.
 */
#include <nemar/driver_fake.h>

#include <winerror.h>

#include <algorithm>
#include <cstring>

namespace nemar::devices {

void RecordingDriver::SetOpenFails(bool fails) {
    std::lock_guard lock(m_lock);
    m_openFails = fails;
}

void RecordingDriver::SetCallFails(DWORD code, bool fails) {
    std::lock_guard lock(m_lock);
    if (fails) m_failing.insert(code);
    else m_failing.erase(code);
}

void RecordingDriver::SetOutput(DWORD code, std::vector<BYTE> bytes) {
    std::lock_guard lock(m_lock);
    m_outputs[code] = std::move(bytes);
}

void RecordingDriver::SetOutputSequence(DWORD code, std::vector<std::vector<BYTE>> outputs) {
    std::lock_guard lock(m_lock);
    // Replaces what was left of an earlier sequence. An empty list makes the next call fail with
    // ERROR_NO_MORE_ITEMS, unless a failure or a handler for the code comes first.
    m_sequences[code] = std::deque<std::vector<BYTE>>(outputs.begin(), outputs.end());
}

void RecordingDriver::SetHandler(DWORD code, Handler handler) {
    std::lock_guard lock(m_lock);
    m_handlers[code] = std::move(handler);
}

std::vector<DriverCall> RecordingDriver::Calls() const {
    std::lock_guard lock(m_lock);
    // Returns a copy, so the test can examine it while further calls are being recorded.
    return m_calls;
}

std::vector<std::vector<BYTE>> RecordingDriver::InputsOf(DWORD code) const {
    std::lock_guard lock(m_lock);
    std::vector<std::vector<BYTE>> inputs;
    for (const DriverCall& call : m_calls) {
        if (call.code == code) inputs.push_back(call.input);
    }
    return inputs;
}

int RecordingDriver::OpenCount() const {
    std::lock_guard lock(m_lock);
    return m_opens;
}

void RecordingDriver::Clear() {
    std::lock_guard lock(m_lock);
    // Forgets the history alone; configured failures, outputs, sequences and handlers stay in
    // force.
    m_calls.clear();
    m_opens = 0;
}

bool RecordingDriver::TryOpen() {
    std::lock_guard lock(m_lock);
    if (m_openFails) return false;
    ++m_opens;
    return true;
}

DWORD RecordingDriver::Call(std::u16string_view device, DWORD code, const BYTE* in,
                            DWORD inSize, BYTE* out, DWORD outSize, DWORD* returned) {
    // Stays held while a handler runs, so calls from several threads are recorded and answered one
    // at a time.
    std::lock_guard lock(m_lock);
    DriverCall call{std::u16string(device), code, {}, outSize};
    if (in && inSize) call.input.assign(in, in + inSize);
    // Recorded before any answer is chosen, so calls that fail appear in the history too.
    m_calls.push_back(std::move(call));
    *returned = 0;
    if (m_failing.count(code)) return ERROR_GEN_FAILURE;
    const std::vector<BYTE>* answer = nullptr;
    std::vector<BYTE> next;
    // For one code a handler wins over a sequence, and a sequence over a fixed output. With none
    // of them the call succeeds and returns no bytes.
    if (auto handler = m_handlers.find(code); handler != m_handlers.end()) {
        // The handler starts with a zeroed buffer of the size the caller offered.
        next.assign(outSize, 0);
        DWORD error = handler->second(m_calls.back().input, next);
        if (error) return error;
        answer = &next;
    } else if (auto sequence = m_sequences.find(code); sequence != m_sequences.end()) {
        if (sequence->second.empty()) return ERROR_NO_MORE_ITEMS;
        // The entry is used up even when the caller passed no output buffer.
        next = std::move(sequence->second.front());
        sequence->second.pop_front();
        answer = &next;
    } else if (auto output = m_outputs.find(code); output != m_outputs.end()) {
        answer = &output->second;
    }
    if (answer && out) {
        // A long answer is cut without an error: 16 configured bytes and a 4-byte buffer give 4
        // bytes and *returned of 4.
        DWORD size = std::min<DWORD>(outSize, static_cast<DWORD>(answer->size()));
        std::memcpy(out, answer->data(), size);
        *returned = size;
    }
    return 0;
}

}  // namespace nemar::devices
