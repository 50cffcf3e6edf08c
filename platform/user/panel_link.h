// Where a process's windows meet the panel: surfaces and damage go out to whoever composites
// them (a test's recorder when one is set, otherwise devicehost). A process without devicehost
// drops damage: nothing shows the pixels.
#pragma once

#include <windef.h>

#include <functional>
#include <vector>

namespace nemar::user {

struct Window;

// Makes, resizes or drops the surface of a top-level window to match its rectangle (a 0x0 window
// has none). Needs WindowLock(). False when the host refuses the memory.
bool UpdateSurfaceLocked(Window& window);

// Called with the damaged rectangles (surface coordinates) of a top-level window.
using DamageSink = std::function<void(HWND topLevel, const std::vector<RECT>& rects)>;
void SetDamageSink(DamageSink sink);  // an empty sink sends damage to devicehost again
void ReportDamageToPanel(HWND topLevel, const std::vector<RECT>& rects);

}  // namespace nemar::user
