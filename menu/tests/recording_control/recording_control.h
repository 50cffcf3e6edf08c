// The recording stand-in for the menu control, for the host's tests: a COM server DLL under the
// menu control's class id that records every operation the host calls and raises the events a
// test asks for. The test reaches the newest live control through the DLL's export
// RecordingControlProbeOf (found with GetProcAddress on the loaded DLL).
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <string>
#include <vector>

struct RecordedCall {
    DISPID dispid;
    std::u16string arguments;  // the arguments in call order, each as text, joined by '|'
};

class RecordingControlProbe {
public:
    virtual std::vector<RecordedCall> Calls() const = 0;
    virtual void ClearCalls() = 0;
    // Raises the command event (dispid 102) with its two strings.
    virtual void RaiseCommand(const WCHAR* command, const WCHAR* argument) = 0;
    // Raises an event without arguments.
    virtual void RaiseEvent(DISPID dispid) = 0;
    // The word raised as "COMMAND" when the control's window gets WM_LBUTTONUP (none: empty).
    virtual void SetTapWord(const WCHAR* word) = 0;
    virtual HWND Window() const = 0;
    virtual RECT Rectangle() const = 0;
    virtual bool Playing() const = 0;
    virtual std::u16string Variable(const WCHAR* name) const = 0;
    virtual void SetMovieVariable(const WCHAR* name, const WCHAR* value) = 0;
    virtual int AdvisedSinks() const = 0;
    // The keyboard and mouse messages that reached the control's window procedure.
    virtual std::vector<UINT> WindowMessages() const = 0;

protected:
    ~RecordingControlProbe() = default;
};

typedef RecordingControlProbe* (*RecordingControlProbeOfProc)();
