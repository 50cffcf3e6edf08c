/*
 * Routes stream device calls either to a fake installed in this process or to devicehost. A name
 * is upper-cased, OpenConnection picks the fake or the host, and the connection is wrapped in a
 * kernel handle for DeviceIoControl or handed directly to code in this process. DeviceIoControl
 * flattens records that carry addresses before the driver sees them. KernelIoControl opens HAL for
 * one call, except that map-physical is done here unless HAL is faked. The table of fakes is
 * shared under its own lock, and a fake must be installed before the open that should reach it.
 */
#include "stream_driver.h"

#include "physical_map.h"
#include "pointer_records.h"

#include "kernel/kernel_object.h"

#include <nemar/driver_fake.h>
#include <nemar/trace.h>
#include <errhandlingapi.h>
#include <handleapi.h>
#include <pkfuncs.h>
#include <winerror.h>
#include <winioctl.h>

#include <map>
#include <mutex>

NEMAR_TRACE_CHANNEL(devices);

namespace nemar::devices {

namespace {

// Touches ASCII letters alone, so the result does not depend on the locale.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

// Installing, removing and opening all pass through here, so "bkl1:" and "BKL1:" are the same key
// in the table.
std::u16string Canonical(std::u16string_view name) {
    std::u16string upper(name);
    for (char16_t& c : upper) c = Upper(c);
    return upper;
}

struct FakeTable {
    std::mutex lock;
    std::map<std::u16string, std::shared_ptr<RecordingDriver>> fakes;
};

FakeTable& Fakes() {
    // Built at first use, which makes it usable from the static initialisers of other files.
    static FakeTable table;
    return table;
}

// Expects a name already in upper case. The returned reference keeps the fake alive after the lock
// is released, even if it is removed from the table meanwhile.
std::shared_ptr<RecordingDriver> FindFake(const std::u16string& device) {
    FakeTable& table = Fakes();
    std::lock_guard lock(table.lock);
    auto it = table.fakes.find(device);
    return it == table.fakes.end() ? nullptr : it->second;
}

// Keeps the device name because one fake can be installed under several names, and it is told with
// each call which one was used.
class FakeConnection : public DriverConnection {
public:
    FakeConnection(std::u16string device, std::shared_ptr<RecordingDriver> driver)
        : m_device(std::move(device)), m_driver(std::move(driver)) {}
    DWORD IoControl(DWORD code, const BYTE* in, DWORD inSize, BYTE* out, DWORD outSize,
                    DWORD* returned) override {
        return m_driver->Call(m_device, code, in, inSize, out, outSize, returned);
    }

private:
    std::u16string m_device;
    std::shared_ptr<RecordingDriver> m_driver;
};

// Ties the connection to the handle's life: when the last reference goes, the connection is
// destroyed, and for a devicehost driver that sends the close.
class DeviceObject : public kernel::KernelObject {
public:
    explicit DeviceObject(std::unique_ptr<DriverConnection> connection)
        : KernelObject(kernel::ObjectKind::Device), m_connection(std::move(connection)) {}
    DriverConnection& Connection() { return *m_connection; }

private:
    std::unique_ptr<DriverConnection> m_connection;
};

std::unique_ptr<DriverConnection> OpenConnection(const std::u16string& device, DWORD access,
                                                 DWORD disposition, DWORD* error) {
    // An installed fake hides the real driver completely. If it refuses the open, the call fails
    // as if the device were missing and devicehost is not tried.
    if (auto fake = FindFake(device)) {
        if (!fake->TryOpen()) {
            *error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        return std::make_unique<FakeConnection>(device, std::move(fake));
    }
    return OpenHostDriver(device, access, disposition, error);
}

// The count is written on failure as well, whereas the last error is left alone on success.
BOOL Finish(DWORD error, DWORD returned, LPDWORD bytesReturned) {
    if (bytesReturned) *bytesReturned = returned;
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool IsStreamDriverName(std::u16string_view name) {
    // Exactly five characters, a digit and a colon last: "COM1:" passes, while "COM10:" and "COM1"
    // do not.
    if (name.size() != 5 || name[4] != u':' || name[3] < u'0' || name[3] > u'9') return false;
    for (size_t i = 0; i < 3; ++i) {
        char16_t c = Upper(name[i]);
        bool letter = c >= u'A' && c <= u'Z';
        bool digit = c >= u'0' && c <= u'9';
        // A digit may stand in the second or third place but not in the first, so "2IC1:" is
        // refused.
        if (!letter && !(digit && i > 0)) return false;  // "I2C1:"
    }
    return true;
}

void InstallDriverFake(std::u16string_view device, std::shared_ptr<RecordingDriver> driver) {
    FakeTable& table = Fakes();
    std::lock_guard lock(table.lock);
    // A null driver removes the entry. Connections already open hold their own reference and go on
    // using the old fake.
    if (driver) table.fakes[Canonical(device)] = std::move(driver);
    else table.fakes.erase(Canonical(device));
}

void RemoveAllDriverFakes() {
    FakeTable& table = Fakes();
    std::lock_guard lock(table.lock);
    table.fakes.clear();
}

HANDLE OpenStreamDriver(std::u16string_view name, DWORD access, DWORD /*share*/,
                        DWORD disposition) {
    DWORD error = 0;
    auto connection = OpenConnection(Canonical(name), access, disposition, &error);
    if (!connection) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = kernel::InsertHandle(std::make_shared<DeviceObject>(std::move(connection)));
    // InsertHandle reports failure as null, but callers of a file open test for
    // INVALID_HANDLE_VALUE.
    return handle ? handle : INVALID_HANDLE_VALUE;
}

// For callers inside this process that need no handle: the connection closes when the returned
// pointer is destroyed.
std::unique_ptr<DriverConnection> OpenNamedConnection(std::u16string_view name, DWORD* error) {
    return OpenConnection(Canonical(name), 0, 0, error);
}

}  // namespace nemar::devices

using namespace nemar::devices;

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     void* overlapped) {
    // Refused before the handle is looked at, so the driver does not see the call and
    // *bytesReturned is not written.
    if (overlapped) {
        NEMAR_FIXME("overlapped DeviceIoControl (code 0x%X) is not supported", code);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The reference keeps the connection alive through the call even if another thread closes the
    // handle meanwhile.
    auto object = nemar::kernel::ReferenceHandleAs<DeviceObject>(device,
                                                                 nemar::kernel::ObjectKind::Device);
    if (!object) return FALSE;
    DWORD returned = 0;
    DWORD error = 0;
    auto flat = FlattenCall(code, inBuffer, inBufferSize, &error);
    // Has to come before the test of flat, since a refused record also returns a FlatCall, an
    // empty one that must not reach the driver.
    if (error) return Finish(error, 0, bytesReturned);
    if (flat) {
        // A record with addresses: the driver gets the flat form and answers the bytes that
        // go to where the record points.
        std::vector<BYTE> answer(flat->outputSize);
        DWORD answered = 0;
        error = object->Connection().IoControl(code, flat->input.data(),
                                               static_cast<DWORD>(flat->input.size()),
                                               answer.data(), flat->outputSize, &answered);
        // After a driver error nothing is copied, so the buffers the record points to keep their
        // contents and the count reported is 0.
        if (!error) {
            returned = UnflattenAnswer(code, inBuffer, answer, answered, outBuffer, outBufferSize);
        }
        return Finish(error, returned, bytesReturned);
    }
    // These codes carry no addresses known to FlattenCall, so the buffers go to the driver
    // unchanged.
    error = object->Connection().IoControl(code, static_cast<const BYTE*>(inBuffer), inBufferSize,
                                           static_cast<BYTE*>(outBuffer), outBufferSize,
                                           &returned);
    return Finish(error, returned, bytesReturned);
}

BOOL KernelIoControl(DWORD code, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                     DWORD outBufferSize, LPDWORD bytesReturned) {
    // The map-physical request changes this process's address space: devicehost only names
    // the memory. A test's HAL fake records it instead.
    if (code == IOCTL_HAL_MAP_PHYSICAL && !FindFake(u"HAL"))
        return Finish(MapPhysical(inBuffer, inBufferSize), 0, bytesReturned);
    DWORD error = 0;
    // Opened afresh for this call and closed on return, so no HAL connection is kept between
    // calls. A fake HAL therefore counts one open per call.
    auto hal = OpenNamedConnection(u"HAL", &error);
    if (!hal) return Finish(error, 0, bytesReturned);
    DWORD returned = 0;
    error = hal->IoControl(code, static_cast<const BYTE*>(inBuffer), inBufferSize,
                           static_cast<BYTE*>(outBuffer), outBufferSize, &returned);
    return Finish(error, returned, bytesReturned);
}
