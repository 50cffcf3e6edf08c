// The single-instance guard (see frame_single_instance.h).
#include "frame_single_instance.h"

namespace frame {

namespace {

// Creates the mutex owned: made now, made before by the running copy, or not made at all.
InstanceStart ClaimMutex(const WCHAR* name, nemar::UniqueHandle& mutex) {
    HANDLE handle = CreateMutexW(nullptr, TRUE, name);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    mutex.reset(handle);
    if (!mutex)
        return InstanceStart::NoMutex;
    return existed ? InstanceStart::AnotherRuns : InstanceStart::First;
}

}  // namespace

SingleInstance::SingleInstance(const InstanceRule& rule, const WCHAR* commandLine) {
    HWND running = nullptr;
    if (rule.mutexName) {
        m_start = ClaimMutex(rule.mutexName, m_mutex);
        if (m_start == InstanceStart::AnotherRuns)
            running = FindWindowW(rule.windowClass, rule.windowName);
    } else {
        running = FindWindowW(rule.windowClass, rule.windowName);
        m_start = running ? InstanceStart::AnotherRuns : InstanceStart::First;
    }
    if (running && rule.tell)
        rule.tell(running, commandLine);
}

}  // namespace frame
