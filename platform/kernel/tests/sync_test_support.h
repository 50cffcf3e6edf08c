// Helpers for the tests of threads, synchronisation and time: a handle that closes itself, a
// worker thread running a lambda, waiting until a worker has reached its wait, and a fresh
// device root per test.
#pragma once

#include "kernel/kernel_object.h"
#include "kernel/wait.h"

#include <handleapi.h>
#include <nemar/device_env.h>
#include <nemar/testing.h>
#include <nemar/testing/temp_device_root.h>
#include <nemar/thread_api.h>
#include <synchapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace nemar::kernel::testing {

// Generous bound for "this must happen": reached only when the code under test is broken.
inline constexpr DWORD kLongMs = nemar::testing::kLongWaitMs;

using nemar::testing::Eventually;
using nemar::testing::TempDeviceRoot;
using nemar::UniqueHandle;

// A thread running body(); its return value is the thread's exit code.
class Worker {
public:
    explicit Worker(std::function<DWORD()> body, DWORD flags = 0)
        : m_body(std::move(body)),
          m_handle(CreateThread(nullptr, 0, &Worker::Run, this, flags, &m_id)) {}
    ~Worker() {
        if (m_handle)
            WaitForSingleObject(m_handle.get(), kLongMs);
    }
    HANDLE handle() const { return m_handle.get(); }
    DWORD id() const { return m_id; }
    bool Join() { return WaitForSingleObject(m_handle.get(), kLongMs) == WAIT_OBJECT_0; }

private:
    static DWORD WINAPI Run(LPVOID self) { return static_cast<Worker*>(self)->m_body(); }

    std::function<DWORD()> m_body;
    DWORD m_id = 0;
    UniqueHandle m_handle;
};

// True once `count` threads are blocked in a wait on the object (false after kLongMs).
inline bool WaitForWaiters(HANDLE handle, std::size_t count) {
    auto object = ReferenceHandle(handle);
    return object && Eventually([&] { return WaitingThreadCount(*object) == count; });
}

}  // namespace nemar::kernel::testing
