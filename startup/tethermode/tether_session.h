// The USB screen's running state, free of windows and drivers: the start mode from the command
// line, the busy line's segment, the key that switches the backlight, the host watch that
// decides when the host has gone, and the corner exit. The window feeds each of them what its
// timers and taps read.
#pragma once

#include <windows.h>

#include <optional>

namespace tethermode {

enum class StartMode { None = 0, AtBoot = 1 /* "/L" */, FromShell = 2 /* "/M" */ };

// The first "/L" or "/M" among the blank-separated tokens, without regard to case.
StartMode ParseStartMode(const WCHAR* commandLine);

// The models whose USB driver announces a detach with WM_UMS_DETACH instead of being polled.
bool DriverAnnouncesDetach(DWORD productId);

// A segment that runs along a 108-pixel line, 4 pixels per tick: it grows in from the left
// end to 20 pixels, travels, shrinks into the right end and starts again.
class BusyLine {
public:
    static constexpr int kLength = 108;
    static constexpr int kSegment = 20;
    static constexpr int kStep = 4;

    void Advance();
    // The visible part of the segment, as [left, right) on the line.
    int Left() const;
    int Right() const;

private:
    int m_head = 0;  // right end; the left end follows kSegment behind
};

// The key that switches the backlight: held for one or more polls with code 1, then released.
class BacklightKey {
public:
    // A poll's key code, or none when the read failed (which changes nothing). True when the
    // backlight is to be switched.
    bool Poll(std::optional<BYTE> keyCode);

private:
    int m_polls = 0;
};

// One host test's answer.
enum class HostTest {
    Attached,   // a storage or MTP host is on the cable
    Detached,   // the cable is out, or the host is of another kind
    Unknown,    // a driver did not answer while the cable may be in
};

// Decides from the polls when the host has gone: a host that was seen is given one more poll,
// so a drop-out of one poll does not end the connection; a host never seen ends it at once.
class HostWatch {
public:
    // True when the detach step is to run now.
    //
    // A test that could not be made (Unknown) counts as a host still attached: taking a
    // transient driver failure for a detach would power the device off while the host may be
    // writing to its storage. Only a cable known to be out, or a host of another kind, is a
    // detach.
    bool Poll(HostTest test);

private:
    bool m_hostSeen = false;
};

// Top-left, top-right, bottom-right, bottom-left corners of the 800 x 480 screen; the last
// press ends the program without the end sequence.
class CornerExit {
public:
    bool Press(int x, int y);

private:
    int m_state = 0;
};

}  // namespace tethermode
