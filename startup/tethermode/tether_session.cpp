// The USB screen's running state (see tether_session.h).
#include "tether_session.h"

#include <algorithm>

namespace tethermode {

// Turns single readings into decisions through small counters and flags. Each Advance, Poll or
// Press moves its object on, so it must be called once per reading. The parser keeps no state and
// looks only at the character after the slash, so "/Mode" counts as "/M".
StartMode ParseStartMode(const WCHAR* commandLine) {
    if (!commandLine)
        return StartMode::None;
    const WCHAR* p = commandLine;
    while (*p) {
        while (*p == u' ')
            ++p;
        const WCHAR* token = p;
        while (*p && *p != u' ')
            ++p;
        if (p - token >= 2 && token[0] == u'/') {
            WCHAR letter = token[1];
            if (letter == u'L' || letter == u'l')
                return StartMode::AtBoot;
            if (letter == u'M' || letter == u'm')
                return StartMode::FromShell;
        }
    }
    return StartMode::None;
}

bool DriverAnnouncesDetach(DWORD productId) {
    return productId == 9217 || productId == 9473 || productId == 9475;
}

void BusyLine::Advance() {
    m_head += kStep;
    // Starts again once the left end has reached the line's end: at head 128, 128 - 20 = 108.
    if (m_head - kSegment >= kLength)
        m_head = 0;
}

int BusyLine::Left() const {
    return std::clamp(m_head - kSegment, 0, kLength);
}

int BusyLine::Right() const {
    return std::clamp(m_head, 0, kLength);
}

bool BacklightKey::Poll(std::optional<BYTE> keyCode) {
    if (!keyCode)
        return false;
    if (*keyCode == 1) {
        ++m_polls;
        return false;
    }
    if (m_polls > 0) {
        m_polls = 0;
        return true;
    }
    return false;
}

bool HostWatch::Poll(HostTest test) {
    if (test != HostTest::Detached) {
        m_hostSeen = true;
        return false;
    }
    if (m_hostSeen) {
        // Spends the grace poll: the next Detached ends the connection, while Attached or Unknown
        // grants a new one.
        m_hostSeen = false;
        return false;
    }
    return true;
}

bool CornerExit::Press(int x, int y) {
    // Top-left counts in any state and restarts the round; a press that fits no branch leaves the
    // state as it was.
    if (x < 20 && y < 20) {
        m_state = 1;
    } else if (m_state == 1 && x > 780 && y < 20) {
        m_state = 2;
    } else if (m_state == 2 && x > 780 && y > 460) {
        m_state = 3;
    } else if (m_state == 3 && x < 20 && y > 460) {
        m_state = 4;
        return true;
    }
    return false;
}

}  // namespace tethermode
