// RequestPowerNotifications and StopPowerNotifications: devicehost's power manager writes
// into the queue until the registration's handle is stopped (or the process ends).
#include "host/host_connection.h"
#include "host/host_objects.h"
#include "kernel/kernel_object.h"

#include <errhandlingapi.h>
#include <pm.h>
#include <winerror.h>

#include <memory>

namespace {

using nemar::host::Request;
using nemar::kernel::ObjectKind;

// The handle of a registration: dropping its last reference ends the notifications.
class PowerNotificationObject : public nemar::kernel::KernelObject {
public:
    explicit PowerNotificationObject(std::uint32_t registration)
        : KernelObject(ObjectKind::Notification), m_registration(registration) {}
    // Runs when the last reference goes, be it the handle table's or one held by a call in
    // progress. A destructor has no way to report an error, so the result of the stop request is
    // dropped.
    ~PowerNotificationObject() override {
        nemar::host::EmptyReply reply{};
        nemar::host::Call<Request::PowerNotifyStop>({m_registration}, &reply);
    }

private:
    std::uint32_t m_registration;
};

}  // namespace

HANDLE RequestPowerNotifications(HANDLE msgQueue, DWORD flags) {
    // The kind check refuses handles that are not message queues, and the reference keeps the
    // queue object alive during the request to devicehost.
    auto queue = nemar::kernel::ReferenceHandleAs<nemar::host::RemoteObject>(
        msgQueue, ObjectKind::MessageQueue);
    if (!queue)
        return nullptr;
    nemar::host::PowerNotifyReply reply{};
    DWORD error = nemar::host::Call<Request::PowerNotify>({queue->HostId(), flags}, &reply);
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    // The object owns the registration from here on. If no handle can be made, the object is
    // destroyed and its destructor withdraws the registration.
    HANDLE handle = nemar::kernel::InsertHandle(
        std::make_shared<PowerNotificationObject>(reply.registration));
    // Set on success alone, so an error left by a failed insertion is not overwritten.
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL StopPowerNotifications(HANDLE notifications) {
    // Checks the kind first, so that a handle to some other object is not closed here. The
    // temporary reference is gone before RemoveHandle runs and does not delay the stop.
    if (!nemar::kernel::ReferenceHandleAs<PowerNotificationObject>(notifications,
                                                                   ObjectKind::Notification))
        return FALSE;
    return nemar::kernel::RemoveHandle(notifications) ? TRUE : FALSE;
}
