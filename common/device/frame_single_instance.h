// A program's single-instance guard, the first part of its frame: the first start goes on, a
// later start tells the copy that runs and ends. The sign of a running copy is a device-wide
// named mutex that the first copy creates owned and holds to its end, or, for a program that
// has none, the running copy's window itself. How the running copy is told is the program's
// (posting it a message, bringing it to the front, forwarding the command line): the rule
// names a function for it.
#pragma once

#include <windows.h>

#include <nemar/unique_handle.h>

namespace frame {

// Tells the running copy, whose window a second start found, that the program was started
// again; commandLine is the second start's.
using TellRunningCopy = void (*)(HWND running, const WCHAR* commandLine);

struct InstanceRule {
    // The mutex the first copy holds; null when the running copy's window is the only sign.
    const WCHAR* mutexName;
    // The running copy's window as FindWindowW looks for it (either may be null).
    const WCHAR* windowClass;
    const WCHAR* windowName;
    // Called only when that window is found; null to tell nothing.
    TellRunningCopy tell;
};

enum class InstanceStart {
    First,        // no other copy runs: the program goes on
    AnotherRuns,  // another copy runs; it has been told when its window was found
    NoMutex,      // the mutex could not be made: whether another copy runs is not known
};

// Lives for the whole of WinMain: it holds the mutex, and a copy started while it does is the
// second one.
class SingleInstance {
public:
    // Creates the mutex (owned) or looks for the running copy's window, and tells that copy
    // when another runs.
    SingleInstance(const InstanceRule& rule, const WCHAR* commandLine);

    InstanceStart Start() const { return m_start; }
    bool First() const { return m_start == InstanceStart::First; }
    bool AnotherRuns() const { return m_start == InstanceStart::AnotherRuns; }

private:
    nemar::UniqueHandle m_mutex;
    InstanceStart m_start = InstanceStart::First;
};

}  // namespace frame
