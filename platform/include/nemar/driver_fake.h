// Recording fakes of the stream drivers, for tests: a fake installed for a device name
// ("BKL1:", or "HAL" for KernelIoControl) takes every open of that device in this process in
// place of devicehost. It keeps each call as (device, code, input bytes) and answers with the
// output configured for the code, so a test can assert exactly what a program sent.
#pragma once

#include <windef.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nemar::devices {

struct DriverCall {
    std::u16string device;
    DWORD code = 0;
    std::vector<BYTE> input;
    DWORD outputSize = 0;
};

class RecordingDriver {
public:
    // Opens fail (CreateFileW gives INVALID_HANDLE_VALUE) while set.
    void SetOpenFails(bool fails);
    // Calls with this code fail (FALSE, ERROR_GEN_FAILURE) while set.
    void SetCallFails(DWORD code, bool fails);
    // The bytes a call with this code writes to its output (cut to the caller's size). A code
    // without configured output succeeds with nothing written.
    void SetOutput(DWORD code, std::vector<BYTE> bytes);
    // Successive calls with this code answer these outputs in turn, then fail with
    // ERROR_NO_MORE_ITEMS (a driver that enumerates).
    void SetOutputSequence(DWORD code, std::vector<std::vector<BYTE>> outputs);
    // Calls with this code are answered by handler(input, output): it fills output (sized to
    // the caller's buffer; resize it to answer less) and returns 0 or a Windows error. A fake
    // display on a bus, for example, answers what was addressed.
    using Handler = std::function<DWORD(const std::vector<BYTE>& input, std::vector<BYTE>& output)>;
    void SetHandler(DWORD code, Handler handler);

    std::vector<DriverCall> Calls() const;
    // Inputs of the calls with this code, in order.
    std::vector<std::vector<BYTE>> InputsOf(DWORD code) const;
    int OpenCount() const;
    void Clear();

    // Used by the transport.
    bool TryOpen();
    DWORD Call(std::u16string_view device, DWORD code, const BYTE* in, DWORD inSize, BYTE* out,
               DWORD outSize, DWORD* returned);

private:
    mutable std::mutex m_lock;
    bool m_openFails = false;
    int m_opens = 0;
    std::set<DWORD> m_failing;
    std::map<DWORD, std::vector<BYTE>> m_outputs;
    std::map<DWORD, std::deque<std::vector<BYTE>>> m_sequences;
    std::map<DWORD, Handler> m_handlers;
    std::vector<DriverCall> m_calls;
};

// Routes this process's opens of device to driver; a null driver removes the fake.
void InstallDriverFake(std::u16string_view device, std::shared_ptr<RecordingDriver> driver);
void RemoveAllDriverFakes();

// Installs a fake for its lifetime.
class ScopedDriverFake {
public:
    explicit ScopedDriverFake(std::u16string_view device)
        : m_device(device), m_driver(std::make_shared<RecordingDriver>()) {
        InstallDriverFake(m_device, m_driver);
    }
    ~ScopedDriverFake() { InstallDriverFake(m_device, nullptr); }
    RecordingDriver* operator->() const { return m_driver.get(); }
    RecordingDriver& operator*() const { return *m_driver; }

private:
    std::u16string m_device;
    std::shared_ptr<RecordingDriver> m_driver;
};

}  // namespace nemar::devices
