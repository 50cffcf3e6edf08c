// The corner exit of the programs' frame: a tap released in the bottom-left corner of the
// screen, then one in the bottom-right corner, ends the program (the menu host asks the shell
// to quit instead). Any other tap in between starts the sequence again.
#pragma once

#include <windows.h>

namespace frame {

inline constexpr RECT kExitFirstCorner = {0, 460, 20, 480};
inline constexpr RECT kExitSecondCorner = {780, 460, 800, 480};

class CornerExit {
public:
    // A tap released at `point` (screen coordinates of a full-screen window); true when it
    // completes the sequence.
    bool Tap(POINT point);
    // The first corner was tapped last.
    bool FirstCornerTapped() const { return m_firstTapped; }

private:
    bool m_firstTapped = false;
};

}  // namespace frame
